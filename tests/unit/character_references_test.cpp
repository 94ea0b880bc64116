/*
 * Checks decoding of HTML character references, and the escaping that undoes it, in text between
 * tags and in attribute values. Each row of one table gives an input with its result in either
 * place, and two parameterized tests share the rows: one compares the decoded results, the other
 * escapes the input and decodes it again. Two single tests cover the option for no-break spaces
 * and the exact output of escaping.
 */
#include "text/character_references.h"

#include <gtest/gtest.h>
#include <string>

namespace linkstow::html {
namespace {

struct DecodeCase
{
    const char* name;
    std::string text;
    std::string inText; // as text between tags
    std::string inAttribute; // as an attribute's value
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class CharacterReferences : public testing::TestWithParam<DecodeCase>
{};

TEST_P(CharacterReferences, DecodeAsABrowserReadsThem)
{
    const DecodeCase& c = GetParam();
    EXPECT_EQ(decodeReferences(c.text, ReferencePlace::Text), c.inText);
    EXPECT_EQ(decodeReferences(c.text, ReferencePlace::AttributeValue), c.inAttribute);
}

// Takes the raw input of each row as plain text, whatever it would decode to. Escaping and
// decoding must be given the same place, because an ampersand that is harmless in an attribute may
// start a reference in text.
TEST_P(CharacterReferences, EscapedTextDecodesToItself)
{
    const std::string& text = GetParam().text;
    for (const ReferencePlace place : { ReferencePlace::Text, ReferencePlace::AttributeValue })
        EXPECT_EQ(decodeReferences(escapeReferences(text, place), place), text);
}

// The two results differ only for a name without its semicolon that is followed by a letter, a
// digit or an equals sign: "&copy=2" decodes in text but stays as it is in an attribute. Decoding
// is a single pass, so "&amp;amp;" gives "&amp;" and no more.
INSTANTIATE_TEST_SUITE_P(
    References, CharacterReferences,
    testing::Values(
        DecodeCase { "NoneAtAll", "Tom and Jerry", "Tom and Jerry", "Tom and Jerry" },
        DecodeCase { "Ampersand", "a&amp;b", "a&b", "a&b" },
        DecodeCase { "DecimalAndHex", "&#38;&#x26;&#X26;", "&&&", "&&&" },
        DecodeCase { "NumericWithoutSemicolon", "&#38x&#x41g", "&xAg", "&xAg" },
        DecodeCase { "LeadingZerosAndHugeNumbers", "&#00065;&#99999999999999999999;&#x110000;",
                     "A\xEF\xBF\xBD\xEF\xBF\xBD", "A\xEF\xBF\xBD\xEF\xBF\xBD" },
        DecodeCase { "NulAndSurrogateAreReplaced", "&#0;&#xD800;", "\xEF\xBF\xBD\xEF\xBF\xBD",
                     "\xEF\xBF\xBD\xEF\xBF\xBD" },
        DecodeCase { "C1AsWindows1252", "&#128;&#x99;&#x81;", "\xE2\x82\xAC\xE2\x84\xA2\xC2\x81",
                     "\xE2\x82\xAC\xE2\x84\xA2\xC2\x81" },
        DecodeCase { "NamesToUtf8", "&eacute;&euro;&mdash;&nbsp;&hellip;",
                     "\xC3\xA9\xE2\x82\xAC\xE2\x80\x94\xC2\xA0\xE2\x80\xA6",
                     "\xC3\xA9\xE2\x82\xAC\xE2\x80\x94\xC2\xA0\xE2\x80\xA6" },
        DecodeCase { "NamesAreCaseSensitive", "&Eacute;&AMP;&Amp;", "\xC3\x89&&Amp;", "\xC3\x89&&Amp;" },
        DecodeCase { "UnknownNameStays", "&bogus; &amp", "&bogus; &", "&bogus; &" },
        DecodeCase { "NoNameOrNumberStays", "& &; &# &#x; &#xg", "& &; &# &#x; &#xg", "& &; &# &#x; &#xg" },
        DecodeCase { "LegacyNameBeforeLetters", "&copyright &ampx", "\xC2\xA9right &x", "&copyright &ampx" },
        DecodeCase { "LegacyNameBeforeEqualsInAQuery", "?a=1&copy=2&lt=3", "?a=1\xC2\xA9=2<=3", "?a=1&copy=2&lt=3" },
        DecodeCase { "LegacyNameBeforeOtherBytes", "?x&copy&y&lt", "?x\xC2\xA9&y<", "?x\xC2\xA9&y<" },
        DecodeCase { "LongestNameWins", "&notin; &notit;", "\xE2\x88\x89 \xC2\xACit;", "\xE2\x88\x89 &notit;" },
        DecodeCase { "NameWithoutSemicolonIsNotBare", "&euro1 &hellip", "&euro1 &hellip", "&euro1 &hellip" },
        DecodeCase { "DecodedAmpersandStartsNothing", "&amp;amp; &#38;lt;", "&amp; &lt;", "&amp; &lt;" },
        DecodeCase { "LongerThanAnyName", "&abcdefghijklmnop;", "&abcdefghijklmnop;", "&abcdefghijklmnop;" },
        DecodeCase { "AtTheVeryEnd", "x&#65", "xA", "xA" },
        DecodeCase { "BytesThatAreNotUtf8Stay", "\xFF&amp;\xE9", "\xFF&\xE9", "\xFF&\xE9" }),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(CharacterReferences, NoBreakSpaceAsABlankWhereAskedFor)
{
    // Only references turn into blanks; the no-break space already present as the bytes C2 A0 is
    // kept.
    EXPECT_EQ(decodeReferences("a&nbsp;b&#160;c&#xA0;d\xC2\xA0", ReferencePlace::Text, true), "a b c d\xC2\xA0");
}

TEST(CharacterReferences, EscapingTouchesOnlyWhatWouldDecode)
{
    // "&b" names nothing and "&copy=3" is held back by its equals sign, so both stay. "&amp;" and
    // the "&copy" at the end would decode, so their ampersands are escaped.
    EXPECT_EQ(escapeReferences("?a=1&b=2&amp;&copy=3&copy", ReferencePlace::AttributeValue),
              "?a=1&b=2&amp;amp;&copy=3&amp;copy");
}

} // namespace
} // namespace linkstow::html
