#pragma once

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

} // namespace linkstow
