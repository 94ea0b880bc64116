#pragma once

#include <cstddef>
#include <string_view>

namespace linkstow {

// What Windows allows in a name, in one place for every part of the program that names a file
// there: Quick Save's name box, the file output and the Save In dialog. Plain rules over UTF-8
// text, the same on every system the program is built on.

// The characters Windows forbids in a file or folder name, besides every character below 32.
inline constexpr std::string_view kForbiddenInWindowsName = "<>:\"/\\|?*";

// The most UTF-16 units one name (one part of a path) may hold on Windows.
inline constexpr size_t kLongestWindowsNameUnits = 255;

constexpr bool isForbiddenInWindowsName(char c)
{
    return static_cast<unsigned char>(c) < 32 || kForbiddenInWindowsName.find(c) != std::string_view::npos;
}

// True when the text holds a character that no Windows name may hold, other than the separators
// given, which stand between names there.
bool holdsForbiddenCharacter(std::string_view text, std::string_view separators);

// True for a path (UTF-8) with a character that Windows forbids in a file or folder name: the
// table above, '\' and '/' standing between names. The colon of a drive (C:) and the long-path
// prefix (backslash, backslash, question mark, backslash) are no names.
bool hasForbiddenCharacter(std::string_view path);

// True for a name that Windows opens as a device in every folder: CON, PRN, AUX, NUL, CONIN$,
// CONOUT$, COM1 to COM9 and LPT1 to LPT9 (also with the superscript digits 1 to 3), in any case,
// with or without an extension, trailing dots or blanks. Only the last part of a path is looked at.
bool isReservedDeviceName(std::string_view fileName);

// True when the last part of the path (after its last '\' or '/') holds more UTF-16 units than
// one Windows name may.
bool lastNameTooLongForWindows(std::string_view path);

} // namespace linkstow
