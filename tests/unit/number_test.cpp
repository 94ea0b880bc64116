/*
 * Checks how convertNumber reads a settings value: the whole text must be a decimal or hexadecimal
 * number that fits, or the given default comes back.
 */
#include "settings/number.h"

#include <gtest/gtest.h>

namespace linkstow {
namespace {

// An expected 40 means that the text was refused, since 40 is the default passed in and no row
// spells it as a number.
struct NumberCase
{
    const char* name;
    const char* text;
    int32_t expected;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class ConvertNumber : public testing::TestWithParam<NumberCase>
{};

// The text goes in as it stands, blanks included, because these decide some of the cases.
TEST_P(ConvertNumber, ReadsTheWholeTextOrGivesTheDefault)
{
    EXPECT_EQ(convertNumber(GetParam().text, 40), GetParam().expected);
}

// Leading spaces are allowed before decimals and '$', but not before "0x", and nothing may follow
// the number. Hexadecimal digits fill the 32 bits as they are, so "$FFFFFFFF" is -1 and
// "$80000000" is INT32_MIN, while decimal "-2147483648" is refused. Width is judged by value:
// "$000000010" has nine digits and still gives 16.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConvertNumber,
    testing::Values(
        NumberCase { "Empty", "", 40 }, NumberCase { "BlanksOnly", "   ", 40 }, NumberCase { "Decimal", "25", 25 },
        NumberCase { "Plus", "+25", 25 }, NumberCase { "LeadingZeros", "0025", 25 },
        NumberCase { "LeadingSpaces", "   25", 25 }, NumberCase { "Zero", "0", 0 }, NumberCase { "Negative", "-5", -5 },
        NumberCase { "HexPrefix", "0x1E", 30 }, NumberCase { "HexPrefixCapital", "0X1E", 30 },
        NumberCase { "Dollar", "$1E", 30 }, NumberCase { "DollarLowerCase", "$1e", 30 },
        NumberCase { "DollarAfterSpaces", "  $1E", 30 }, NumberCase { "HexZero", "0x0", 0 },
        NumberCase { "HexPrefixAlone", "0x", 40 }, NumberCase { "SignBeforeHexPrefix", "-0x1E", 40 },
        NumberCase { "SignBeforeDollar", "-$1E", 40 }, NumberCase { "PlusBeforeDollar", "+$1E", 40 },
        NumberCase { "SpaceBeforeHexPrefix", " 0x1E", 40 }, NumberCase { "DollarAlone", "$", 40 },
        NumberCase { "SignAlone", "-", 40 }, NumberCase { "TrailingText", "25 chars", 40 },
        NumberCase { "TrailingSpace", "25 ", 40 }, NumberCase { "Point", "25.0", 40 },
        NumberCase { "Exponent", "1e3", 40 }, NumberCase { "Tab", "\t25", 40 },
        NumberCase { "Largest", "2147483647", 2147483647 }, NumberCase { "TooLarge", "2147483648", 40 },
        NumberCase { "MostNegative", "-2147483647", -2147483647 }, NumberCase { "BelowRange", "-2147483648", 40 },
        NumberCase { "ManyDigits", "99999999999999999999999", 40 }, NumberCase { "HexSignBit", "$80000000", INT32_MIN },
        NumberCase { "HexAllOnes", "$FFFFFFFF", -1 }, NumberCase { "HexTooWide", "$100000000", 40 },
        NumberCase { "HexLeadingZeros", "$000000010", 16 }, NumberCase { "HexBadDigit", "$1G", 40 }),
    [](const testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace linkstow
