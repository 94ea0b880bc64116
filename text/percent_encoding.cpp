#include "text/percent_encoding.h"

namespace linkstow {

std::string asciiAddress(std::string_view address)
{
    constexpr std::string_view kHexDigits = "0123456789ABCDEF";
    constexpr unsigned char kSpace = 0x20;
    constexpr unsigned char kDelete = 0x7F;
    std::string ascii;
    ascii.reserve(address.size());
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= kSpace && byte < kDelete) {
            ascii += c;
            continue;
        }
        ascii += '%';
        ascii += kHexDigits[byte >> 4];
        ascii += kHexDigits[byte & 0x0F];
    }
    return ascii;
}

} // namespace linkstow
