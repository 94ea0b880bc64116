#include "link_finder.h"

#include "clipboard.h"
#include "name_derivation.h"

#include <array>
#include <cstring>
#include <limits>
#include <string_view>

namespace linkstow {

namespace {

constexpr std::array<bool, 256> makeDelimiterTable()
{
    std::array<bool, 256> table {};
    for (int c = 0; c <= ' '; ++c)
        table[c] = true;
    for (unsigned char c : { '"', '(', ')', '<', '>' })
        table[c] = true;
    return table;
}

constexpr std::array<bool, 256> kDelimiter = makeDelimiterTable();

bool isDelimiter(char c)
{
    return kDelimiter[static_cast<unsigned char>(c)];
}

// Positions are int32_t, so a text beyond 2 GiB is searched in its first 2 GiB only.
std::string_view searchable(const std::string& text)
{
    constexpr size_t maxLength = std::numeric_limits<int32_t>::max();
    return std::string_view(text).substr(0, maxLength);
}

size_t findFullStopBeforeWord(std::string_view text)
{
    const char* const begin = text.data();
    const char* const last = begin + text.size() - 1; // a full stop here has nothing after it
    for (const char* p = begin; p < last;) {
        p = static_cast<const char*>(std::memchr(p, '.', static_cast<size_t>(last - p)));
        if (p == nullptr)
            break;
        if (static_cast<unsigned char>(p[1]) > ' ')
            return static_cast<size_t>(p - begin);
        ++p;
    }
    return std::string_view::npos;
}

} // namespace

void blankControlBytes(std::string& text)
{
    // Written without a branch so that the compiler vectorizes it.
    for (char& c : text) {
        const auto b = static_cast<unsigned char>(c);
        c = static_cast<char>(b < ' ' ? ' ' : b);
    }
}

void findURLid(const std::string& text, int32_t& anchor, bool& found)
{
    const std::string_view view = searchable(text);
    found = false;
    anchor = 0;
    size_t at = view.find("://");
    if (at == std::string_view::npos && view.size() >= 2)
        at = findFullStopBeforeWord(view);
    if (at != std::string_view::npos) {
        anchor = static_cast<int32_t>(at + 1);
        found = true;
    }
}

void findURL(const std::string& text, int32_t anchor, int32_t& start, int32_t& end)
{
    const auto length = static_cast<int32_t>(searchable(text).size());
    start = anchor;
    while (start > 1 && !isDelimiter(text[static_cast<size_t>(start) - 2]))
        --start;
    end = anchor;
    while (end < length && !isDelimiter(text[static_cast<size_t>(end)]))
        ++end;
}

void parse(Clipboard& clipboard, const NameMarks& marks, int32_t nameLengthLimit, std::string& url, std::string& name,
           bool& found)
{
    std::string text = clipboard.hasText() ? clipboard.readText() : std::string(kNoClipboardText);
    blankControlBytes(text);

    int32_t anchor = 0;
    findURLid(text, anchor, found);
    if (!found) {
        url.clear();
        name = std::move(text);
        return;
    }

    int32_t start = 0;
    int32_t end = 0;
    findURL(text, anchor, start, end);
    url.assign(text, static_cast<size_t>(start) - 1, static_cast<size_t>(end - start) + 1);

    // The byte right behind the URL ended it and is dropped with it.
    const size_t remainingFrom = static_cast<size_t>(end) + 1;
    clipboard.writeText(remainingFrom < text.size() ? text.substr(remainingFrom) : std::string());

    name = deriveName(text, start, end, marks, nameLengthLimit);
}

} // namespace linkstow
