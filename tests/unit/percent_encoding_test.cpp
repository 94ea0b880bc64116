/*
 * Checks asciiAddress through a table: each case pairs an input with its expected output, and one
 * parameterised test compares the two. Bytes from 0x20 to 0x7E come out unchanged, while lower and
 * higher ones become a percent sign and two upper-case hex digits. A percent sign already in the
 * address is kept, so text that is encoded before the call is not encoded twice.
 */
#include "text/percent_encoding.h"

#include <gtest/gtest.h>
#include <string>

namespace linkstow {
namespace {

struct AddressCase
{
    const char* name;
    std::string address;
    std::string ascii;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name, not its raw
// bytes, when a case fails.
void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }

class AsciiAddress : public testing::TestWithParam<AddressCase>
{};

TEST_P(AsciiAddress, EncodesEveryByteOutsidePrintableAsciiAndNothingElse)
{
    EXPECT_EQ(asciiAddress(GetParam().address), GetParam().ascii);
}

// The length 12 given with the control bytes is needed for the last of them: a string built from
// the plain literal would end before the NUL, and %00 would go untested.
INSTANTIATE_TEST_SUITE_P(
    Addresses, AsciiAddress,
    testing::Values(AddressCase { "Empty", "", "" },
                    AddressCase { "AsciiByteForByte", "https://a.example/p?q=1&r=a+b#top~!$'()*,;:@[]{}|\\^`\"<> ",
                                  "https://a.example/p?q=1&r=a+b#top~!$'()*,;:@[]{}|\\^`\"<> " },
                    AddressCase { "PercentAlreadyThereIsKept", "https://a.example/%e6%9D 100% %zz",
                                  "https://a.example/%e6%9D 100% %zz" },
                    AddressCase { "LineBreaksAndControlBytesAreEncoded", std::string("one\r\ntwo\t\x01\x1F\0", 12),
                                  "one%0D%0Atwo%09%01%1F%00" },
                    AddressCase { "LoneCrAndLoneLf", "a\rb\nc", "a%0Db%0Ac" },
                    AddressCase { "SpaceIsTheFirstByteKept", "\x1F \x20", "%1F  " },
                    AddressCase { "TildeStaysDeleteIsEncoded", "~\x7F", "~%7F" },
                    AddressCase { "Cjk", "https://ja.wikipedia.org/wiki/\xE6\x9D\xB1\xE4\xBA\xAC",
                                  "https://ja.wikipedia.org/wiki/%E6%9D%B1%E4%BA%AC" },
                    AddressCase { "EmojiOutsideTheBmp", "x\xF0\x9F\x8E\x89", "x%F0%9F%8E%89" },
                    AddressCase { "LowestAndHighestByte", "\x80\xFF", "%80%FF" },
                    AddressCase { "BytesThatAreNotUtf8", "https://example.com/\xFF\xFE caf\xE9 \xE2\x82",
                                  "https://example.com/%FF%FE caf%E9 %E2%82" }));

} // namespace
} // namespace linkstow
