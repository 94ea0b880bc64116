/*
 * Turns a found address into one line of output, either with tabs or as a JSON object. The append
 * functions write behind what the string already holds, so a caller can gather many lines in one
 * buffer; tabLine and jsonLine wrap them for a single line. JSON text is always made valid UTF-8,
 * while the tab form passes its fields on as they are.
 */
#include "app/find/link_lines.h"

#include "extract/link_walk.h"
#include "text/unicode_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

namespace linkstow {

namespace {

// U+FFFD in UTF-8, put in place of a byte that cannot be decoded.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

void appendEscaped(std::string& out, unsigned char c)
{
    switch (c) {
    case '"':
        out += "\\\"";
        return;
    case '\\':
        out += "\\\\";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default:
        break;
    }
    std::array<char, 8> escape {};
    static_cast<void>(std::snprintf(escape.data(), escape.size(), "\\u%04x", c));
    out += escape.data();
}

// JSON demands the escape for controls below 0x20, the quote and the backslash; 0x7F is escaped as
// well, though JSON would allow it.
bool needsEscape(unsigned char c) { return c < 0x20 || c == 0x7F || c == '"' || c == '\\'; }

bool isPlainAscii(char c)
{
    // Where char is signed, a byte from 0x80 up would be negative and pass the comparison below,
    // hence the cast.
    const auto b = static_cast<unsigned char>(c);
    return b < 0x80 && !needsEscape(b);
}

// Runs of bytes that need no escape are copied whole.
void appendJsonString(std::string& out, std::string_view text)
{
    out += '"';
    size_t at = 0;
    while (at < text.size()) {
        // The end of the run that starts at `at`; it equals `at` when the next byte needs care,
        // and the append then adds nothing. For a"b the loop copies a, escapes the quote, then
        // copies b.
        const auto plain = static_cast<size_t>(
            std::find_if_not(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), isPlainAscii) - text.begin());
        out.append(text.substr(at, plain - at));
        at = plain;
        if (at == text.size())
            break;
        const auto c = static_cast<unsigned char>(text[at]);
        if (c < 0x80) {
            appendEscaped(out, c);
            ++at;
            continue;
        }
        // Bytes from 0x80 up are decoded just to check them; a valid sequence is copied unchanged.
        // A length of 0 replaces one byte and moves on by one, so the loop advances even on broken
        // text and picks up at the next valid character.
        const unicode::Decoded decoded = unicode::decodeUtf8(text, at, false);
        if (decoded.length == 0) {
            out += kReplacement;
            ++at;
            continue;
        }
        out.append(text.substr(at, decoded.length));
        at += decoded.length;
    }
    out += '"';
}

} // namespace

void appendTabLine(std::string& out, const FoundLink& link, std::optional<std::string_view> file)
{
    // Without a file the line has two fields, with one it has three and the file comes first.
    if (file) {
        out += *file;
        out += '\t';
    }
    out += link.url;
    out += '\t';
    out += link.name;
    out += '\n';
}

std::string tabLine(const FoundLink& link, std::optional<std::string_view> file)
{
    std::string line;
    appendTabLine(line, link, file);
    return line;
}

std::string jsonString(std::string_view text)
{
    std::string out;
    // Room for the text and its two quotes; escapes may make it grow.
    out.reserve(text.size() + 2);
    appendJsonString(out, text);
    return out;
}

void appendJsonLine(std::string& out, const FoundLink& link, std::optional<std::string_view> file)
{
    out += '{';
    if (file) {
        out += "\"file\":";
        appendJsonString(out, *file);
        out += ',';
    }
    out += "\"url\":";
    appendJsonString(out, link.url);
    out += ",\"name\":";
    appendJsonString(out, link.name);
    out += ",\"offset\":";
    // A 64-bit number has at most 20 digits, so to_chars cannot run out of room here. It writes no
    // closing NUL, which is why the end is taken from its result.
    std::array<char, 24> digits {};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), link.offset);
    out.append(digits.data(), written.ptr);
    out += "}\n";
}

std::string jsonLine(const FoundLink& link, std::optional<std::string_view> file)
{
    std::string line;
    appendJsonLine(line, link, file);
    return line;
}

} // namespace linkstow
