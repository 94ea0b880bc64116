#pragma once

#include "extract/name_derivation.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace linkstow {

class NameBuilder;

// An address found in a text, with the name that Find URL proposes for it.
struct FoundLink
{
    std::string url;
    std::string name;
    size_t offset = 0; // of the address's first byte in the text
};

// Walks a text as repeated presses of Find URL would: each step finds the first address of the
// text that the press before it would have left on the clipboard and derives its name with the
// same marks and name length limit. Like the clipboard's text, the text ends at its first NUL.
//
// It works by position on the text, which must outlive the walk, and keeps no copy of it. With a
// limit above 0 the whole walk takes time linear in the text: every search remembers what it
// found, so a stretch that a step has searched is not searched again by the next. Without a limit
// each name may be all the rest of the text, and only writing the names costs more.
class LinkWalk final
{
public:
    LinkWalk(std::string_view text, const NameMarks& marks, int32_t nameLengthLimit);

    // The next address, or nothing once a press would find none.
    std::optional<FoundLink> next();

private:
    // The first position at or after a given one where something stands (the text's size when
    // nothing does), kept from the last question: a question within the stretch already searched
    // costs nothing.
    class Landmark
    {
    public:
        using Search = size_t (*)(std::string_view text, size_t from);

        Landmark(std::string_view text, Search search)
            : m_text(text)
            , m_search(search)
        {}

        size_t from(size_t position)
        {
            if (position < m_askedFrom || position > m_found) {
                m_found = m_search(m_text, position);
                m_askedFrom = position;
            }
            return m_found;
        }

    private:
        std::string_view m_text;
        Search m_search;
        size_t m_askedFrom = std::string_view::npos;
        size_t m_found = 0;
    };

    // How a stretch of tags and deleted bytes ends, seen from a position outside a tag.
    enum class Stop
    {
        Kept, // at a byte that the name keeps
        Plain, // at a bracket that ends the tag removal: the rest is filtered as plain text
        End, // at the end of the text
    };

    struct TagRun
    {
        size_t from; // where the run began, outside a tag
        size_t at; // where it stops
        Stop stop;
        size_t lastBlank; // the start of its last stretch between tags that holds a blank, or npos
        size_t lastDeleted; // the start of its last stretch between tags that holds any byte, or npos
    };

    struct AlternativeName
    {
        size_t marker;
        std::string name;
    };

    std::optional<size_t> anchorWithin(size_t windowEnd);
    std::string nameAfter(size_t side);
    const std::string& alternativeName(size_t marker);
    void appendFiltered(size_t from, size_t to, NameBuilder& builder);
    void appendWithoutTags(size_t from, NameBuilder& builder);
    TagRun tagRunFrom(size_t from);
    std::optional<TagRun> joinedRun(size_t from);

    std::string_view m_text;
    NameMarks m_marks;
    int32_t m_limit;
    size_t m_at = 0; // where the text that a press would read begins
    bool m_done = false;
    Landmark m_scheme;
    Landmark m_fullStop;
    Landmark m_altMarker;
    Landmark m_open;
    Landmark m_close;
    Landmark m_blank;
    Landmark m_kept;
    Landmark m_notKept;
    Landmark m_keptOrBracket;
    std::optional<TagRun> m_run; // the last run of tags, reused by the steps that start inside it
    std::optional<AlternativeName> m_alternative; // the last image's text, shared by the steps before it
};

} // namespace linkstow
