#include "character_cut.h"
#include "character_cut_win32.h"

#include <gtest/gtest.h>
#include <string>

namespace linkstow {
namespace {

struct CutCase
{
    const char* name;
    std::string text;
    size_t limit;
    std::string kept;
};

// Shift JIS (code page 932): 0x82 0xA0 is one character, 'a' and 0xB1 (half-width katakana) are
// single bytes.
TEST(CharacterCutWin32, NeverSplitsADoubleByteCharacter)
{
    const CutCase cases[] = {
        { "fits whole", "a\x82\xA0", 3, "a\x82\xA0" },
        { "cut before a lead byte", "a\x82\xA0", 2, "a" },
        { "cut after a whole pair", "\x82\xA0\x82\xA0", 2, "\x82\xA0" },
        { "trail byte that looks like a lead byte", "\x82\x82\x82\xA0", 3, "\x82\x82" },
        { "single-byte katakana", "\xB1\xB1\xB1", 2, "\xB1\xB1" },
        { "lead byte alone at the end", "ab\x82", 3, "ab\x82" },
        { "limit zero", "abc", 0, "" },
    };
    for (const CutCase& c : cases)
        EXPECT_EQ(std::string(cutToCharacterBoundaryInCodePage(c.text, c.limit, 932)), c.kept) << c.name;
}

TEST(CharacterCutWin32, CutsPlainBytesOnASingleByteCodePage)
{
    EXPECT_EQ(std::string(cutToCharacterBoundaryInCodePage("ab\xE9\x82\xA0", 4, 1252)), "ab\xE9\x82");
    // The tests run with code page 1252 as the system's.
    EXPECT_EQ(std::string(cutToCharacterBoundary("\xC3\xA9\xC3\xA9", 3)), "\xC3\xA9\xC3");
}

} // namespace
} // namespace linkstow
