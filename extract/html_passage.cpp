#include "extract/html_passage.h"

#include "extract/byte_block.h"
#include "extract/clipboard.h"
#include "extract/link_finder.h"
#include "text/ascii.h"
#include "text/character_references.h"
#include "text/huge_pages.h"
#include "text/uri_reference.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace linkstow {

namespace {

constexpr size_t kNone = std::string_view::npos;

// What a byte is to the reader of a tag and of a link, looked up once: most bytes of an HTML form
// are in tags.
enum ByteKind : unsigned char
{
    kSpace = 1, // the blanks HTML knows between attributes
    kEndsName = 2, // a blank, '/' or '>' ends a tag's or an attribute's name
    kEndsAttributeName = 4, // and so does '='
    kEndsUnquoted = 8, // a blank or '>' ends an unquoted value
    kEndsAddress = 16, // a byte up to blank, '"', '(', ')', '<' or '>' would end an address early
    kAmpersand = 32,
    kLineBreakOrTab = 64, // browsers drop these inside an address
};

constexpr std::array<unsigned char, 256> makeByteKinds()
{
    std::array<unsigned char, 256> kinds {};
    for (int c = 0; c <= ' '; ++c)
        kinds[static_cast<size_t>(c)] = kEndsAddress;
    for (const unsigned char c : { ' ', '\t', '\n', '\f', '\r' })
        kinds[c] |= kSpace | kEndsName | kEndsAttributeName | kEndsUnquoted;
    for (const unsigned char c : { '\t', '\n', '\r' })
        kinds[c] |= kLineBreakOrTab;
    for (const unsigned char c : { '"', '(', ')', '<' })
        kinds[c] = kEndsAddress;
    kinds['/'] = kEndsName | kEndsAttributeName;
    kinds['>'] = kEndsName | kEndsAttributeName | kEndsUnquoted | kEndsAddress;
    kinds['='] = kEndsAttributeName;
    kinds['&'] = kAmpersand;
    return kinds;
}

constexpr std::array<unsigned char, 256> kByteKinds = makeByteKinds();

bool is(char c, unsigned char kinds) { return (kByteKinds[static_cast<unsigned char>(c)] & kinds) != 0; }

bool isSpace(char c) { return is(c, kSpace); }

bool isBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool anyIs(std::string_view text, unsigned char kinds)
{
    return std::any_of(text.begin(), text.end(), [kinds](char c) { return is(c, kinds); });
}

// Every kind that a byte of the text has.
unsigned char kindsIn(std::string_view text)
{
    unsigned char kinds = 0;
    for (const char c : text)
        kinds |= kByteKinds[static_cast<unsigned char>(c)];
    return kinds;
}

// The elements whose names change what the passage keeps, told apart by length and letters
// without regard to case; every other name is Other.
enum class Element : unsigned char
{
    Other,
    Html,
    Head,
    Body,
    Br,
    Base,
    Link,
    Title,
    Script,
    Style,
    OtherOfTheHead, // basefont, bgsound, meta, noscript, noframes, template
};

// The first eight bytes of a name as one number, its letters in lower case: among names of one
// length, telling a name apart from the few that matter takes one comparison each.
constexpr uint64_t keyOf(std::string_view name)
{
    uint64_t key = 0;
    for (size_t i = 0; i < name.size(); ++i)
        key |= uint64_t { static_cast<unsigned char>(ascii::toLower(name[i])) } << (8 * i);
    return key;
}

Element elementNamed(std::string_view name)
{
    const uint64_t key = keyOf(name.substr(0, 8));
    switch (name.size()) {
    case 2:
        return key == keyOf("br") ? Element::Br : Element::Other;
    case 4:
        switch (key) {
        case keyOf("html"):
            return Element::Html;
        case keyOf("head"):
            return Element::Head;
        case keyOf("body"):
            return Element::Body;
        case keyOf("base"):
            return Element::Base;
        case keyOf("link"):
            return Element::Link;
        case keyOf("meta"):
            return Element::OtherOfTheHead;
        default:
            return Element::Other;
        }
    case 5:
        if (key == keyOf("title"))
            return Element::Title;
        return key == keyOf("style") ? Element::Style : Element::Other;
    case 6:
        return key == keyOf("script") ? Element::Script : Element::Other;
    case 7:
        return key == keyOf("bgsound") ? Element::OtherOfTheHead : Element::Other;
    case 8:
        return key == keyOf("basefont") || key == keyOf("noscript") || key == keyOf("noframes")
                || key == keyOf("template")
            ? Element::OtherOfTheHead
            : Element::Other;
    default:
        return Element::Other;
    }
}

// What the passage does with an attribute, by its name.
enum class AttributeRole : unsigned char
{
    Kept,
    Dropped, // style and on…: their values hold no links of the text
    Link, // href and src
};

AttributeRole roleOf(std::string_view name)
{
    // Only href, src, style and on… are edited: their first letters pass over the rest.
    switch (ascii::toLower(name.front())) {
    case 'h':
        return ascii::equalsIgnoringCase(name, "href") ? AttributeRole::Link : AttributeRole::Kept;
    case 's':
        if (ascii::equalsIgnoringCase(name, "src"))
            return AttributeRole::Link;
        return ascii::equalsIgnoringCase(name, "style") ? AttributeRole::Dropped : AttributeRole::Kept;
    case 'o':
        return name.size() >= 2 && ascii::toLower(name[1]) == 'n' ? AttributeRole::Dropped : AttributeRole::Kept;
    default:
        return AttributeRole::Kept;
    }
}

// Whether an address is a page's own, a fragment of it at most; `page` holds no fragment.
bool leadsTo(std::string_view address, std::string_view page)
{
    return address.starts_with(page) && (address.size() == page.size() || address[page.size()] == '#');
}

// One attribute of a tag; positions in the HTML, the value's with its quotes.
struct Attribute
{
    size_t nameFrom, nameTo;
    size_t valueFrom, valueTo; // equal when the attribute has no value
    std::string_view name;
    std::string_view value; // without the quotes
};

// An attribute's value as the browser reads it into `out`: its references decoded, the blanks
// around it dropped and the tabs and line breaks inside it.
void readValue(std::string_view value, std::string& out)
{
    out.clear();
    const auto keep = [&out](char c) {
        if (!is(c, kLineBreakOrTab))
            out += c;
    };
    size_t from = 0;
    size_t to = value.size();
    if (value.find('&') == kNone) {
        while (from < to && isBlankOrControl(value[from]))
            ++from;
        while (to > from && isBlankOrControl(value[to - 1]))
            --to;
        std::for_each(value.begin() + static_cast<std::ptrdiff_t>(from),
                      value.begin() + static_cast<std::ptrdiff_t>(to), keep);
        return;
    }
    // Decoded references may make blanks of their own, which go as the written ones do. Between
    // references the bytes go over in one piece.
    html::ReferenceDecoder decoder(html::ReferencePlace::AttributeValue);
    const auto put = [&out](char c) { out += c; };
    for (size_t i = 0; i < value.size();) {
        if (!decoder.pending()) {
            const size_t ampersand = std::min(value.find('&', i), value.size());
            out.append(value, i, ampersand - i);
            i = ampersand;
            if (i == value.size())
                break;
        }
        decoder.put(value[i++], put);
    }
    decoder.finish(put);
    from = 0;
    to = out.size();
    while (from < to && isBlankOrControl(out[from]))
        ++from;
    while (to > from && isBlankOrControl(out[to - 1]))
        --to;
    size_t kept = 0;
    for (size_t i = from; i < to; ++i) {
        if (!is(out[i], kLineBreakOrTab))
            out[kept++] = out[i];
    }
    out.resize(kept);
}

// Walks the HTML once, copying what is part of the passage and writing the edits where they fall.
class PassageWriter
{
public:
    PassageWriter(std::string_view html, std::string_view pageAddress)
        : m_html(html)
    {
        if (uri::isAbsolute(pageAddress)) {
            m_page = pageAddress;
            m_against = uri::split(m_page);
            m_pageItself = uri::withoutFragment(m_page);
            m_againstKinds = kindsIn(m_page);
        }
        // Links made absolute make the passage longer than the HTML; room that is never written
        // costs no memory.
        makeRoom(html.size() + html.size() / 2);
    }

    std::string write() &&
    {
        size_t at = 0;
        while (at < m_html.size()) {
            const size_t open = firstWhere(
                m_html, at, [](const ByteBlock& b) { return b.equalToAny('<'); }, [](char c) { return c == '<'; });
            if (m_inHead)
                text(at, open);
            if (open >= m_html.size())
                break;
            at = markup(open);
        }
        copyTo(m_html.size());
        return std::move(m_out);
    }

private:
    // Text between markup inside a head: the head ends at the first text that is not blank.
    void text(size_t from, size_t to)
    {
        for (size_t i = from; i < to; ++i) {
            if (!isSpace(m_html[i])) {
                dropTo(i);
                m_inHead = false;
                return;
            }
        }
        dropTo(to);
    }

    // What starts at a '<'; gives where the text goes on.
    size_t markup(size_t open)
    {
        const std::string_view rest = m_html.substr(open);
        if (rest.size() >= 2 && ascii::isLetter(rest[1]))
            return startTag(open);
        if (rest.starts_with("<!--"))
            return dropped(open, commentEnd(open));
        if (rest.starts_with("<!") || rest.starts_with("<?"))
            return dropped(open, behindClose(open + 2));
        if (rest.size() >= 2 && rest[1] == '/') {
            if (rest.size() >= 3 && rest[2] == '>')
                return dropped(open, open + 3);
            if (rest.size() < 3 || !ascii::isLetter(rest[2]))
                return dropped(open, behindClose(open + 2));
            return endTag(open);
        }
        return open + 1; // a '<' of the text
    }

    size_t dropped(size_t from, size_t to)
    {
        dropFrom(from, to);
        return to;
    }

    // Behind the "-->" (or "--!>") that closes the comment at `open`; "<!-->" and "<!--->" close at
    // once, and a comment that never closes runs to the end.
    size_t commentEnd(size_t open)
    {
        const std::string_view body = m_html.substr(open + 4);
        if (body.starts_with(">"))
            return open + 5;
        if (body.starts_with("->"))
            return open + 6;
        for (size_t at = open + 4;;) {
            const size_t dashes = m_html.find("--", at);
            if (dashes == kNone)
                return m_html.size();
            const std::string_view after = m_html.substr(dashes + 2);
            if (after.starts_with(">"))
                return dashes + 3;
            if (after.starts_with("!>"))
                return dashes + 4;
            at = dashes + 1;
        }
    }

    size_t behindClose(size_t from)
    {
        const size_t close = skipTo(m_html.data(), m_html.size(), from, '>');
        return close < m_html.size() ? close + 1 : close;
    }

    size_t nameEnd(size_t from) const
    {
        while (from < m_html.size() && !is(m_html[from], kEndsName))
            ++from;
        return from;
    }

    size_t spacesFrom(size_t at) const
    {
        while (at < m_html.size() && isSpace(m_html[at]))
            ++at;
        return at;
    }

    // The next attribute from `at` into `a`; false at the tag's '>' (`at` then stands behind it
    // and `closed` is set) or at the end of the HTML.
    bool nextAttribute(size_t& at, bool& closed, Attribute& a) const
    {
        const size_t size = m_html.size();
        while (at < size && (isSpace(m_html[at]) || m_html[at] == '/'))
            ++at;
        if (at >= size)
            return false;
        if (m_html[at] == '>') {
            ++at;
            closed = true;
            return false;
        }
        a.nameFrom = at;
        ++at; // a name may begin with '='
        while (at < size && !is(m_html[at], kEndsAttributeName))
            ++at;
        a.nameTo = at;
        a.name = m_html.substr(a.nameFrom, a.nameTo - a.nameFrom);
        size_t look = spacesFrom(at);
        if (look >= size || m_html[look] != '=') {
            a.valueFrom = a.valueTo = a.nameTo;
            a.value = {};
            return true;
        }
        look = spacesFrom(look + 1);
        a.valueFrom = look;
        if (look < size && (m_html[look] == '"' || m_html[look] == '\'')) {
            const size_t quote = skipTo(m_html.data(), size, look + 1, m_html[look]);
            if (quote >= size) {
                at = size;
                return false;
            }
            a.value = m_html.substr(look + 1, quote - look - 1);
            at = a.valueTo = quote + 1;
            return true;
        }
        while (look < size && !is(m_html[look], kEndsUnquoted))
            ++look;
        a.value = m_html.substr(a.valueFrom, look - a.valueFrom);
        at = a.valueTo = look;
        return true;
    }

    // Passes over the attributes of a tag; false when the HTML ends inside it.
    template<typename Each> bool attributes(size_t& at, Each each)
    {
        bool closed = false;
        Attribute a {};
        while (nextAttribute(at, closed, a))
            each(a);
        return closed;
    }

    bool passAttributes(size_t& at)
    {
        return attributes(at, [](const Attribute&) {});
    }

    size_t endTag(size_t open)
    {
        const size_t nameFrom = open + 2;
        const size_t nameTo = nameEnd(nameFrom);
        size_t at = nameTo;
        if (!passAttributes(at))
            return dropped(open, m_html.size()); // a tag the HTML ends in is no tag
        if (m_inHead) {
            dropTo(at);
            const Element e = elementNamed(m_html.substr(nameFrom, nameTo - nameFrom));
            m_inHead = e != Element::Head && e != Element::Body && e != Element::Html && e != Element::Br;
        }
        return at;
    }

    size_t startTag(size_t open)
    {
        const size_t nameFrom = open + 1;
        const size_t nameTo = nameEnd(nameFrom);
        const Element e = elementNamed(m_html.substr(nameFrom, nameTo - nameFrom));
        if (e == Element::Other || e == Element::Body || e == Element::Br) {
            m_headSeen = true; // the body has begun: a later <head> is none
            if (m_inHead) {
                dropTo(open);
                m_inHead = false;
            }
        }
        if (e == Element::Script || e == Element::Style || (m_inHead && e == Element::Title))
            return dropped(open, rawTextEnd(nameTo, nameFrom, nameTo));
        if (e != Element::Head && e != Element::Base && e != Element::Link && !m_inHead)
            return keptTag(open, nameTo);
        // A <link> names a style sheet or a feed of the page, never a link of its text.
        size_t at = nameTo;
        const bool whole = attributes(at, [&](const Attribute& a) {
            if (e == Element::Base && ascii::equalsIgnoringCase(a.name, "href"))
                takeBase(a.value);
        });
        if (e == Element::Head && !m_headSeen)
            m_inHead = true;
        m_headSeen = m_headSeen || e == Element::Head;
        return dropped(open, whole ? at : m_html.size());
    }

    // A tag of the passage, its links written whole; dropped where the HTML ends inside it.
    size_t keptTag(size_t open, size_t nameTo)
    {
        size_t at = nameTo;
        const size_t copiedBefore = m_out.size();
        const size_t cursorBefore = m_copied;
        if (attributes(at, [&](const Attribute& a) { edit(a); }))
            return at;
        // The HTML ends inside the tag: none of it is written.
        m_out.resize(copiedBefore);
        m_copied = cursorBefore;
        return dropped(open, m_html.size());
    }

    // Behind the "</name" and its '>' that end a script, a style or a title; the end of the HTML
    // when none does.
    size_t rawTextEnd(size_t from, size_t nameFrom, size_t nameTo)
    {
        const std::string_view name = m_html.substr(nameFrom, nameTo - nameFrom);
        size_t at = from;
        if (!passAttributes(at))
            return m_html.size();
        for (;;) {
            const size_t close = m_html.find("</", at);
            if (close == kNone)
                return m_html.size();
            const size_t candidateFrom = close + 2;
            const std::string_view candidate = m_html.substr(candidateFrom, name.size());
            const size_t after = candidateFrom + name.size();
            if (ascii::equalsIgnoringCase(candidate, name)
                && (after >= m_html.size() || is(m_html[after], kEndsName))) {
                size_t behind = after;
                return passAttributes(behind) ? behind : m_html.size();
            }
            at = candidateFrom;
        }
    }

    void edit(const Attribute& a)
    {
        switch (roleOf(a.name)) {
        case AttributeRole::Kept:
            return;
        case AttributeRole::Dropped:
            dropFrom(a.nameFrom, a.valueTo);
            return;
        case AttributeRole::Link:
            break;
        }
        const size_t written = m_out.size();
        const size_t copied = m_copied;
        copyTo(a.nameTo);
        if (!writeLink(a.value)) {
            m_out.resize(written);
            m_copied = copied;
            dropFrom(a.nameFrom, a.valueTo);
            return;
        }
        m_copied = a.valueTo;
    }

    // The first <base href> counts, made absolute against the page's address.
    void takeBase(std::string_view value)
    {
        if (m_baseTaken)
            return;
        m_baseTaken = true;
        readValue(value, m_reference);
        const std::optional<std::string> base
            = m_page.empty() ? uri::resolve(std::string_view(), m_reference) : uri::resolve(m_page, m_reference);
        if (!base)
            return;
        m_base = *base;
        m_against = uri::split(m_base);
        m_baseItself = uri::withoutFragment(m_base);
        m_againstKinds = kindsIn(m_base);
    }

    // Writes `="address"` for a link's value, made absolute straight into the passage; false for
    // a link to the page itself, which the caller takes back.
    bool writeLink(std::string_view value)
    {
        unsigned char kinds = kindsIn(value);
        const bool plain = !value.empty() && !isBlankOrControl(value.front()) && !isBlankOrControl(value.back())
            && (kinds & (kAmpersand | kLineBreakOrTab)) == 0;
        if (!plain) {
            readValue(value, m_reference);
            kinds = kindsIn(m_reference);
        }
        const std::string_view reference = plain ? value : std::string_view(m_reference);
        if (reference.empty() || reference.front() == '#')
            return false;
        // The address made absolute is at most the base, a '/' and the reference, and writing it
        // as a value makes a byte at most five ("&amp;").
        makeRoom(5 * (std::max(m_page.size(), m_base.size()) + reference.size() + 2) + 3);
        m_out += "=\"";
        const size_t from = m_out.size();
        if (!uri::appendResolved(m_against, reference, m_out, m_scratch)) {
            writeEscaped(reference); // nothing to resolve against: as written
        } else {
            const std::string_view target = std::string_view(m_out).substr(from);
            if ((!m_page.empty() && leadsTo(target, m_pageItself))
                || (!m_base.empty() && leadsTo(target, m_baseItself)))
                return false;
            // The address is made of the base's bytes and the reference's (and '/'): where neither
            // holds a byte to write otherwise, it holds none either.
            if (((kinds | m_againstKinds) & (kEndsAddress | kAmpersand)) != 0
                && anyIs(target, kEndsAddress | kAmpersand)) {
                m_target.assign(target);
                m_out.resize(from);
                writeEscaped(m_target);
            }
        }
        m_out += '"';
        return true;
    }

    // The address as the value of a double-quoted attribute that a press reads whole: the bytes
    // that would end it as %XX, and each '&' that would be read as a reference as "&amp;".
    void writeEscaped(std::string_view address)
    {
        constexpr std::string_view kHex = "0123456789ABCDEF";
        size_t copied = 0;
        for (size_t i = 0; i < address.size(); ++i) {
            const char c = address[i];
            if (!is(c, kEndsAddress | kAmpersand))
                continue;
            m_out.append(address, copied, i - copied);
            copied = i + 1;
            if (c == '&') {
                m_out += html::startsReference(address.substr(i), html::ReferencePlace::AttributeValue) ? "&amp;" : "&";
                continue;
            }
            const auto byte = static_cast<unsigned char>(c);
            const char escaped[] = { '%', kHex[byte >> 4], kHex[byte & 0x0F] };
            m_out.append(escaped, sizeof escaped);
        }
        m_out.append(address, copied);
    }

    // Room for `bytes` more, in fresh room backed by huge pages as the first was: a string that
    // grows by itself would fault in its new room a small page at a time.
    void makeRoom(size_t bytes)
    {
        if (m_out.capacity() - m_out.size() >= bytes)
            return;
        std::string larger;
        larger.reserve(std::max(2 * m_out.capacity(), m_out.size() + bytes));
        adviseHugePages(larger.data(), larger.capacity());
        larger.append(m_out);
        m_out.swap(larger);
    }

    void copyTo(size_t to)
    {
        if (to > m_copied) {
            makeRoom(to - m_copied);
            m_out.append(m_html, m_copied, to - m_copied);
            m_copied = to;
        }
    }

    void dropFrom(size_t from, size_t to)
    {
        copyTo(from);
        m_copied = std::max(m_copied, to);
    }

    void dropTo(size_t to) { m_copied = std::max(m_copied, to); }

    std::string_view m_html;
    std::string m_page; // empty without a page address of its own
    std::string m_base; // the <base href> made absolute, once taken
    std::string_view m_pageItself; // the page's address without its fragment
    std::string_view m_baseItself; // the base's, once taken
    uri::Parts m_against; // the base in force, or the page, split; no scheme where neither is there
    unsigned char m_againstKinds = 0; // the kinds of its bytes
    bool m_baseTaken = false;
    bool m_inHead = false;
    bool m_headSeen = false; // a head, or what ends the place for one
    std::string m_reference; // a link's value decoded, where it had to be
    std::string m_target; // an address that has bytes to escape
    std::string m_scratch; // room for resolving it
    std::string m_out;
    size_t m_copied = 0; // the HTML is copied or dropped up to here
};

} // namespace

std::string passageOfHtml(std::string_view html, std::string_view pageAddress)
{
    return PassageWriter(html, pageAddress).write();
}

PressText pressTextWithScheme(Clipboard& clipboard, bool preferHtml)
{
    std::string text = clipboard.hasText() ? clipboard.readText() : std::string(kNoClipboardText);
    const size_t scheme = findScheme(text);
    if (!preferHtml && scheme != kNone)
        return { std::move(text), scheme };
    auto html = clipboard.readHtml();
    if (!html)
        return { std::move(text), scheme };
    std::string passage = passageOfHtml(html->html, html->pageAddress);
    html.reset();
    const size_t passageScheme = findScheme(passage);
    if (preferHtml || passageScheme != kNone)
        return { std::move(passage), passageScheme };
    return { std::move(text), scheme };
}

std::string pressText(Clipboard& clipboard, bool preferHtml) { return pressTextWithScheme(clipboard, preferHtml).text; }

} // namespace linkstow
