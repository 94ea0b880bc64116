#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace linkstow::unicode {

// Text is UTF-8 inside the program; a system that speaks UTF-16 is spoken to in it at the edge.
// An unpaired surrogate travels as its three-byte form (as WTF-8 carries it), so UTF-16 turned
// into UTF-8 and back gives every unit back, whatever the units were. A byte of the UTF-8 side
// that starts no character becomes U+FFFD.

inline constexpr char32_t kReplacement = 0xFFFD;

// The code point whose UTF-8 form starts text[at], with its length in bytes; length 0 where no
// character starts there. Surrogates count as characters only where allowSurrogates is true.
struct Decoded
{
    char32_t codePoint;
    size_t length;
};
Decoded decodeUtf8(std::string_view text, size_t at, bool allowSurrogates);

// True when the bytes are UTF-8 as the standard has it: no surrogate, no overlong form, nothing
// above U+10FFFF, no sequence cut short.
bool isUtf8(std::string_view bytes);

// UTF-8 from UTF-16 units (char16_t, or wchar_t where it has 16 bits).
template<typename Unit> std::string toUtf8(std::basic_string_view<Unit> units);

// UTF-16 units from UTF-8 text.
template<typename Unit> std::basic_string<Unit> toUtf16(std::string_view text);

// UTF-8 from UTF-16 bytes in the given byte order; a last odd byte is dropped.
std::string utf16BytesToUtf8(std::string_view bytes, bool bigEndian);

namespace detail {

inline bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

inline size_t utf8Length(char32_t codePoint)
{
    return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
}

inline char* putUtf8(char* out, char32_t c)
{
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The code point that starts at units[i] (a pair, or one unit of its own), and how many units.
template<typename Unit> inline Decoded codePointAt(std::basic_string_view<Unit> units, size_t i)
{
    const char32_t unit = static_cast<char16_t>(units[i]);
    if (isHighSurrogate(unit) && i + 1 < units.size()) {
        const char32_t next = static_cast<char16_t>(units[i + 1]);
        if (isLowSurrogate(next))
            return { 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00), 2 };
    }
    return { unit, 1 };
}

} // namespace detail

template<typename Unit> std::string toUtf8(std::basic_string_view<Unit> units)
{
    static_assert(sizeof(Unit) == 2, "UTF-16 units have 16 bits");
    size_t size = 0;
    for (size_t i = 0; i < units.size();) {
        const Decoded d = detail::codePointAt(units, i);
        size += detail::utf8Length(d.codePoint);
        i += d.length;
    }
    std::string text(size, '\0');
    char* out = text.data();
    for (size_t i = 0; i < units.size();) {
        const Decoded d = detail::codePointAt(units, i);
        out = detail::putUtf8(out, d.codePoint);
        i += d.length;
    }
    return text;
}

template<typename Unit> std::basic_string<Unit> toUtf16(std::string_view text)
{
    static_assert(sizeof(Unit) == 2, "UTF-16 units have 16 bits");
    // Every byte gives at most one unit: a pair comes from four bytes.
    std::basic_string<Unit> units(text.size(), Unit {});
    size_t out = 0;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            units[out++] = static_cast<Unit>(byte);
            ++i;
            continue;
        }
        const Decoded d = decodeUtf8(text, i, true);
        const char32_t c = d.length == 0 ? kReplacement : d.codePoint;
        i += d.length == 0 ? 1 : d.length;
        if (c >= 0x10000) {
            units[out++] = static_cast<Unit>(0xD800 + ((c - 0x10000) >> 10));
            units[out++] = static_cast<Unit>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units[out++] = static_cast<Unit>(c);
        }
    }
    units.resize(out);
    return units;
}

} // namespace linkstow::unicode
