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

bool isDelimiter(char c) { return kDelimiter[static_cast<unsigned char>(c)]; }

// Positions are int32_t, so a text beyond 2 GiB is searched in its first 2 GiB only.
std::string_view searchable(const std::string& text)
{
    constexpr size_t maxLength = std::numeric_limits<int32_t>::max();
    return std::string_view(text).substr(0, maxLength);
}

// Finds the anchor while the text is taken in piece by piece: the first "://" wins over any full
// stop, so the full stop found first is kept until the whole text has been searched.
class AnchorSearch
{
public:
    explicit AnchorSearch(std::string_view text)
        : m_text(text)
    {}

    // Searches on up to the given position; the text before it holds no control bytes.
    void advance(size_t upTo)
    {
        if (m_scheme != std::string_view::npos)
            return;
        const std::string_view searched = m_text.substr(0, upTo);
        m_scheme = searched.find("://", m_searched >= 2 ? m_searched - 2 : 0);
        if (m_scheme == std::string_view::npos && m_fullStop == std::string_view::npos)
            m_fullStop = findFullStopBeforeWord(m_searched, upTo);
        m_searched = upTo;
    }

    // The 0-based position of the anchor, or npos.
    size_t anchor() const { return m_scheme != std::string_view::npos ? m_scheme : m_fullStop; }

private:
    // A full stop counts when a byte above blank follows it. That byte may lie beyond the part
    // searched so far: blanking cannot change whether a byte is above blank.
    size_t findFullStopBeforeWord(size_t from, size_t upTo) const
    {
        const char* const begin = m_text.data();
        const char* const stop = begin + std::min(upTo, m_text.size() - 1);
        for (const char* p = begin + from; p < stop;) {
            p = static_cast<const char*>(std::memchr(p, '.', static_cast<size_t>(stop - p)));
            if (p == nullptr)
                break;
            if (static_cast<unsigned char>(p[1]) > ' ')
                return static_cast<size_t>(p - begin);
            ++p;
        }
        return std::string_view::npos;
    }

    std::string_view m_text;
    size_t m_searched = 0;
    size_t m_scheme = std::string_view::npos;
    size_t m_fullStop = std::string_view::npos;
};

void setAnchor(size_t at, int32_t& anchor, bool& found)
{
    found = at != std::string_view::npos;
    anchor = found ? static_cast<int32_t>(at + 1) : 0;
}

void blankControlBytes(char* bytes, size_t size)
{
    // Written without a branch so that the compiler vectorizes it.
    for (size_t i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        bytes[i] = static_cast<char>(b < ' ' ? ' ' : b);
    }
}

// Blanks the control bytes and searches for the anchor in one sweep, a piece at a time, so that
// each piece is searched while it is still in the cache.
void blankAndFindAnchor(std::string& text, int32_t& anchor, bool& found)
{
    constexpr size_t kPiece = size_t { 64 } * 1024;
    const std::string_view view = searchable(text);
    AnchorSearch search(view);
    for (size_t at = 0; at < text.size(); at += kPiece) {
        const size_t upTo = std::min(at + kPiece, text.size());
        blankControlBytes(text.data() + at, upTo - at);
        search.advance(std::min(upTo, view.size()));
    }
    setAnchor(search.anchor(), anchor, found);
}

// The URL as a string of its own; when it is most of the text, the text's buffer is reused
// rather than a fresh one of the same size faulted in.
std::string takeUrl(std::string&& text, int32_t start, int32_t end)
{
    const auto from = static_cast<size_t>(start) - 1;
    const auto length = static_cast<size_t>(end - start) + 1;
    if (length * 2 < text.size())
        return text.substr(from, length);
    text.resize(from + length);
    text.erase(0, from);
    return std::move(text);
}

} // namespace

void findURLid(const std::string& text, int32_t& anchor, bool& found)
{
    const std::string_view view = searchable(text);
    AnchorSearch search(view);
    search.advance(view.size());
    setAnchor(search.anchor(), anchor, found);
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
    int32_t anchor = 0;
    blankAndFindAnchor(text, anchor, found);
    if (!found) {
        url.clear();
        name = std::move(text);
        return;
    }

    int32_t start = 0;
    int32_t end = 0;
    findURL(text, anchor, start, end);

    // The byte right behind the URL ended it and is dropped with it.
    const size_t remainingFrom = static_cast<size_t>(end) + 1;
    clipboard.writeText(remainingFrom < text.size() ? text.substr(remainingFrom) : std::string());

    name = deriveName(text, start, end, marks, nameLengthLimit);
    url = takeUrl(std::move(text), start, end);
}

} // namespace linkstow
