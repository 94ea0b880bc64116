#include "regular_file.h"
#include "settings_place.h"
#include "settings_reader.h"
#include "start_settings.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <istream>
#include <iterator>
#include <string>
#include <windows.h>

namespace linkstow {
namespace {

namespace fs = std::filesystem;

class SettingsWin32Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_file = fs::temp_directory_path() / ("linkstow-settings-" + std::to_string(GetCurrentProcessId()) + ".ini");
    }
    void TearDown() override { fs::remove(m_file); }

    void write(const std::string& text) { std::ofstream(m_file, std::ios::binary) << text; }
    SettingsReader reader() const { return SettingsReader(m_file.string()); }

    fs::path m_file;
};

TEST_F(SettingsWin32Test, ReadsTheTwoKeysThroughTheSystemsRules)
{
    write("; comment\r\n[other]\r\nNameLength=5\r\n[ options ]\r\n  namelength = 60  \r\nDEFAULTFOLDER=C:\\Links\r\n");
    const StartSettings settings = readStartSettings(reader());
    EXPECT_EQ(settings.nameLengthLimit, 60);
    EXPECT_EQ(settings.defaultFolder, "C:\\Links");
}

TEST_F(SettingsWin32Test, AMissingFileSectionOrKeyGivesTheDefaults)
{
    for (const char* text : { "", "[OTHER]\r\nNameLength=5\r\n", "[OPTIONS]\r\nName=5\r\n" }) {
        SCOPED_TRACE(text);
        write(text);
        const StartSettings settings = readStartSettings(reader());
        EXPECT_EQ(settings.nameLengthLimit, 40);
        EXPECT_EQ(settings.defaultFolder, "");
    }
    fs::remove(m_file);
    EXPECT_EQ(reader().ReadText("OPTIONS", "DefaultFolder", "fallback"), "fallback");
}

TEST_F(SettingsWin32Test, ALongValueArrivesCutTo1023Characters)
{
    write("[OPTIONS]\r\nDefaultFolder=" + std::string(1500, 'x') + "\r\n");
    EXPECT_EQ(reader().ReadText("OPTIONS", "DefaultFolder", ""), std::string(1023, 'x'));
}

TEST_F(SettingsWin32Test, ANumberIsConvertedByTheProgramsSyntax)
{
    write("[OPTIONS]\r\nA=0x1E\r\nB=$FFFFFFFF\r\nC=25 chars\r\n");
    EXPECT_EQ(reader().ReadNumber("OPTIONS", "A", 40), 30);
    EXPECT_EQ(reader().ReadNumber("OPTIONS", "B", 40), -1);
    EXPECT_EQ(reader().ReadNumber("OPTIONS", "C", 40), 40);
}

TEST(SettingsPlaceWin32, TheFileLiesInTheFolderOfTheProgram)
{
    EXPECT_EQ(settingsFilePath("C:\\Program Files\\LinkStow\\linkstow.exe"),
              "C:\\Program Files\\LinkStow\\linkstow.ini");
    EXPECT_EQ(settingsFilePath("C:linkstow.exe"), "C:linkstow.ini");
    EXPECT_EQ(settingsFilePath("linkstow.exe"), "linkstow.ini");
    EXPECT_EQ(settingsFilePath("/usr/bin/linkstow.exe"), "linkstow.ini");

    const std::string program = executablePath();
    EXPECT_EQ(fs::path(program).filename().string(), "win32_core_test.exe");
    EXPECT_EQ(settingsFileOfThisProgram(), program.substr(0, program.rfind('\\') + 1) + "linkstow.ini");
}

// The shortcut reader's way in: a disk file is read, whatever else answers to a name is not.
TEST_F(SettingsWin32Test, OnlyADiskFileIsReadWhole)
{
    write(std::string(10000, 'x') + "\xC3\xA9");
    std::string bytes;
    const auto readAll = [&](std::istream& in) { bytes.assign(std::istreambuf_iterator<char>(in), {}); };
    EXPECT_TRUE(readRegularFile(m_file.string(), readAll));
    EXPECT_EQ(bytes, std::string(10000, 'x') + "\xC3\xA9");
    for (const std::string& other :
         { std::string("NUL"), std::string("CON"), fs::temp_directory_path().string(), m_file.string() + ".missing" }) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(readRegularFile(other, [](std::istream&) { ADD_FAILURE() << "read"; }));
    }
}

} // namespace
} // namespace linkstow
