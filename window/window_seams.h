#pragma once

#include "extract/clipboard.h"
#include "storage/clock.h"
#include "storage/date_time_text.h"
#include "storage/file_output.h"

#include <functional>
#include <memory>
#include <string>

namespace linkstow {

// What the window reaches the world through. An empty seam is filled by the behaviour: the
// clipboard and the locale values with the shell's own (ShellSeams), the clock, the file output,
// the settings file's place and the home folder with the system's: the wall clock, the
// platform's file output, the settings file of this program and the user's home folder.
struct WindowSeams
{
    std::unique_ptr<Clipboard> clipboard;
    std::unique_ptr<Clock> clock;
    // The system's date and time values, read at the moment of the call.
    std::function<LocaleValues()> localeValues;
    // A new file output for each save.
    std::function<std::unique_ptr<FileOutput>()> makeFile;
    // The full path of the settings file that the activation step reads.
    std::function<std::string()> settingsFile;
    // The user's home folder, which a DefaultFolder of "~" names on Linux.
    std::function<std::string()> homeFolder;
};

// What only a shell has: its clipboard, made only where the given seams hold none, and its way of
// reading the system's locale values.
struct ShellSeams
{
    std::function<std::unique_ptr<Clipboard>()> makeClipboard;
    std::function<LocaleValues()> localeValues;
};

} // namespace linkstow
