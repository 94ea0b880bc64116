#pragma once

#include <string>
#include <string_view>

namespace linkstow {

class Clock;
class FileOutput;
struct LocaleValues;

// The first words of a shortcut's header comment; the date and time text follows them.
inline constexpr std::string_view kQuickSaveHeader = ";Saved by LinkStow on ";
inline constexpr std::string_view kSaveInHeader = ";Saved by Link Stow on ";

// The three lines of an Internet Shortcut, each ended by CR LF, and nothing else. The URL goes in
// as asciiAddress gives it, so a line break of the URL box stays inside the URL= line as %0D%0A
// and can never add a line (an IconFile=, a second URL=); the date and time text stays UTF-8.
std::string shortcutText(std::string_view header, std::string_view dateTime, std::string_view url);

// Creates the file, takes the time, writes shortcutText through the 128-byte block and closes
// the file, which puts it in the place of `path`. True only when all of that succeeded. After a
// failed write the file is never closed into place: the output removes it when it is destroyed.
bool writeShortcutFile(FileOutput& file, const std::string& path, std::string_view header, std::string_view url,
                       Clock& clock, const LocaleValues& locale);

} // namespace linkstow
