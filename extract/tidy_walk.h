#pragma once

#include "extract/landmark.h"
#include "extract/link_walk.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace linkstow {

// How the tidy walk names its addresses.
struct TidyNames
{
    NameSide side = NameSide::Automatic; // for an address that no label or anchor names
    bool skipHtml = true; // tags and character references of a side's text read as HTML
    int32_t lengthLimit = 40; // the most bytes a name keeps; 0 or less for no limit
    bool (*forbidden)(char c) = nullptr; // the characters the system forbids in a file name
};

// Walks a text as a reader takes its addresses: http, https and ftp addresses, `www.` hosts (as
// http) and mailto addresses, each from its scheme on; a final . , ; : ! ? * and a closing
// bracket or quote whose partner is not in the address are not part of it; a value of an HTML
// attribute ends at its quote, its character references decoded. Each address is listed once, at
// its first place. A Markdown link is named by its label, an HTML anchor by its text or its
// image's alt text, any other address by the text on the side that TidyNames chooses, up to the
// addresses beside it. Positions are 64-bit: a text of any size is walked whole. The text must
// outlive the walk; time and memory are linear in the text.
class TidyWalk final
{
public:
    TidyWalk(std::string_view text, const TidyNames& names);

    std::optional<FoundLink> next();

private:
    enum class Kind
    {
        Bare, // standing in the text
        Attribute, // the value of an HTML attribute
        Markdown, // the target of [label](address)
    };

    struct Address
    {
        size_t since; // behind the address before, or 0
        size_t start; // of the first byte in the text
        size_t end; // behind the last byte that belongs to it
        std::string_view url; // the text's bytes, or one of m_rewritten
        Kind kind = Kind::Bare;
        size_t labelFrom = 0; // of a Markdown label
        size_t labelTo = 0;
        size_t tagOpen = 0; // the '<' of an attribute's tag
    };

    std::optional<Address> find(size_t from, size_t since);
    std::optional<Address> addressAt(size_t candidate, size_t since);
    std::optional<Address> attributeAddress(size_t start, size_t bodyFrom);
    void markdownLabel(Address& address) const;
    bool insideTag(size_t position, size_t& tagOpen);
    std::string nameOf(const Address& address, size_t nextStart);
    std::string anchorName(const Address& address);
    std::string altTextIn(size_t from, size_t to);
    std::string sideName(const Address& address, size_t nextStart);

    std::string_view m_text;
    TidyNames m_names;
    size_t m_tagsSeenTo = 0; // the text before this has been looked through for '<' and '>'
    size_t m_lastOpen = 0; // the last '<' before m_tagsSeenTo
    bool m_inTag = false; // whether it comes after the last '>'

    std::optional<Address> m_ahead; // the next address, which bounds the name of the one before
    bool m_aheadFound = false;
    Landmark m_close;
    Landmark m_anchorStart;
    Landmark m_anchorEnd;
    Landmark m_alt;
    std::deque<std::string> m_rewritten; // addresses not found as such in the text
    std::unordered_set<std::string_view> m_listed;
};

// The name a reader gives a piece of text: tags dropped and character references decoded when
// asked, control characters read as blanks, runs of blanks made one, words holding "://" and the
// characters the system forbids dropped; no blank, . , ; : or opening bracket or quote at the end,
// no blank, punctuation mark or closing bracket or quote at the start (read as HTML, no angle
// bracket at either end); cut to the limit on a character boundary.
std::string tidyName(std::string_view text, bool html, int32_t lengthLimit, bool (*forbidden)(char c));

} // namespace linkstow
