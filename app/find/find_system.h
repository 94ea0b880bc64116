#pragma once

#include "storage/date_time_text.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace linkstow {

// What linkstow-find asks of the system it runs on; defined in find_system_<platform>.cpp.

// The program's arguments, UTF-8 on Windows (the system's wide command line), the bytes as given
// on Linux. Also readies the standard streams for bytes.
std::vector<std::string> programArguments(int argc, char* argv[]);

// The system clipboard's text as one press of Find URL would read it (the passage of the copied
// HTML where the text holds no address; with preferHtml, wherever HTML is offered): an empty text
// when it holds none; nothing, with the cause, when there is no clipboard to ask (no display) or
// its owner did not answer in time.
struct ClipboardText
{
    std::optional<std::string> text;
    std::string cause;
};
ClipboardText readClipboardText(bool preferHtml);

// The date and time values of the shortcuts' header comment: the system locale's on Windows, as
// the window reads them; on Linux, where the window asks Qt, the values used without a locale.
LocaleValues headerLocaleValues();

// Whether the system forbids the character in a file name: '/' on Linux; on Windows those of the
// Windows name table.
bool forbiddenInName(char c);

// Writes to standard output or standard error: on a Windows console as the console's own wide
// text, elsewhere the bytes. False when not all of it was taken.
bool writeOut(std::string_view bytes);
void writeError(std::string_view bytes);
bool flushOut();

} // namespace linkstow
