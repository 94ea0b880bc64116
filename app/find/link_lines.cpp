#include "app/find/link_lines.h"

#include "extract/link_walk.h"
#include "text/unicode_text.h"

#include <array>
#include <cstdio>

namespace linkstow {

namespace {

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

bool needsEscape(unsigned char c) { return c < 0x20 || c == 0x7F || c == '"' || c == '\\'; }

} // namespace

std::string tabLine(const FoundLink& link, std::optional<std::string_view> file)
{
    std::string line;
    line.reserve(link.url.size() + link.name.size() + 2 + (file ? file->size() + 1 : 0));
    if (file) {
        line += *file;
        line += '\t';
    }
    line += link.url;
    line += '\t';
    line += link.name;
    line += '\n';
    return line;
}

std::string jsonString(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c < 0x80) {
            if (needsEscape(c))
                appendEscaped(out, c);
            else
                out += static_cast<char>(c);
            ++at;
            continue;
        }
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
    return out;
}

std::string jsonLine(const FoundLink& link, std::optional<std::string_view> file)
{
    return (file ? "{\"file\":" + jsonString(*file) + ",\"url\":" : std::string("{\"url\":")) + jsonString(link.url)
        + ",\"name\":" + jsonString(link.name) + ",\"offset\":" + std::to_string(link.offset) + "}\n";
}

} // namespace linkstow
