/*
 * Checks how one value is looked up in an INI text. The tests go through lookUp, which wraps the
 * text in a stream for findIniValue and fixes the section to OPTIONS. The table covers names,
 * blanks, quotes and repeats; the two tests behind it cover the 1023-byte cut and very large or
 * binary input.
 */
#include "text/ini_reader.h"

#include <gtest/gtest.h>
#include <sstream>

namespace linkstow {
namespace {

// No result means that the key was not found; an empty string means that it stands there without a
// value.
std::optional<std::string> lookUp(const std::string& ini, const char* key = "DefaultFolder")
{
    std::istringstream in(ini);
    return findIniValue(in, "OPTIONS", key);
}

struct IniCase
{
    const char* name;
    std::string ini;
    std::optional<std::string> value;
};

void PrintTo(const IniCase& c, std::ostream* os) { *os << c.name; }

class IniLookUp : public testing::TestWithParam<IniCase>
{};

TEST_P(IniLookUp, FollowsThePrivateProfileRules) { EXPECT_EQ(lookUp(GetParam().ini), GetParam().value); }

// Repeats are settled by the first match at both levels: a second OPTIONS section is not searched,
// even if the first one lacked the key. Matching quotes are dropped after the blanks outside them,
// so blanks inside the quotes survive.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniLookUp,
    testing::Values(
        IniCase { "Plain", "[OPTIONS]\nNameLength=60\nDefaultFolder=/home/u/Links\n", "/home/u/Links" },
        IniCase { "CrLfLines", "[OPTIONS]\r\nDefaultFolder=/x\r\n", "/x" },
        IniCase { "NoFinalLineBreak", "[OPTIONS]\nDefaultFolder=/x", "/x" },
        IniCase { "NamesIgnoreCase", "[options]\ndefaultfolder=/x\n", "/x" },
        IniCase { "BlanksAroundNamesAndValue", "  [ OPTIONS ]  \n\t DefaultFolder \t=  /a b  \n", "/a b" },
        IniCase { "DoubleQuotesDropped", "[OPTIONS]\nDefaultFolder=\" /x \"\n", " /x " },
        IniCase { "SingleQuotesDropped", "[OPTIONS]\nDefaultFolder='/x'\n", "/x" },
        IniCase { "UnmatchedQuotesKept", "[OPTIONS]\nDefaultFolder=\"/x'\n", "\"/x'" },
        IniCase { "LoneQuoteKept", "[OPTIONS]\nDefaultFolder=\"\n", "\"" },
        IniCase { "EmptyValue", "[OPTIONS]\nDefaultFolder=\n", "" },
        IniCase { "EqualsInValue", "[OPTIONS]\nDefaultFolder=a=b\n", "a=b" },
        IniCase { "ByteOrderMark", "\xEF\xBB\xBF[OPTIONS]\nDefaultFolder=/x\n", "/x" },
        IniCase { "FirstKeyWins", "[OPTIONS]\nDefaultFolder=/first\nDefaultFolder=/second\n", "/first" },
        IniCase { "FirstSectionWins", "[OPTIONS]\nNameLength=1\n[OPTIONS]\nDefaultFolder=/second\n", std::nullopt },
        IniCase { "OtherSectionIgnored", "[OTHER]\nDefaultFolder=/no\n[OPTIONS]\nDefaultFolder=/yes\n", "/yes" },
        IniCase { "KeyBeforeAnySection", "DefaultFolder=/no\n", std::nullopt },
        IniCase { "CommentLine", "[OPTIONS]\n;DefaultFolder=/no\n", std::nullopt },
        IniCase { "LineWithoutEquals", "[OPTIONS]\nDefaultFolder\n", std::nullopt },
        IniCase { "SectionWithoutBracket", "[OPTIONS\nDefaultFolder=/x\n", std::nullopt },
        IniCase { "ValueCutAtNul", std::string("[OPTIONS]\nDefaultFolder=/a\0b\n", 27), "/a" },
        IniCase { "Empty", "", std::nullopt }),
    [](const testing::TestParamInfo<IniCase>& info) { return std::string(info.param.name); });

TEST(IniLookUp, CutsLongValuesTo1023Bytes)
{
    const std::string value(1500, 'v');
    EXPECT_EQ(lookUp("[OPTIONS]\nDefaultFolder=" + value + "\n"), value.substr(0, 1023));
    // Quotes go before the cut. Cutting first would leave a lone opening quote, which is kept, and
    // only 1022 letters.
    EXPECT_EQ(lookUp("[OPTIONS]\nDefaultFolder=\"" + value + "\"\n"), value.substr(0, 1023));
    EXPECT_EQ(lookUp("[OPTIONS]\nDefaultFolder=\"" + value.substr(0, 1023) + "\"\n"), value.substr(0, 1023));
}

TEST(IniLookUp, StreamsThroughHugeLinesAndBinaryBytes)
{
    std::string ini(3 * 1024 * 1024, '\0');
    // Bytes equal to a line break do occur, but 7919 leaves 138 modulo 251, so the byte after one
    // is 147, 148 or 149, never a blank or an opening bracket that could begin a section.
    for (size_t i = 0; i < ini.size(); ++i)
        ini[i] = static_cast<char>((i * 7919) % 251 + (i % 3 == 0 ? 0 : 1)); // no line breaks at '[' starts
    // The blanks before 12 far exceed 1023 bytes, so they must be dropped before the limit counts.
    ini += "\n[OPTIONS]\nNameLength=" + std::string(2 * 1024 * 1024, ' ') + "12\n";
    EXPECT_EQ(lookUp(ini, "NameLength"), "12");
}

} // namespace
} // namespace linkstow
