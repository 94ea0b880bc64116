/*
 * Checks that clipboard bytes in UTF-8 or UTF-16 become UTF-8 text, and that a page address is cut
 * from the first line of such text. Both tests loop over rows of bytes and expected text, and name
 * the row in the trace when one fails.
 */
#include "text/clipboard_forms.h"

#include <gtest/gtest.h>
#include <string>

namespace linkstow {
namespace {

using namespace std::string_literals;

struct FormCase
{
    const char* name;
    std::string bytes;
    std::string text;
};

TEST(ClipboardForms, ReadsEachEncodingThatOwnersWrite)
{
    // Rows with NUL bytes need the s suffix, because a string made from a plain literal would end
    // at the first NUL. In the row without a mark, the units D83C and DF89 are a surrogate pair
    // that becomes one character of four UTF-8 bytes.
    for (const FormCase& c : {
             FormCase { "UTF-8, bytes kept as offered", "<a href=\"caf\xC3\xA9\">\xFF</a>",
                        "<a href=\"caf\xC3\xA9\">\xFF</a>" },
             FormCase { "UTF-16 LE with its mark", "\xFF\xFE<\0\xE9\0>\0"s, "<\xC3\xA9>" },
             FormCase { "UTF-16 BE with its mark", "\xFE\xFF\0<\0\xE9\0>"s, "<\xC3\xA9>" },
             FormCase { "UTF-16 LE without a mark", "h\0t\0\x3C\xD8\x89\xDF"s, "ht\xF0\x9F\x8E\x89" },
             FormCase { "UTF-16 BE without a mark", "\0h\0t"s, "ht" },
             FormCase { "UTF-8 ends before its first NUL", "<p>\0</p>"s, "<p>" },
             FormCase { "UTF-16 ends before its first NUL", "\xFF\xFEx\0\0\0y\0"s, "x" },
             FormCase { "a last odd byte of UTF-16 is dropped", "\xFF\xFEx\0y"s, "x" },
             FormCase { "one byte", "x", "x" },
             FormCase { "nothing", "", "" },
             FormCase { "a mark alone", "\xFF\xFE", "" },
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(offeredText(c.bytes), c.text);
    }
}

TEST(ClipboardForms, APageAddressIsTheFirstLine)
{
    // The line end is not part of the result, and an empty first line gives an empty address
    // without looking further.
    for (const FormCase& c : {
             FormCase { "one line", "http://a.example/p", "http://a.example/p" },
             FormCase { "the title on the next line", "http://a.example/p\nThe page", "http://a.example/p" },
             FormCase { "CR LF", "http://a.example/p\r\nThe page", "http://a.example/p" },
             FormCase { "UTF-16 without a mark", "h\0:\0/\0\n\0T\0"s, "h:/" },
             FormCase { "an empty first line", "\nhttp://a.example/", "" },
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(offeredFirstLine(c.bytes), c.text);
    }
}

} // namespace
} // namespace linkstow
