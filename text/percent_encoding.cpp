/*
 * Copies the bytes of a permitted set and writes all others as %XX; the two public functions
 * differ in that set. asciiAddress keeps '%', so escapes already in an address are not encoded
 * twice, while escapedPath turns it into %25, so that decoding gives back the same name.
 */
#include "text/percent_encoding.h"

#include "text/ascii.h"

namespace linkstow {

namespace {

void appendEncoded(std::string& text, unsigned char byte)
{
    constexpr std::string_view kHexDigits = "0123456789ABCDEF";
    text += '%';
    // The high four bits pick the first digit and the low four the second: byte 0xE9 becomes %E9.
    text += kHexDigits[byte >> 4];
    text += kHexDigits[byte & 0x0F];
}

} // namespace

std::string asciiAddress(std::string_view address)
{
    constexpr unsigned char kSpace = 0x20;
    constexpr unsigned char kDelete = 0x7F;
    std::string ascii;
    ascii.reserve(address.size());
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= kSpace && byte < kDelete)
            ascii += c;
        else
            appendEncoded(ascii, byte);
    }
    return ascii;
}

std::string escapedPath(std::string_view path)
{
    constexpr std::string_view kKept = "/-._~";
    std::string escaped;
    escaped.reserve(path.size());
    for (const char c : path) {
        if (ascii::isLetter(c) || ascii::isDigit(c) || kKept.find(c) != std::string_view::npos)
            escaped += c;
        else
            appendEncoded(escaped, static_cast<unsigned char>(c));
    }
    return escaped;
}

} // namespace linkstow
