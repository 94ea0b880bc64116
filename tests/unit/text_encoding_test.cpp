/*
 * Checks that text comes out as UTF-8 whichever encoding its bytes arrived in. A table feeds
 * textAsUtf8 marked and unmarked bytes together with a Latin-1 fallback. A second test passes a
 * fallback that fails when called, which shows that valid UTF-8 and a bare UTF-16 mark are handled
 * without it.
 */
#include "settings/text_encoding.h"

#include <gtest/gtest.h>
#include <string>

namespace linkstow {
namespace {

// Stands in for the system's older encoding: Latin-1, each byte its own code point.
std::string latin1ToUtf8(std::string_view bytes)
{
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            // From 0x80 up a byte needs two in UTF-8: 0xE9 gives 0xC0 | 0x03 and 0x80 | 0x29,
            // which is C3 A9.
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

struct EncodingCase
{
    const char* name;
    std::string bytes;
    std::string text;
};

TEST(TextEncoding, EachEncodingOfAnEditorGivesTheSameText)
{
    const std::string ete = "DefaultFolder=C:\\Liens \xC3\xA9t\xC3\xA9";
    // The UTF-16 rows pass their length, because a string built from the bare literal would end at
    // its first NUL byte.
    for (const EncodingCase& c : {
             EncodingCase { "UTF-8 without a mark", ete, ete },
             EncodingCase { "UTF-8 with its mark", "\xEF\xBB\xBF" + ete, ete },
             EncodingCase { "UTF-16 little endian", std::string("\xFF\xFEN\0=\0\xE9\0", 8), "N=\xC3\xA9" },
             EncodingCase { "UTF-16 big endian", std::string("\xFE\xFF\0N\0=\0\xE9", 8), "N=\xC3\xA9" },
             EncodingCase { "UTF-16 outside the BMP", std::string("\xFF\xFE\x3C\xD8\x89\xDF", 6), "\xF0\x9F\x8E\x89" },
             EncodingCase { "the older encoding", "DefaultFolder=C:\\Liens \xE9t\xE9", ete },
             EncodingCase { "the older encoding's bytes that look like a mark", "\xEF\xBB", "\xC3\xAF\xC2\xBB" },
             EncodingCase { "plain ASCII", "[OPTIONS]\r\nNameLength=60\r\n", "[OPTIONS]\r\nNameLength=60\r\n" },
             EncodingCase { "empty", "", "" },
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textAsUtf8(c.bytes, latin1ToUtf8), c.text);
    }
}

TEST(TextEncoding, TextThatIsAlreadyUtf8NeverGoesThroughTheOlderEncoding)
{
    const auto refuse = [](std::string_view) -> std::string {
        ADD_FAILURE() << "converted";
        return {};
    };
    EXPECT_EQ(textAsUtf8("\xE6\x9D\xB1\xE4\xBA\xAC", refuse), "\xE6\x9D\xB1\xE4\xBA\xAC");
    // A mark with nothing behind it is an empty text, not two bytes for the fallback.
    EXPECT_EQ(textAsUtf8(std::string("\xFF\xFE", 2), refuse), "");
}

} // namespace
} // namespace linkstow
