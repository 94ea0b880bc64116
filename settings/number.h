#pragma once

#include <cstdint>
#include <string_view>

namespace linkstow {

// Converts a settings value to a signed 32-bit number, or gives def when the whole text does not
// match. Accepted: spaces, then either decimal digits with an optional sign (magnitude at most
// 2147483647) or '$' and up to eight significant hexadecimal digits, read as a 32-bit pattern.
// A leading "0x" or "0X" at the very first byte stands for '$'.
int32_t convertNumber(std::string_view text, int32_t def);

} // namespace linkstow
