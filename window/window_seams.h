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
// clipboard, the locale values and the trash with the shell's own (ShellSeams), the clock, the
// file output, the settings file's place and the home folder with the system's: the wall clock,
// the platform's file output, the settings file of this program and the user's home folder. A
// window without a trash keeps a replaced link beside it, as where the trash refuses.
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
    // It may keep the path as a second name of the file, since Quick Save's new file takes that
    // name right after. False, with the words for why in `reason`, when the trash cannot take it
    // whole; nothing is then left in the trash.
    std::function<bool(const std::string& path, std::string& reason)> moveToTrash;
    // The user's home folder, which a DefaultFolder of "~" names on Linux.
    std::function<std::string()> homeFolder;
};

// What only a shell has: its clipboard, made only where the given seams hold none, its way of
// reading the system's locale values, and the desktop's trash.
struct ShellSeams
{
    std::function<std::unique_ptr<Clipboard>()> makeClipboard;
    std::function<LocaleValues()> localeValues;
    // The desktop's trash, as WindowSeams::moveToTrash.
    std::function<bool(const std::string& path, std::string& reason)> moveToTrash;
};

} // namespace linkstow
