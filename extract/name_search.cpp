#include "extract/name_search.h"

#include "extract/byte_block.h"
#include "extract/name_builder.h"
#include "extract/name_derivation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <initializer_list>

namespace linkstow {

namespace {

constexpr size_t kNone = std::string_view::npos;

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

// Bit i set where an odd number of the bits 0 to i are.
uint64_t prefixParity(uint64_t bits)
{
    for (int shift = 1; shift < 64; shift *= 2)
        bits ^= bits << shift;
    return bits;
}

} // namespace

NameSearch::NameSearch(std::string_view text, bool skipHtml, int32_t limit, Memory memory)
    : m_text(text)
    , m_skipHtml(skipHtml)
    , m_limit(limit)
    , m_memory(memory)
    , m_altMarker(m_text, searchFrom<findAltMarker>)
    , m_open(m_text, searchOpen)
    , m_close(m_text, searchClose)
    , m_blank(m_text, searchBlank)
    , m_kept(m_text, searchKept)
    , m_keptOrBracket(m_text, searchKeptOrBracket)
{}

NameSearch::Start NameSearch::start(std::string_view text, bool skipHtml)
{
    constexpr size_t kStretch = size_t { 256 } << 10;
    constexpr size_t kMarkerTail = 4; // the bytes of `alt="` after its first
    const char* const p = text.data();
    Start found { kNone, kNone, kNone, kNone };
    for (size_t at = 0; at < text.size() && found.end == kNone; at += kStretch) {
        const size_t n = std::min(kStretch, text.size() - at);
        const void* const nul = std::memchr(p + at, '\0', n);
        const size_t stop = nul == nullptr ? at + n : static_cast<size_t>(static_cast<const char*>(nul) - p);
        if (nul != nullptr)
            found.end = stop;
        if (!skipHtml)
            continue;
        const auto firstIn = [&](char byte) {
            const size_t first = skipTo(p, stop, at, byte);
            return first < stop ? first : kNone;
        };
        if (found.open == kNone)
            found.open = firstIn('<');
        if (found.close == kNone)
            found.close = firstIn('>');
        if (found.altMarker == kNone) {
            // A marker that starts in this stretch may end in the next; none holds a NUL.
            const size_t to = nul != nullptr ? stop : std::min(at + n + kMarkerTail, text.size());
            const size_t marker = findAltMarker(text.substr(at, to - at));
            if (marker != kNone)
                found.altMarker = at + marker;
        }
    }
    if (found.end == kNone)
        found.end = text.size();
    for (size_t* landmark : { &found.altMarker, &found.open, &found.close }) {
        if (*landmark == kNone)
            *landmark = found.end;
    }
    return found;
}

void NameSearch::begin(const Start& start)
{
    if (start.end != m_text.size() || !m_skipHtml)
        return;
    m_altMarker.know(0, start.altMarker);
    m_open.know(0, start.open);
    m_close.know(0, start.close);
}

std::string NameSearch::nameFrom(size_t side, std::string buffer)
{
    const size_t end = m_text.size();
    if (m_skipHtml && side < end) {
        const size_t marker = m_altMarker.from(side);
        if (marker < end) {
            buffer.assign(alternativeName(marker));
            return buffer;
        }
    }
    NameBuilder builder(m_limit, m_skipHtml, std::move(buffer));
    if (side >= end)
        return std::move(builder).finish();
    if (!m_skipHtml) {
        appendFiltered(side, end, builder);
        return std::move(builder).finish();
    }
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
const std::string& NameSearch::alternativeName(size_t marker)
{
    if (!m_alternative || m_alternative->marker != marker) {
        const size_t from = marker + 5;
        const size_t quote = skipTo(m_text.data(), m_text.size(), from, '"');
        m_alternative = AlternativeName {
            marker, NameSearch(m_text.substr(from, quote - from), true, m_limit, Memory::Once).nameFrom(0)
        };
    }
    return m_alternative->name;
}

// The bytes from `from` to `to` with the filter and the blank rules. A stretch that the name does
// not keep is passed over, a blank standing for its blanks: the builder would turn it into that.
void NameSearch::appendFiltered(size_t from, size_t to, NameBuilder& builder)
{
    while (from < to && !builder.full()) {
        const size_t kept = std::min(m_kept.from(from), to);
        if (kept > from)
            builder.interruptReference();
        if (m_blank.from(from) < kept)
            builder.appendBlank();
        if (kept >= to)
            return;
        from = appendKeptBlocks(kept, to, builder);
    }
}

// Feeds the builder whole blocks from `from` (a kept byte) on while each holds a byte the name
// keeps, and answers where it stopped: at `to`, once the builder is full, or at the first block
// that keeps nothing, which the landmarks pass over faster. A name of words and the blanks
// between them costs a block or two, not a search for each word.
size_t NameSearch::appendKeptBlocks(size_t from, size_t to, NameBuilder& builder)
{
    const char* const p = m_text.data();
    while (from < to && !builder.full()) {
        const size_t n = std::min(ByteBlock::kSize, to - from);
        const ByteBlock block
            = from + ByteBlock::kSize <= m_text.size() ? ByteBlock(p + from) : ByteBlock::partial(p + from, n);
        const uint64_t valid = ByteBlock::first(n);
        const ByteClasses classes = classify(block);
        const uint64_t kept = ~(classes.blank | classes.filtered) & valid;
        if (kept == 0)
            return from;
        if (builder.decodesIn(block, valid))
            builder.appendDecoding(p + from, valid);
        else
            builder.appendBlock(p + from, kept, classes.blank & valid);
        from += n;
    }
    return std::min(from, to);
}

// The text from `from` (outside a tag) to the end, its tags deleted as long as the first '>'
// follows the first '<', and the rest filtered as plain text.
void NameSearch::appendWithoutTags(size_t from, NameBuilder& builder)
{
    while (!builder.full()) {
        const TagRun run = m_memory == Memory::Remembering ? tagRunFrom(from) : scannedRun(from);
        if (run.lastDeleted != kNone)
            builder.interruptReference();
        if (run.lastBlank != kNone)
            builder.appendBlank();
        if (run.stop == Stop::End)
            return;
        if (run.stop == Stop::Plain) {
            appendFiltered(run.at, m_text.size(), builder);
            return;
        }
        from = appendKeptRun(run.at, builder);
    }
}

// Feeds the builder the bytes from `from` on up to the first one the name does not keep (or
// until it is full), and answers where it stopped: a block at a time, each read once.
size_t NameSearch::appendKeptRun(size_t from, NameBuilder& builder)
{
    const char* const p = m_text.data();
    const size_t size = m_text.size();
    while (from < size && !builder.full()) {
        const size_t n = std::min(ByteBlock::kSize, size - from);
        const ByteBlock block = n == ByteBlock::kSize ? ByteBlock(p + from) : ByteBlock::partial(p + from, n);
        const ByteClasses classes = classify(block);
        const uint64_t notKept = (classes.blank | classes.filtered) | ~ByteBlock::first(n);
        const size_t run = notKept == 0 ? ByteBlock::kSize : static_cast<size_t>(std::countr_zero(notKept));
        const uint64_t kept = ByteBlock::first(run);
        if (builder.decodesIn(block, kept))
            builder.appendDecoding(p + from, kept);
        else
            builder.appendBlock(p + from, kept, 0);
        from += run;
        if (run < ByteBlock::kSize)
            return from;
    }
    return from;
}

// Passes over tags and the bytes the name does not keep, tag by tag, until a kept byte, a
// bracket that ends the removal, or the end. Where it comes into the last run, it goes on as
// that run went.
NameSearch::TagRun NameSearch::tagRunFrom(size_t from)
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
std::optional<NameSearch::TagRun> NameSearch::joinedRun(size_t from)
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

// The run from `from` as tagRunFrom has it, read 64 bytes at a time and kept nowhere: where the
// brackets of a block alternate, its tags are the stretches of odd parity, found for the whole
// block at once; any other block is read byte by byte.
NameSearch::TagRun NameSearch::scannedRun(size_t from)
{
    const char* const p = m_text.data();
    const size_t size = m_text.size();
    TagRun run { from, size, Stop::End, kNone, kNone };
    bool inTag = false;
    for (size_t at = from; at < size; at += ByteBlock::kSize) {
        const size_t n = std::min(ByteBlock::kSize, size - at);
        const ByteBlock block = n == ByteBlock::kSize ? ByteBlock(p + at) : ByteBlock::partial(p + at, n);
        const uint64_t valid = ByteBlock::first(n);
        const ByteClasses classes = classify(block);
        const uint64_t blanks = classes.blank & valid;
        const uint64_t kept = valid & ~classes.blank & ~classes.filtered;
        const uint64_t opens = block.equalToAny('<') & valid;
        const uint64_t closes = block.equalToAny('>') & valid;
        const uint64_t brackets = opens | closes;
        const uint64_t insideBefore = prefixParity(brackets) ^ brackets ^ (inTag ? ~uint64_t { 0 } : 0);
        const bool alternate = (opens & insideBefore) == 0 && (closes & ~insideBefore) == 0;
        const bool endsInTag = ((insideBefore ^ brackets) >> 63) != 0;
        if (!alternate
            || (endsInTag && opens != 0 && !closeFollows(at + 63 - static_cast<size_t>(std::countl_zero(opens))))) {
            if (readByteByByte(at, n, inTag, run))
                return run;
            continue;
        }
        const uint64_t outside = valid & ~(insideBefore | brackets);
        const uint64_t keptOutside = kept & outside;
        const uint64_t before
            = keptOutside == 0 ? valid : ByteBlock::first(static_cast<size_t>(std::countr_zero(keptOutside)));
        if ((blanks & outside & before) != 0)
            run.lastBlank = from;
        if ((outside & ~kept & before) != 0)
            run.lastDeleted = from;
        if (keptOutside != 0) {
            run.at = at + static_cast<size_t>(std::countr_zero(keptOutside));
            run.stop = Stop::Kept;
            return run;
        }
        inTag = endsInTag;
    }
    return run;
}

// One block of scannedRun, a byte at a time from outside a tag or inside one; true once the run
// stops in it.
bool NameSearch::readByteByByte(size_t at, size_t n, bool& inTag, TagRun& run)
{
    for (size_t i = at; i < at + n; ++i) {
        const char c = m_text[i];
        if (inTag) {
            inTag = c != '>';
            continue;
        }
        if (isKept(c) || c == '>' || (c == '<' && !closeFollows(i))) {
            run.at = i;
            run.stop = isKept(c) ? Stop::Kept : Stop::Plain;
            return true;
        }
        if (c == '<') {
            inTag = true;
            continue;
        }
        run.lastDeleted = run.from;
        if (isBlank(c))
            run.lastBlank = run.from;
    }
    return false;
}

bool NameSearch::closeFollows(size_t position)
{
    if (!m_lastCloseKnown) {
        m_lastClose = lastWhere(
            m_text, m_text.size(), [](const ByteBlock& b) { return b.equalToAny('>'); },
            [](char c) { return c == '>'; });
        m_lastCloseKnown = true;
    }
    return m_lastClose != kNone && m_lastClose > position;
}

} // namespace linkstow
