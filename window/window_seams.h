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
// filled with the system's: the wall clock, the platform's file output and the settings file of
// this program; the clipboard and the locale values are the shell's own and must be given. A
// window without a trash replaces a link as a save without one does.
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
    // Moves the file at the path into the desktop's trash, from where the person can restore it.
    // False, with the system's words for why in `reason`, when the trash cannot take it.
    std::function<bool(const std::string& path, std::string& reason)> moveToTrash;
};

} // namespace linkstow
