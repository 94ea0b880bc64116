#pragma once

#include <cstddef>
#include <string_view>

namespace linkstow {

// The longest prefix of at most limit bytes that does not split a UTF-8 character. Bytes that do
// not form a valid character count as characters of their own.
std::string_view cutToCharacterBoundary(std::string_view text, size_t limit);

} // namespace linkstow
