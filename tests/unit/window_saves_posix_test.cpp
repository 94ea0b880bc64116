#include "tests/support/ordinary_user.h"
#include "tests/support/window_saves_fixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace linkstow {
namespace {

namespace fs = std::filesystem;

const std::string kQuickSaved
    = ";Saved by LinkStow on 3/7/98 3:07:09 pm\r\n[InternetShortcut]\r\nURL=https://a.example/\r\n";
const std::string kSavedIn
    = ";Saved by Link Stow on 3/7/98 3:07:09 pm\r\n[InternetShortcut]\r\nURL=https://a.example/\r\n";

TEST_F(WindowSavesOnDisk, QuickSaveWritesIntoTheCurrentFolderAndReplacesWithoutAQuestion)
{
    WindowBehaviour& w = ready();
    EXPECT_EQ(w.currentFolder(), folder());
    std::ofstream(file("News.url"), std::ios::binary) << std::string(400, 'o');
    w.ButtonSaveClick();
    EXPECT_TRUE(m_view.boxes.empty());
    EXPECT_EQ(content("News.url"), kQuickSaved);
    EXPECT_EQ(count(), 1U);
}

TEST_F(WindowSavesOnDisk, QuickSaveKeepsTheBoxesByteForByte)
{
    WindowBehaviour& w = ready();
    m_view.urlBox = "one\r\ntwo";
    m_view.nameBox = "\xC3\xA9t\xC3\xA9 x\xC2\xA0y";
    w.ButtonSaveClick();
    EXPECT_EQ(content("\xC3\xA9t\xC3\xA9 x\xC2\xA0y.url"),
              ";Saved by LinkStow on 3/7/98 3:07:09 pm\r\n[InternetShortcut]\r\nURL=one%0D%0Atwo\r\n");
    m_view.urlBox = "";
    m_view.nameBox = "";
    w.ButtonSaveClick();
    EXPECT_EQ(content(".url"), ";Saved by LinkStow on 3/7/98 3:07:09 pm\r\n[InternetShortcut]\r\nURL=\r\n");
    EXPECT_TRUE(m_view.boxes.empty());
}

struct RefusedCase
{
    const char* row;
    const char* name;
    const char* prepare; // "" or one of: remove folder, refuse writing, directory, fifo
};

class QuickSaveRefused : public WindowSavesOnDisk, public testing::WithParamInterface<RefusedCase>
{};

TEST_P(QuickSaveRefused, ShowsTheErrorBoxAndTheNextGoodSaveShowsNothing)
{
    WindowBehaviour& w = ready();
    const std::string prepare = GetParam().prepare;
    const std::string name = GetParam().name;
    if (prepare == "remove folder")
        fs::remove_all(folder());
    if (prepare == "refuse writing")
        fs::permissions(
            folder(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    if (prepare == "directory")
        fs::create_directory(file("dir.url"));
    if (prepare == "fifo") {
        ASSERT_EQ(mkfifo(file("fifo.url").c_str(), 0644), 0);
    }
    m_view.nameBox = name;
    {
        std::optional<OrdinaryUser> user;
        if (prepare == "refuse writing")
            user.emplace();
        w.ButtonSaveClick();
    }
    EXPECT_EQ(m_view.boxes, std::vector<std::string> { "save error" });
    fs::create_directories(folder());
    const bool keepsWhatStood = prepare == "directory" || prepare == "fifo";
    EXPECT_EQ(count(), keepsWhatStood ? 1U : 0U) << "nothing is left, and what stood there is untouched";
    if (keepsWhatStood) {
        EXPECT_TRUE(fs::exists(fs::symlink_status(file(name + ".url"))));
    }

    fs::permissions(folder(), fs::perms::owner_all);
    m_view.boxes.clear();
    m_view.nameBox = "Good";
    w.ButtonSaveClick();
    EXPECT_TRUE(m_view.boxes.empty());
    EXPECT_EQ(content("Good.url"), kQuickSaved);
}

INSTANTIATE_TEST_SUITE_P(Rows, QuickSaveRefused,
                         testing::Values(RefusedCase { "MissingFolder", "News", "remove folder" },
                                         RefusedCase { "LineBreakInName", "two\r\nlines", "" },
                                         RefusedCase { "MissingSubfolder", "missing/News", "" },
                                         RefusedCase { "WritingRefused", "News", "refuse writing" },
                                         RefusedCase { "DirectoryAtTheName", "dir", "directory" },
                                         RefusedCase { "FifoAtTheName", "fifo", "fifo" }),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.row); });

TEST_F(WindowSavesOnDisk, QuickSaveReplacesALinkAtTheNameAndNeverWritesThroughIt)
{
    WindowBehaviour& w = ready();
    std::ofstream(file("precious"), std::ios::binary) << "precious";
    fs::create_symlink(file("precious"), file("News.url"));
    w.ButtonSaveClick();
    EXPECT_TRUE(m_view.boxes.empty());
    EXPECT_EQ(content("precious"), "precious");
    EXPECT_FALSE(fs::is_symlink(file("News.url")));
    EXPECT_EQ(content("News.url"), kQuickSaved);
}

TEST_F(WindowSavesOnDisk, SaveInWritesTheChosenFileAndQuickSaveThenWritesBesideIt)
{
    WindowBehaviour& w = ready();
    fs::create_directory(file("other"));
    m_view.dialogAnswer = file("other/notes.txt");
    w.ButtonSaveInClick();
    EXPECT_TRUE(m_view.boxes.empty());
    EXPECT_EQ(m_view.dialogFolders, std::vector<std::string> { folder() });
    EXPECT_EQ(content("other/notes.txt"), kSavedIn);
    EXPECT_EQ(w.currentFolder(), file("other"));
    EXPECT_EQ(m_view.labelFolder, file("other"));
    w.ButtonSaveClick();
    EXPECT_EQ(content("other/News.url"), kQuickSaved);
}

TEST_F(WindowSavesOnDisk, SaveInFailingAfterTheDialogShowsTheErrorBoxAndStillMovesTheFolder)
{
    WindowBehaviour& w = ready();
    m_view.dialogAnswer = file("gone/News.url");
    w.ButtonSaveInClick();
    EXPECT_EQ(m_view.boxes, std::vector<std::string> { "save error" });
    EXPECT_EQ(w.currentFolder(), file("gone"));
    EXPECT_EQ(m_view.labelFolder, file("gone"));
}

TEST_F(WindowSavesOnDisk, SaveInAtTheRootKeepsTheSlash)
{
    WindowBehaviour& w = ready();
    m_view.dialogAnswer = "/linkstow-refused.url";
    {
        OrdinaryUser user;
        w.ButtonSaveInClick();
    }
    EXPECT_EQ(m_view.boxes, std::vector<std::string> { "save error" });
    EXPECT_EQ(w.currentFolder(), "/");
    EXPECT_EQ(m_view.labelFolder, "/");
}

TEST_F(WindowSavesOnDisk, TheActivationStepDropsOneFinalSlash)
{
    const struct
    {
        const char* value;
        const char* folder;
    } rows[] = { { "/tmp/Links/", "/tmp/Links" }, { "/", "/" }, { "Links/", "Links" }, { "/a//", "/a/" } };
    for (const auto& row : rows)
        expectDefaultFolderGives(row.value, row.folder);
}

// A DefaultFolder of "~" or "~/..." names the home folder; any other "~" stands as written.
TEST_F(WindowSavesOnDisk, TheActivationStepTakesATildeAsTheHomeFolder)
{
    m_home = "/home/me";
    const struct
    {
        const char* value;
        const char* folder;
    } rows[] = { { "~", "/home/me" },
                 { "~/", "/home/me" },
                 { "~/Links", "/home/me/Links" },
                 { "~/Links/", "/home/me/Links" },
                 { "~//Links", "/home/me//Links" },
                 { "~other/Links", "~other/Links" },
                 { "~~", "~~" },
                 { "/srv/~/Links", "/srv/~/Links" },
                 { " ~/Links", "/home/me/Links" },
                 { "$HOME/Links", "$HOME/Links" } };
    for (const auto& row : rows)
        expectDefaultFolderGives(row.value, row.folder);
}

TEST_F(WindowSavesOnDisk, QuickSaveUnderATildeFolderWritesIntoTheHomeFolder)
{
    m_clipboardText = "see https://example.org/news here";
    WindowBehaviour& w = activated("[OPTIONS]\nDefaultFolder=~/links\n");
    w.ButtonParseClick();
    w.ButtonSaveClick();
    EXPECT_TRUE(m_view.boxes.empty());
    EXPECT_EQ(m_view.labelFolder, folder());
    EXPECT_EQ(count(), 1U);
}

TEST_F(WindowSavesOnDisk, ATildeStandsAsWrittenWhenTheHomeFolderIsUnknown)
{
    m_home.clear();
    EXPECT_EQ(activated("[OPTIONS]\nDefaultFolder=~/Links\n").currentFolder(), "~/Links");
}

} // namespace
} // namespace linkstow
