#include "extract/tidy_walk.h"

#include "extract/byte_block.h"
#include "text/character_cut.h"
#include "text/character_references.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace linkstow {

namespace {

constexpr size_t kNone = std::string_view::npos;

unsigned char byteAt(std::string_view text, size_t at) { return static_cast<unsigned char>(text[at]); }
bool isLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
bool isAlphanumeric(unsigned char c) { return isLetter(c) || (c >= '0' && c <= '9'); }
bool isSchemeByte(unsigned char c) { return isAlphanumeric(c) || c == '+' || c == '-' || c == '.'; }
char folded(char c) { return isLetter(static_cast<unsigned char>(c)) ? static_cast<char>(c | 0x20) : c; }

// Whether the text holds `word` (lower case) at `at`, letter case aside.
bool holdsFolded(std::string_view text, size_t at, std::string_view word)
{
    if (at > text.size() || text.size() - at < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (folded(text[at + i]) != word[i])
            return false;
    }
    return true;
}

// A byte that no address in running text holds: blanks and control bytes, " < > and `.
bool endsAddress(unsigned char c) { return c <= ' ' || c == '"' || c == '<' || c == '>' || c == '`'; }

size_t addressEnd(std::string_view text, size_t from)
{
    const char* const p = text.data();
    for (; from + ByteBlock::kSize <= text.size(); from += ByteBlock::kSize) {
        const ByteBlock block(p + from);
        const uint64_t found = block.atMost(' ') | block.equalToAny('"', '<', '>', '`');
        if (found != 0)
            return from + static_cast<size_t>(std::countr_zero(found));
    }
    while (from < text.size() && !endsAddress(byteAt(text, from)))
        ++from;
    return from;
}

// Where an address may stand: the ":/" of "://", the "o:" of "mailto:" and the "w." of "www.",
// in either letter case. Rare in prose, so most blocks are passed over at once.
bool isCandidate(unsigned char first, unsigned char second)
{
    return (first == ':' && second == '/') || ((first | 0x20) == 'o' && second == ':')
        || ((first | 0x20) == 'w' && second == '.');
}

// The 16 positions from p on that hold a candidate, as bits. The letters are folded by setting bit
// 5, which leaves ':', '/' and '.' as they are; the bytes it turns into them are judged later.
#if defined(__SSE2__)
uint32_t candidatesIn16(const char* p)
{
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    const __m128i folded = _mm_or_si128(first, _mm_set1_epi8(0x20));
    const auto is = [](__m128i bytes, char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
    const __m128i found = _mm_or_si128(
        _mm_or_si128(_mm_and_si128(is(folded, ':'), is(second, '/')), _mm_and_si128(is(folded, 'o'), is(second, ':'))),
        _mm_and_si128(is(folded, 'w'), is(second, '.')));
    return static_cast<uint32_t>(_mm_movemask_epi8(found));
}
#endif

size_t nextCandidate(std::string_view text, size_t from)
{
#if defined(__SSE2__)
    // Two blocks of 16 at a time: most of a text holds no candidate.
    for (; from + 33 <= text.size(); from += 32) {
        const uint32_t found = candidatesIn16(text.data() + from) | candidatesIn16(text.data() + from + 16) << 16;
        for (uint32_t bits = found; bits != 0; bits &= bits - 1) {
            const size_t at = from + static_cast<size_t>(std::countr_zero(bits));
            if (isCandidate(byteAt(text, at), byteAt(text, at + 1)))
                return at;
        }
    }
#endif
    for (; from + 1 < text.size(); ++from) {
        if (isCandidate(byteAt(text, from), byteAt(text, from + 1)))
            return from;
    }
    return text.size();
}

// The length of an address once a final . , ; : ! ? * and a closing bracket or quote without its
// partner in the address are dropped, again and again. The scheme's bytes before `body` stay.
size_t trimmedLength(std::string_view address, size_t body)
{
    constexpr std::string_view kOpening = "([{";
    constexpr std::string_view kClosing = ")]}";
    size_t opened[3] = {};
    size_t closed[3] = {};
    size_t quotes = 0;
    for (size_t i = body; i < address.size(); ++i) {
        const char c = address[i];
        if (const size_t k = kOpening.find(c); k != kNone)
            ++opened[k];
        else if (const size_t m = kClosing.find(c); m != kNone)
            ++closed[m];
        else if (c == '\'')
            ++quotes;
    }
    size_t end = address.size();
    while (end > body) {
        const char c = address[end - 1];
        const size_t k = kClosing.find(c);
        if (std::string_view(".,;:!?*").find(c) != kNone) {
            --end;
        } else if (k != kNone && closed[k] > opened[k]) {
            --closed[k];
            --end;
        } else if (c == '\'' && quotes % 2 == 1) {
            --quotes;
            --end;
        } else {
            break;
        }
    }
    return end;
}

// Tags that stand between words, where the text a reader sees breaks.
bool breaksWords(std::string_view tag)
{
    if (!tag.empty() && tag.front() == '/')
        tag.remove_prefix(1);
    size_t length = 0;
    while (length < tag.size() && isAlphanumeric(byteAt(tag, length)))
        ++length;
    constexpr std::string_view kBreaking[]
        = { "br", "p", "div", "li", "td", "th", "tr", "h1", "h2", "h3", "h4", "h5", "h6", "dt", "dd", "hr" };
    const std::string_view name = tag.substr(0, length);
    return std::any_of(std::begin(kBreaking), std::end(kBreaking), [&](std::string_view breaking) {
        return breaking.size() == name.size() && holdsFolded(name, 0, breaking);
    });
}

// What a name does not begin or end with: blanks, the punctuation behind a sentence, and the
// brackets and quotes that open (at the end) or close (at the start) what stands beside it.
bool isBlankOr(char c, std::string_view others)
{
    return static_cast<unsigned char>(c) <= ' ' || others.find(c) != kNone;
}
// Read as HTML, a stray angle bracket at either end is a piece of markup.
bool isNameStart(char c, bool html) { return !isBlankOr(c, html ? ".,;:!?*)]}<>\"'" : ".,;:!?*)]}\"'"); }
bool isNameEnd(char c, bool html) { return isBlankOr(c, html ? ".,;:([{<>\"'" : ".,;:([{\"'"); }

// Builds a name word by word: a word that holds "://" goes whole.
class NameWords
{
public:
    NameWords(int32_t limit, bool html, bool (*forbidden)(char))
        : m_limit(limit)
        , m_html(html)
        , m_forbidden(forbidden)
    {}

    // Once a word has ended with more bytes than the limit keeps, the rest cannot change the name.
    bool full() const { return !m_inWord && m_limit > 0 && m_name.size() > static_cast<size_t>(m_limit); }

    void blank()
    {
        endWord();
        if (!m_name.empty() && m_name.back() != ' ')
            m_name.push_back(' ');
    }

    void put(char c)
    {
        if (static_cast<unsigned char>(c) <= ' ') {
            blank();
            return;
        }
        if (!m_inWord) {
            m_wordStart = m_name.size();
            m_inWord = true;
            m_tail = 0;
            m_holdsScheme = false;
        }
        // "://" is looked for in the word as it stood, before forbidden characters went.
        m_tail = (m_tail << 8 | static_cast<unsigned char>(c)) & 0xFFFFFF;
        m_holdsScheme = m_holdsScheme || m_tail == 0x3A2F2F;
        if ((m_forbidden == nullptr || !m_forbidden(c)) && !saturated())
            m_name.push_back(c);
    }

    // Within a word, once the name holds more than the limit keeps: the word's further bytes are
    // only looked through for "://".
    bool saturated() const { return m_inWord && m_limit > 0 && m_name.size() > static_cast<size_t>(m_limit) + 4; }

    // Bytes of a saturated word, none of them a blank.
    void passOver(std::string_view bytes)
    {
        if (bytes.empty())
            return;
        const std::string_view head = bytes.substr(0, 2);
        for (const char c : head) {
            m_tail = (m_tail << 8 | static_cast<unsigned char>(c)) & 0xFFFFFF;
            m_holdsScheme = m_holdsScheme || m_tail == 0x3A2F2F;
        }
        m_holdsScheme = m_holdsScheme || bytes.find("://") != kNone;
        for (const char c : bytes.substr(std::max(head.size(), bytes.size() - std::min<size_t>(bytes.size(), 3))))
            m_tail = (m_tail << 8 | static_cast<unsigned char>(c)) & 0xFFFFFF;
    }

    std::string finish() &&
    {
        endWord();
        trimEnds();
        if (m_limit > 0 && m_name.size() > static_cast<size_t>(m_limit)) {
            m_name.resize(cutToCharacterBoundary(m_name, static_cast<size_t>(m_limit)).size());
            trimEnds();
        }
        return std::move(m_name);
    }

private:
    void endWord()
    {
        if (m_inWord && m_holdsScheme)
            m_name.resize(m_wordStart);
        m_inWord = false;
    }

    void trimEnds()
    {
        m_name.erase(m_name.begin(),
                     std::find_if(m_name.begin(), m_name.end(), [this](char c) { return isNameStart(c, m_html); }));
        while (!m_name.empty() && isNameEnd(m_name.back(), m_html))
            m_name.pop_back();
    }

    int32_t m_limit;
    bool m_html;
    bool (*m_forbidden)(char);
    std::string m_name;
    size_t m_wordStart = 0;
    bool m_inWord = false;
    uint32_t m_tail = 0; // the word's last three bytes
    bool m_holdsScheme = false;
};

size_t searchClose(std::string_view text, size_t from) { return skipTo(text.data(), text.size(), from, '>'); }

// The next tag of the given name ("a" or "/a"), in either letter case.
template<const std::string_view& name> size_t searchTag(std::string_view text, size_t from)
{
    for (size_t at = skipTo(text.data(), text.size(), from, '<'); at < text.size();
         at = skipTo(text.data(), text.size(), at + 1, '<')) {
        const size_t behind = at + 1 + name.size();
        if (holdsFolded(text, at + 1, name) && (behind == text.size() || !isAlphanumeric(byteAt(text, behind))))
            return at;
    }
    return text.size();
}

constexpr std::string_view kAnchor = "a";
constexpr std::string_view kAnchorEnd = "/a";

size_t searchAlt(std::string_view text, size_t from)
{
    for (size_t at = skipTo(text.data(), text.size(), from, '='); at < text.size();
         at = skipTo(text.data(), text.size(), at + 1, '=')) {
        if (at >= 3 && holdsFolded(text, at - 3, "alt") && (at == 3 || !isAlphanumeric(byteAt(text, at - 4))))
            return at - 3;
    }
    return text.size();
}

// The last '<' or '>' from `from` to before `to`, or npos: 64 bytes at a time, from the end.
size_t lastBracketBefore(std::string_view text, size_t from, size_t to)
{
    const char* const p = text.data();
    for (; to >= from + ByteBlock::kSize; to -= ByteBlock::kSize) {
        const uint64_t found = ByteBlock(p + to - ByteBlock::kSize).equalToAny('<', '>');
        if (found != 0)
            return to - 1 - static_cast<size_t>(std::countl_zero(found));
    }
    for (; to > from; --to) {
        if (p[to - 1] == '<' || p[to - 1] == '>')
            return to - 1;
    }
    return kNone;
}

// The byte that closes an address's opening bracket or quote, or 0.
char partnerOf(char opening)
{
    constexpr std::string_view kOpening = "<([{\"'";
    constexpr std::string_view kClosing = ">)]}\"'";
    const size_t k = kOpening.find(opening);
    return k == kNone ? '\0' : kClosing[k];
}

} // namespace

// The end of the stretch from `from` on that holds no blank and, read as HTML, no '<' or '&'.
size_t wordPartEnd(std::string_view text, size_t from, bool html)
{
    const char* const p = text.data();
    const auto stops = [html](unsigned char c) { return c <= ' ' || (html && (c == '<' || c == '&')); };
    for (; from + ByteBlock::kSize <= text.size(); from += ByteBlock::kSize) {
        const ByteBlock block(p + from);
        const uint64_t found = block.atMost(' ') | (html ? block.equalToAny('<', '&') : 0);
        if (found != 0)
            return from + static_cast<size_t>(std::countr_zero(found));
    }
    while (from < text.size() && !stops(byteAt(text, from)))
        ++from;
    return from;
}

std::string tidyName(std::string_view text, bool html, int32_t lengthLimit, bool (*forbidden)(char c))
{
    NameWords words(lengthLimit, html, forbidden);
    html::ReferenceDecoder references(html::ReferencePlace::Text, true);
    const auto put = [&](char d) { words.put(d); };
    size_t unclosedFrom = kNone; // no '>' follows a '<' from here on
    for (size_t i = 0; i < text.size() && !words.full();) {
        const char c = text[i];
        if (html && c == '<' && i + 1 < text.size() && i < unclosedFrom
            && (isLetter(byteAt(text, i + 1)) || text[i + 1] == '/' || text[i + 1] == '!')) {
            const size_t close = text.find('>', i + 1);
            if (close != kNone) {
                references.finish(put);
                if (breaksWords(text.substr(i + 1, close - i - 1)))
                    words.blank();
                i = close + 1;
                continue;
            }
            unclosedFrom = i;
        }
        if (words.saturated() && !references.pending() && byteAt(text, i) > ' ' && !(html && (c == '<' || c == '&'))) {
            const size_t stop = wordPartEnd(text, i, html);
            words.passOver(text.substr(i, stop - i));
            i = stop;
            continue;
        }
        if (html)
            references.put(c, put);
        else
            words.put(c);
        ++i;
    }
    references.finish(put);
    return std::move(words).finish();
}

TidyWalk::TidyWalk(std::string_view text, const TidyNames& names)
    : m_text(text)
    , m_names(names)
    , m_close(text, searchClose)
    , m_anchorStart(text, searchTag<kAnchor>)
    , m_anchorEnd(text, searchTag<kAnchorEnd>)
    , m_alt(text, searchAlt)
{}

std::optional<FoundLink> TidyWalk::next()
{
    for (;;) {
        if (!m_aheadFound) {
            m_ahead = find(0, 0);
            m_aheadFound = true;
        }
        if (!m_ahead)
            return std::nullopt;
        const Address address = *m_ahead;
        // An address in an attribute stands for its whole tag, on either side of it.
        const size_t behind = address.kind == Kind::Attribute
            ? std::max(address.end, std::min(m_close.from(address.end) + 1, m_text.size()))
            : address.end;
        m_ahead = find(address.end, behind);
        const bool fresh = m_listed.insert(address.url).second;
        if (fresh)
            return FoundLink { std::string(address.url),
                               nameOf(address,
                                      !m_ahead                               ? m_text.size()
                                          : m_ahead->kind == Kind::Attribute ? m_ahead->tagOpen
                                                                             : m_ahead->start),
                               address.start };
    }
}

std::optional<TidyWalk::Address> TidyWalk::find(size_t from, size_t since)
{
    for (size_t at = nextCandidate(m_text, from); at < m_text.size(); at = nextCandidate(m_text, at + 1)) {
        if (std::optional<Address> address = addressAt(at, std::min(since, at)))
            return address;
    }
    return std::nullopt;
}

// The address whose landmark stands at `candidate`, when one does.
std::optional<TidyWalk::Address> TidyWalk::addressAt(size_t candidate, size_t since)
{
    const std::string_view text = m_text;
    size_t start = 0;
    size_t body = 0;
    bool www = false;
    if (text[candidate] == ':') {
        if (candidate + 2 >= text.size() || text[candidate + 2] != '/')
            return std::nullopt;
        start = candidate;
        while (start > 0 && candidate - start < 6 && isLetter(byteAt(text, start - 1)))
            --start;
        const std::string_view scheme = text.substr(start, candidate - start);
        constexpr std::string_view kSchemes[] = { "http", "https", "ftp" };
        if (std::none_of(std::begin(kSchemes), std::end(kSchemes), [&](std::string_view known) {
                return known.size() == scheme.size() && holdsFolded(scheme, 0, known);
            }))
            return std::nullopt;
        body = candidate + 3;
    } else if (text[candidate + 1] == ':') {
        if (candidate < 5 || !holdsFolded(text, candidate - 5, "mailto"))
            return std::nullopt;
        start = candidate - 5;
        body = candidate + 2;
    } else {
        if (candidate < 2 || !holdsFolded(text, candidate - 2, "www") || candidate + 2 >= text.size()
            || !isAlphanumeric(byteAt(text, candidate + 2)))
            return std::nullopt;
        start = candidate - 2;
        body = candidate + 2;
        www = true;
        if (start > 0
            && (isSchemeByte(byteAt(text, start - 1)) || std::string_view("_@/").find(text[start - 1]) != kNone))
            return std::nullopt;
    }
    if (!www && start > 0 && isSchemeByte(byteAt(text, start - 1)))
        return std::nullopt;

    size_t tagOpen = 0;
    if (start > 0 && insideTag(candidate, tagOpen)) {
        if (std::optional<Address> attribute = attributeAddress(start, body)) {
            attribute->since = since;
            attribute->tagOpen = tagOpen;
            return attribute;
        }
    }
    const size_t rawEnd = addressEnd(text, body);
    const size_t end = start + trimmedLength(text.substr(start, rawEnd - start), body - start);
    if (end <= body)
        return std::nullopt;
    Address address { since, start, end, text.substr(start, end - start) };
    if (www)
        address.url = m_rewritten.emplace_back("http://" + std::string(address.url));
    markdownLabel(address);
    return address;
}

// The address that is the value of an attribute, when `start` begins one: it ends at the value's
// quote (or, unquoted, at a blank or '>'), its character references decoded.
std::optional<TidyWalk::Address> TidyWalk::attributeAddress(size_t start, size_t body)
{
    const std::string_view text = m_text;
    const char quote = text[start - 1];
    size_t equals = start - 1;
    if (quote == '"' || quote == '\'') {
        while (equals > 0 && byteAt(text, equals - 1) <= ' ')
            --equals;
        if (equals == 0 || text[equals - 1] != '=')
            return std::nullopt;
    } else if (quote != '=') {
        return std::nullopt;
    }
    size_t valueEnd = 0;
    if (quote == '=') {
        valueEnd = body;
        while (valueEnd < text.size() && byteAt(text, valueEnd) > ' ' && text[valueEnd] != '>')
            ++valueEnd;
    } else {
        valueEnd = skipTo(text.data(), text.size(), body, quote);
    }
    std::string_view value = text.substr(start, valueEnd - start);
    const size_t scheme = body - start;
    if (value.find('&') != kNone)
        value = m_rewritten.emplace_back(html::decodeReferences(value, html::ReferencePlace::AttributeValue));
    while (!value.empty() && static_cast<unsigned char>(value.back()) <= ' ')
        value.remove_suffix(1);
    value = value.substr(0, trimmedLength(value, std::min(scheme, value.size())));
    if (value.size() <= scheme)
        return std::nullopt;
    Address address { 0, start, valueEnd, value, Kind::Attribute };
    return address;
}

// A Markdown link [label](address): the label, its brackets balanced, within the text since the
// address before.
void TidyWalk::markdownLabel(Address& address) const
{
    const size_t start = address.start;
    if (start < address.since + 3 || m_text[start - 1] != '(' || m_text[start - 2] != ']')
        return;
    size_t depth = 0;
    for (size_t at = start - 2; at > address.since;) {
        --at;
        if (m_text[at] == ']') {
            ++depth;
        } else if (m_text[at] == '[') {
            if (depth == 0) {
                address.kind = Kind::Markdown;
                address.labelFrom = at + 1;
                address.labelTo = start - 2;
                return;
            }
            --depth;
        }
    }
}

// Whether the position stands inside a tag: the last '<' before it comes after the last '>'.
// Asked of positions in order, so the text is looked through once.
bool TidyWalk::insideTag(size_t position, size_t& tagOpen)
{
    if (position > m_tagsSeenTo) {
        const size_t bracket = lastBracketBefore(m_text, m_tagsSeenTo, position);
        if (bracket != kNone) {
            m_inTag = m_text[bracket] == '<';
            m_lastOpen = m_inTag ? bracket : m_lastOpen;
        }
        m_tagsSeenTo = position;
    }
    tagOpen = m_lastOpen;
    return m_inTag;
}

std::string TidyWalk::nameOf(const Address& address, size_t nextStart)
{
    std::string name;
    if (address.kind == Kind::Markdown) {
        name = tidyName(m_text.substr(address.labelFrom, address.labelTo - address.labelFrom), m_names.skipHtml,
                        m_names.lengthLimit, m_names.forbidden);
    } else if (address.kind == Kind::Attribute) {
        const std::string_view tag = m_text.substr(address.tagOpen + 1, 4);
        const auto named = [&](std::string_view tagName) {
            return holdsFolded(tag, 0, tagName)
                && (tag.size() == tagName.size() || !isAlphanumeric(byteAt(tag, tagName.size())));
        };
        if (named("a"))
            name = anchorName(address);
        else if (named("img"))
            name = altTextIn(address.tagOpen, m_close.from(address.end));
    }
    return name.empty() ? sideName(address, nextStart) : name;
}

// An anchor's text, its tags dropped; or, with no text, the alt text of an image in it. An anchor
// that is never closed ends where the next one begins.
std::string TidyWalk::anchorName(const Address& address)
{
    const size_t tagClose = m_close.from(address.end);
    if (tagClose >= m_text.size())
        return {};
    const size_t end = std::min(m_anchorEnd.from(tagClose + 1), m_anchorStart.from(tagClose + 1));
    std::string name
        = tidyName(m_text.substr(tagClose + 1, end - tagClose - 1), true, m_names.lengthLimit, m_names.forbidden);
    return name.empty() ? altTextIn(tagClose + 1, end) : name;
}

// The value of the first alt attribute between the two positions.
std::string TidyWalk::altTextIn(size_t from, size_t to)
{
    const size_t alt = m_alt.from(from);
    if (alt >= to)
        return {};
    size_t value = alt + 4;
    while (value < m_text.size() && byteAt(m_text, value) <= ' ')
        ++value;
    if (value >= m_text.size())
        return {};
    const char quote = m_text[value];
    size_t end = 0;
    if (quote == '"' || quote == '\'') {
        ++value;
        end = skipTo(m_text.data(), m_text.size(), value, quote);
    } else {
        end = value;
        while (end < m_text.size() && byteAt(m_text, end) > ' ' && m_text[end] != '>')
            ++end;
    }
    return tidyName(m_text.substr(value, end - value), true, m_names.lengthLimit, m_names.forbidden);
}

// The text on the side the name side chooses, by the lengths of the whole text before (since
// the address before) and after it, up to the addresses beside it; automatic takes the other side
// where the chosen one gives no name. An attribute's side begins and
// ends outside its tag; an opening bracket or quote right before the address and its partner
// right behind it belong to neither side.
std::string TidyWalk::sideName(const Address& address, size_t nextStart)
{
    size_t beforeEnd = address.start;
    size_t afterStart = address.end;
    if (address.kind == Kind::Attribute) {
        beforeEnd = address.tagOpen;
        afterStart = std::min(m_close.from(address.end) + 1, m_text.size());
    } else if (address.start > address.since) {
        const char partner = partnerOf(m_text[address.start - 1]);
        if (partner != '\0') {
            --beforeEnd;
            if (afterStart < m_text.size() && m_text[afterStart] == partner)
                ++afterStart;
        }
    }
    const size_t beforeStart = std::min(address.since, beforeEnd);
    nextStart = std::max(nextStart, afterStart);
    const size_t before = address.start - std::min(address.since, address.start);
    const size_t after = m_text.size() - address.end;
    const bool takesBefore
        = m_names.side == NameSide::Before || (m_names.side == NameSide::Automatic && after <= before);
    const auto named = [&](bool beforeSide) {
        return tidyName(beforeSide ? m_text.substr(beforeStart, beforeEnd - beforeStart)
                                   : m_text.substr(afterStart, nextStart - afterStart),
                        m_names.skipHtml, m_names.lengthLimit, m_names.forbidden);
    };
    // Where the longer side holds nothing to name it by, the other one does.
    std::string name = named(takesBefore);
    return name.empty() && m_names.side == NameSide::Automatic ? named(!takesBefore) : name;
}

} // namespace linkstow
