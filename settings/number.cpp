/*
 * Turns a settings text into a number in one pass over its digits. convertNumber chooses between
 * hexadecimal and decimal and hands the digits to a helper. A helper sets its result only after
 * the whole text has matched, and any refusal becomes def.
 */
#include "settings/number.h"

#include "text/ascii.h"

#include <limits>

namespace linkstow {

namespace {

bool convertHex(std::string_view digits, int32_t& result)
{
    if (digits.empty())
        return false;
    uint64_t value = 0;
    for (const char c : digits) {
        const int digit = ascii::hexDigitValue(c);
        if (digit < 0)
            return false;
        value = value * 16 + static_cast<uint64_t>(digit);
        // Checking after each digit stops the value before the 64-bit sum could wrap, and lets any
        // number of leading zeros through.
        if (value > std::numeric_limits<uint32_t>::max())
            return false;
    }
    result = static_cast<int32_t>(static_cast<uint32_t>(value));
    return true;
}

bool convertDecimal(std::string_view text, int32_t& result)
{
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    if (text.empty())
        return false;
    int64_t magnitude = 0;
    for (const char c : text) {
        if (!ascii::isDigit(c))
            return false;
        magnitude = magnitude * 10 + (c - '0');
        // Both signs share this limit, so "-2147483648" is refused although it would fit.
        if (magnitude > std::numeric_limits<int32_t>::max())
            return false;
    }
    result = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}

} // namespace

int32_t convertNumber(std::string_view text, int32_t def)
{
    // Tested before spaces are skipped, so " 0x10" is not hexadecimal.
    const bool hexPrefix = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (hexPrefix) {
        int32_t result = 0;
        return convertHex(text.substr(2), result) ? result : def;
    }
    // For text of spaces alone the search gives npos; the minimum turns that into the full size,
    // which leaves an empty text that convertDecimal refuses.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    int32_t result = 0;
    const bool converted
        = !text.empty() && text.front() == '$' ? convertHex(text.substr(1), result) : convertDecimal(text, result);
    return converted ? result : def;
}

} // namespace linkstow
