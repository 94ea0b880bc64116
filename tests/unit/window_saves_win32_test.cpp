/*
 * Clicks the window's two save buttons against a real folder on Windows, then compares the bytes
 * on disk, the number of files and the error boxes with what is expected. A test takes the window
 * from ready() or activated(), fills the view's boxes or its dialog answer, clicks, and reads the
 * folder back. Two tests hand the window a Win32FileOutput with one replaced system call, through
 * m_makeFile, which they set before they ask for the window. The last test saves nothing and
 * checks how a default folder from the settings is trimmed.
 */
#include "storage/file_output_win32.h"
#include "storage/folder.h"
#include "tests/support/window_saves_fixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace linkstow {
namespace {

// Compared byte for byte, so the clock the window sees has to stand at this moment. Month, day and
// hour carry no leading zero, minutes and seconds do, and lines end in CR LF.
const std::string kQuickSaved
    = ";Saved by LinkStow on 3/7/98 3:07:09 pm\r\n[InternetShortcut]\r\nURL=https://a.example/\r\n";

TEST_F(WindowSavesOnDisk, QuickSaveWritesIntoTheCurrentFolderAndReplacesAtOnce)
{
    WindowBehaviour& w = ready();
    EXPECT_EQ(w.currentFolder(), folder());
    w.ButtonSaveClick();
    EXPECT_EQ(content("News.url"), kQuickSaved);
    // A line break in the address must not start a new line in the shortcut, so CR LF is written
    // as %0D%0A, while the blank stays as it is.
    m_view.urlBox = "ftp://c.d/y\r\nsecond line";
    w.ButtonSaveClick();
    EXPECT_EQ(content("News.url"),
              ";Saved by LinkStow on 3/7/98 3:07:09 pm\r\n[InternetShortcut]\r\nURL=ftp://c.d/y%0D%0Asecond line\r\n");
    EXPECT_TRUE(m_view.boxes.empty());
    // The second save holds another address, so the first link is moved to a name of its own. That
    // makes two files in the folder.
    EXPECT_EQ(content("News (replaced).url"), kQuickSaved) << "a window without a trash keeps it beside";
    EXPECT_EQ(count(), 2U);
}

struct ReasonCase
{
    // Becomes part of the gtest test name, so it may hold just letters, digits and underscores and
    // must differ from row to row. The name typed into the box, such as a*b, could not serve for
    // that.
    const char* row;
    const char* name;
    const char* prepare; // "" or one of: read-only, folder, held open
    const char* reason; // the error box's second line, before the full path
};

class QuickSaveReason : public WindowSavesOnDisk, public testing::WithParamInterface<ReasonCase>
{};

// The box tells why in plain words, with the full path, whatever the system's own words are.
TEST_P(QuickSaveReason, IsTheSecondLineOfTheErrorBox)
{
    WindowBehaviour& w = ready();
    const std::string prepare = GetParam().prepare;
    const std::string target = file(std::string(GetParam().name) + ".url");
    // The W calls below take UTF-16, while the fixture's paths are UTF-8.
    const std::wstring wideTarget = std::filesystem::u8path(target).wstring();
    // The temporary stream closes at the end of the statement. Were it still open, the exclusive
    // open below would itself fail and hold nothing.
    if (prepare == "read-only" || prepare == "held open")
        std::ofstream(target, std::ios::binary) << "[InternetShortcut]\r\nURL=ftp://other/\r\n";
    if (prepare == "read-only")
        SetFileAttributesW(wideTarget.c_str(), FILE_ATTRIBUTE_READONLY);
    if (prepare == "folder")
        std::filesystem::create_directory(target);
    // Share mode 0 refuses other opens for as long as the handle lives, so it has to stay open
    // across the click. In the other rows INVALID_HANDLE_VALUE marks that there is nothing to
    // close.
    const HANDLE held = prepare == "held open"
        ? CreateFileW(wideTarget.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
        : INVALID_HANDLE_VALUE;
    m_view.nameBox = GetParam().name;
    w.ButtonSaveClick();
    if (held != INVALID_HANDLE_VALUE)
        CloseHandle(held);
    // Windows does not delete a read-only file, so the attribute is taken off before the folder is
    // cleaned up. Where nothing stands at the target, as in the missing folder, the call fails and
    // its result is ignored.
    SetFileAttributesW(wideTarget.c_str(), FILE_ATTRIBUTE_NORMAL);
    // The vector has one element, so a second error text from the same click would fail the test
    // too.
    EXPECT_EQ(m_view.saveErrorTexts,
              std::vector<std::string> { "Invalid Filename or Folder Error - file not saved\n"
                                         + std::string(GetParam().reason) + ": " + fullPath(target) });
}

INSTANTIATE_TEST_SUITE_P(
    Rows, QuickSaveReason,
    testing::Values(ReasonCase { "ReadOnlyFile", "News", "read-only", "The file is read-only" },
                    ReasonCase { "FolderAtTheName", "News", "folder", "A folder has this name" },
                    ReasonCase { "HeldOpen", "News", "held open", "Another program is using the file" },
                    ReasonCase { "ForbiddenCharacter", "a*b", "",
                                 "The name holds a character that no file name may hold" },
                    ReasonCase { "DeviceName", "CON", "", "Something that is not a file has this name" },
                    ReasonCase { "MissingFolder", "missing\\News", "", "The folder does not exist" }),
    [](const testing::TestParamInfo<ReasonCase>& info) { return std::string(info.param.row); });

// A file system that keeps only the first 12 characters of a name, as Wine cuts long ones.
BOOL cuttingMove(const wchar_t* from, const wchar_t* to, DWORD flags)
{
    const std::wstring whole(to);
    // Without a backslash rfind gives npos, and npos + 1 wraps to 0: the folder part is then empty
    // and the cut starts at the first character. With one, "Long news of the day.url" ends up as
    // "Long news of".
    const size_t separator = whole.rfind(L'\\');
    return MoveFileExW(from, (whole.substr(0, separator + 1) + whole.substr(separator + 1, 12)).c_str(), flags);
}

// The new file must stand under exactly the name asked for: where the file system stored another,
// the save fails, the file under the changed name goes and the old link stays.
TEST_F(WindowSavesOnDisk, AFileSystemThatChangesTheNameFailsTheSave)
{
    // Static, so that the lambda can use it without a capture and it outlives the outputs made
    // from it. Writing and flushing are the system's own; just the final move is changed.
    static const Win32Calls cutting { systemWin32Calls().writeFile, systemWin32Calls().flushFileBuffers, cuttingMove };
    m_makeFile = [] { return std::make_unique<Win32FileOutput>(cutting); };
    WindowBehaviour& w = ready();
    const std::string old = "[InternetShortcut]\r\nURL=https://a.example/\r\n";
    std::ofstream(file("Long news of the day.url"), std::ios::binary) << old;
    // The first name already has a link in the folder, the second is new, so both replacing and
    // creating are tried.
    for (const char* name : { "Long news of the day", "Long news of the night" }) {
        m_view.nameBox = name;
        w.ButtonSaveClick();
    }
    const std::string box = "Invalid Filename or Folder Error - file not saved\nThe file system would store the file "
                            "under another name: ";
    EXPECT_EQ(m_view.saveErrorTexts,
              (std::vector<std::string> { box + fullPath(file("Long news of the day.url")),
                                          box + fullPath(file("Long news of the night.url")) }));
    EXPECT_EQ(content("Long news of the day.url"), old);
    EXPECT_EQ(count(), 1U);
}

TEST_F(WindowSavesOnDisk, QuickSaveShowsTheErrorBoxWhereTheFileCannotBeMade)
{
    WindowBehaviour& w = ready();
    // A colon, which Wine would take into the name and NTFS into a stream, and every other
    // character Windows forbids, are refused before the disk is touched.
    for (const char* name : { "missing\\News", "a*b", "CON", "com1", "Lpt9 ", "two\r\nlines", "a:b", "a/b",
                              "say \"hi\"", "a|b", "why?", "<b>", "tab\there" }) {
        SCOPED_TRACE(name);
        // The view adds each box to its list, so without this the check below would see the boxes
        // of earlier rounds as well.
        m_view.boxes.clear();
        m_view.nameBox = name;
        w.ButtonSaveClick();
        EXPECT_EQ(m_view.boxes, std::vector<std::string> { "save error" });
        EXPECT_EQ(count(), 0U);
    }
    // The same window, after thirteen refused names, must still save under a good one: a failure
    // may leave no state behind that blocks the next save.
    m_view.boxes.clear();
    m_view.nameBox = "Good";
    w.ButtonSaveClick();
    EXPECT_TRUE(m_view.boxes.empty());
    EXPECT_EQ(content("Good.url"), kQuickSaved);
}

// Names are UTF-8 inside and UTF-16 on the disk; a backslash still leads into a subfolder.
TEST_F(WindowSavesOnDisk, QuickSaveWritesANameOutsideTheCodePageAsItIs)
{
    WindowBehaviour& w = ready();
    m_view.nameBox = "\xE6\x9D\xB1\xE4\xBA\xAC \xD0\x9C\xD0\xBE\xD1\x81 \xF0\x9F\x8E\x89 caf\xC3\xA9";
    w.ButtonSaveClick();
    EXPECT_TRUE(m_view.boxes.empty());
    // The path is spelled out in UTF-16 instead of being converted from the bytes above, so a
    // conversion error cannot cancel itself out. The party popper takes four bytes there and a
    // surrogate pair here. If the file is missing, the text read is empty and the comparison
    // fails.
    std::ifstream file(m_root / "links"
                           / std::filesystem::path(L"\u6771\u4EAC \u041C\u043E\u0441 \U0001F389 caf\u00E9.url"),
                       std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), kQuickSaved);
}

// Sets neither the byte count nor the last error, so the reason shown after it is not predictable;
// the test using it looks at file counts alone.
BOOL failingWrite(HANDLE, const void*, DWORD, DWORD*) { return FALSE; }

TEST_F(WindowSavesOnDisk, AFailedSaveLeavesNothingWhileTheErrorBoxIsUp)
{
    static const Win32Calls failing { failingWrite, systemWin32Calls().flushFileBuffers,
                                      systemWin32Calls().moveFileEx };
    m_makeFile = [] { return std::make_unique<Win32FileOutput>(failing); };
    WindowBehaviour& w = ready();
    std::vector<size_t> filesWhileShown;
    // Counts the files at the moment the box is up, not after the click has returned, when a late
    // cleanup could already have hidden a leftover.
    m_view.whileBoxShows = [&] { filesWhileShown.push_back(count()); };
    w.ButtonSaveClick();
    m_view.dialogAnswer = file("Picked.url");
    w.ButtonSaveInClick();
    // One entry for Quick Save and one for Save In: each failure shows its box once, with the
    // folder already empty.
    EXPECT_EQ(filesWhileShown, (std::vector<size_t> { 0, 0 }));
}

TEST_F(WindowSavesOnDisk, SaveInThatCannotWriteShowsTheErrorBoxAndStillMovesTheFolder)
{
    WindowBehaviour& w = activated();
    // NUL is a device name even with an extension, so the save fails although the folder part is
    // good. That folder still becomes the current one.
    m_view.dialogAnswer = file("NUL.url");
    w.ButtonSaveInClick();
    EXPECT_EQ(m_view.boxes, std::vector<std::string> { "save error" });
    EXPECT_EQ(w.currentFolder(), folder());
    EXPECT_EQ(count(), 0U);
}

TEST_F(WindowSavesOnDisk, TheActivationStepDropsOneFinalBackslashUnlessAfterAColon)
{
    const struct
    {
        const char* value;
        const char* folder;
    } rows[] = { { "C:\\Links\\", "C:\\Links" },
                 { "C:\\", "C:\\" },
                 { "\\", "\\" },
                 { "C:\\Links\\\\", "C:\\Links\\" },
                 { "Links\\", "Links" } };
    for (const auto& row : rows)
        expectDefaultFolderGives(row.value, row.folder, "\r\n");
}

} // namespace
} // namespace linkstow
