/*
 * Fills in the boxes of the program's window through a harness, presses its two save buttons and
 * compares the resulting files byte for byte. Each test makes its scratch folders first and names
 * one as the default folder in the settings text before it builds the harness, so the window
 * starts there. Message boxes and the save dialog are reached through the harness, which records
 * what was shown and holds the dialog's answer. Two helpers look into Wine's trash to tell a
 * recycled file from one that was merely replaced.
 */
#include "tests/win32/window_harness.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <windows.h>

namespace linkstow {
namespace {

// Month, day and hour carry no leading zero, minutes and seconds do. The heading has the program's
// name in one word here and in two in kSavedIn, so a comparison also tells which button wrote the
// file.
const std::string kQuickSaved
    = ";Saved by LinkStow on 3/7/1998 3:07:09 PM\r\n[InternetShortcut]\r\nURL=ftp://a.b/x\r\n";
const std::string kSavedIn = ";Saved by Link Stow on 3/7/1998 3:07:09 PM\r\n[InternetShortcut]\r\nURL=ftp://a.b/x\r\n";

std::string settingsWithFolder(const std::string& folder) { return "[OPTIONS]\r\nDefaultFolder=" + folder + "\r\n"; }

TEST(Win32Saves, QuickSaveWritesTheShortcutIntoTheCurrentFolder)
{
    ScratchFolder folder("linkstow-quick");
    // The folder ends in a backslash here and has none in the other tests; the file must land
    // inside it either way.
    WindowHarness harness(settingsWithFolder(folder.path() + "\\"));
    TLinkStowF1& w = *harness.window;
    harness.type(w.MemoURL, "ftp://a.b/x");
    harness.type(w.MemoFilename, "News");
    harness.press(w.ButtonSave);
    EXPECT_TRUE(harness.boxes->shown.empty());
    EXPECT_EQ(folder.content("News.url"), kQuickSaved);
    EXPECT_EQ(folder.count(), 1U);
    EXPECT_EQ(windowText(w.MemoFilename), "News") << "the boxes stay as they were";

    // The name box still holds News, so this save meets the first file. The line break must come
    // out as %0D%0A, which keeps the whole address on the one URL line.
    harness.type(w.MemoURL, "ftp://c.d/y\r\nsecond line");
    harness.press(w.ButtonSave);
    EXPECT_EQ(folder.content("News.url"),
              ";Saved by LinkStow on 3/7/1998 3:07:09 PM\r\n[InternetShortcut]\r\nURL=ftp://c.d/y%0D%0Asecond line\r\n")
        << "replaced at once, without a question";
}

// Wine keeps the Recycle Bin in the freedesktop trash of XDG_DATA_HOME, which the test prefix
// points into the build folder; Windows keeps it where only the shell can list it.
std::optional<std::filesystem::path> wineTrashFiles()
{
    std::array<wchar_t, 1024> data {};
    const DWORD length = GetEnvironmentVariableW(L"XDG_DATA_HOME", data.data(), static_cast<DWORD>(data.size()));
    // The call gives 0 for a variable that is not set, and the size it needs when the buffer is
    // too small.
    if (length == 0 || length >= data.size())
        return std::nullopt;
    // Wine's drive Z: is the Unix root, so /build/data becomes Z:\build\data\Trash\files.
    std::wstring path = L"Z:" + std::wstring(data.data(), length) + L"/Trash/files";
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return std::filesystem::path(path);
}

// Compares whole contents and not names, because a trash may rename a file whose name is already
// taken. A trash folder that cannot be opened gives an empty listing, thus false.
bool inTrash(const std::filesystem::path& trash, const std::string& content)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(trash, error)) {
        std::ifstream file(entry.path(), std::ios::binary);
        if (std::string(std::istreambuf_iterator<char>(file), {}) == content)
            return true;
    }
    return false;
}

size_t entriesIn(const std::filesystem::path& trash)
{
    std::error_code error;
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(trash, error))
        ++count;
    return count;
}

TEST(Win32Saves, QuickSaveOverAnotherLinkPutsItIntoTheRecycleBin)
{
    const std::optional<std::filesystem::path> trash = wineTrashFiles();
    if (!trash)
        GTEST_SKIP() << "only under Wine can the test look into the Recycle Bin";
    ScratchFolder folder("linkstow-recycle");
    // The folder's path inside the address ties this content to this test, so a News.url trashed
    // from another folder does not match.
    const std::string old = "[InternetShortcut]\r\nURL=https://first.example/" + folder.path() + "\r\n";
    std::ofstream(folder.file("News.url"), std::ios::binary) << old;
    WindowHarness harness(settingsWithFolder(folder.path()));
    TLinkStowF1& w = *harness.window;
    harness.type(w.MemoURL, "ftp://a.b/x");
    harness.type(w.MemoFilename, "News");
    harness.press(w.ButtonSave);
    EXPECT_TRUE(harness.boxes->shown.empty());
    EXPECT_EQ(folder.content("News.url"), kQuickSaved);
    EXPECT_EQ(folder.count(), 1U);
    EXPECT_TRUE(inTrash(*trash, old));

    // Counted after the first save, when the file already holds the address in the box. The old
    // link stays in the trash, so only the count can show that the second save added nothing.
    const size_t trashed = entriesIn(*trash);
    harness.press(w.ButtonSave);
    EXPECT_EQ(folder.content("News.url"), kQuickSaved);
    EXPECT_EQ(entriesIn(*trash), trashed) << "a link of the same address is only replaced";
}

TEST(Win32Saves, AFailedQuickSaveShowsTheSaveErrorBox)
{
    ScratchFolder folder("linkstow-refused");
    WindowHarness harness(settingsWithFolder(folder.path()));
    TLinkStowF1& w = *harness.window;
    harness.type(w.MemoFilename, "a*b");
    harness.press(w.ButtonSave);
    // Comparing the whole list also proves that exactly one box came up.
    EXPECT_EQ(harness.boxes->shown,
              std::vector<std::string> { "Invalid Filename or Folder Error - file not saved\nThe "
                                         "name holds a character that no file name may hold: "
                                         + folder.path() + "\\a*b.url" });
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
    // The name comes from the box, still News, and not from the Picked.url chosen in the dialog.
    EXPECT_EQ(chosen.content("News.url"), kQuickSaved);
}

} // namespace
} // namespace linkstow
