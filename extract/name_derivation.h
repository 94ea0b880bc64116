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

// The name proposed for the URL at [start, end] (1-based, inclusive) of the text, whose control
// bytes count as blanks. A limit above 0 is the most bytes the name keeps; 0 and below mean no limit.
std::string deriveName(std::string_view text, int32_t start, int32_t end, const NameMarks& marks,
                       int32_t nameLengthLimit);

// Whether the name comes from the text before the URL, told the bytes on each side of it, the
// delimiters that ended it included. A tie goes to the text before.
bool takesTextBefore(size_t before, size_t after, const NameMarks& marks);

// The name made of one side's text: its HTML removed when asked, the filter, the blank rules and
// the cut to the limit.
std::string nameOfSide(std::string_view side, bool skipHtml, int32_t nameLengthLimit);

// Position of the first `alt="` (letter case as written), or npos.
size_t findAltMarker(std::string_view text);

} // namespace linkstow
