#include "extract/cf_html.h"

#include "text/ascii.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace linkstow {

namespace {

// A byte range [start, end) that the header names; each end is absent when the header gives it
// not as a number (StartHTML and EndHTML say -1 when the owner gives no HTML around the fragment).
struct Offsets
{
    std::optional<uint64_t> start;
    std::optional<uint64_t> end;

    bool given() const { return start && end; }
};

struct Header
{
    Offsets html;
    Offsets fragment;
    std::string_view sourceUrl;
    size_t end = 0; // where the HTML may begin
};

bool isNameByte(char c) { return ascii::isLetter(c) || ascii::isDigit(c) || c == '-' || c == '_'; }

std::string_view withoutBlanks(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Decimal digits, zeros in front allowed. A number past any data's size stays there.
std::optional<uint64_t> offsetValue(std::string_view value)
{
    if (value.empty() || !std::all_of(value.begin(), value.end(), ascii::isDigit))
        return std::nullopt;
    constexpr uint64_t kPastAnyData = uint64_t { 1 } << 60;
    uint64_t number = 0;
    for (const char digit : value)
        number = std::min(number * 10 + static_cast<uint64_t>(digit - '0'), kPastAnyData);
    return number;
}

// Keeps the first value a name is given.
void take(std::optional<uint64_t>& offset, std::string_view value)
{
    if (!offset)
        offset = offsetValue(value);
}

void readLine(Header& header, std::string_view name, std::string_view value)
{
    if (ascii::equalsIgnoringCase(name, "StartHTML"))
        take(header.html.start, value);
    else if (ascii::equalsIgnoringCase(name, "EndHTML"))
        take(header.html.end, value);
    else if (ascii::equalsIgnoringCase(name, "StartFragment"))
        take(header.fragment.start, value);
    else if (ascii::equalsIgnoringCase(name, "EndFragment"))
        take(header.fragment.end, value);
    else if (ascii::equalsIgnoringCase(name, "SourceURL") && header.sourceUrl.empty())
        header.sourceUrl = value;
}

// The header runs up to the first line that is no "Name:value"; what browsers put after it begins
// with a tag.
Header readHeader(std::string_view data)
{
    Header header;
    size_t at = 0;
    while (at < data.size()) {
        const size_t lineEnd = std::min(data.find_first_of("\r\n", at), data.size());
        const std::string_view line = data.substr(at, lineEnd - at);
        const size_t colon = line.find(':');
        if (colon == 0 || colon == std::string_view::npos
            || !std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(colon), isNameByte))
            break;
        readLine(header, line.substr(0, colon), withoutBlanks(line.substr(colon + 1)));
        at = lineEnd;
        if (at < data.size() && data[at] == '\r')
            ++at;
        if (at < data.size() && data[at] == '\n')
            ++at;
    }
    header.end = at;
    return header;
}

bool liesWithin(const Offsets& range, uint64_t from, uint64_t to)
{
    return from <= *range.start && *range.start <= *range.end && *range.end <= to;
}

} // namespace

std::optional<HtmlForm> htmlFormOfCfHtml(std::string_view data)
{
    const Header header = readHeader(data);
    const uint64_t from = header.end;
    const uint64_t to = data.size();
    if (header.html.given() && !liesWithin(header.html, from, to))
        return std::nullopt;
    const Offsets& chosen = header.fragment.given() ? header.fragment : header.html;
    if (!chosen.given() || !liesWithin(chosen, from, to))
        return std::nullopt;
    if (header.fragment.given() && header.html.given()
        && !liesWithin(header.fragment, *header.html.start, *header.html.end))
        return std::nullopt;
    const auto start = static_cast<size_t>(*chosen.start);
    return HtmlForm { std::string(data.substr(start, static_cast<size_t>(*chosen.end) - start)),
                      std::string(header.sourceUrl) };
}

} // namespace linkstow
