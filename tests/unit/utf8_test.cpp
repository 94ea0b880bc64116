#include "text/utf8.h"

#include <gtest/gtest.h>

namespace linkstow {
namespace {

// The lead bytes that start no sequence: the continuation bytes, C0 and C1 (overlong forms of
// ASCII), and F5 on (beyond U+10FFFF).
TEST(Utf8, SequenceLengthOfEachLeadByte)
{
    struct Case
    {
        unsigned char lead;
        size_t length;
    };
    for (const Case c : { Case { 0x00, 1 }, Case { 0x7F, 1 }, Case { 0x80, 1 }, Case { 0xBF, 1 }, Case { 0xC0, 1 },
                          Case { 0xC1, 1 }, Case { 0xC2, 2 }, Case { 0xDF, 2 }, Case { 0xE0, 3 }, Case { 0xEF, 3 },
                          Case { 0xF0, 4 }, Case { 0xF4, 4 }, Case { 0xF5, 1 }, Case { 0xFF, 1 } }) {
        EXPECT_EQ(utf8::sequenceLength(c.lead), c.length) << static_cast<int>(c.lead);
    }
}

TEST(Utf8, ContinuationBytesAreTenThenAnything)
{
    EXPECT_FALSE(utf8::isContinuationByte(0x7F));
    EXPECT_TRUE(utf8::isContinuationByte(0x80));
    EXPECT_TRUE(utf8::isContinuationByte(0xBF));
    EXPECT_FALSE(utf8::isContinuationByte(0xC0));
}

} // namespace
} // namespace linkstow
