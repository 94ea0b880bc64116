#include "ordinary_user.h"
#include "settings_reader.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace linkstow {
namespace {

namespace fs = std::filesystem;

class SettingsFile : public testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path()
            / ("linkstow-settings-" + std::to_string(getpid()) + "-"
               + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::permissions(path(), fs::perms::owner_all, ignored);
        fs::remove_all(m_folder, ignored);
    }

    std::string path() const { return (m_folder / "linkstow.ini").string(); }
    void write(const std::string& content) const { std::ofstream(path(), std::ios::binary) << content; }
    SettingsReader reader() const { return SettingsReader(path()); }

    fs::path m_folder;
};

TEST_F(SettingsFile, ReadsBothKeys)
{
    write("[OPTIONS]\nNameLength=60\nDefaultFolder=/home/u/Links\n");
    EXPECT_EQ(reader().ReadNumber("OPTIONS", "NameLength", 40), 60);
    EXPECT_EQ(reader().ReadText("OPTIONS", "DefaultFolder", ""), "/home/u/Links");
}

TEST_F(SettingsFile, MissingFileGivesDefaults)
{
    EXPECT_EQ(reader().ReadNumber("OPTIONS", "NameLength", 40), 40);
    EXPECT_EQ(reader().ReadText("OPTIONS", "DefaultFolder", "def"), "def");
}

TEST_F(SettingsFile, DirectoryIsReadAsMissing)
{
    fs::create_directory(path());
    EXPECT_EQ(reader().ReadNumber("OPTIONS", "NameLength", 40), 40);
    EXPECT_EQ(reader().ReadText("OPTIONS", "DefaultFolder", "def"), "def");
}

TEST_F(SettingsFile, UnreadableFileIsReadAsMissing)
{
    write("[OPTIONS]\nNameLength=60\n");
    fs::permissions(m_folder, fs::perms::owner_all | fs::perms::others_exec);
    fs::permissions(path(), fs::perms::none);
    OrdinaryUser user;
    EXPECT_EQ(reader().ReadNumber("OPTIONS", "NameLength", 40), 40);
}

TEST_F(SettingsFile, NumberThatDoesNotConvertGivesDefault)
{
    write("[OPTIONS]\nNameLength=25 chars\n");
    EXPECT_EQ(reader().ReadNumber("OPTIONS", "NameLength", 40), 40);
    write("[OPTIONS]\nNameLength=\n");
    EXPECT_EQ(reader().ReadNumber("OPTIONS", "NameLength", 40), 40);
}

TEST_F(SettingsFile, EachReadGoesToTheFileAfresh)
{
    const SettingsReader settings = reader();
    write("[OPTIONS]\nNameLength=1\n");
    EXPECT_EQ(settings.ReadNumber("OPTIONS", "NameLength", 40), 1);
    write("[OPTIONS]\nNameLength=2\n");
    EXPECT_EQ(settings.ReadNumber("OPTIONS", "NameLength", 40), 2);
}

TEST(SettingsFilePath, LiesBesideTheExecutable)
{
    EXPECT_EQ(settingsFilePath("/usr/bin/linkstow"), "/usr/bin/linkstow.ini");
    EXPECT_EQ(settingsFilePath("linkstow"), "linkstow.ini");
    EXPECT_EQ(settingsFilePath(executablePath()), fs::path(executablePath()).parent_path() / "linkstow.ini");
}

TEST(UserSettingsFilePath, FollowsTheXdgRules)
{
    EXPECT_EQ(userSettingsFilePath("/x/conf", "/home/u"), "/x/conf/linkstow/linkstow.ini");
    EXPECT_EQ(userSettingsFilePath("", "/home/u"), "/home/u/.config/linkstow/linkstow.ini");
    EXPECT_EQ(userSettingsFilePath("", ""), "");
}

TEST(ChooseSettingsFile, BesideTheExecutableWinsThenTheUserFile)
{
    const auto nothingExists = [](const std::string&) { return false; };
    const auto everythingExists = [](const std::string&) { return true; };
    EXPECT_EQ(chooseSettingsFile("/opt/linkstow.ini", "/home/u/.config/linkstow/linkstow.ini", everythingExists),
              "/opt/linkstow.ini");
    EXPECT_EQ(chooseSettingsFile("/opt/linkstow.ini", "/home/u/.config/linkstow/linkstow.ini", nothingExists),
              "/home/u/.config/linkstow/linkstow.ini");
    EXPECT_EQ(chooseSettingsFile("/opt/linkstow.ini", "", nothingExists), "/opt/linkstow.ini");
}

} // namespace
} // namespace linkstow
