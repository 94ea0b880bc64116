/*
 * Checks the conversions between UTF-8 and UTF-16 and the strict UTF-8 test. Text that starts as
 * UTF-16 must survive the trip to bytes and back, even with unpaired surrogates, which a file name
 * may hold. Bytes that form no character turn into U+FFFD instead, and that way is checked in one
 * direction only. The strict test is narrower than the converter: it refuses the surrogate bytes
 * that the converter accepts.
 */
#include "text/unicode_text.h"

#include <gtest/gtest.h>
#include <string>

namespace linkstow {
namespace {

using unicode::isUtf8;
using unicode::toUtf16;
using unicode::toUtf8;

std::string utf8Of(std::u16string_view units) { return toUtf8(units); }
std::u16string utf16Of(std::string_view text) { return toUtf16<char16_t>(text); }

struct Pair
{
    const char* name;
    std::u16string units;
    std::string bytes;
};

TEST(UnicodeText, ConvertsBothWaysCharacterForCharacter)
{
    // An unpaired surrogate is written in the ordinary three-byte pattern: 0xD83C gives ED A0 BC.
    // Only a high one followed by a low one joins into four bytes, so the pair in the wrong order
    // stays two separate halves.
    for (const Pair& c : {
             Pair { "ASCII with controls", u"a\tb\r\nc\x7F", "a\tb\r\nc\x7F" },
             Pair { "Latin", u"caf\u00E9", "caf\xC3\xA9" },
             Pair { "Cyrillic", u"\u041C\u043E\u0441\u043A\u0432\u0430",
                    "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0" },
             Pair { "CJK", u"\u6771\u4EAC", "\xE6\x9D\xB1\xE4\xBA\xAC" },
             Pair { "emoji outside the BMP", u"\U0001F389", "\xF0\x9F\x8E\x89" },
             Pair { "combining mark", u"e\u0301", "e\xCC\x81" },
             Pair { "the last code point", u"\U0010FFFF", "\xF4\x8F\xBF\xBF" },
             Pair { "unpaired high surrogate", std::u16string(1, char16_t(0xD83C)) + u"x", "\xED\xA0\xBCx" },
             Pair { "unpaired low surrogate", std::u16string(1, char16_t(0xDF89)), "\xED\xBE\x89" },
             Pair { "pair in the wrong order", std::u16string { char16_t(0xDF89), char16_t(0xD83C) },
                    "\xED\xBE\x89\xED\xA0\xBC" },
             Pair { "NUL inside", std::u16string(u"a\0b", 3), std::string("a\0b", 3) },
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8Of(c.units), c.bytes);
        EXPECT_EQ(utf16Of(c.bytes), c.units);
    }
}

TEST(UnicodeText, EveryUnitAndEveryPairComesBackAsItWas)
{
    std::u16string all;
    // The counter is wider than the unit, because a char16_t wraps to 0 after 0xFFFF and the loop
    // would not end. In this ascending order only 0xDBFF and 0xDC00 meet as a pair.
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit)
        all += static_cast<char16_t>(unit);
    EXPECT_EQ(utf16Of(utf8Of(all)), all);
    // Each high surrogate with the low ones around it, so that pairs form and halves stand alone.
    std::u16string pairs;
    // Each round gives two pairs, then a low half alone and a high half alone, as the next round
    // starts with another high one.
    for (char16_t high = 0xD800; high <= 0xDBFF; high += 0x3F)
        pairs += std::u16string { high, char16_t(0xDC00), high, char16_t(0xDFFF), char16_t(0xDFFF), high };
    EXPECT_EQ(utf16Of(utf8Of(pairs)), pairs);
}

TEST(UnicodeText, AByteThatStartsNoCharacterBecomesTheReplacementCharacter)
{
    // Replacement goes byte by byte: E2 82 without its third byte gives two U+FFFD, and F4 90 80
    // 80 gives four. A good byte behind a broken sequence is kept, like the "z" after C3.
    for (const Pair& c : {
             Pair { "lone continuation byte", u"a\uFFFDb",
                    "a\x80"
                    "b" },
             Pair { "sequence cut short at the end", u"a\uFFFD\uFFFD", "a\xE2\x82" },
             Pair { "sequence cut short by ASCII", u"\uFFFDz", "\xC3z" },
             Pair { "overlong slash", u"\uFFFD\uFFFD", "\xC0\xAF" },
             Pair { "above U+10FFFF", u"\uFFFD\uFFFD\uFFFD\uFFFD", "\xF4\x90\x80\x80" },
             Pair { "Latin-1 byte", u"caf\uFFFD", "caf\xE9" },
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf16Of(c.bytes), c.units);
    }
}

TEST(UnicodeText, StrictUtf8HasNoSurrogateOverlongFormOrCutSequence)
{
    EXPECT_TRUE(isUtf8(""));
    EXPECT_TRUE(isUtf8("plain ASCII"));
    EXPECT_TRUE(isUtf8("C:\\Liens \xC3\xA9t\xC3\xA9 \xE6\x9D\xB1 \xF0\x9F\x8E\x89"));
    // ED A0 BC is the surrogate that the converter above turns back into 0xD83C, yet it is not
    // valid UTF-8.
    for (const char* bytes : { "\xE9t\xE9", "\xED\xA0\xBC", "\xC0\xAF", "\xE0\x80\xAF", "\xF4\x90\x80\x80", "\xC3",
                               "\xE6\x9D", "\xFF\xFE" }) {
        SCOPED_TRACE(bytes);
        EXPECT_FALSE(isUtf8(bytes));
    }
}

TEST(UnicodeText, Utf16BytesAreReadInTheirByteOrder)
{
    // Byte order swaps the bytes within a unit, never the units, so the high surrogate D834 comes
    // first in both strings.
    const std::string little("\x3A\x04\x34\xD8\x1E\xDD", 6); // U+043A, U+1D11E
    const std::string big("\x04\x3A\xD8\x34\xDD\x1E", 6);
    EXPECT_EQ(unicode::utf16BytesToUtf8(little, false), "\xD0\xBA\xF0\x9D\x84\x9E");
    EXPECT_EQ(unicode::utf16BytesToUtf8(big, true), "\xD0\xBA\xF0\x9D\x84\x9E");
    // An odd last byte is half a unit and is dropped.
    EXPECT_EQ(unicode::utf16BytesToUtf8(std::string("a\0b", 3), false), "a");
}

} // namespace
} // namespace linkstow
