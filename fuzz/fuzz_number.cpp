// The number conversion, checked against a reading of the syntax with the standard library.
#include "settings/number.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool allOf(std::string_view text, const char* set)
{
    // Empty text fails, so a lone "$" or sign is no number.
    return !text.empty() && text.find_first_not_of(set) == std::string_view::npos;
}

int32_t reference(std::string text, int32_t def)
{
    // The prefix counts only at the very first byte and with something after it: "0x1F" becomes
    // "$1F", while " 0x1F" goes on to the decimal rules and fails at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text = "$" + text.substr(2);
    const size_t digits = text.find_first_not_of(' ');
    if (digits == std::string::npos)
        return def;
    std::string_view rest = std::string_view(text).substr(digits);
    if (rest.front() == '$') {
        rest.remove_prefix(1);
        if (!allOf(rest, "0123456789abcdefABCDEF"))
            return def;
        // Leading zeros do not use up the eight digits, so "$00000000FF" is 255.
        const size_t significant = rest.find_first_not_of('0');
        if (significant != std::string_view::npos && rest.size() - significant > 8)
            return def;
        // Going through uint32_t keeps the bit pattern: "$FFFFFFFF" gives -1.
        return static_cast<int32_t>(static_cast<uint32_t>(std::stoull(std::string(rest), nullptr, 16)));
    }
    const bool negative = rest.front() == '-';
    if (rest.front() == '-' || rest.front() == '+')
        rest.remove_prefix(1);
    if (!allOf(rest, "0123456789"))
        return def;
    const size_t significant = rest.find_first_not_of('0');
    if (significant == std::string_view::npos)
        return 0;
    // Ten digits always fit a long long, so std::stoll cannot throw here.
    if (rest.size() - significant > 10)
        return def;
    const long long magnitude = std::stoll(std::string(rest.substr(significant)));
    // The magnitude is tested without its sign, so "-2147483648" gives def.
    if (magnitude > INT32_MAX)
        return def;
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // With one default alone, a wrongly refused "40" would look the same as a converted one; the
    // second default tells them apart.
    for (const int32_t def : { 40, INT32_MIN }) {
        if (linkstow::convertNumber(text, def) != reference(text, def))
            std::abort();
    }
    return 0;
}
