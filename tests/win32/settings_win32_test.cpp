/*
 * Checks how the start settings are found and read on Windows. Most tests write exact bytes to a
 * temporary INI file and read them back, either through readStartSettings, which supplies the
 * defaults, or straight from SettingsReader, where the caller passes the default. They cover
 * matching of sections and keys, the length limit, text encodings and number syntax. The rest
 * check where the settings file lies and that only a disk file is opened for reading.
 */
#include "settings/settings_place.h"
#include "settings/settings_reader.h"
#include "settings/start_settings.h"
#include "text/regular_file.h"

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
        // Only the name is made here; the file exists once a test calls write. The process id
        // keeps test programs that run at the same time apart.
        m_file = fs::temp_directory_path() / ("linkstow-settings-" + std::to_string(GetCurrentProcessId()) + ".ini");
    }
    void TearDown() override { fs::remove(m_file); }

    // Binary mode keeps the bytes as given; text mode would turn each \r\n into \r\r\n. The stream
    // is a temporary, so the file is closed before the next statement reads it.
    void write(const std::string& text) { std::ofstream(m_file, std::ios::binary) << text; }
    SettingsReader reader() const { return SettingsReader(m_file.string()); }

    fs::path m_file;
};

TEST_F(SettingsWin32Test, ReadsTheTwoKeysThroughTheSystemsRules)
{
    // The first NameLength stands in another section and must not win. Letter case and the blanks
    // around section, key and value do not count.
    write("; comment\r\n[other]\r\nNameLength=5\r\n[ options ]\r\n  namelength = 60  \r\nDEFAULTFOLDER=C:\\Links\r\n");
    const StartSettings settings = readStartSettings(reader());
    EXPECT_EQ(settings.nameLengthLimit, 60);
    EXPECT_EQ(settings.defaultFolder, "C:\\Links");
}

TEST_F(SettingsWin32Test, AMissingFileSectionOrKeyGivesTheDefaults)
{
    // The last text has a key that is only the beginning of NameLength, which must not match.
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

// Puts the byte order mark first, then two bytes for each unit: U+00E9 becomes E9 00, or 00 E9 in
// big-endian order. A character outside the 16-bit range arrives as two units, each written on its
// own.
std::string utf16Bytes(std::u16string_view units, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : units) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        // The brace form takes the two chars as a list, so the zero high byte of an ASCII letter
        // stays in the string.
        bytes += bigEndian ? std::string { high, low } : std::string { low, high };
    }
    return bytes;
}

struct EncodedFile
{
    const char* name;
    std::string bytes;
};

// Notepad saves UTF-8 without a mark, UTF-8 with one, UTF-16 in either byte order, or ANSI.
TEST_F(SettingsWin32Test, EachOfNotepadsEncodingsGivesTheSameFolder)
{
    // The expected folder is UTF-8 whatever the file's encoding. In the ANSI case the byte E9 is
    // followed by a plain t, which is not valid UTF-8, so those bytes cannot pass for it.
    const std::string folder = "C:\\Liens \xC3\xA9t\xC3\xA9";
    const std::u16string text = u"[OPTIONS]\r\nNameLength=60\r\nDefaultFolder=C:\\Liens \u00E9t\u00E9\r\n";
    for (const EncodedFile& file : {
             EncodedFile { "UTF-8", "[OPTIONS]\r\nNameLength=60\r\nDefaultFolder=" + folder + "\r\n" },
             EncodedFile { "UTF-8 with its mark", "\xEF\xBB\xBF[OPTIONS]\r\nNameLength=60\r\nDefaultFolder=" + folder },
             EncodedFile { "UTF-16 LE", utf16Bytes(text, false) },
             EncodedFile { "UTF-16 BE", utf16Bytes(text, true) },
             EncodedFile { "ANSI (code page 1252 here)",
                           "[OPTIONS]\r\nNameLength=60\r\nDefaultFolder=C:\\Liens \xE9t\xE9" },
         }) {
        SCOPED_TRACE(file.name);
        write(file.bytes);
        const StartSettings settings = readStartSettings(reader());
        EXPECT_EQ(settings.nameLengthLimit, 60);
        EXPECT_EQ(settings.defaultFolder, folder);
    }
    // The last character is a surrogate pair in the file and must come back as one sequence of
    // four bytes.
    write(utf16Bytes(u"[OPTIONS]\r\nDefaultFolder=D:\\\u6771\u4EAC \U0001F389", false));
    EXPECT_EQ(reader().ReadText("OPTIONS", "DefaultFolder", ""), "D:\\\xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x8E\x89");
}

TEST_F(SettingsWin32Test, TheCutOfALongValueKeepsWholeCharacters)
{
    // The two-byte character would take bytes 1023 and 1024; the limit would split it, so it is
    // dropped whole and 1022 remain. With one x fewer, below, it ends exactly at 1023 and stays.
    write("[OPTIONS]\r\nDefaultFolder=" + std::string(1022, 'x') + "\xC3\xA9yy\r\n");
    EXPECT_EQ(reader().ReadText("OPTIONS", "DefaultFolder", ""), std::string(1022, 'x'));
    write("[OPTIONS]\r\nDefaultFolder=" + std::string(1021, 'x') + "\xC3\xA9yy\r\n");
    EXPECT_EQ(reader().ReadText("OPTIONS", "DefaultFolder", ""), std::string(1021, 'x') + "\xC3\xA9");
}

// The path is UTF-8 as every text of the program, whatever the code page.
TEST(SettingsWin32, AFileInAFolderWithAUnicodeNameIsRead)
{
    const fs::path folder = fs::temp_directory_path() / L"R\u00E9glages \u6771\u4EAC \U0001F389";
    fs::create_directories(folder);
    std::ofstream(folder / L"linkstow.ini", std::ios::binary) << "[OPTIONS]\r\nNameLength=7\r\n";
    // u8string gives UTF-8, while string would go through the code page, which may lack these
    // characters.
    const std::u8string name = (folder / L"linkstow.ini").u8string();
    EXPECT_EQ(SettingsReader(std::string(name.begin(), name.end())).ReadNumber("OPTIONS", "NameLength", 40), 7);
    fs::remove_all(folder);
}

TEST_F(SettingsWin32Test, ANumberIsConvertedByTheProgramsSyntax)
{
    // 0x1E is 30, and $ also marks hexadecimal: all 32 bits set read as -1. Text after the digits
    // spoils the number, so C gives the default 40 and not 25.
    write("[OPTIONS]\r\nA=0x1E\r\nB=$FFFFFFFF\r\nC=25 chars\r\n");
    EXPECT_EQ(reader().ReadNumber("OPTIONS", "A", 40), 30);
    EXPECT_EQ(reader().ReadNumber("OPTIONS", "B", 40), -1);
    EXPECT_EQ(reader().ReadNumber("OPTIONS", "C", 40), 40);
}

TEST(SettingsPlaceWin32, TheFileLiesInTheFolderOfTheProgram)
{
    EXPECT_EQ(settingsFilePath("C:\\Program Files\\LinkStow\\linkstow.exe"),
              "C:\\Program Files\\LinkStow\\linkstow.ini");
    // Without a backslash the colon ends the folder part, so the drive is kept. Forward slashes do
    // not count as separators, and the last path below loses its folder.
    EXPECT_EQ(settingsFilePath("C:linkstow.exe"), "C:linkstow.ini");
    EXPECT_EQ(settingsFilePath("linkstow.exe"), "linkstow.ini");
    EXPECT_EQ(settingsFilePath("/usr/bin/linkstow.exe"), "linkstow.ini");

    const std::string program = executablePath();
    // Ties the test to the name of its own program; renaming that program means changing this
    // line.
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
    // NUL and CON are device names that Windows can open like files. For these, a folder and a
    // missing file, the callback must not run at all.
    for (const std::string& other :
         { std::string("NUL"), std::string("CON"), fs::temp_directory_path().string(), m_file.string() + ".missing" }) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(readRegularFile(other, [](std::istream&) { ADD_FAILURE() << "read"; }));
    }
}

} // namespace
} // namespace linkstow
