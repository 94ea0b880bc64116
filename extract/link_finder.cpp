#include "extract/link_finder.h"

#include "extract/byte_block.h"
#include "extract/clipboard.h"
#include "extract/html_passage.h"
#include "extract/name_derivation.h"
#include "text/ascii.h"
#include "text/character_references.h"

#include <array>
#include <limits>
#include <string_view>

namespace linkstow {

namespace {

constexpr size_t kNotFound = std::string_view::npos;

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

uint64_t delimiters(const ByteBlock& block) { return block.atMost(' ') | block.equalToAny('"', '(', ')', '<', '>'); }

// Positions are int32_t, so a text beyond 2 GiB is searched in its first 2 GiB only.
std::string_view searchable(std::string_view text)
{
    constexpr size_t maxLength = std::numeric_limits<int32_t>::max();
    return text.substr(0, maxLength);
}

// A "://" anywhere wins over every full stop, so full stops are looked for only without one.
size_t findAnchor(std::string_view text)
{
    const size_t scheme = findScheme(text);
    return scheme != kNotFound ? scheme : findFullStopBeforeWord(text);
}

// The first delimiter at or after `from`, or the end of the text.
size_t nextDelimiter(std::string_view text, size_t from) { return firstWhere(text, from, delimiters, isDelimiter); }

// The position behind the last delimiter in front of `upTo`, or 0.
size_t afterPreviousDelimiter(std::string_view text, size_t upTo)
{
    const size_t last = lastWhere(text, upTo, delimiters, isDelimiter);
    return last == kNotFound ? 0 : last + 1;
}

void setAnchor(size_t at, int32_t& anchor, bool& found)
{
    found = at != kNotFound;
    anchor = found ? static_cast<int32_t>(at + 1) : 0;
}

// The 0-based bounds of a URL, its end exclusive.
struct UrlSpan
{
    size_t from;
    size_t to;
};

UrlSpan spanAround(std::string_view text, size_t anchor)
{
    return { afterPreviousDelimiter(text, anchor), nextDelimiter(text, anchor + 1) };
}

// Makes the text the blanked text from `from` on, moved to the front of its own buffer, so that
// no second buffer of its size is faulted in.
void keepBlankedFrom(std::string& text, size_t from)
{
    const size_t size = from < text.size() ? text.size() - from : 0;
    copyBlanked(text.data(), text.data() + from, size);
    text.resize(size);
}

} // namespace

// In a tag: the last bracket before the address is a '<' that opens a tag, and an '=' stands
// between it and the address's anchor. Only an address with a '&' can change, so only such a one
// is looked at, and the look back ends at the first bracket.
bool standsInAttributeValue(std::string_view text, size_t from, size_t to, size_t anchor)
{
    if (text.substr(from, to - from).find('&') == kNotFound)
        return false;
    size_t at = from;
    while (at > 0 && text[at - 1] != '<' && text[at - 1] != '>')
        --at;
    if (at == 0 || text[at - 1] != '<' || at >= text.size() || !ascii::isLetter(text[at]))
        return false;
    return text.substr(at, anchor - at).find('=') != kNotFound;
}

void decodeAttributeAddress(bool decode, std::string& url)
{
    if (decode)
        url = html::decodeReferences(url, html::ReferencePlace::AttributeValue);
}

// The first "://". Its colon is looked for first: most blocks hold none.
size_t findScheme(std::string_view text)
{
    return findFirst(
        text, ':', 2,
        [](const char* block) { return ByteBlock(block + 1).equalToAny('/') & ByteBlock(block + 2).equalToAny('/'); },
        [](size_t) { return true; });
}

// The first full stop followed by a byte above blank. Blanking control bytes cannot change
// whether a byte is above blank, so the text need not be blanked yet.
size_t findFullStopBeforeWord(std::string_view text)
{
    return findFirst(
        text, '.', 1, [](const char* block) { return ~ByteBlock(block + 1).atMost(' '); }, [](size_t) { return true; });
}

void findURLid(const std::string& text, int32_t& anchor, bool& found)
{
    setAnchor(findAnchor(searchable(text)), anchor, found);
}

void findURL(std::string_view text, int32_t anchor, int32_t& start, int32_t& end)
{
    const UrlSpan span = spanAround(searchable(text), static_cast<size_t>(anchor) - 1);
    start = static_cast<int32_t>(span.from + 1);
    end = static_cast<int32_t>(span.to);
}

// The clipboard's text is searched as it came: control bytes are neither delimiters of another
// kind nor anchors, and the name derivation reads them as blanks, so only what leaves parse (the
// remainder, or the whole text as the name) needs to be blanked.
void parse(Clipboard& clipboard, const NameMarks& marks, int32_t nameLengthLimit, std::string& url, std::string& name,
           bool& found)
{
    PressText read = pressTextWithScheme(clipboard);
    std::string text = std::move(read.text);
    const std::string_view view = searchable(text);
    // The text's first "://" is known; one that starts beyond what the press searches is none of
    // its own, and then the searched part holds none either.
    const size_t anchor
        = read.scheme != kNotFound && read.scheme + 3 <= view.size() ? read.scheme : findFullStopBeforeWord(view);
    found = anchor != kNotFound;
    if (!found) {
        url.clear();
        copyBlanked(text.data(), text.data(), text.size());
        name = std::move(text);
        return;
    }

    const UrlSpan span = spanAround(view, anchor);
    const bool decodeUrl = marks.skipHtml && standsInAttributeValue(view, span.from, span.to, anchor);
    name = deriveName(text, static_cast<int32_t>(span.from + 1), static_cast<int32_t>(span.to), marks, nameLengthLimit);

    // The byte right behind the URL ended it and is dropped with it. A URL that is most of the
    // text takes over the text's buffer; otherwise the remainder does.
    const size_t urlLength = span.to - span.from;
    if (urlLength * 2 < text.size()) {
        url.assign(text, span.from, urlLength);
        keepBlankedFrom(text, span.to + 1);
        clipboard.writeText(text);
        decodeAttributeAddress(decodeUrl, url);
        return;
    }
    std::string remainder = text.substr(std::min(span.to + 1, text.size()));
    copyBlanked(remainder.data(), remainder.data(), remainder.size());
    clipboard.writeText(remainder);
    text.resize(span.to);
    text.erase(0, span.from);
    url = std::move(text);
    decodeAttributeAddress(decodeUrl, url);
}

} // namespace linkstow
