/*
 * Checks UTF-8 names and paths against the Windows rules for characters, device names and length
 * by looking at the text alone, without asking the file system.
 */
#include "storage/windows_names.h"

#include "text/ascii.h"
#include "text/unicode_text.h"

#include <algorithm>

namespace linkstow {

namespace {

using ascii::equalsIgnoringCase;

// The port digit of COM1 and LPT1: 1 to 9, or superscript one, two or three (UTF-8), which
// Windows also reads as port numbers.
bool isPortDigit(std::string_view digit)
{
    if (digit.size() == 1)
        return digit[0] >= '1' && digit[0] <= '9';
    return digit == "\xC2\xB9" || digit == "\xC2\xB2" || digit == "\xC2\xB3";
}

std::string_view lastName(std::string_view path)
{
    const size_t separator = path.find_last_of("\\/");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

} // namespace

bool holdsForbiddenCharacter(std::string_view text, std::string_view separators)
{
    return std::any_of(text.begin(), text.end(), [separators](char c) {
        return isForbiddenInWindowsName(c) && separators.find(c) == std::string_view::npos;
    });
}

bool hasForbiddenCharacter(std::string_view path)
{
    // The prefix goes first, because its question mark would count as forbidden and it hides the
    // drive behind it. Only the drive's colon is then dropped, so "C:\a:b" is still caught.
    if (path.substr(0, 4) == "\\\\?\\")
        path.remove_prefix(4);
    if (path.size() >= 2 && path[1] == ':')
        path.remove_prefix(2);
    return holdsForbiddenCharacter(path, "\\/");
}

bool isReservedDeviceName(std::string_view fileName)
{
    // The colon also separates here, so "C:nul" is tested as "nul".
    const size_t separator = fileName.find_last_of("\\/:");
    if (separator != std::string_view::npos)
        fileName.remove_prefix(separator + 1);
    // Windows drops trailing dots and blanks, and a device name may carry any extension.
    fileName = fileName.substr(0, fileName.find('.'));
    // Cutting "nul .txt" at its first dot leaves "nul ", whose blank must go before the
    // comparison.
    while (!fileName.empty() && (fileName.back() == ' ' || fileName.back() == '.'))
        fileName.remove_suffix(1);
    for (std::string_view device : { "CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$" }) {
        if (equalsIgnoringCase(fileName, device))
            return true;
    }
    // The size test keeps substr from throwing on shorter names. Everything after the third byte
    // must be one port digit, so "COM10" is no device.
    return fileName.size() >= 4 && isPortDigit(fileName.substr(3))
        && (equalsIgnoringCase(fileName.substr(0, 3), "COM") || equalsIgnoringCase(fileName.substr(0, 3), "LPT"));
}

bool lastNameTooLongForWindows(std::string_view path)
{
    // A character outside the basic plane takes four UTF-8 bytes but counts as two units.
    return unicode::toUtf16<char16_t>(lastName(path)).size() > kLongestWindowsNameUnits;
}

} // namespace linkstow
