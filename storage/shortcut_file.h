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

// The three lines of an Internet Shortcut, each ended by CR LF. The URL goes in unchanged, so
// its own line breaks make further lines.
std::string shortcutText(std::string_view header, std::string_view dateTime, std::string_view url);

// Creates the file, takes the time, writes the shortcut through the 128-byte block and closes
// the file. True only when the file was made, every byte reached it and it closed cleanly.
bool writeShortcutFile(FileOutput& file, const std::string& path, std::string_view header, std::string_view url,
                       Clock& clock, const LocaleValues& locale);

} // namespace linkstow
