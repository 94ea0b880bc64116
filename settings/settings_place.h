#pragma once

#include <string>

namespace linkstow {

// Where the settings file lies; defined in settings_place_<platform>.cpp.

// The full path of the running program, as the system reports it; empty when it cannot tell.
std::string executablePath();

// The settings file that lies beside the given executable: its folder part and "linkstow.ini".
std::string settingsFilePath(const std::string& executablePath);

// The settings file this program reads.
std::string settingsFileOfThisProgram();

} // namespace linkstow
