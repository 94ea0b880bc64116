#include "storage/folder.h"
#include "storage/saves.h"
#include "tests/support/recording_file_output.h"
#include "tests/support/window_fixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace linkstow {
namespace {

using design::MenuItem;

// Quick Save writes "LinkStow" in the header and Save In writes "Link Stow"; the rest of the two
// texts is the same.
const std::string kQuickSaved = ";Saved by LinkStow on 3/7/98 3:07:09 pm\r\n[InternetShortcut]\r\nURL=ftp://a.b/x\r\n";
const std::string kSavedIn = ";Saved by Link Stow on 3/7/98 3:07:09 pm\r\n[InternetShortcut]\r\nURL=ftp://a.b/x\r\n";

// A file output that records into a test's record, and says when it is gone.
class TracedFileOutput final : public FileOutput
{
public:
    // The record is held by reference, so the vector must outlive the file output. In these tests
    // it is a member of the fixture.
    TracedFileOutput(RecordingFileOutput::Failing failing, std::vector<std::string>& record)
        : m_file(failing)
        , m_record(record)
    {}
    // The calls are copied over only here, so the record holds nothing of an output that still
    // exists, and "gone" comes after all of its calls.
    ~TracedFileOutput() override
    {
        for (const std::string& call : m_file.calls)
            m_record.push_back(call);
        m_record.push_back("gone");
    }
    bool create(const std::string& path) override { return m_file.create(path); }
    bool write(std::string_view bytes) override { return m_file.write(bytes); }
    // The step before placing runs first. If it returns false, the inner close() is not called and
    // the whole close counts as failed.
    bool close() override { return runBeforePlacing() && m_file.close(); }
    std::string failureReason() const override { return m_file.failureReason(); }
    SaveFailure failure() const override { return m_file.failure(); }

private:
    RecordingFileOutput m_file;
    std::vector<std::string>& m_record;
};

class WindowBehaviourTest : public WindowFixture
{
protected:
    // Saves go to recorded file outputs; each one made fails as `m_failing` says at that moment.
    void recordFiles()
    {
        // The lambda reads m_failing each time it runs, so a test may change the failure between
        // two saves of the same window. The tests call recordFiles() before they make the window.
        m_makeFile = [this] { return std::make_unique<TracedFileOutput>(m_failing, m_files); };
    }

    RecordingFileOutput::Failing m_failing = RecordingFileOutput::Failing::Nothing;
    std::vector<std::string> m_files;
};

// A view that was given nothing shows the design's state as soon as the behaviour is made over it.
TEST_F(WindowBehaviourTest, BeforeTheActivationStepTheViewShowsTheDesignValues)
{
    // Both boxes are emptied first, so the design texts checked below can only have come from
    // making the behaviour.
    m_view.urlBox.clear();
    m_view.nameBox.clear();
    const WindowBehaviour& w = window();
    EXPECT_EQ(w.nameLengthLimit(), 255);
    EXPECT_EQ(w.currentFolder(), "");
    // Each entry is the control's name, a space and the text, so "LabelFolder " stands for a label
    // given an empty text.
    EXPECT_EQ(m_view.shown,
              (std::vector<std::string> { "MemoURL MemoURL", "MemoFilename MemoFilename", "LabelFolder " }));
    // An assertion that ends the test, because the lines after it dereference the marks.
    ASSERT_TRUE(m_view.marks.has_value());
    EXPECT_TRUE(isChecked(*m_view.marks, MenuItem::Automatic));
    EXPECT_TRUE(isChecked(*m_view.marks, MenuItem::SkipHTML));
    EXPECT_FALSE(isChecked(*m_view.marks, MenuItem::Before) || isChecked(*m_view.marks, MenuItem::After));
    EXPECT_FALSE(isChecked(*m_view.marks, MenuItem::N1));
    EXPECT_FALSE(m_view.urlReadOnly || m_view.nameReadOnly);
}

TEST_F(WindowBehaviourTest, WithoutSettingsTheActivationStepEmptiesTheBoxesAndShowsTheEmptyFolder)
{
    window();
    // Drops the design texts shown when the window was made, leaving only what the activation step
    // shows. The three entries expected below also mean that activated() goes on with the window
    // made above.
    m_view.shown.clear();
    const WindowBehaviour& w = activated();
    // The limit falls from the design's 255 to the default of 40 although no settings were given.
    EXPECT_EQ(w.nameLengthLimit(), 40);
    EXPECT_EQ(w.currentFolder(), "");
    EXPECT_EQ(m_view.shown, (std::vector<std::string> { "MemoFilename ", "MemoURL ", "LabelFolder " }));
    EXPECT_TRUE(m_view.boxes.empty());
}

// One settings text and what the activation step must make of it; name becomes the last part of
// the test's name.
struct SettingsCase
{
    const char* name;
    const char* ini;
    int32_t limit;
    const char* folder;
};

class ActivationSettings : public WindowFixture, public testing::WithParamInterface<SettingsCase>
{};

// The folder is checked twice, in the behaviour and on the label, because the person sees only the
// label.
TEST_P(ActivationSettings, AreStoredAsRead)
{
    const WindowBehaviour& w = activated(GetParam().ini);
    EXPECT_EQ(w.nameLengthLimit(), GetParam().limit);
    EXPECT_EQ(w.currentFolder(), GetParam().folder);
    EXPECT_EQ(m_view.labelFolder, GetParam().folder);
}

// Numbers are stored without a range check, so 0 and -5 stay, and 0x1E is read as 30. A value that
// is not wholly a number, such as "25 chars", gives the default 40, not 25. Section and key names
// match in any case, a folder need not exist, and stray bytes leave both defaults.
INSTANTIATE_TEST_SUITE_P(
    Rows, ActivationSettings,
    testing::Values(SettingsCase { "BothKeys", "[OPTIONS]\nNameLength=60\nDefaultFolder=Links\n", 60, "Links" },
                    SettingsCase { "AnyCaseAndHex", "[options]\r\nnamelength=0x1E\r\n", 30, "" },
                    SettingsCase { "ZeroKept", "[OPTIONS]\nNameLength=0\n", 0, "" },
                    SettingsCase { "NegativeKept", "[OPTIONS]\nNameLength=-5\n", -5, "" },
                    SettingsCase { "NotANumber", "[OPTIONS]\nNameLength=25 chars\n", 40, "" },
                    SettingsCase { "MissingFolderTakenAsItIs", "[OPTIONS]\nDefaultFolder=no such folder\n", 40,
                                   "no such folder" },
                    SettingsCase { "Binary", "\x01\xff[\x02\n=\x03", 40, "" }),
    [](const testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

// The settings file is rewritten between the two activations. If the second one read it, the limit
// would turn from 60 to 7 and the folder to "second", and the typed texts would be lost.
TEST_F(WindowBehaviourTest, TheActivationStepRunsOnlyOnce)
{
    WindowBehaviour& w = activated("[OPTIONS]\nNameLength=60\nDefaultFolder=first\n");
    m_view.urlBox = "typed url";
    m_view.nameBox = "typed name";
    writeSettings("[OPTIONS]\nNameLength=7\nDefaultFolder=second\n");
    m_view.shown.clear();
    w.FormActivate();
    EXPECT_EQ(w.nameLengthLimit(), 60);
    EXPECT_EQ(w.currentFolder(), "first");
    EXPECT_TRUE(m_view.shown.empty());
    EXPECT_EQ(m_view.urlBox, "typed url");
}

TEST_F(WindowBehaviourTest, FindUrlWalksThroughAPassageOnePressAtATime)
{
    m_clipboardText = "First ftp://a.b/x Second ftp://c.d/y Third";
    WindowBehaviour& w = activated();
    m_view.shown.clear();
    w.ButtonParseClick();
    EXPECT_EQ(m_view.shown, (std::vector<std::string> { "MemoURL ftp://a.b/x", "MemoFilename Second ftpcdy Third" }));
    EXPECT_EQ(m_clipboard->text(), "Second ftp://c.d/y Third");

    w.BeforeClick(); // a changed mark shows only at the next press
    EXPECT_EQ(m_view.nameBox, "Second ftpcdy Third");
    w.ButtonParseClick();
    EXPECT_EQ(m_view.urlBox, "ftp://c.d/y");
    EXPECT_EQ(m_view.nameBox, "Second");
    EXPECT_EQ(m_clipboard->text(), "Third");

    m_view.shown.clear();
    w.ButtonParseClick();
    EXPECT_EQ(m_view.shown, (std::vector<std::string> { "MemoURL ", "MemoFilename Third" })) << "both boxes, always";
    // Two presses found an address and wrote the rest back; the third found none, so the count
    // stays at 2.
    EXPECT_EQ(m_clipboard->writes, 2) << "a press without a URL leaves the clipboard alone";
}

// The message goes into the name box rather than an error box, and the clipboard still holds no
// text afterwards.
TEST_F(WindowBehaviourTest, FindUrlWithoutTextOnTheClipboard)
{
    WindowBehaviour& w = activated();
    w.ButtonParseClick();
    EXPECT_EQ(m_view.urlBox, "");
    EXPECT_EQ(m_view.nameBox, "There is no text string on the clipboard");
    EXPECT_FALSE(m_clipboard->text().has_value());
}

// The rows build on each other, since marks last from press to press. With the limit of 5, "Before
// it" becomes "Befor" and "after it" becomes "after". The last row turns Skip HTML off while
// Before is still set, so the tags' letters stay and "<b>x</b>" gives "bxb" instead of "x".
TEST_F(WindowBehaviourTest, FindUrlReadsTheMarksAndTheLimitAtEachPress)
{
    WindowBehaviour& w = activated("[OPTIONS]\nNameLength=5\n");
    const struct
    {
        void (WindowBehaviour::*click)();
        const char* clipboard;
        const char* name;
    } presses[] = {
        { &WindowBehaviour::BeforeClick, "Before it ftp://a.b/x after it", "Befor" },
        { &WindowBehaviour::AfterClick, "Before it ftp://a.b/x after it", "after" },
        { &WindowBehaviour::BeforeClick, "<b>x</b> ftp://a.b/x", "x" },
        { &WindowBehaviour::SkipHTMLClick, "<b>x</b> ftp://a.b/x", "bxb" },
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.name);
        (w.*press.click)();
        // The passage is written anew for each row because a press that finds an address takes it
        // off the clipboard.
        m_clipboard->writeText(press.clipboard);
        w.ButtonParseClick();
        EXPECT_EQ(m_view.nameBox, press.name);
    }
}

// Without the activation step the design's limit of 255 holds, so 300 letters are cut to 255 and
// not to the default 40.
TEST_F(WindowBehaviourTest, BeforeTheActivationStepFindUrlCutsNamesTo255Bytes)
{
    m_clipboardText = std::string(300, 'n') + " ftp://a.b/x";
    window().ButtonParseClick();
    EXPECT_EQ(m_view.nameBox, std::string(255, 'n'));
}

TEST_F(WindowBehaviourTest, ExactlyOneNameSideIsCheckedAndSkipHtmlToggles)
{
    WindowBehaviour& w = activated();
    m_view.shown.clear();
    // Reads the marks afresh at each call, in the order Automatic, Before, After.
    const auto sides = [&] {
        const NameMarks marks = m_view.marks.value();
        return std::vector<bool> { isChecked(marks, MenuItem::Automatic), isChecked(marks, MenuItem::Before),
                                   isChecked(marks, MenuItem::After) };
    };
    // Pressed twice on purpose: a name side is chosen, not toggled, so the second press must leave
    // Before checked.
    w.BeforeClick();
    w.BeforeClick();
    EXPECT_EQ(sides(), (std::vector<bool> { false, true, false }));
    w.AfterClick();
    EXPECT_EQ(sides(), (std::vector<bool> { false, false, true }));
    w.AutomaticClick();
    EXPECT_EQ(sides(), (std::vector<bool> { true, false, false }));
    w.SkipHTMLClick();
    EXPECT_FALSE(isChecked(*m_view.marks, MenuItem::SkipHTML));
    w.SkipHTMLClick();
    EXPECT_TRUE(isChecked(*m_view.marks, MenuItem::SkipHTML));
    EXPECT_TRUE(isChecked(*m_view.marks, MenuItem::Automatic)) << "Skip HTML leaves the side alone";
    EXPECT_TRUE(m_view.shown.empty()) << "the boxes are not recomputed";
}

// Claims to have text so that Find URL goes on to readText(), which throws in the middle of the
// handler.
class ThrowingClipboard final : public Clipboard
{
public:
    bool hasText() override { return true; }
    std::string readText() override { throw std::runtime_error("Cannot open clipboard"); }
    void writeText(const std::string&) override {}
};

// Both kinds of error are covered: a std::exception, whose message is shown with a full stop, and
// a thrown int, which has no message and is shown as "Unknown error."
TEST_F(WindowBehaviourTest, AnErrorThatAHandlerRaisesShowsThePlatformErrorBoxAndTheWindowGoesOn)
{
    WindowSeams seams;
    seams.clipboard = std::make_unique<ThrowingClipboard>();
    seams.localeValues = [] { return LocaleValues(); };
    seams.settingsFile = [this] { return (m_root / "linkstow.ini").string(); };
    // The return type is spelled out because a lambda that only throws would otherwise return void
    // and not fit makeFile.
    seams.makeFile = []() -> std::unique_ptr<FileOutput> { throw 42; };
    WindowBehaviour w(m_view, std::move(seams));
    w.FormActivate();
    m_view.urlBox = "kept";
    w.ButtonParseClick();
    EXPECT_EQ(m_view.boxes, std::vector<std::string> { "Cannot open clipboard." });
    EXPECT_EQ(m_view.urlBox, "kept") << "the rest of the handler is skipped";

    w.ButtonSaveClick();
    EXPECT_EQ(m_view.boxes.back(), "Unknown error.");
    w.BeforeClick();
    EXPECT_TRUE(isChecked(*m_view.marks, MenuItem::Before)) << "the window goes on";
}

// Empty seams must be refused by the constructor, so that a missing one does not show up later,
// inside a handler.
TEST_F(WindowBehaviourTest, TheWindowNeedsTheShellsClipboardAndLocaleValues)
{
    EXPECT_THROW({ WindowBehaviour behaviour(m_view, WindowSeams {}); }, std::invalid_argument);
}

// Empty presets mean that no Save In dialog was opened for the unsaved text; each handler adds
// exactly one quit request.
TEST_F(WindowBehaviourTest, ExitAndCloseOnlyAskTheLoopToEnd)
{
    recordFiles();
    WindowBehaviour& w = activated();
    m_view.urlBox = "unsaved";
    w.ButtonExitClick();
    EXPECT_EQ(m_view.quitRequests, 1);
    w.FormClose();
    EXPECT_EQ(m_view.quitRequests, 2);
    EXPECT_TRUE(m_view.presets.empty() && m_view.boxes.empty() && m_files.empty()) << "nothing asked, nothing saved";
}

TEST_F(WindowBehaviourTest, QuickSaveWritesTheBoxesIntoTheCurrentFolder)
{
    recordFiles();
    WindowBehaviour& w = activated("[OPTIONS]\nDefaultFolder=Links\n");
    m_view.urlBox = "ftp://a.b/x\r\nsecond line";
    m_view.nameBox = "News";
    w.ButtonSaveClick();
    // The record is filled when the output is destroyed, so finding entries here shows that the
    // handler did not keep the output after the save.
    EXPECT_EQ(m_files.front(), "create " + quickSavePath("Links", "News"));
    EXPECT_EQ(m_files.back(), "gone");
    EXPECT_TRUE(m_view.boxes.empty());
    EXPECT_EQ(m_view.urlBox, "ftp://a.b/x\r\nsecond line") << "the boxes stay as they were";
    EXPECT_EQ(w.currentFolder(), "Links");
}

TEST_F(WindowBehaviourTest, AFailedQuickSaveShowsTheErrorBoxOnceTheFileOutputIsGone)
{
    recordFiles();
    WindowBehaviour& w = activated();
    // The view runs this while an error box is up, which puts "box" into the same record as the
    // output's calls and makes their order visible.
    m_view.whileBoxShows = [this] { m_files.push_back("box"); };
    for (const auto failing : { RecordingFileOutput::Failing::Create, RecordingFileOutput::Failing::FirstWrite,
                                RecordingFileOutput::Failing::Close }) {
        m_failing = failing;
        m_files.clear();
        w.ButtonSaveClick();
        EXPECT_EQ(m_files.back(), "box");
        // With "gone" just before "box", the output was destroyed before the person saw the error.
        // If the record had fewer than two entries, at() would throw instead of reading outside
        // it.
        EXPECT_EQ(m_files.at(m_files.size() - 2), "gone");
    }
    m_failing = RecordingFileOutput::Failing::Nothing;
    m_view.boxes.clear();
    w.ButtonSaveClick();
    EXPECT_TRUE(m_view.boxes.empty()) << "a good save after a failed one shows nothing";
}

// No dialogAnswer is set, which stands for a cancelled dialog. The dialog is still offered the
// name with ".url" and the current folder.
TEST_F(WindowBehaviourTest, SaveInCancelledChangesNothing)
{
    recordFiles();
    WindowBehaviour& w = activated("[OPTIONS]\nDefaultFolder=start\n");
    m_view.nameBox = "News";
    m_view.shown.clear();
    w.ButtonSaveInClick();
    EXPECT_EQ(m_view.presets, std::vector<std::string> { "News.url" });
    EXPECT_EQ(m_view.dialogFolders, std::vector<std::string> { "start" });
    EXPECT_TRUE(m_files.empty());
    EXPECT_EQ(w.currentFolder(), "start");
    EXPECT_TRUE(m_view.shown.empty());
    EXPECT_TRUE(m_view.boxes.empty());
}

TEST_F(WindowBehaviourTest, SaveInWritesTheChosenFileAndMovesTheCurrentFolder)
{
    recordFiles();
    WindowBehaviour& w = activated();
    const std::string chosen = quickSavePath("picked", "notes");
    m_view.dialogAnswer = chosen;
    // The second turn fails at create, yet the folder must move as in the first. The label is
    // reset in each turn, so it has to be shown again even though the folder is already "picked".
    for (const auto failing : { RecordingFileOutput::Failing::Nothing, RecordingFileOutput::Failing::Create }) {
        m_failing = failing;
        m_files.clear();
        m_view.boxes.clear();
        m_view.labelFolder.reset();
        w.ButtonSaveInClick();
        EXPECT_EQ(m_files.front(), "create " + chosen);
        EXPECT_EQ(w.currentFolder(), "picked") << "whether or not the file was written";
        EXPECT_EQ(m_view.labelFolder, "picked");
        EXPECT_EQ(m_view.boxes.size(), failing == RecordingFileOutput::Failing::Nothing ? 0U : 1U);
    }
    m_failing = RecordingFileOutput::Failing::Nothing;
    m_files.clear();
    w.ButtonSaveClick();
    // No name was typed, so the path is made from the moved folder and an empty name.
    EXPECT_EQ(m_files.front(), "create " + quickSavePath("picked", "")) << "Quick Save follows";
}

// The cut itself is the system's (save_in_preset_<platform>.cpp): it depends on the folder.
TEST_F(WindowBehaviourTest, TheDialogsPresetIsTheNameWithItsExtensionCutForTheCurrentFolder)
{
    // The folder's 200 bytes leave little room for a name of 300, so the preset has to be cut. The
    // cut takes from the name and leaves ".url" at the end; an empty name gives ".url" alone.
    WindowBehaviour& w = activated("[OPTIONS]\nDefaultFolder=" + std::string(200, 'f') + "\n");
    m_view.nameBox = "";
    w.ButtonSaveInClick();
    m_view.nameBox = std::string(300, 'n');
    w.ButtonSaveInClick();
    EXPECT_EQ(m_view.presets,
              (std::vector<std::string> { ".url", saveInPresetName(std::string(300, 'n'), std::string(200, 'f')) }));
    EXPECT_LT(m_view.presets.back().size(), 260U);
    EXPECT_EQ(m_view.presets.back().substr(m_view.presets.back().size() - 4), ".url");
}

// Without recordFiles() both saves write real files, which are compared byte for byte.
TEST_F(WindowBehaviourTest, BothSavesInTheSameSecondDifferOnlyInTheHeaderWord)
{
    WindowBehaviour& w = activated("[OPTIONS]\nDefaultFolder=" + folder() + "\n");
    m_view.dialogAnswer = file("Picked.url");
    m_view.urlBox = "ftp://a.b/x";
    m_view.nameBox = "News";
    w.ButtonSaveClick();
    w.ButtonSaveInClick();
    EXPECT_EQ(content("News.url"), kQuickSaved);
    EXPECT_EQ(content("Picked.url"), kSavedIn);
}

// A locale change takes over the formats, the clock and the am/pm texts, but month and day names
// stay as read at the start. Index 2 is March and index 0 is Sunday, since both lists count from
// zero.
TEST_F(WindowBehaviourTest, TheLocaleIsReadAgainOnAChangeKeepingTheNames)
{
    m_locale.shortDateFormat = "d.m.yyyy";
    m_locale.longMonthNames[2] = "March at start";
    WindowBehaviour& w = activated();
    EXPECT_EQ(m_localeReads, 1);
    m_locale.shortDateFormat = "yyyy-mm-dd";
    m_locale.twelveHourClock = false;
    m_locale.timeAMString = "vorm.";
    m_locale.longMonthNames[2] = "March now";
    m_locale.shortDayNames[0] = "Sunday now";
    w.LocaleChange();
    EXPECT_EQ(m_localeReads, 2);
    EXPECT_EQ(w.localeValues().shortDateFormat, "yyyy-mm-dd");
    EXPECT_FALSE(w.localeValues().twelveHourClock);
    EXPECT_EQ(w.localeValues().timeAMString, "vorm.");
    EXPECT_EQ(w.localeValues().longMonthNames[2], "March at start");
    EXPECT_EQ(w.localeValues().shortDayNames[0], "Sun");

    m_view.dialogAnswer = file("Now.url");
    m_view.urlBox = "ftp://a.b/x";
    w.ButtonSaveInClick();
    // The header line is 44 bytes long with its line end. The new format and the 24-hour clock
    // turn 3/7/98 3:07:09 pm into 1998-03-07 15:07:09.
    EXPECT_EQ(content("Now.url").substr(0, 44), ";Saved by Link Stow on 1998-03-07 15:07:09\r\n");
}

// The full stop is added without looking at the message, so an empty one gives "." alone.
TEST(PlatformErrorText, IsTheMessageAndAFullStop)
{
    EXPECT_EQ(platformErrorText("Something broke"), "Something broke.");
    EXPECT_EQ(platformErrorText(""), ".");
}

TEST(PlatformErrorText, OfTheErrorBeingHandledNamesAnUnknownOneToo)
{
    // The text is asked for inside the catch block because the current error exists only while it
    // is being handled. The last return is reached only if nothing was thrown.
    const auto textOf = [](const std::function<void()>& fail) {
        try {
            fail();
        } catch (...) {
            return platformErrorTextOfCurrentError();
        }
        return std::string("nothing thrown");
    };
    EXPECT_EQ(textOf([] { throw std::runtime_error("Cannot create the font"); }), "Cannot create the font.");
    EXPECT_EQ(textOf([] { throw 5; }), "Unknown error.");
}

} // namespace
} // namespace linkstow
