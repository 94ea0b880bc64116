#pragma once

#include <cstddef>
#include <string_view>

namespace linkstow {

// The encodings a byte order mark names, as Notepad writes them.
enum class MarkedEncoding
{
    None, // no mark: the bytes as they are
    Utf8,
    Utf16LittleEndian,
    Utf16BigEndian,
};

struct ByteOrderMark
{
    MarkedEncoding encoding = MarkedEncoding::None;
    size_t size = 0; // of the mark, which is no part of the text
};

inline ByteOrderMark byteOrderMarkOf(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return { MarkedEncoding::Utf8, 3 };
    if (bytes.substr(0, 2) == "\xFF\xFE")
        return { MarkedEncoding::Utf16LittleEndian, 2 };
    if (bytes.substr(0, 2) == "\xFE\xFF")
        return { MarkedEncoding::Utf16BigEndian, 2 };
    return {};
}

} // namespace linkstow
