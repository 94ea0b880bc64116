#include "extract/link_walk.h"

#include "extract/byte_block.h"
#include "extract/link_finder.h"
#include "extract/name_builder.h"

#include <algorithm>
#include <array>
#include <limits>

namespace linkstow {

namespace {

constexpr size_t kNone = std::string_view::npos;

// A press searches its text's first 2 GiB only: its positions are 32-bit.
constexpr size_t kSearchedBytes = std::numeric_limits<int32_t>::max();

constexpr std::array<bool, 256> makeTable(std::string_view bytes, std::string_view except = {})
{
    std::array<bool, 256> table {};
    for (const char c : bytes)
        table[static_cast<unsigned char>(c)] = except.find(c) == std::string_view::npos;
    return table;
}

constexpr std::array<bool, 256> kFiltered = makeTable(kNameFilter);
constexpr std::array<bool, 256> kFilteredBesideBrackets = makeTable(kNameFilter, "<>");

bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
bool isKept(char c) { return !isBlank(c) && !kFiltered[static_cast<unsigned char>(c)]; }
bool isKeptOrBracket(char c) { return !isBlank(c) && !kFilteredBesideBrackets[static_cast<unsigned char>(c)]; }

uint64_t filteredIn(const ByteBlock& block) { return classify(block).filtered; }

size_t searchBlank(std::string_view text, size_t from)
{
    return firstWhere(
        text, from, [](const ByteBlock& b) { return b.atMost(' '); }, isBlank);
}

size_t searchKept(std::string_view text, size_t from)
{
    return firstWhere(
        text, from, [](const ByteBlock& b) { return ~(b.atMost(' ') | filteredIn(b)); }, isKept);
}

size_t searchNotKept(std::string_view text, size_t from)
{
    return firstWhere(
        text, from, [](const ByteBlock& b) { return b.atMost(' ') | filteredIn(b); },
        [](char c) { return !isKept(c); });
}

size_t searchKeptOrBracket(std::string_view text, size_t from)
{
    return firstWhere(
        text, from, [](const ByteBlock& b) { return ~(b.atMost(' ') | (filteredIn(b) & ~b.equalToAny('<', '>'))); },
        isKeptOrBracket);
}

size_t searchOpen(std::string_view text, size_t from) { return skipTo(text.data(), text.size(), from, '<'); }
size_t searchClose(std::string_view text, size_t from) { return skipTo(text.data(), text.size(), from, '>'); }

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
    : m_text(text.substr(0, text.find('\0')))
    , m_marks(marks)
    , m_limit(nameLengthLimit)
    , m_scheme(m_text, searchFrom<findScheme>)
    , m_fullStop(m_text, searchFrom<findFullStopBeforeWord>)
    , m_altMarker(m_text, searchFrom<findAltMarker>)
    , m_open(m_text, searchOpen)
    , m_close(m_text, searchClose)
    , m_blank(m_text, searchBlank)
    , m_kept(m_text, searchKept)
    , m_notKept(m_text, searchNotKept)
    , m_keptOrBracket(m_text, searchKeptOrBracket)
{}

std::optional<FoundLink> LinkWalk::next()
{
    if (m_done)
        return std::nullopt;
    const std::string_view rest = m_text.substr(m_at);
    const std::string_view searched = rest.substr(0, kSearchedBytes);
    const std::optional<size_t> anchor = anchorWithin(m_at + searched.size());
    if (!anchor) {
        m_done = true;
        return std::nullopt;
    }
    int32_t start = 0;
    int32_t end = 0;
    findURL(searched, static_cast<int32_t>(*anchor - m_at + 1), start, end);
    const size_t from = m_at + static_cast<size_t>(start) - 1;
    const size_t to = m_at + static_cast<size_t>(end);

    FoundLink link { std::string(m_text.substr(from, to - from)), std::string(), from };
    decodeAttributeAddress(m_marks.skipHtml && standsInAttributeValue(rest, from - m_at, to - m_at, *anchor - m_at),
                           link.url);
    // The bytes on each side, the delimiters that ended the URL included.
    const size_t before = from - m_at;
    const size_t after = rest.size() - static_cast<size_t>(end);
    if (takesTextBefore(before, after, m_marks))
        link.name = nameOfSide(rest.substr(0, before > 0 ? before - 1 : 0), m_marks.skipHtml, m_limit);
    else
        link.name = nameAfter(to + 1);
    // The press leaves the text behind the delimiter that ended the URL.
    m_at = std::min(to + 1, m_text.size());
    return link;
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

// The name from the text after the URL, which runs to the end of the text: its rules as
// nameOfSide has them, with each search asked of the walk's landmarks.
std::string LinkWalk::nameAfter(size_t side)
{
    NameBuilder builder(m_limit, m_marks.skipHtml);
    const size_t end = m_text.size();
    if (side >= end)
        return std::move(builder).finish();
    if (!m_marks.skipHtml) {
        appendFiltered(side, end, builder);
        return std::move(builder).finish();
    }
    const size_t marker = m_altMarker.from(side);
    if (marker < end)
        return alternativeName(marker);
    const size_t open = m_open.from(side);
    if (open >= end) {
        appendFiltered(side, end, builder);
        return std::move(builder).finish();
    }
    size_t tags = side;
    const size_t strayClose = m_close.from(side);
    if (strayClose < open) {
        appendFiltered(side, strayClose, builder);
        tags = strayClose + 1;
    }
    appendWithoutTags(tags, builder);
    return std::move(builder).finish();
}

// Every step between two images and the image's marker gets the image's text as its name.
const std::string& LinkWalk::alternativeName(size_t marker)
{
    if (!m_alternative || m_alternative->marker != marker) {
        const size_t from = marker + 5;
        const size_t quote = skipTo(m_text.data(), m_text.size(), from, '"');
        m_alternative = AlternativeName { marker, nameOfSide(m_text.substr(from, quote - from), true, m_limit) };
    }
    return m_alternative->name;
}

// The bytes from `from` to `to` with the filter and the blank rules. A stretch that the name does
// not keep is passed over, a blank standing for its blanks: the builder would turn it into that.
void LinkWalk::appendFiltered(size_t from, size_t to, NameBuilder& builder)
{
    while (from < to && !builder.full()) {
        const size_t kept = std::min(m_kept.from(from), to);
        if (kept > from)
            builder.interruptReference();
        if (m_blank.from(from) < kept)
            appendPlain(" ", builder);
        if (kept >= to)
            return;
        from = std::min(m_notKept.from(kept), to);
        appendPlain(m_text.substr(kept, from - kept), builder);
    }
}

// The text from `from` (outside a tag) to the end, its tags deleted as long as the first '>'
// follows the first '<', and the rest filtered as plain text.
void LinkWalk::appendWithoutTags(size_t from, NameBuilder& builder)
{
    while (!builder.full()) {
        const TagRun run = tagRunFrom(from);
        if (run.lastDeleted != kNone)
            builder.interruptReference();
        if (run.lastBlank != kNone)
            appendPlain(" ", builder);
        if (run.stop == Stop::End)
            return;
        if (run.stop == Stop::Plain) {
            appendFiltered(run.at, m_text.size(), builder);
            return;
        }
        from = std::min(m_notKept.from(run.at), m_text.size());
        appendPlain(m_text.substr(run.at, from - run.at), builder);
    }
}

// Passes over tags and the bytes the name does not keep, tag by tag, until a kept byte, a
// bracket that ends the removal, or the end. Where it comes into the last run, it goes on as
// that run went.
LinkWalk::TagRun LinkWalk::tagRunFrom(size_t from)
{
    const char* const p = m_text.data();
    size_t at = from;
    size_t lastBlank = kNone;
    size_t lastDeleted = kNone;
    for (;;) {
        if (m_run && m_run->from <= at && at <= m_run->at) {
            if (const std::optional<TagRun> joined = joinedRun(at)) {
                const TagRun run { from, joined->at, joined->stop,
                                   joined->lastBlank != kNone ? joined->lastBlank : lastBlank,
                                   joined->lastDeleted != kNone ? joined->lastDeleted : lastDeleted };
                if (at != from)
                    m_run = run;
                return run;
            }
        }
        const size_t next = m_keptOrBracket.from(at);
        if (m_blank.from(at) < next)
            lastBlank = at;
        if (next > at)
            lastDeleted = at;
        TagRun run { from, next, Stop::Kept, lastBlank, lastDeleted };
        if (next >= m_text.size()) {
            run.stop = Stop::End;
        } else if (p[next] == '>') {
            run.stop = Stop::Plain;
        } else if (p[next] == '<') {
            const size_t close = m_close.from(next + 1);
            if (close < m_text.size()) {
                at = close + 1;
                continue;
            }
            run.stop = Stop::Plain;
        }
        m_run = run;
        return run;
    }
}

// The run from `from`, a position within the last run: every '>' there closes one of its tags,
// so once a tag closes, the rest goes as the last run went.
std::optional<LinkWalk::TagRun> LinkWalk::joinedRun(size_t from)
{
    const TagRun& last = *m_run;
    const size_t next = m_keptOrBracket.from(from);
    const size_t ownEnd = std::min(next, last.at);
    const size_t ownBlank = m_blank.from(from) < ownEnd ? from : kNone;
    const size_t ownDeleted = ownEnd > from ? from : kNone;
    if (next >= last.at)
        return TagRun { from, last.at, last.stop, ownBlank, ownDeleted };
    const char c = m_text[next];
    if (c == '>')
        return TagRun { from, next, Stop::Plain, ownBlank, ownDeleted };
    if (c != '<')
        return TagRun { from, next, Stop::Kept, ownBlank, ownDeleted };
    const size_t close = m_close.from(next + 1);
    if (close >= last.at)
        return std::nullopt;
    const auto laterOrOwn = [close](size_t later, size_t own) { return later != kNone && later > close ? later : own; };
    return TagRun { from, last.at, last.stop, laterOrOwn(last.lastBlank, ownBlank),
                    laterOrOwn(last.lastDeleted, ownDeleted) };
}

} // namespace linkstow
