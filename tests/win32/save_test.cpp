#include "file_output_win32.h"
#include "window_harness.h"

#include <gtest/gtest.h>
#include <string>

namespace linkstow {
namespace {

const std::string kQuickSaved
    = ";Saved by LinkStow on 3/7/1998 3:07:09 PM\r\n[InternetShortcut]\r\nURL=ftp://a.b/x\r\n";
const std::string kSavedIn = ";Saved by Link Stow on 3/7/1998 3:07:09 PM\r\n[InternetShortcut]\r\nURL=ftp://a.b/x\r\n";

std::string settingsWithFolder(const std::string& folder) { return "[OPTIONS]\r\nDefaultFolder=" + folder + "\r\n"; }

TEST(Win32Saves, QuickSaveWritesTheShortcutIntoTheCurrentFolder)
{
    ScratchFolder folder("linkstow-quick");
    WindowHarness harness(settingsWithFolder(folder.path() + "\\"));
    TLinkStowF1& w = *harness.window;
    harness.type(w.MemoURL, "ftp://a.b/x");
    harness.type(w.MemoFilename, "News");
    harness.press(w.ButtonSave);
    EXPECT_TRUE(harness.boxes->shown.empty());
    EXPECT_EQ(folder.content("News.url"), kQuickSaved);
    EXPECT_EQ(folder.count(), 1U);
    EXPECT_EQ(windowText(w.MemoFilename), "News") << "the boxes stay as they were";

    harness.type(w.MemoURL, "ftp://c.d/y\r\nsecond line");
    harness.press(w.ButtonSave);
    EXPECT_EQ(folder.content("News.url"),
              ";Saved by LinkStow on 3/7/1998 3:07:09 PM\r\n[InternetShortcut]\r\nURL=ftp://c.d/y\r\nsecond line\r\n")
        << "replaced at once, without a question";
}

TEST(Win32Saves, QuickSaveShowsTheErrorBoxWhereTheFileCannotBeMade)
{
    ScratchFolder folder("linkstow-refused");
    WindowHarness harness(settingsWithFolder(folder.path()));
    TLinkStowF1& w = *harness.window;
    harness.type(w.MemoURL, "ftp://a.b/x");
    for (const char* name : { "missing\\News", "a*b", "CON", "com1", "Lpt9 ", "two\r\nlines" }) {
        SCOPED_TRACE(name);
        harness.boxes->shown.clear();
        harness.type(w.MemoFilename, name);
        harness.press(w.ButtonSave);
        EXPECT_EQ(harness.boxes->shown, std::vector<std::string> { kSaveErrorText });
        EXPECT_EQ(folder.count(), 0U);
    }
    harness.boxes->shown.clear();
    harness.type(w.MemoFilename, "Good");
    harness.press(w.ButtonSave);
    EXPECT_TRUE(harness.boxes->shown.empty());
    EXPECT_EQ(folder.content("Good.url"), kQuickSaved);
}

BOOL failingWrite(HANDLE, const void*, DWORD, DWORD*) { return FALSE; }

// While the error box is up, nothing of the failed save is left in the folder.
TEST(Win32Saves, AFailedSaveLeavesNothingWhileTheErrorBoxIsUp)
{
    ScratchFolder folder("linkstow-failing");
    static const Win32Calls failing { failingWrite, systemWin32Calls().flushFileBuffers,
                                      systemWin32Calls().moveFileEx };
    WindowHarness harness(settingsWithFolder(folder.path()), nullptr,
                          [] { return std::make_unique<Win32FileOutput>(failing); });
    TLinkStowF1& w = *harness.window;
    std::vector<size_t> filesWhileShown;
    harness.boxes->whileShown = [&] { filesWhileShown.push_back(folder.count()); };
    harness.type(w.MemoFilename, "News");
    harness.press(w.ButtonSave);
    harness.dialog->answer = folder.file("Picked.url");
    harness.press(w.ButtonSaveIn);
    EXPECT_EQ(filesWhileShown, (std::vector<size_t> { 0, 0 }));
}

TEST(Win32Saves, SaveInWritesWhereTheDialogSaysAndMovesTheCurrentFolder)
{
    ScratchFolder start("linkstow-start");
    ScratchFolder chosen("linkstow-chosen");
    WindowHarness harness(settingsWithFolder(start.path()));
    TLinkStowF1& w = *harness.window;
    harness.type(w.MemoURL, "ftp://a.b/x");
    harness.type(w.MemoFilename, "News");
    harness.dialog->answer = chosen.file("Picked.url");
    harness.press(w.ButtonSaveIn);
    EXPECT_EQ(harness.dialog->presets, std::vector<std::string> { "News.url" });
    EXPECT_EQ(harness.dialog->initialFolders, std::vector<std::string> { start.path() });
    EXPECT_EQ(chosen.content("Picked.url"), kSavedIn);
    EXPECT_EQ(w.currentFolder(), chosen.path());
    EXPECT_EQ(windowText(w.LabelFolder), chosen.path());
    EXPECT_TRUE(harness.boxes->shown.empty());

    // Quick Save now writes into the chosen folder.
    harness.press(w.ButtonSave);
    EXPECT_EQ(chosen.content("News.url"), kQuickSaved);
}

TEST(Win32Saves, SaveInCancelledChangesNothing)
{
    ScratchFolder start("linkstow-cancel");
    WindowHarness harness(settingsWithFolder(start.path()));
    TLinkStowF1& w = *harness.window;
    harness.type(w.MemoFilename, "News");
    harness.dialog->answer = std::nullopt;
    harness.press(w.ButtonSaveIn);
    EXPECT_EQ(harness.dialog->presets.size(), 1U);
    EXPECT_EQ(w.currentFolder(), start.path());
    EXPECT_EQ(windowText(w.LabelFolder), start.path());
    EXPECT_EQ(start.count(), 0U);
    EXPECT_TRUE(harness.boxes->shown.empty());
}

TEST(Win32Saves, SaveInThatCannotWriteShowsTheErrorBoxAndStillMovesTheFolder)
{
    ScratchFolder chosen("linkstow-device");
    WindowHarness harness;
    TLinkStowF1& w = *harness.window;
    harness.dialog->answer = chosen.file("NUL.url");
    harness.press(w.ButtonSaveIn);
    EXPECT_EQ(harness.boxes->shown, std::vector<std::string> { kSaveErrorText });
    EXPECT_EQ(w.currentFolder(), chosen.path());
    EXPECT_EQ(chosen.count(), 0U);
}

TEST(Win32Saves, TheDialogsPresetIsCutTo260Characters)
{
    WindowHarness harness;
    TLinkStowF1& w = *harness.window;
    harness.type(w.MemoFilename, std::string(300, 'n'));
    harness.press(w.ButtonSaveIn);
    ASSERT_EQ(harness.dialog->presets.size(), 1U);
    EXPECT_EQ(harness.dialog->presets[0], std::string(260, 'n'));
}

} // namespace
} // namespace linkstow
