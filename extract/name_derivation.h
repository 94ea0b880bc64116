#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace linkstow {

// Which side of the URL a proposed name comes from, and whether HTML is stripped from it.
// When neither before nor automatic is set, the text after the URL is taken.
struct NameMarks
{
    bool before = false;
    bool automatic = true;
    bool skipHtml = true;
};

// The side that the marks name, as one choice of three: the Select menu's name side.
enum class NameSide
{
    Automatic,
    Before,
    After
};

// Before wins over automatic, as the derivation reads them: marks with both set take the text
// before the URL. Neither set is After.
constexpr NameSide nameSide(const NameMarks& marks)
{
    if (marks.before)
        return NameSide::Before;
    return marks.automatic ? NameSide::Automatic : NameSide::After;
}

// The marks with the side set, both of its fields at once; Skip HTML stays as it was.
constexpr NameMarks withSide(NameMarks marks, NameSide side)
{
    marks.before = side == NameSide::Before;
    marks.automatic = side == NameSide::Automatic;
    return marks;
}

// The name proposed for the URL at [start, end] (1-based, inclusive) of the text, whose control
// bytes count as blanks. A limit above 0 is the most bytes the name keeps; 0 and below mean no limit.
std::string deriveName(std::string_view text, int32_t start, int32_t end, const NameMarks& marks,
                       int32_t nameLengthLimit);

// Whether the name comes from the text before the URL, told the bytes on each side of it, the
// delimiters that ended it included. A tie goes to the text before.
bool takesTextBefore(size_t before, size_t after, const NameMarks& marks);

// The name made of one side's text: its HTML removed when asked, the filter, the blank rules and
// the cut to the limit. It is built in `buffer`, whose bytes do not matter.
std::string nameOfSide(std::string_view side, bool skipHtml, int32_t nameLengthLimit, std::string buffer = {});

// Position of the first `alt="` (letter case as written), or npos.
size_t findAltMarker(std::string_view text);

} // namespace linkstow
