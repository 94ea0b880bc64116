/*
 * Checks what becomes of a link when a new save takes its name: moved to the trash, kept beside
 * under a free name, simply replaced, or left alone because the save fails. The fixture puts its
 * own trash function and a buffer for std::cerr in place before ready() hands out the window. A
 * test then writes old files with put(), clicks, and compares the folder, the trash, the boxes and
 * the error text. The trash's answer can be switched between clicks through trashAnswer, which the
 * function reads at each call.
 */
#include "storage/file_output.h"
#include "storage/folder.h"
#include "tests/support/recording_file_output.h"
#include "tests/support/window_fixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace linkstow {
namespace {

namespace fs = std::filesystem;

// The url box holds the accented letter as two raw bytes and the file holds them as %C3%A9, in
// upper-case hex. The old files are compared with this written form of the address.
const std::string kQuickSaved
    = ";Saved by LinkStow on 3/7/98 3:07:09 pm\r\n[InternetShortcut]\r\nURL=https://second.example/%C3%A9\r\n";

// Quick Save over files of the test's own, with a trash that keeps what it is given in order, and
// standard error kept for the test.
class QuickSaveOverALink : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // Stands in for the system's trash. The path is noted before the answer is given, so an
        // empty list proves that the trash was not even asked, and a refused path is listed too.
        m_moveToTrash = [this](const std::string& path, std::string& reason) {
            trashed.push_back(path);
            if (!trashAnswer) {
                // Comes back in parentheses in the message on standard error, so the expected
                // texts below repeat these words.
                reason = "no trash on this file system";
                return false;
            }
            std::error_code error;
            // The number is the count after push_back, so the first file becomes "trashed 1",
            // which inTrash(1) reads. A refused call uses up a number as well. With the error
            // code, a failed rename returns false instead of throwing.
            fs::rename(fs::u8path(path), m_root / ("trashed " + std::to_string(trashed.size())), error);
            return !error;
        };
        // rdbuf returns the buffer it replaces; that pointer is the one way back to the real
        // standard error.
        m_keptStandardError = std::cerr.rdbuf(m_standardError.rdbuf());
    }
    void TearDown() override
    {
        // Has to happen before the fixture is destroyed: std::cerr outlives m_standardError and
        // would otherwise write into a dead buffer.
        std::cerr.rdbuf(m_keptStandardError);
        WindowFixture::TearDown();
    }

    WindowBehaviour& ready()
    {
        WindowBehaviour& w = activated("[OPTIONS]\r\nDefaultFolder=" + folder() + "\r\n");
        m_view.urlBox = "https://second.example/\xC3\xA9";
        m_view.nameBox = "Read more";
        return w;
    }
    void put(const std::string& name, const std::string& bytes) const
    {
        // Binary mode keeps CR LF and bare LF as given, which the rows depend on. An existing file
        // is emptied first, so put() can also overwrite a link that was just saved.
        std::ofstream(fs::u8path(file(name)), std::ios::binary) << bytes;
    }
    std::string inTrash(size_t number) const
    {
        std::ifstream in(m_root / ("trashed " + std::to_string(number)), std::ios::binary);
        // An absent file must not look like an empty one, since one of the rows trashes a file of
        // zero bytes.
        return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "<missing>";
    }
    std::string standardError() const { return m_standardError.str(); }

    // Paths in the order the trash was asked for them, refused ones included.
    std::vector<std::string> trashed;
    bool trashAnswer = true;

private:
    std::ostringstream m_standardError;
    std::streambuf* m_keptStandardError = nullptr;
};

struct OldFileCase
{
    const char* name;
    std::string old;
    // Whether the old file is expected in the trash; if not, it is replaced without the trash
    // being asked.
    bool trashed;
};

// gtest finds this through the argument's type and prints the row's name in place of the bytes of
// the struct.
void PrintTo(const OldFileCase& c, std::ostream* os) { *os << c.name; }

class QuickSaveOverAnOldFile : public QuickSaveOverALink, public testing::WithParamInterface<OldFileCase>
{};

// What the new shortcut takes the name of goes to the trash unless it holds the same address, as
// linkstow-open would read it; no question either way, and the new file has the name.
TEST_P(QuickSaveOverAnOldFile, GoesToTheTrashUnlessItHoldsTheSameAddress)
{
    WindowBehaviour& w = ready();
    put("Read more.url", GetParam().old);
    w.ButtonSaveClick();
    EXPECT_TRUE(m_view.boxes.empty());
    EXPECT_EQ(content("Read more.url"), kQuickSaved);
    // The old file is gone from the folder in both branches, and no copy stays beside the new one.
    EXPECT_EQ(count(), 1U);
    if (GetParam().trashed) {
        EXPECT_EQ(trashed, std::vector<std::string> { file("Read more.url") });
        EXPECT_EQ(inTrash(1), GetParam().old);
    } else {
        EXPECT_TRUE(trashed.empty());
    }
    EXPECT_EQ(standardError(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Old, QuickSaveOverAnOldFile,
    testing::Values(
        OldFileCase { "OtherAddress",
                      ";Saved by LinkStow on 3/7/98 3:07:08 pm\r\n[InternetShortcut]\r\nURL=https://first.example/"
                      "article-1\r\n",
                      true },
        OldFileCase { "SameAddressSavedIn",
                      ";Saved by Link Stow on 1/1/26\r\n[InternetShortcut]\r\nURL=https://second.example/%C3%A9\r\n",
                      false },
        OldFileCase { "SameAddressOfAnotherProgram",
                      "[InternetShortcut]\nIconIndex=0\nURL = \"https://second.example/%C3%A9\"\n", false },
        OldFileCase { "SameAddressInOtherLetterCaseOfItsHex",
                      "[InternetShortcut]\r\nURL=https://second.example/%c3%a9\r\n", true },
        OldFileCase { "NoAddress", "notes of my own\r\n", true }, OldFileCase { "Empty", "", true },
        OldFileCase { "LargerThanAShortcut",
                      "[InternetShortcut]\r\nURL=https://second.example/%C3%A9\r\n;" + std::string(1024 * 1024, 'x'),
                      true }),
    [](const testing::TestParamInfo<OldFileCase>& info) { return std::string(info.param.name); });

TEST_F(QuickSaveOverALink, ANewNameTrashesNothing)
{
    WindowBehaviour& w = ready();
    w.ButtonSaveClick();
    EXPECT_EQ(content("Read more.url"), kQuickSaved);
    EXPECT_TRUE(trashed.empty());
}

// Where the trash cannot take it, the link stays in its folder under a free name of its own, and
// standard error says where.
TEST_F(QuickSaveOverALink, WhereTheTrashRefusesTheLinkIsKeptBesideUnderAFreeName)
{
    WindowBehaviour& w = ready();
    const std::string first = "[InternetShortcut]\r\nURL=https://first.example/\r\n";
    const std::string third = "[InternetShortcut]\r\nURL=https://third.example/\r\n";
    put("Read more.url", first);
    trashAnswer = false;
    w.ButtonSaveClick();
    // Overwrites the shortcut that the first click saved. Otherwise the second click would find
    // its own address there and replace it without asking the trash.
    put("Read more.url", third);
    w.ButtonSaveClick();
    EXPECT_TRUE(m_view.boxes.empty());
    EXPECT_EQ(content("Read more.url"), kQuickSaved);
    EXPECT_EQ(content("Read more (replaced).url"), first);
    // The second free name carries 2, not 1, because the plain "(replaced)" counts as the first.
    EXPECT_EQ(content("Read more (replaced 2).url"), third);
    EXPECT_EQ(count(), 3U);
    EXPECT_EQ(standardError(),
              "LinkStow: the trash cannot take " + file("Read more.url")
                  + " (no trash on this file system); it is kept as " + file("Read more (replaced).url")
                  + "\nLinkStow: the trash cannot take " + file("Read more.url")
                  + " (no trash on this file system); it is kept as " + file("Read more (replaced 2).url") + "\n");
}

// Where neither the trash nor the folder can keep it, the save fails and the link stays.
TEST_F(QuickSaveOverALink, WhereNothingCanKeepTheLinkTheSaveFailsAndTheLinkStays)
{
    WindowBehaviour& w = ready();
    const std::string first = "[InternetShortcut]\r\nURL=https://first.example/\r\n";
    put("Read more.url", first);
    put("Read more (replaced).url", "taken");
    // Together with the plain "(replaced)" this takes 100 names, as many as the search tries. If
    // the search went further, it would find a free name, the save would succeed and this test
    // would fail; the two limits have to change together.
    for (int n = 2; n <= 100; ++n)
        put("Read more (replaced " + std::to_string(n) + ").url", "taken");
    trashAnswer = false;
    w.ButtonSaveClick();
    EXPECT_EQ(m_view.saveErrorTexts,
              std::vector<std::string> { "Invalid Filename or Folder Error - file not saved\nThe link already there "
                                         "could be kept neither in the trash nor beside it: "
                                         + file("Read more.url") });
    EXPECT_EQ(content("Read more.url"), first);
    // The link itself and the 100 taken names: nothing was added and nothing removed.
    EXPECT_EQ(count(), 101U);
    EXPECT_NE(standardError().find(file("Read more.url") + " is not replaced: the trash cannot take it"),
              std::string::npos);
}

// A save that fails puts nothing aside: the old link stays where it was.
TEST_F(QuickSaveOverALink, AFailedSaveTrashesNothing)
{
    // The failure comes while the new file is being written, so the empty list below shows that
    // the trash is not asked before the writing has succeeded.
    m_makeFile = [] { return std::make_unique<RecordingFileOutput>(RecordingFileOutput::Failing::FirstWrite); };
    WindowBehaviour& w = ready();
    const std::string old = "[InternetShortcut]\r\nURL=https://first.example/\r\n";
    put("Read more.url", old);
    w.ButtonSaveClick();
    EXPECT_EQ(m_view.boxes, std::vector<std::string> { "save error" });
    EXPECT_TRUE(trashed.empty());
    EXPECT_EQ(content("Read more.url"), old);
}

// The dialog of Save In asked before the file was chosen.
TEST_F(QuickSaveOverALink, SaveInTrashesNothing)
{
    WindowBehaviour& w = ready();
    put("Read more.url", "[InternetShortcut]\r\nURL=https://first.example/\r\n");
    // Picks the existing link itself. With a new name the empty trash would prove nothing.
    m_view.dialogAnswer = file("Read more.url");
    w.ButtonSaveInClick();
    EXPECT_TRUE(m_view.boxes.empty());
    EXPECT_TRUE(trashed.empty());
}

// The error box keeps the design's words; the reason, with the full path, goes to standard error.
TEST_F(QuickSaveOverALink, AFailedSaveTellsItsReasonAndFullPathOnStandardError)
{
    WindowBehaviour& w = ready();
    // With an empty folder and name the built path begins with the separator, so the test gets the
    // one the code uses on this platform without naming it.
    const char separator = quickSavePath("", "").front();
    m_view.nameBox = std::string("missing") + separator + "x";
    w.ButtonSaveClick();
    EXPECT_EQ(m_view.boxes, std::vector<std::string> { "save error" });
    const std::string path = quickSavePath(folder(), m_view.nameBox);
    // Repeats the failing create to learn the reason in the system's own words, which differ
    // between platforms. The folder is still missing, so the cause is the same; if create
    // succeeded there would be no reason to compare, hence the ASSERT.
    std::unique_ptr<FileOutput> probe = makeFileOutput();
    ASSERT_FALSE(probe->create(path));
    // Compares the whole buffer, so it has to come before the second save, which adds its own
    // message. After that the test can just search.
    EXPECT_EQ(standardError(), "LinkStow: file not saved: " + fullPath(path) + ": " + probe->failureReason() + "\n");
    EXPECT_FALSE(probe->failureReason().empty());

    m_view.dialogAnswer = folder() + "/missing/y.url";
    w.ButtonSaveInClick();
    // The boxes were not cleared, so the one from Quick Save is still first in the list.
    EXPECT_EQ(m_view.boxes, (std::vector<std::string> { "save error", "save error" }));
    EXPECT_NE(standardError().find("LinkStow: file not saved: " + fullPath(*m_view.dialogAnswer) + ": "),
              std::string::npos);
}

} // namespace
} // namespace linkstow
