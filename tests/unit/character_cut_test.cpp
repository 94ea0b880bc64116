// The cut: text is UTF-8 on every system.
#include "text/character_cut.h"

#include <gtest/gtest.h>

namespace linkstow {
namespace {

TEST(NameCutUtf8, TreatsStrayBytesAsCharacters)
{
    EXPECT_EQ(cutToCharacterBoundary("\x80\x80\x80\x80\x80", 3), "\x80\x80\x80");
    EXPECT_EQ(cutToCharacterBoundary("a\xC3"
                                     "b",
                                     2),
              "a\xC3");
    EXPECT_EQ(cutToCharacterBoundary("abc", 5), "abc");
}

} // namespace
} // namespace linkstow
