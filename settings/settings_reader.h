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

// The full path of the running program, as the system reports it; empty when it cannot tell.
std::string executablePath();

} // namespace linkstow
