#include "window/window_behaviour.h"

#include "extract/clipboard.h"
#include "extract/link_finder.h"
#include "settings/settings_place.h"
#include "settings/settings_reader.h"
#include "settings/start_settings.h"
#include "storage/clock.h"
#include "storage/file_output.h"
#include "storage/folder.h"
#include "storage/kept_link.h"
#include "storage/saves.h"

#include <exception>
#include <iostream>
#include <stdexcept>
#include <utility>

namespace linkstow {

namespace {

WindowSeams withSystemSeams(WindowSeams seams, const ShellSeams& shell)
{
    if (!seams.clipboard && shell.makeClipboard)
        seams.clipboard = shell.makeClipboard();
    if (!seams.localeValues)
        seams.localeValues = shell.localeValues;
    if (!seams.clipboard || !seams.localeValues)
        throw std::invalid_argument("The window needs the shell's clipboard and locale values");
    if (!seams.clock)
        seams.clock = std::make_unique<SystemClock>();
    if (!seams.makeFile)
        seams.makeFile = makeFileOutput;
    if (!seams.settingsFile)
        seams.settingsFile = settingsFileOfThisProgram;
    if (!seams.moveToTrash)
        seams.moveToTrash = shell.moveToTrash;
    if (!seams.moveToTrash) {
        seams.moveToTrash = [](const std::string&, std::string& reason) {
            reason = "this window has no trash";
            return false;
        };
    }
    if (!seams.homeFolder)
        seams.homeFolder = homeFolderOfThisUser;
    return seams;
}

bool succeeded(bool saved) { return saved; }
bool succeeded(const SaveInResult& result) { return result.saved; }

} // namespace

std::string saveErrorText(SaveFailure failure, std::string_view systemWords, const std::string& path)
{
    return std::string(design::kSaveErrorText) + "\n" + plainWords(failure, systemWords) + ": " + path;
}

std::string platformErrorText(std::string_view message)
{
    std::string text(message);
    text += '.';
    return text;
}

std::string platformErrorTextOfCurrentError()
{
    try {
        throw;
    } catch (const std::exception& error) {
        return platformErrorText(error.what());
    } catch (...) {
        return platformErrorText("Unknown error");
    }
}

// Taking now by value makes the result independent of start, so LocaleChange can pass
// m_localeValues and assign the result back to it.
LocaleValues withNamesOf(const LocaleValues& start, LocaleValues now)
{
    now.shortMonthNames = start.shortMonthNames;
    now.longMonthNames = start.longMonthNames;
    now.shortDayNames = start.shortDayNames;
    now.longDayNames = start.longDayNames;
    return now;
}

WindowBehaviour::WindowBehaviour(WindowView& view, WindowSeams seams, const ShellSeams& shell)
    : m_view(view)
    , m_seams(withSystemSeams(std::move(seams), shell))
    , m_localeValues(m_seams.localeValues())
    , m_boxTexts { BoxText(std::string(design::designOf(design::Control::MemoURL).text)),
                   BoxText(std::string(design::designOf(design::Control::MemoFilename).text)) }
{
    showWholeState();
}

// A view shows nothing of its own: the boxes, the folder and the marks all come from here.
void WindowBehaviour::showWholeState()
{
    for (const Box box : { Box::MemoURL, Box::MemoFilename }) {
        const BoxText& text = boxText(box);
        m_view.showText(box, BoxText::shownPart(text.kept()), text.holdsMoreThanShown());
    }
    m_view.showFolder(m_currentFolder);
    m_view.showMarks(m_marks);
}

WindowBehaviour::~WindowBehaviour() = default;

// No exception may leave a handler into the shell's event loop.
template<typename Handler> void WindowBehaviour::guarded(Handler handler)
{
    try {
        handler();
    } catch (...) {
        m_view.showPlatformError(platformErrorTextOfCurrentError());
    }
}

std::string WindowBehaviour::wholeText(Box box)
{
    BoxText& text = boxText(box);
    if (text.keeps() && !m_view.edited(box))
        return text.kept();
    const bool wasReadOnly = text.holdsMoreThanShown();
    text.forget();
    std::string shown = m_view.shownText(box);
    if (wasReadOnly)
        m_view.showText(box, shown, false);
    return shown;
}

void WindowBehaviour::setWholeText(Box box, std::string text)
{
    BoxText& kept = boxText(box);
    kept.keep(std::move(text));
    m_view.showText(box, BoxText::shownPart(kept.kept()), kept.holdsMoreThanShown());
}

bool WindowBehaviour::takesInsertedText(Box box, std::string text)
{
    if (text.size() <= BoxText::kShownLimit)
        return false;
    setWholeText(box, std::move(text));
    return true;
}

void WindowBehaviour::FormActivate()
{
    if (m_activated)
        return;
    // Set before the work starts, so a failed activation is not retried and a focus change caused
    // by its error box does not run it again.
    m_activated = true;
    guarded([this] { activate(); });
}

void WindowBehaviour::activate()
{
    const StartSettings settings = readStartSettings(SettingsReader(m_seams.settingsFile()));
    m_currentFolder = normalizeFolder(expandHomeFolder(settings.defaultFolder, m_seams.homeFolder()));
    m_nameLengthLimit = settings.nameLengthLimit;
    setWholeText(Box::MemoFilename, std::string());
    setWholeText(Box::MemoURL, std::string());
    m_view.showFolder(m_currentFolder);
}

// Nothing is asked and nothing is saved, whatever the boxes hold.
void WindowBehaviour::FormClose()
{
    guarded([this] { m_view.quit(); });
}

void WindowBehaviour::ButtonExitClick()
{
    guarded([this] { m_view.quit(); });
}

void WindowBehaviour::ButtonParseClick()
{
    guarded([this] { findURL(); });
}

void WindowBehaviour::findURL()
{
    std::string url;
    std::string name;
    bool found = false;
    parse(*m_seams.clipboard, m_marks, m_nameLengthLimit, url, name, found);
    setWholeText(Box::MemoURL, std::move(url));
    setWholeText(Box::MemoFilename, std::move(name));
}

// The file output is gone before any box shows: a failed save's new file must not outlive the
// click while the box waits for the person.
// The box tells the reason in plain words; standard error keeps the system's, where a desktop
// session's journal keeps it.
template<typename Save> auto WindowBehaviour::withNewFile(const std::string& path, Save save)
{
    const std::unique_ptr<FileOutput> file = m_seams.makeFile();
    struct Outcome
    {
        decltype(save(std::declval<const SaveTools&>())) result;
        std::string errorText; // the box's, where the save failed
    };
    Outcome outcome { save(SaveTools { *m_seams.clock, m_localeValues, *file }), {} };
    if (!succeeded(outcome.result)) {
        // A save whose output never failed was refused for its name before the disk was touched.
        const SaveFailure failure = file->failure() == SaveFailure::None ? SaveFailure::ForbiddenName : file->failure();
        const std::string reason = file->failureReason();
        std::cerr << "LinkStow: file not saved: " << fullPath(path) << ": "
                  << (reason.empty() ? plainWords(failure, {}) : reason) << std::endl;
        outcome.errorText = saveErrorText(failure, reason, fullPath(path));
    }
    return outcome;
}

void WindowBehaviour::ButtonSaveClick()
{
    guarded([this] { saveQuick(); });
}

// Quick Save replaces without a question, but a link of another address goes to the trash first,
// once the new file is whole: a save that fails leaves it where it was.
void WindowBehaviour::saveQuick()
{
    const std::string name = wholeText(Box::MemoFilename);
    const std::string url = wholeText(Box::MemoURL);
    const std::string path = quickSavePath(m_currentFolder, name);
    const auto outcome = withNewFile(path, [&](const SaveTools& tools) {
        tools.file.setBeforePlacing([&] { return keepReplacedLink(path, url); });
        return quickSave(m_currentFolder, name, url, tools);
    });
    if (!outcome.result)
        m_view.showSaveError(outcome.errorText);
}

// A link of another address goes to the trash, else stays in its folder under a free name of its
// own; where neither can take it, the save does not replace it.
bool WindowBehaviour::keepReplacedLink(const std::string& path, const std::string& url)
{
    if (!replacesAnotherLink(path, url))
        return true;
    std::string trashReason;
    if (m_seams.moveToTrash(path, trashReason))
        return true;
    std::string besideReason;
    if (const std::optional<std::string> kept = keepBeside(path, besideReason)) {
        std::cerr << "LinkStow: the trash cannot take " << fullPath(path) << " (" << trashReason << "); it is kept as "
                  << fullPath(*kept) << std::endl;
        return true;
    }
    std::cerr << "LinkStow: " << fullPath(path) << " is not replaced: the trash cannot take it (" << trashReason
              << ") and it cannot be kept beside it (" << besideReason << ")" << std::endl;
    return false;
}

void WindowBehaviour::ButtonSaveInClick()
{
    guarded([this] { saveInChosenFolder(); });
}

void WindowBehaviour::saveInChosenFolder()
{
    const std::optional<std::string> chosen = m_view.askSavePath(
        saveInPresetName(wholeText(Box::MemoFilename), m_currentFolder), saveInDialogFolder(m_currentFolder));
    if (!chosen)
        return;
    const std::string url = wholeText(Box::MemoURL);
    const auto outcome = withNewFile(*chosen, [&](const SaveTools& tools) { return saveIn(*chosen, url, tools); });
    m_currentFolder = outcome.result.currentFolder;
    m_view.showFolder(m_currentFolder);
    if (!outcome.result.saved)
        m_view.showSaveError(outcome.errorText);
}

void WindowBehaviour::AutomaticClick()
{
    guarded([this] { checkNameSide(NameSide::Automatic); });
}

void WindowBehaviour::BeforeClick()
{
    guarded([this] { checkNameSide(NameSide::Before); });
}

void WindowBehaviour::AfterClick()
{
    guarded([this] { checkNameSide(NameSide::After); });
}

void WindowBehaviour::SkipHTMLClick()
{
    guarded([this] {
        m_marks.skipHtml = !m_marks.skipHtml;
        m_view.showMarks(m_marks);
    });
}

// The boxes are not recomputed: a changed mark takes effect at the next Find URL.
void WindowBehaviour::checkNameSide(NameSide side)
{
    m_marks = withSide(m_marks, side);
    m_view.showMarks(m_marks);
}

void WindowBehaviour::LocaleChange()
{
    // The new values are complete before the assignment, so a failed read keeps the old ones. The
    // names read at start pass through every later change.
    guarded([this] { m_localeValues = withNamesOf(m_localeValues, m_seams.localeValues()); });
}

} // namespace linkstow
