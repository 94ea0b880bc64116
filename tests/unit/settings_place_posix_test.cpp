/*
 * Checks how the program finds its settings file: beside the executable, then in the user's XDG
 * folder, then in the system's XDG folders. The functions that build or choose paths are tested
 * with plain strings, settingsFileOfThisProgram with real files and two environment variables. The
 * variables and the file beside the executable are shared by the whole test process, so the tests
 * that set them clear them again at their end.
 */
#include "settings/settings_place.h"
#include "settings/settings_place_posix.h"
#include "tests/support/fifo_swap.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/settings_file_fixture.h"

#include <cstdlib>

namespace linkstow {
namespace {

namespace fs = std::filesystem;

TEST(SettingsFilePath, LiesBesideTheExecutable)
{
    EXPECT_EQ(settingsFilePath("/usr/bin/linkstow"), "/usr/bin/linkstow.ini");
    EXPECT_EQ(settingsFilePath("linkstow"), "linkstow.ini");
    EXPECT_EQ(settingsFilePath(executablePath()), fs::path(executablePath()).parent_path() / "linkstow.ini");
}

// An empty or relative XDG_CONFIG_HOME falls back to .config in the home folder; without a home
// folder either, the result is an empty path.
TEST(UserSettingsFilePath, FollowsTheXdgRules)
{
    EXPECT_EQ(userSettingsFilePath("/x/conf", "/home/u"), "/x/conf/linkstow/linkstow.ini");
    EXPECT_EQ(userSettingsFilePath("", "/home/u"), "/home/u/.config/linkstow/linkstow.ini");
    EXPECT_EQ(userSettingsFilePath("relative/conf", "/home/u"), "/home/u/.config/linkstow/linkstow.ini");
    EXPECT_EQ(userSettingsFilePath("", ""), "");
}

TEST(SystemSettingsFilePaths, EachFolderOfTheXdgConfigDirsInOrder)
{
    using Paths = std::vector<std::string>;
    EXPECT_EQ(systemSettingsFilePaths(""), Paths { "/etc/xdg/linkstow/linkstow.ini" });
    EXPECT_EQ(systemSettingsFilePaths("/a:/b/c"), (Paths { "/a/linkstow/linkstow.ini", "/b/c/linkstow/linkstow.ini" }));
    // Empty and relative entries are skipped, and the rest keep their order, which is the order of
    // preference.
    EXPECT_EQ(systemSettingsFilePaths(":/a::relative:/b:"),
              (Paths { "/a/linkstow/linkstow.ini", "/b/linkstow/linkstow.ini" }));
}

TEST(ChooseSettingsFile, TheFirstReadableCandidateWins)
{
    const std::vector<std::string> candidates { "/opt/linkstow.ini", "/home/u/.config/linkstow/linkstow.ini",
                                                "/etc/xdg/linkstow/linkstow.ini", "/x/linkstow/linkstow.ini" };
    // Static, so that the lambda can read it without a capture.
    static std::string readable;
    const auto onlyReadable = [](const std::string& path) { return path == readable; };
    for (const std::string& wanted : candidates) {
        SCOPED_TRACE(wanted);
        readable = wanted;
        EXPECT_EQ(chooseSettingsFile(candidates, onlyReadable), wanted);
    }
    readable.clear();
    // With nothing readable the first candidate is returned, not an empty path.
    EXPECT_EQ(chooseSettingsFile(candidates, onlyReadable), "/opt/linkstow.ini") << "none readable";
}

// The only test that puts a settings file beside the test program, so that no other test sees it.
TEST_F(SettingsFile, ThisProgramFallsBackPastAnUnreadableFileBesideItToTheXdgFolders)
{
    const std::string beside = settingsFilePath(executablePath());
    const fs::path user = m_folder / "home";
    const fs::path system = m_folder / "system";
    fs::create_directories(system / "linkstow");
    std::ofstream(system / "linkstow" / "linkstow.ini") << "[OPTIONS]\nNameLength=7\n";
    setenv("XDG_CONFIG_HOME", user.c_str(), 1);
    // The first folder does not exist, so the search has to go on to the second.
    setenv("XDG_CONFIG_DIRS", ("/nonexistent:" + system.string()).c_str(), 1);
    EXPECT_EQ(settingsFileOfThisProgram(), (system / "linkstow" / "linkstow.ini").string());

    fs::create_directories(user / "linkstow");
    std::ofstream(user / "linkstow" / "linkstow.ini") << "[OPTIONS]\nNameLength=8\n";
    EXPECT_EQ(settingsFileOfThisProgram(), (user / "linkstow" / "linkstow.ini").string());

    std::ofstream(beside) << "[OPTIONS]\nNameLength=9\n";
    fs::permissions(beside, fs::perms::none);
    {
        // Root can open a file whatever its mode, so this check runs as an ordinary user. The
        // block ends that before the mode is changed back below.
        OrdinaryUser user;
        EXPECT_EQ(settingsFileOfThisProgram(), (m_folder / "home" / "linkstow" / "linkstow.ini").string());
    }
    fs::permissions(beside, fs::perms(0644));
    EXPECT_EQ(settingsFileOfThisProgram(), beside);
    fs::remove(beside);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_CONFIG_DIRS");
}

TEST_F(SettingsFile, AFileSwappedWithAFifoWhileTheProgramLooksIsChosenOrPassedBy)
{
    const fs::path user = m_folder / "home";
    fs::create_directories(user / "linkstow");
    const std::string chosen = (user / "linkstow" / "linkstow.ini").string();
    const std::string passedBy = settingsFilePath(executablePath());
    setenv("XDG_CONFIG_HOME", user.c_str(), 1);
    // No settings file is put in the system folder, so when the user's file is passed by, the
    // result is the path beside the executable, which the callback counts as missing.
    setenv("XDG_CONFIG_DIRS", (m_folder / "system").c_str(), 1);
    EXPECT_TRUE(readsWhileSwappedWithAFifo(chosen, "[OPTIONS]\nNameLength=8\n", [&] {
        const std::string found = settingsFileOfThisProgram();
        return found == chosen ? SwapRead::File : found == passedBy ? SwapRead::Missing : SwapRead::Wrong;
    }));
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_CONFIG_DIRS");
}

} // namespace
} // namespace linkstow
