/*
 * Fixes which names Windows will not take: those with forbidden characters, those of devices, and
 * those over 255 UTF-16 units. The tests feed tables of names and paths to the functions of the
 * header and compare the answers, touching neither window nor disk, and the tables mostly sit on
 * both sides of a limit.
 */
#include "storage/windows_names.h"

#include <gtest/gtest.h>
#include <string>

namespace linkstow {
namespace {

// Every character of the table and below 32 is refused in a name, and nothing else; a separator
// given stands between names.
TEST(ForbiddenInWindowsName, IsTheTableAndTheControlCharacters)
{
    // Goes through the bytes above 127 as well, which make up UTF-8 letters and must pass. Where
    // char is signed they are negative, so a plain "below 32" test on a char would wrongly refuse
    // them. Zero is left out.
    for (int c = 1; c < 256; ++c) {
        const bool inTable
            = c < 32 || std::string_view("<>:\"/\\|?*").find(static_cast<char>(c)) != std::string_view::npos;
        EXPECT_EQ(isForbiddenInWindowsName(static_cast<char>(c)), inTable) << c;
    }
    EXPECT_TRUE(holdsForbiddenCharacter("sub\\name", ""));
    // Naming the backslash as separator permits that one character; the slash in the next line is
    // still refused.
    EXPECT_FALSE(holdsForbiddenCharacter("sub\\name", "\\"));
    EXPECT_TRUE(holdsForbiddenCharacter("sub/name", "\\"));
    EXPECT_FALSE(holdsForbiddenCharacter("", ""));
}

TEST(ForbiddenCharacter, OnlyTheDriveAndTheLongPathPrefixMayHoldThem)
{
    struct Case
    {
        const char* path;
        bool forbidden;
    };
    const Case cases[] = {
        { "C:\\Links\\News.url", false },        { "C:News.url", false },
        { "\\\\?\\C:\\Links\\News.url", false }, { "\\\\server\\share\\News.url", false },
        { "Z:/tmp/a b/News.url", false },        { "C:\\Links\\\xE6\x9D\xB1.url", false },
        { "C:\\Links\\a:b.url", true },          { "C:\\Links:x\\b.url", true },
        { "C:\\Links\\a?.url", true },           { "C:\\Links\\\x7F.url", false },
        { "C:\\Links\\a\nb.url", true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(hasForbiddenCharacter(c.path), c.forbidden) << c.path;
}

TEST(ReservedDeviceName, TellsDevicesFromOrdinaryNames)
{
    struct Case
    {
        const char* name;
        bool reserved;
    };
    // What counts is the last part of the path up to its first dot, without trailing blanks and in
    // any letter case: Con.txt.url is CON. The superscript digits \xC2\xB9 and \xC2\xB3 count like
    // 1 and 3, but \xC2\xB4 is an accent. Exactly one digit must follow, and 0 is none of them.
    const Case cases[] = {
        { "CON", true },
        { "con.url", true },
        { "Con.txt.url", true },
        { "AUX  ", true },
        { "nul...", true },
        { "COM1", true },
        { "lpt5.url", true },
        { "COM\xC2\xB9.url", true },
        { "LPT\xC2\xB3", true },
        { "COM\xC2\xB4.url", false },
        { "COM1\xC2\xB9.url", false },
        { "C:\\Links\\PRN.url", true },
        { "CONIN$.url", true },
        { "COM0.url", false },
        { "COM10.url", false },
        { "CONSOLE.url", false },
        { "xCON.url", false },
        { ".url", false },
        { "", false },
        { "LPT.url", false },
        { "News.url", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(isReservedDeviceName(c.name), c.reserved) << c.name;
}

// One name holds at most 255 UTF-16 units; a path's folders do not count toward its last name.
TEST(LastNameTooLongForWindows, CountsTheLastPartInUtf16Units)
{
    const std::string smile = "\xF0\x9F\x98\x80"; // two units
    // 125 pairs are 250 units, 254 with ".url", yet 504 bytes, so counting bytes would refuse the
    // name. One more pair gives 256 units but just 130 characters, so counting characters would
    // let it through.
    std::string pairs;
    for (int i = 0; i < 125; ++i)
        pairs += smile;
    struct Case
    {
        const char* name;
        std::string path;
        bool tooLong;
    };
    for (const Case& c : {
             Case { "255 units", "C:\\L\\" + std::string(251, 'a') + ".url", false },
             Case { "256 units", "C:\\L\\" + std::string(252, 'a') + ".url", true },
             Case { "a long folder is no name", std::string(300, 'f') + "\\News.url", false },
             Case { "after a slash", "C:/L/" + std::string(252, 'a') + ".url", true },
             Case { "125 surrogate pairs and the extension: 254 units", pairs + ".url", false },
             Case { "126 surrogate pairs and the extension: 256 units", pairs + smile + ".url", true },
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lastNameTooLongForWindows(c.path), c.tooLong);
    }
}

} // namespace
} // namespace linkstow
