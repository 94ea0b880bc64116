#include "tests/win32/window_harness.h"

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
              ";Saved by LinkStow on 3/7/1998 3:07:09 PM\r\n[InternetShortcut]\r\nURL=ftp://c.d/y%0D%0Asecond line\r\n")
        << "replaced at once, without a question";
}

TEST(Win32Saves, AFailedQuickSaveShowsTheSaveErrorBox)
{
    ScratchFolder folder("linkstow-refused");
    WindowHarness harness(settingsWithFolder(folder.path()));
    TLinkStowF1& w = *harness.window;
    harness.type(w.MemoFilename, "a*b");
    harness.press(w.ButtonSave);
    EXPECT_EQ(harness.boxes->shown, std::vector<std::string> { "Invalid Filename or Folder Error - file not saved" });
    EXPECT_EQ(folder.count(), 0U);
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

} // namespace
} // namespace linkstow
