#include "extract/html_passage.h"

#include "extract/clipboard.h"
#include "extract/link_finder.h"
#include "text/ascii.h"
#include "text/character_references.h"
#include "text/uri_reference.h"

#include <algorithm>
#include <array>
#include <optional>

namespace linkstow {

namespace {

constexpr size_t kNone = std::string_view::npos;

// What a byte is to the reader of a tag, looked up once: most bytes of an HTML form are in tags.
enum ByteKind : unsigned char
{
    kSpace = 1, // the blanks HTML knows between attributes
    kEndsName = 2, // a blank, '/' or '>' ends a tag's or an attribute's name
    kEndsAttributeName = 4, // and so does '='
    kEndsUnquoted = 8, // a blank or '>' ends an unquoted value
};

constexpr std::array<unsigned char, 256> makeByteKinds()
{
    std::array<unsigned char, 256> kinds {};
    for (const unsigned char c : { ' ', '\t', '\n', '\f', '\r' })
        kinds[c] = kSpace | kEndsName | kEndsAttributeName | kEndsUnquoted;
    kinds['/'] = kEndsName | kEndsAttributeName;
    kinds['>'] = kEndsName | kEndsAttributeName | kEndsUnquoted;
    kinds['='] = kEndsAttributeName;
    return kinds;
}

constexpr std::array<unsigned char, 256> kByteKinds = makeByteKinds();

bool is(char c, ByteKind kind) { return (kByteKinds[static_cast<unsigned char>(c)] & kind) != 0; }

bool isSpace(char c) { return is(c, kSpace); }

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names)
{
    for (const std::string_view n : names) {
        if (ascii::equalsIgnoringCase(name, n))
            return true;
    }
    return false;
}

// The position of the first occurrence of `what` from `from` on, or the end of the text.
size_t findFrom(std::string_view text, std::string_view what, size_t from)
{
    const size_t found = text.find(what, from);
    return found == kNone ? text.size() : found;
}

// One attribute of a tag; positions in the HTML, the value's with its quotes.
struct Attribute
{
    size_t nameFrom, nameTo;
    size_t valueFrom, valueTo; // equal when the attribute has no value
    std::string_view name;
    std::string_view value; // without the quotes
};

// One tag as a browser reads it, from its '<' to behind its '>'.
struct Tag
{
    size_t to;
    std::string_view name;
    bool end;
};

// The byte that an address cannot hold without ending early, and any byte up to blank.
bool endsAnAddress(char c)
{
    return static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '(' || c == ')' || c == '<' || c == '>';
}

// Browsers drop the blanks around an address and the tabs and line breaks inside it.
std::string cleanedAddress(std::string_view value)
{
    const auto isTidy = [](char c) { return static_cast<unsigned char>(c) > ' ' || c == ' '; };
    if (value.empty()
        || (static_cast<unsigned char>(value.front()) > ' ' && static_cast<unsigned char>(value.back()) > ' '
            && std::all_of(value.begin(), value.end(), isTidy)))
        return std::string(value);
    size_t from = 0;
    size_t to = value.size();
    while (from < to && static_cast<unsigned char>(value[from]) <= ' ')
        ++from;
    while (to > from && static_cast<unsigned char>(value[to - 1]) <= ' ')
        --to;
    std::string address;
    address.reserve(to - from);
    for (size_t i = from; i < to; ++i) {
        if (value[i] != '\t' && value[i] != '\n' && value[i] != '\r')
            address += value[i];
    }
    return address;
}

// An attribute's value as the browser reads it, its references decoded.
std::string decodedValue(std::string_view value)
{
    if (value.find('&') == kNone)
        return cleanedAddress(value);
    return cleanedAddress(html::decodeReferences(value, html::ReferencePlace::AttributeValue));
}

// Walks the HTML once, copying what is part of the passage and writing the edits where they fall.
class PassageWriter
{
public:
    PassageWriter(std::string_view html, std::string_view pageAddress)
        : m_html(html)
        , m_page(uri::isAbsolute(pageAddress) ? std::optional<std::string>(pageAddress) : std::nullopt)
    {
        if (m_page)
            m_against = uri::split(*m_page);
        // Links made absolute make the passage longer than the HTML; room that is never written
        // costs no memory.
        m_out.reserve(html.size() + html.size() / 2);
    }

    std::string write() &&
    {
        size_t at = 0;
        while (at < m_html.size()) {
            const size_t open = findFrom(m_html, "<", at);
            text(at, open);
            if (open >= m_html.size())
                break;
            at = markup(open);
        }
        copyTo(m_html.size());
        return std::move(m_out);
    }

private:
    // Text between markup: a head ends at the first text that is not blank.
    void text(size_t from, size_t to)
    {
        if (!m_inHead)
            return;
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
        if (rest.size() >= 2 && ascii::isLetter(rest[1]))
            return startTag(open);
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
        const size_t close = findFrom(m_html, ">", from);
        return close < m_html.size() ? close + 1 : close;
    }

    size_t nameEnd(size_t from) const
    {
        while (from < m_html.size() && !is(m_html[from], kEndsName))
            ++from;
        return from;
    }

    // The next attribute from `at`, or nothing at the tag's '>' (`at` then stands behind it and
    // `closed` is set) or at the end of the HTML.
    std::optional<Attribute> nextAttribute(size_t& at, bool& closed) const
    {
        const size_t size = m_html.size();
        while (at < size && (isSpace(m_html[at]) || m_html[at] == '/'))
            ++at;
        if (at >= size)
            return std::nullopt;
        if (m_html[at] == '>') {
            ++at;
            closed = true;
            return std::nullopt;
        }
        Attribute a {};
        a.nameFrom = at;
        ++at; // a name may begin with '='
        while (at < size && !is(m_html[at], kEndsAttributeName))
            ++at;
        a.nameTo = at;
        a.name = m_html.substr(a.nameFrom, a.nameTo - a.nameFrom);
        size_t look = at;
        while (look < size && isSpace(m_html[look]))
            ++look;
        if (look >= size || m_html[look] != '=') {
            a.valueFrom = a.valueTo = a.nameTo;
            return a;
        }
        ++look;
        while (look < size && isSpace(m_html[look]))
            ++look;
        a.valueFrom = look;
        if (look < size && (m_html[look] == '"' || m_html[look] == '\'')) {
            const size_t quote = m_html.find(m_html[look], look + 1);
            if (quote == kNone) {
                at = size;
                return std::nullopt;
            }
            a.value = m_html.substr(look + 1, quote - look - 1);
            at = a.valueTo = quote + 1;
            return a;
        }
        while (look < size && !is(m_html[look], kEndsUnquoted))
            ++look;
        a.value = m_html.substr(a.valueFrom, look - a.valueFrom);
        at = a.valueTo = look;
        return a;
    }

    // Passes over the attributes of a tag; false when the HTML ends inside it.
    template<typename Each> bool attributes(size_t& at, Each each)
    {
        bool closed = false;
        while (const std::optional<Attribute> a = nextAttribute(at, closed))
            each(*a);
        return closed;
    }

    size_t endTag(size_t open)
    {
        const size_t nameFrom = open + 2;
        const std::string_view name = m_html.substr(nameFrom, nameEnd(nameFrom) - nameFrom);
        size_t at = nameFrom + name.size();
        if (!attributes(at, [](const Attribute&) {}))
            return dropped(open, m_html.size()); // a tag the HTML ends in is no tag
        if (m_inHead) {
            dropTo(at);
            m_inHead = !isOneOf(name, { "head", "body", "html", "br" });
        }
        return at;
    }

    size_t startTag(size_t open)
    {
        const size_t nameFrom = open + 1;
        const std::string_view name = m_html.substr(nameFrom, nameEnd(nameFrom) - nameFrom);
        const bool headElement = isOneOf(name,
                                         { "head", "base", "basefont", "bgsound", "link", "meta", "title", "noscript",
                                           "noframes", "style", "script", "template" });
        if (!headElement && !ascii::equalsIgnoringCase(name, "html")) {
            m_headSeen = true; // the body has begun: a later <head> is none
            if (m_inHead) {
                dropTo(open);
                m_inHead = false;
            }
        }
        if (isOneOf(name, { "script", "style" }))
            return dropped(open, rawTextEnd(nameFrom + name.size(), name));
        if (m_inHead && ascii::equalsIgnoringCase(name, "title"))
            return dropped(open, rawTextEnd(nameFrom + name.size(), name));
        // A <link> names a style sheet or a feed of the page, never a link of its text.
        if (isOneOf(name, { "head", "base", "link" }) || m_inHead) {
            const bool base = ascii::equalsIgnoringCase(name, "base");
            size_t at = nameFrom + name.size();
            const bool whole = attributes(at, [&](const Attribute& a) {
                if (base && ascii::equalsIgnoringCase(a.name, "href"))
                    takeBase(a.value);
            });
            if (ascii::equalsIgnoringCase(name, "head") && !m_headSeen)
                m_inHead = true;
            m_headSeen = m_headSeen || ascii::equalsIgnoringCase(name, "head");
            return dropped(open, whole ? at : m_html.size());
        }
        size_t at = nameFrom + name.size();
        const size_t copiedBefore = m_out.size();
        const size_t cursorBefore = m_copied;
        const bool whole = attributes(at, [&](const Attribute& a) { edit(a); });
        if (whole)
            return at;
        // The HTML ends inside the tag: none of it is written.
        m_out.resize(copiedBefore);
        m_copied = cursorBefore;
        return dropped(open, m_html.size());
    }

    // Behind the "</name" and its '>' that end a script, a style or a title; the end of the HTML
    // when none does.
    size_t rawTextEnd(size_t from, std::string_view name)
    {
        size_t at = from;
        if (!attributes(at, [](const Attribute&) {}))
            return m_html.size();
        for (;;) {
            const size_t close = m_html.find("</", at);
            if (close == kNone)
                return m_html.size();
            const size_t nameFrom = close + 2;
            const std::string_view candidate = m_html.substr(nameFrom, name.size());
            const size_t after = nameFrom + name.size();
            if (ascii::equalsIgnoringCase(candidate, name)
                && (after >= m_html.size() || isSpace(m_html[after]) || m_html[after] == '/' || m_html[after] == '>')) {
                size_t behind = after;
                return attributes(behind, [](const Attribute&) {}) ? behind : m_html.size();
            }
            at = nameFrom;
        }
    }

    void edit(const Attribute& a)
    {
        // Only href, src, style and on… are edited: their first letters pass over the rest.
        const char first = ascii::toLower(a.name.front());
        if (first != 'h' && first != 's' && first != 'o')
            return;
        if (ascii::equalsIgnoringCase(a.name, "style") || ascii::startsWithIgnoringCase(a.name, "on")) {
            dropFrom(a.nameFrom, a.valueTo);
            return;
        }
        if (!ascii::equalsIgnoringCase(a.name, "href") && !ascii::equalsIgnoringCase(a.name, "src"))
            return;
        const std::optional<std::string_view> target = linkTarget(a.value);
        if (!target) {
            dropFrom(a.nameFrom, a.valueTo);
            return;
        }
        copyTo(a.nameTo);
        m_out += "=\"";
        writeAddress(*target);
        m_out += '"';
        m_copied = a.valueTo;
    }

    // The first <base href> counts, made absolute against the page's address.
    void takeBase(std::string_view value)
    {
        if (m_baseTaken)
            return;
        m_baseTaken = true;
        const std::string href = decodedValue(value);
        m_base = m_page ? uri::resolve(*m_page, href) : uri::resolve(std::string_view(), href);
        if (m_base)
            m_against = uri::split(*m_base);
    }

    // The address a link's value leads to, valid until the next link's; nothing for the page itself.
    std::optional<std::string_view> linkTarget(std::string_view value)
    {
        const bool plain = value.find('&') == kNone && !value.empty() && static_cast<unsigned char>(value.front()) > ' '
            && static_cast<unsigned char>(value.back()) > ' '
            && std::none_of(value.begin(), value.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; });
        if (!plain)
            m_reference = decodedValue(value);
        const std::string_view reference = plain ? value : std::string_view(m_reference);
        if (reference.empty() || reference.front() == '#')
            return std::nullopt;
        if (!uri::resolveInto(m_against, reference, m_target, m_scratch))
            return reference; // nothing to resolve against: as written
        const std::string_view page = uri::withoutFragment(m_target);
        const std::optional<std::string>& base = m_base ? m_base : m_page;
        if ((m_page && page == uri::withoutFragment(*m_page)) || (base && page == uri::withoutFragment(*base)))
            return std::nullopt;
        return std::string_view(m_target);
    }

    // The address as the value of a double-quoted attribute that a press reads whole: the bytes
    // that would end it as %XX, and each '&' that would be read as a reference as "&amp;".
    void writeAddress(std::string_view address)
    {
        constexpr std::string_view kHex = "0123456789ABCDEF";
        const std::string escaped = address.find('&') == kNone
            ? std::string()
            : html::escapeReferences(address, html::ReferencePlace::AttributeValue);
        for (const char c : escaped.empty() ? address : std::string_view(escaped)) {
            if (!endsAnAddress(c)) {
                m_out += c;
                continue;
            }
            const auto byte = static_cast<unsigned char>(c);
            m_out += '%';
            m_out += kHex[byte >> 4];
            m_out += kHex[byte & 0x0F];
        }
    }

    void copyTo(size_t to)
    {
        if (to > m_copied)
            m_out.append(m_html, m_copied, to - m_copied);
        m_copied = std::max(m_copied, to);
    }

    void dropFrom(size_t from, size_t to)
    {
        copyTo(from);
        m_copied = std::max(m_copied, to);
    }

    void dropTo(size_t to) { m_copied = std::max(m_copied, to); }

    std::string_view m_html;
    std::optional<std::string> m_page;
    std::optional<std::string> m_base;
    uri::Parts m_against; // the base in force, or the page, split; no scheme where neither is there
    bool m_baseTaken = false;
    bool m_inHead = false;
    bool m_headSeen = false; // a head, or what ends the place for one
    std::string m_reference; // a link's value decoded, where it had to be
    std::string m_target; // the address it leads to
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
