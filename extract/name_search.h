#pragma once

#include "extract/landmark.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace linkstow {

class NameBuilder;

// The name made of a text from a position to its end by the naming rules: an image's alternative
// text, one stray '>', the tags, the character references, the filter, the blank rules and the
// cut to the limit. Every rule is asked of the searches below. Used once, for the side of one
// press, a run of tags is read 64 bytes at a time. Remembering, for the walk that asks the name
// behind every address of one text, every search keeps what it found and the last run of tags is
// kept, so that a stretch searched for one name is not searched again for the next and the
// whole walk stays linear.
class NameSearch final
{
public:
    enum class Memory
    {
        Once,
        Remembering,
    };

    // The text must outlive the search; nothing of it is copied.
    NameSearch(std::string_view text, bool skipHtml, int32_t limit, Memory memory);

    // The name of the text from `side` on, built in `buffer` (whose bytes do not matter).
    std::string nameFrom(size_t side, std::string buffer = {});

    // Where a walk's text ends (its first NUL, or its size) and, before that, the first of each
    // landmark of the names that often lies far ahead or nowhere (an image's marker, '<', '>'),
    // each the end where there is none. Found together a stretch at a time, while the stretch is
    // in the cache, so that a long text is read from memory once for all of them, not once each.
    struct Start
    {
        size_t end;
        size_t altMarker;
        size_t open;
        size_t close;
    };
    static Start start(std::string_view text, bool skipHtml);

    // Takes what start() found for the walk's text, which must be this search's text.
    void begin(const Start& start);

    using Landmark = linkstow::Landmark;

private:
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

    const std::string& alternativeName(size_t marker);
    void appendFiltered(size_t from, size_t to, NameBuilder& builder);
    size_t appendKeptBlocks(size_t from, size_t to, NameBuilder& builder);
    size_t appendKeptRun(size_t from, NameBuilder& builder);
    void appendWithoutTags(size_t from, NameBuilder& builder);
    TagRun tagRunFrom(size_t from);
    std::optional<TagRun> joinedRun(size_t from);
    TagRun scannedRun(size_t from);
    bool readByteByByte(size_t at, size_t n, bool& inTag, TagRun& run);
    bool closeFollows(size_t position);

    std::string_view m_text;
    bool m_skipHtml;
    int32_t m_limit;
    Memory m_memory;
    Landmark m_altMarker;
    Landmark m_open;
    Landmark m_close;
    Landmark m_blank;
    Landmark m_kept;
    Landmark m_keptOrBracket;
    std::optional<TagRun> m_run; // the last run of tags, reused by the names that start inside it
    std::optional<AlternativeName> m_alternative; // the last image's text, shared by the names before it
    bool m_lastCloseKnown = false;
    size_t m_lastClose = std::string_view::npos;
};

} // namespace linkstow
