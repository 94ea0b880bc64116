#pragma once

#include <string>
#include <vector>

namespace linkstow {

// The places a program installed where its user cannot write looks at after the file beside it.

// The user's own settings file: $XDG_CONFIG_HOME/linkstow/linkstow.ini, or
// ~/.config/linkstow/linkstow.ini when the variable is unset, empty or not a full path. Empty
// when neither is known.
std::string userSettingsFilePath(const std::string& xdgConfigHome, const std::string& home);

// linkstow/linkstow.ini in each folder of $XDG_CONFIG_DIRS, in order; /etc/xdg when the variable
// is unset or empty. Entries that are empty or not full paths are skipped.
std::vector<std::string> systemSettingsFilePaths(const std::string& xdgConfigDirs);

// The first of the candidates that is a readable file; the first candidate when none is, so that
// reading it gives the defaults.
std::string chooseSettingsFile(const std::vector<std::string>& candidates,
                               bool (*isReadableFile)(const std::string& path));

} // namespace linkstow
