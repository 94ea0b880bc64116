/*
 * Picks the text before or after a URL by the marks and the bytes on each side, then has a
 * NameSearch over that side alone build the name.
 */
#include "extract/name_derivation.h"

#include "extract/byte_block.h"
#include "extract/name_search.h"

#include <cstring>
#include <utility>

namespace linkstow {

namespace {

constexpr size_t kNotFound = std::string_view::npos;

std::string_view chooseSide(std::string_view text, int32_t start, int32_t end, const NameMarks& marks)
{
    const auto before = static_cast<size_t>(start) - 1; // bytes in front of the URL, its delimiter included
    const size_t after = text.size() - static_cast<size_t>(end);
    if (takesTextBefore(before, after, marks))
        return text.substr(0, before > 0 ? before - 1 : 0);
    return after > 1 ? text.substr(static_cast<size_t>(end) + 1) : std::string_view();
}

bool isAltMarkerAt(const char* bytes, size_t equalsSign)
{
    // An equals sign at index 2 or lower has no room for "alt" before it, and memcmp would read in
    // front of the text.
    return equalsSign >= 3 && std::memcmp(bytes + equalsSign - 3, "alt", 3) == 0;
}

} // namespace

bool takesTextBefore(size_t before, size_t after, const NameMarks& marks)
{
    return marks.before || (marks.automatic && after <= before);
}

// Position of the first `alt="`, found through its `="`.
size_t findAltMarker(std::string_view text)
{
    const char* const p = text.data();
    // Loading from `block + 1` lines each quote up with the position of the equals sign before it.
    const size_t equalsSign = findFirst(
        text, '=', 1, [](const char* block) { return ByteBlock(block + 1).equalToAny('"'); },
        [p](size_t equalsSign) { return isAltMarkerAt(p, equalsSign); });
    return equalsSign == kNotFound ? kNotFound : equalsSign - 3;
}

std::string nameOfSide(std::string_view side, bool skipHtml, int32_t nameLengthLimit, std::string buffer)
{
    return NameSearch(side, skipHtml, nameLengthLimit, NameSearch::Memory::Once).nameFrom(0, std::move(buffer));
}

std::string deriveName(std::string_view text, int32_t start, int32_t end, const NameMarks& marks,
                       int32_t nameLengthLimit)
{
    return nameOfSide(chooseSide(text, start, end, marks), marks.skipHtml, nameLengthLimit);
}

} // namespace linkstow
