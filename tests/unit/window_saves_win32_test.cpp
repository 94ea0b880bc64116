#include "storage/file_output_win32.h"
#include "tests/support/window_saves_fixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace linkstow {
namespace {

const std::string kQuickSaved
    = ";Saved by LinkStow on 3/7/98 3:07:09 pm\r\n[InternetShortcut]\r\nURL=https://a.example/\r\n";

TEST_F(WindowSavesOnDisk, QuickSaveWritesIntoTheCurrentFolderAndReplacesAtOnce)
{
    WindowBehaviour& w = ready();
    EXPECT_EQ(w.currentFolder(), folder());
    w.ButtonSaveClick();
    EXPECT_EQ(content("News.url"), kQuickSaved);
    m_view.urlBox = "ftp://c.d/y\r\nsecond line";
    w.ButtonSaveClick();
    EXPECT_EQ(content("News.url"),
              ";Saved by LinkStow on 3/7/98 3:07:09 pm\r\n[InternetShortcut]\r\nURL=ftp://c.d/y%0D%0Asecond line\r\n");
    EXPECT_TRUE(m_view.boxes.empty());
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
        m_view.boxes.clear();
        m_view.nameBox = name;
        w.ButtonSaveClick();
        EXPECT_EQ(m_view.boxes, std::vector<std::string> { "save error" });
        EXPECT_EQ(count(), 0U);
    }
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
    std::ifstream file(m_root / "links"
                           / std::filesystem::path(L"\u6771\u4EAC \u041C\u043E\u0441 \U0001F389 caf\u00E9.url"),
                       std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), kQuickSaved);
}

BOOL failingWrite(HANDLE, const void*, DWORD, DWORD*) { return FALSE; }

TEST_F(WindowSavesOnDisk, AFailedSaveLeavesNothingWhileTheErrorBoxIsUp)
{
    static const Win32Calls failing { failingWrite, systemWin32Calls().flushFileBuffers,
                                      systemWin32Calls().moveFileEx };
    m_makeFile = [] { return std::make_unique<Win32FileOutput>(failing); };
    WindowBehaviour& w = ready();
    std::vector<size_t> filesWhileShown;
    m_view.whileBoxShows = [&] { filesWhileShown.push_back(count()); };
    w.ButtonSaveClick();
    m_view.dialogAnswer = file("Picked.url");
    w.ButtonSaveInClick();
    EXPECT_EQ(filesWhileShown, (std::vector<size_t> { 0, 0 }));
}

TEST_F(WindowSavesOnDisk, SaveInThatCannotWriteShowsTheErrorBoxAndStillMovesTheFolder)
{
    WindowBehaviour& w = activated();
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
