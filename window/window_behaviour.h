#pragma once

#include "storage/date_time_text.h"
#include "storage/save_failure.h"
#include "window/box_text.h"
#include "window/window_seams.h"
#include "window/window_view.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace linkstow {

// The name length limit until the activation step has read the settings.
inline constexpr int32_t kNameLengthLimitBeforeActivation = 255;

// The platform error box's text for an error that a handler did not handle: its message and ".".
std::string platformErrorText(std::string_view message);
// Within a catch block: the platform error box's text for the error being handled, an unknown one
// included.
std::string platformErrorTextOfCurrentError();

// The error box's text for a failed save: the design's sentence, then a line with the reason in
// plain words and the full path.
std::string saveErrorText(SaveFailure failure, std::string_view systemWords, const std::string& path);

// The locale values read again after the system announced a change: the patterns, separators and
// designators as read now, the month and day names as they were read at start.
LocaleValues withNamesOf(const LocaleValues& start, LocaleValues now);

// What the window TLinkStowF1 does, whatever draws it: its state (the marks, the name length
// limit, the current folder, the boxes' whole texts), the activation step and the handlers of
// its controls and menu. Each handler runs guarded: an error that it raises is shown
// in the platform's error box, the rest of the handler is skipped and the window goes on.
class WindowBehaviour final
{
public:
    // The view must outlive the behaviour, and its widgets exist already: the behaviour shows its
    // whole state on it at once (the boxes' design texts, the empty folder, the marks). A seam that
    // neither the given seams nor the shell's fill is the system's.
    WindowBehaviour(WindowView& view, WindowSeams seams, const ShellSeams& shell = {});
    ~WindowBehaviour();
    WindowBehaviour(const WindowBehaviour&) = delete;
    WindowBehaviour& operator=(const WindowBehaviour&) = delete;

    int32_t nameLengthLimit() const { return m_nameLengthLimit; }
    const std::string& currentFolder() const { return m_currentFolder; }
    const NameMarks& marks() const { return m_marks; }
    const LocaleValues& localeValues() const { return m_localeValues; }

    // A box's whole text: the bytes it was last given, as long as the box was not edited since;
    // after an edit, what it shows, and a box that was read-only is no longer.
    std::string wholeText(Box box);
    // The box shows BoxText::shownPart(text), read-only while that is less than the text.
    void setWholeText(Box box, std::string text);
    // What a paste or a drop would make of a box's text: one too long to show becomes its whole
    // text, as setWholeText, and true comes back; a shorter one the box inserts itself.
    bool takesInsertedText(Box box, std::string text);

    // The activation step; it runs the first time the window takes the focus and never again.
    void FormActivate();
    void FormClose();
    void ButtonExitClick();
    void ButtonParseClick();
    void ButtonSaveClick();
    void ButtonSaveInClick();
    void AutomaticClick();
    void BeforeClick();
    void AfterClick();
    void SkipHTMLClick();
    // Reads the locale values again, keeping the month and day names.
    void LocaleChange();

private:
    void showWholeState();
    void activate();
    void findURL();
    void saveQuick();
    void saveInChosenFolder();
    void checkNameSide(NameSide side);
    bool keepReplacedLink(const std::string& path, const std::string& url);
    template<typename Save> auto withNewFile(const std::string& path, Save save);
    template<typename Handler> void guarded(Handler handler);
    BoxText& boxText(Box box) { return m_boxTexts.at(static_cast<size_t>(box)); }

    WindowView& m_view;
    WindowSeams m_seams;
    LocaleValues m_localeValues;
    NameMarks m_marks;
    std::array<BoxText, 2> m_boxTexts;
    bool m_activated = false;
    int32_t m_nameLengthLimit = kNameLengthLimitBeforeActivation;
    std::string m_currentFolder;
};

} // namespace linkstow
