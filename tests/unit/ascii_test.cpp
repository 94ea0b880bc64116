/*
 * Checks the ASCII helpers at the edges of their ranges: the characters just outside the letters
 * and digits, bytes above 0x7F, and texts that differ in length or in one character.
 */
#include "text/ascii.h"

#include <gtest/gtest.h>

namespace linkstow {
namespace {

// The neighbours of the letter ranges differ from a letter by the case bit alone, so a fold that
// only sets or clears that bit would take them for letters.
TEST(Ascii, FoldsTheCaseOfLettersOnly)
{
    EXPECT_EQ(ascii::toLower('A'), 'a');
    EXPECT_EQ(ascii::toLower('Z'), 'z');
    EXPECT_EQ(ascii::toUpper('a'), 'A');
    EXPECT_EQ(ascii::toUpper('z'), 'Z');
    // '@' and '`' stand just before the letters, '[' and '{' just after; the two of each pair are
    // 0x20 apart, as are 0xC4 and 0xE4.
    for (const char c : { '@', '[', '`', '{', '0', '\xC4', '\xE4' }) {
        EXPECT_EQ(ascii::toLower(c), c) << static_cast<int>(c);
        EXPECT_EQ(ascii::toUpper(c), c) << static_cast<int>(c);
        EXPECT_FALSE(ascii::isLetter(c)) << static_cast<int>(c);
    }
    EXPECT_TRUE(ascii::equalsIgnoringCase("InternetShortcut", "INTERNETshortcut"));
    EXPECT_FALSE(ascii::equalsIgnoringCase("a[", "A{"));
    EXPECT_FALSE(ascii::equalsIgnoringCase("\xC4", "\xE4"));
    EXPECT_FALSE(ascii::equalsIgnoringCase("URL", "URLs"));
}

TEST(Ascii, StartsWithIgnoringCase)
{
    EXPECT_TRUE(ascii::startsWithIgnoringCase("am/pm h", "AM/PM"));
    EXPECT_TRUE(ascii::startsWithIgnoringCase("A/P", "A/P"));
    // The text is shorter than the prefix, so matching everything it has is not enough.
    EXPECT_FALSE(ascii::startsWithIgnoringCase("A/", "A/P"));
    EXPECT_FALSE(ascii::startsWithIgnoringCase("AM\\PM", "AM/PM"));
}

TEST(Ascii, ReadsHexDigitsOfEitherCase)
{
    struct Case
    {
        char digit;
        int value;
    };
    // The neighbours of the digit ranges must give -1; 0xC1 is 'A' with the top bit set, which a
    // look at the low seven bits alone would read as 10.
    for (const Case c : { Case { '0', 0 }, Case { '9', 9 }, Case { 'a', 10 }, Case { 'f', 15 }, Case { 'A', 10 },
                          Case { 'F', 15 }, Case { '/', -1 }, Case { ':', -1 }, Case { '@', -1 }, Case { 'G', -1 },
                          Case { '`', -1 }, Case { 'g', -1 }, Case { '\xC1', -1 } }) {
        EXPECT_EQ(ascii::hexDigitValue(c.digit), c.value) << c.digit;
    }
    EXPECT_TRUE(ascii::isDigit('0'));
    EXPECT_TRUE(ascii::isDigit('9'));
    EXPECT_FALSE(ascii::isDigit('/'));
    EXPECT_FALSE(ascii::isDigit(':'));
}

} // namespace
} // namespace linkstow
