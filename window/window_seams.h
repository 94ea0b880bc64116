#pragma once

#include "extract/clipboard.h"
#include "storage/clock.h"
#include "storage/date_time_text.h"
#include "storage/file_output.h"

#include <functional>
#include <memory>
#include <string>

namespace linkstow {

// What the window reaches the world through, given the same way by every shell. An empty seam is
// filled with the system's: the wall clock, the platform's file output, the settings file of
// this program and the user's home folder; the clipboard and the locale values are the shell's own and must be given.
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

} // namespace linkstow
