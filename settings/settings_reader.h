#pragma once

#include <cstdint>
#include <string>

namespace linkstow {

// Reads values of a hand-written INI file (see ini_reader.h for its rules). Each read opens the
// file afresh; a missing or unreadable file, section or key gives the default. Never writes.
class SettingsReader
{
public:
    explicit SettingsReader(std::string path); // records the path, opens nothing

    std::string ReadText(const std::string& section, const std::string& key, const std::string& def) const;
    int32_t ReadNumber(const std::string& section, const std::string& key, int32_t def) const;

private:
    std::string m_path;
};

// The settings file that lies beside the given executable.
std::string settingsFilePath(const std::string& executablePath);

// The user's own settings file, for a program installed where its user cannot write:
// $XDG_CONFIG_HOME/linkstow/linkstow.ini, or ~/.config/linkstow/linkstow.ini when the variable is
// unset or empty. Empty when neither is known.
std::string userSettingsFilePath(const std::string& xdgConfigHome, const std::string& home);

// The file beside the executable where it exists, else the user's own one (which need not exist).
std::string chooseSettingsFile(const std::string& besideExecutable, const std::string& userFile,
                               bool (*fileExists)(const std::string& path));

// The settings file this program reads, by the rules above.
std::string settingsFileOfThisProgram();

// The full path of the running program, as the system reports it; empty when it cannot tell.
std::string executablePath();

} // namespace linkstow
