#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace linkstow {

struct NameMarks;

// The name proposed for the URL at [start, end] (1-based, inclusive) of the working text.
// A limit above 0 is the most bytes the name keeps; 0 and below mean no limit.
std::string deriveName(std::string_view workingText, int32_t start, int32_t end, const NameMarks& marks,
                       int32_t nameLengthLimit);

// The longest prefix of at most limit bytes that does not split a UTF-8 sequence. Bytes that do
// not form a valid sequence count as characters of their own.
std::string_view cutToCharacterBoundary(std::string_view text, size_t limit);

} // namespace linkstow
