#pragma once

#include <cstddef>

namespace linkstow::utf8 {

// A byte that continues a multi-byte sequence (10xxxxxx).
inline bool isContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the sequence that a byte starts, or 1 for a byte that cannot start one.
inline size_t sequenceLength(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 1;
}

} // namespace linkstow::utf8
