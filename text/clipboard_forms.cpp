/*
 * Tells the encoding of clipboard bytes by their first two bytes, turns UTF-16 into UTF-8 and cuts
 * the text at its first NUL. offeredFirstLine cuts the result of offeredText once more, at the
 * first line break.
 */
#include "text/clipboard_forms.h"

#include "text/unicode_text.h"

#include <algorithm>
#include <utility>

namespace linkstow {

namespace {

enum class Encoding
{
    Utf8,
    Utf16LittleEndian,
    Utf16BigEndian,
};

struct Form
{
    Encoding encoding;
    size_t markLength;
};

Form formOf(std::string_view bytes)
{
    if (bytes.size() < 2)
        return { Encoding::Utf8, 0 };
    if (bytes.substr(0, 2) == "\xFF\xFE")
        return { Encoding::Utf16LittleEndian, 2 };
    if (bytes.substr(0, 2) == "\xFE\xFF")
        return { Encoding::Utf16BigEndian, 2 };
    // Without a mark, 3C 00 ("<") reads as little-endian and 00 3C as big-endian; two zero bytes
    // match neither test and fall through to UTF-8.
    if (bytes[0] != '\0' && bytes[1] == '\0')
        return { Encoding::Utf16LittleEndian, 0 };
    if (bytes[0] == '\0' && bytes[1] != '\0')
        return { Encoding::Utf16BigEndian, 0 };
    return { Encoding::Utf8, 0 };
}

} // namespace

std::string upToFirstNul(std::string text)
{
    const size_t nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);
    return text;
}

std::string offeredText(std::string bytes)
{
    const Form form = formOf(bytes);
    if (form.encoding == Encoding::Utf8)
        return upToFirstNul(std::move(bytes));
    // The cut comes after the conversion: an ASCII character in UTF-16 holds a zero byte, so
    // cutting the raw bytes would stop inside it.
    return upToFirstNul(unicode::utf16BytesToUtf8(std::string_view(bytes).substr(form.markLength),
                                                  form.encoding == Encoding::Utf16BigEndian));
}

std::string offeredFirstLine(std::string bytes)
{
    std::string text = offeredText(std::move(bytes));
    // Without a line break the search gives npos, which min turns into the present size, so the
    // text stays whole.
    text.resize(std::min(text.find_first_of("\r\n"), text.size()));
    return text;
}

} // namespace linkstow
