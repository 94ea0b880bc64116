#pragma once

#include "extract/name_derivation.h"
#include "extract/name_search.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace linkstow {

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

    // The same into `link`, whose strings keep their room from one address to the next; false
    // (and `link` as it was) once a press would find none.
    bool next(FoundLink& link);

private:
    // The first position at or after a given one where something stands, kept from the last
    // question.
    using Landmark = NameSearch::Landmark;

    LinkWalk(std::string_view text, const NameMarks& marks, int32_t nameLengthLimit, const NameSearch::Start& start);

    std::optional<size_t> anchorWithin(size_t windowEnd);

    std::string_view m_text;
    NameMarks m_marks;
    int32_t m_limit;
    size_t m_at = 0; // where the text that a press would read begins
    bool m_done = false;
    Landmark m_scheme;
    Landmark m_fullStop;
    NameSearch m_names; // of the text after each address, which runs to the text's end
};

} // namespace linkstow
