#include "name_derivation.h"

#include "character_cut.h"

#include <array>
#include <cstring>
#include <limits>

namespace linkstow {

namespace {

constexpr std::array<bool, 256> makeFilterTable()
{
    std::array<bool, 256> table {};
    for (unsigned char c : { '"', '-', '.', '/', ':', '<', '>', '?', '\\', '|' })
        table[c] = true;
    return table;
}

constexpr std::array<bool, 256> kFiltered = makeFilterTable();

// Collects the name byte by byte, deleting the filtered characters and collapsing runs of blanks
// as it goes, so that each deletion rule costs one pass. With a length limit it stops once it
// holds enough bytes to drop a leading blank and cut without splitting a character.
class NameBuilder
{
public:
    explicit NameBuilder(int32_t limit)
        : m_limit(limit)
        , m_wanted(limit > 0 ? static_cast<size_t>(limit) + 4 : std::numeric_limits<size_t>::max())
    {}

    bool full() const { return m_name.size() >= m_wanted; }

    void append(std::string_view piece)
    {
        for (const char c : piece) {
            if (full())
                return;
            if (kFiltered[static_cast<unsigned char>(c)] || (c == ' ' && m_lastWasBlank))
                continue;
            m_lastWasBlank = c == ' ';
            m_name.push_back(c);
        }
    }

    std::string finish() &&
    {
        if (!m_name.empty() && static_cast<unsigned char>(m_name.front()) <= ' ')
            m_name.erase(0, 1);
        if (m_limit > 0)
            m_name.resize(cutToCharacterBoundary(m_name, static_cast<size_t>(m_limit)).size());
        return std::move(m_name);
    }

private:
    int32_t m_limit;
    size_t m_wanted;
    bool m_lastWasBlank = false;
    std::string m_name;
};

std::string_view chooseSide(std::string_view text, int32_t start, int32_t end, const NameMarks& marks)
{
    const auto before = static_cast<size_t>(start) - 1; // bytes in front of the URL, its delimiter included
    const size_t after = text.size() - static_cast<size_t>(end);
    const bool takeBefore = marks.before || (marks.automatic && after <= before);
    if (takeBefore)
        return text.substr(0, before > 0 ? before - 1 : 0);
    return after > 1 ? text.substr(static_cast<size_t>(end) + 1) : std::string_view();
}

// Position of the first `alt="`, found through its '=' so that the search runs at memchr speed.
size_t findAltMarker(std::string_view text)
{
    if (text.size() < 5)
        return std::string_view::npos;
    const char* const begin = text.data();
    const char* const stop = begin + text.size();
    for (const char* p = begin + 3; p + 1 < stop; ++p) {
        p = static_cast<const char*>(std::memchr(p, '=', static_cast<size_t>(stop - 1 - p)));
        if (p == nullptr)
            break;
        if (p[1] == '"' && std::memcmp(p - 3, "alt", 3) == 0)
            return static_cast<size_t>(p - 3 - begin);
    }
    return std::string_view::npos;
}

// The alternative text of an image stands for the whole markup around it.
std::string_view keepAlternativeText(std::string_view name)
{
    const size_t marker = findAltMarker(name);
    if (marker == std::string_view::npos)
        return name;
    name.remove_prefix(marker + 5);
    return name.substr(0, name.find('"'));
}

// Deletes the tags one by one from the left, as long as the first '>' follows the first '<'.
// Whatever precedes a deleted tag holds neither bracket, so the search goes on behind it.
void appendWithoutTags(std::string_view name, NameBuilder& builder)
{
    size_t from = 0;
    while (!builder.full()) {
        const size_t open = name.find('<', from);
        if (open == std::string_view::npos)
            break;
        const size_t close = name.find('>', from);
        if (close == std::string_view::npos || close < open)
            break;
        builder.append(name.substr(from, open - from));
        from = close + 1;
    }
    builder.append(name.substr(from));
}

void appendWithoutHtml(std::string_view name, NameBuilder& builder)
{
    name = keepAlternativeText(name);

    // One stray '>' in front of the first tag is dropped; the text before it holds no bracket.
    const size_t close = name.find('>');
    const size_t open = name.find('<');
    if (close != std::string_view::npos && open != std::string_view::npos && close < open) {
        builder.append(name.substr(0, close));
        name.remove_prefix(close + 1);
    }
    appendWithoutTags(name, builder);
}

} // namespace

std::string deriveName(std::string_view workingText, int32_t start, int32_t end, const NameMarks& marks,
                       int32_t nameLengthLimit)
{
    const std::string_view side = chooseSide(workingText, start, end, marks);
    NameBuilder builder(nameLengthLimit);
    if (marks.skipHtml)
        appendWithoutHtml(side, builder);
    else
        builder.append(side);
    return std::move(builder).finish();
}

} // namespace linkstow
