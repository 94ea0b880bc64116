/*
 * Checks the reading of single keys and of the start settings from a real file that each test
 * writes at the fixture's path. Missing, empty or unconvertible numbers give the default.
 */
#include "settings/start_settings.h"
#include "tests/support/settings_file_fixture.h"

#include <filesystem>

namespace linkstow {
namespace {

TEST_F(SettingsFile, ReadsBothKeys)
{
    write("[OPTIONS]\nNameLength=60\nDefaultFolder=/home/u/Links\n");
    EXPECT_EQ(reader().ReadNumber("OPTIONS", "NameLength", 40), 60);
    EXPECT_EQ(reader().ReadText("OPTIONS", "DefaultFolder", ""), "/home/u/Links");
}

TEST_F(SettingsFile, EachReadGoesToTheFileAfresh)
{
    // One reader serves both reads, so a value cached in it would show up as 1 again.
    const SettingsReader settings = reader();
    write("[OPTIONS]\nNameLength=1\n");
    EXPECT_EQ(settings.ReadNumber("OPTIONS", "NameLength", 40), 1);
    write("[OPTIONS]\nNameLength=2\n");
    EXPECT_EQ(settings.ReadNumber("OPTIONS", "NameLength", 40), 2);
}

TEST_F(SettingsFile, StartSettingsTakeTheOptionsOrTheirDefaults)
{
    // A content of nullptr: no file at all; kFolder: a folder where the file would be.
    const char* const kFolder = "";
    struct Case
    {
        const char* name;
        const char* content;
        int32_t limit;
        std::string folder;
    };
    // Section and key names match in any case, $10 is hexadecimal for 16, a negative limit is
    // passed on unclamped, and the folder keeps its trailing slash.
    for (const Case& c : {
             Case { "no file", nullptr, 40, "" },
             Case { "a folder read as no file", kFolder, 40, "" },
             Case { "an empty number", "[OPTIONS]\nNameLength=\n", 40, "" },
             Case { "both keys", "[options]\nnamelength=$10\ndefaultfolder=/home/u/Links/\n", 16, "/home/u/Links/" },
             Case { "other section", "[OTHER]\nNameLength=60\nDefaultFolder=/x\n", 40, "" },
             Case { "number that does not convert", "[OPTIONS]\nNameLength=sixty\n", 40, "" },
             Case { "negative limit", "[OPTIONS]\nNameLength=-5\n", -5, "" },
         }) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left, be it a file or an empty folder.
        std::filesystem::remove(path());
        // Compares the pointers, not the text: a case with a "" literal of its own might share
        // this address and be taken for the folder.
        if (c.content == kFolder)
            std::filesystem::create_directory(path());
        else if (c.content != nullptr)
            write(c.content);
        const StartSettings settings = readStartSettings(reader());
        EXPECT_EQ(settings.nameLengthLimit, c.limit);
        EXPECT_EQ(settings.defaultFolder, c.folder);
    }
}

} // namespace
} // namespace linkstow
