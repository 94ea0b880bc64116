#include "extract/link_walk.h"

#include "extract/byte_block.h"
#include "extract/link_finder.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace linkstow {

namespace {

constexpr size_t kNone = std::string_view::npos;

// A press searches its text's first 2 GiB only: its positions are 32-bit.
constexpr size_t kSearchedBytes = std::numeric_limits<int32_t>::max();

// A search of the text from `from` on that answers npos for none.
template<size_t (*search)(std::string_view)> size_t searchFrom(std::string_view text, size_t from)
{
    if (from >= text.size())
        return text.size();
    const size_t found = search(text.substr(from));
    return found == kNone ? text.size() : from + found;
}

} // namespace

LinkWalk::LinkWalk(std::string_view text, const NameMarks& marks, int32_t nameLengthLimit)
    : LinkWalk(text, marks, nameLengthLimit, NameSearch::start(text, marks.skipHtml))
{}

LinkWalk::LinkWalk(std::string_view text, const NameMarks& marks, int32_t nameLengthLimit,
                   const NameSearch::Start& start)
    : m_text(text.substr(0, start.end))
    , m_marks(marks)
    , m_limit(nameLengthLimit)
    , m_scheme(m_text, searchFrom<findScheme>)
    , m_fullStop(m_text, searchFrom<findFullStopBeforeWord>)
    , m_names(m_text, marks.skipHtml, nameLengthLimit, NameSearch::Memory::Remembering)
{
    m_names.begin(start);
}

std::optional<FoundLink> LinkWalk::next()
{
    FoundLink link;
    if (!next(link))
        return std::nullopt;
    return link;
}

bool LinkWalk::next(FoundLink& link)
{
    if (m_done)
        return false;
    const std::string_view rest = m_text.substr(m_at);
    const std::string_view searched = rest.substr(0, kSearchedBytes);
    const std::optional<size_t> anchor = anchorWithin(m_at + searched.size());
    if (!anchor) {
        m_done = true;
        return false;
    }
    int32_t start = 0;
    int32_t end = 0;
    findURL(searched, static_cast<int32_t>(*anchor - m_at + 1), start, end);
    const size_t from = m_at + static_cast<size_t>(start) - 1;
    const size_t to = m_at + static_cast<size_t>(end);

    link.url.assign(m_text.substr(from, to - from));
    link.offset = from;
    decodeAttributeAddress(m_marks.skipHtml && standsInAttributeValue(rest, from - m_at, to - m_at, *anchor - m_at),
                           link.url);
    // The bytes on each side, the delimiters that ended the URL included.
    const size_t before = from - m_at;
    const size_t after = rest.size() - static_cast<size_t>(end);
    if (takesTextBefore(before, after, m_marks))
        link.name
            = nameOfSide(rest.substr(0, before > 0 ? before - 1 : 0), m_marks.skipHtml, m_limit, std::move(link.name));
    else
        link.name = m_names.nameFrom(to + 1, std::move(link.name));
    // The press leaves the text behind the delimiter that ended the URL.
    m_at = std::min(to + 1, m_text.size());
    return true;
}

// A "://" anywhere in what the press searches wins over every full stop.
std::optional<size_t> LinkWalk::anchorWithin(size_t windowEnd)
{
    const size_t scheme = m_scheme.from(m_at);
    if (scheme + 2 < windowEnd)
        return scheme;
    const size_t fullStop = m_fullStop.from(m_at);
    if (fullStop + 1 < windowEnd)
        return fullStop;
    return std::nullopt;
}

} // namespace linkstow
