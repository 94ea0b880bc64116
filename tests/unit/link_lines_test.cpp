/*
 * Checks the output written for a found link. jsonString and jsonLine must give valid UTF-8 even
 * for bytes that are not, so they put replacement characters in; tabLine passes the same bytes
 * through unchanged.
 */
#include "app/find/link_lines.h"
#include "extract/link_walk.h"

#include <gtest/gtest.h>

namespace linkstow {
namespace {

struct JsonCase
{
    const char* name;
    std::string text;
    std::string json;
};

void PrintTo(const JsonCase& c, std::ostream* os) { *os << c.name; }

class JsonText : public testing::TestWithParam<JsonCase>
{};

TEST_P(JsonText, IsUtf8WithEachStrayByteReplacedWhereItStands)
{
    EXPECT_EQ(jsonString(GetParam().text), GetParam().json);
}

// Each stray byte gets a replacement character of its own, EF BF BD, so the cut sequence E2 82
// gives two and not one. Overlong forms, surrogates and values beyond Unicode are replaced byte by
// byte too, which makes three for the surrogate. 7F is escaped although JSON does not demand it.
INSTANTIATE_TEST_SUITE_P(
    Bytes, JsonText,
    testing::Values(JsonCase { "Plain", "abc", "\"abc\"" },
                    JsonCase { "QuoteAndBackslash", "a\"b\\c", "\"a\\\"b\\\\c\"" },
                    JsonCase { "Controls", std::string("\t\n\r\x01\x1f\x7f", 6), "\"\\t\\n\\r\\u0001\\u001f\\u007f\"" },
                    JsonCase { "Nul", std::string("a\0b", 3), "\"a\\u0000b\"" },
                    JsonCase { "Utf8Kept", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
                               "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\"" },
                    JsonCase { "Latin1Byte", "caf\xe9!", "\"caf\xef\xbf\xbd!\"" },
                    JsonCase { "CutSequence", "\xe2\x82x", "\"\xef\xbf\xbd\xef\xbf\xbdx\"" },
                    JsonCase { "CutAtTheEnd", "x\xf0\x9f\x98", "\"x\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\"" },
                    JsonCase { "Overlong", "\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\"" },
                    JsonCase { "Surrogate", "\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\"" },
                    JsonCase { "BeyondUnicode", "\xf4\x90\x80\x80",
                               "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\"" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LinkLines, TabLineKeepsTheBytesAndJsonLineNamesTheOffset)
{
    // Both strings hold a byte that is not UTF-8, to show where the two formats part ways.
    const FoundLink link { "http://a/\xff", "caf\xe9", 12 };
    EXPECT_EQ(tabLine(link), "http://a/\xff\tcaf\xe9\n");
    EXPECT_EQ(jsonLine(link), "{\"url\":\"http://a/\xef\xbf\xbd\",\"name\":\"caf\xef\xbf\xbd\",\"offset\":12}\n");
}

} // namespace
} // namespace linkstow
