#pragma once

#include <cstdint>
#include <string>

namespace linkstow {

// Reads values of a hand-written INI file. Each read opens the file afresh; a missing or
// unreadable file, section or key gives the default. Never writes. ReadText follows the system's
// private-profile rules (settings_reader_<platform>.cpp; on Linux those of ini_reader.h).
class SettingsReader
{
public:
    explicit SettingsReader(std::string path); // records the path, opens nothing

    std::string ReadText(const std::string& section, const std::string& key, const std::string& def) const;
    // The text of the key read as a number (number.h); def when it does not convert.
    int32_t ReadNumber(const std::string& section, const std::string& key, int32_t def) const;

private:
    std::string m_path;
};

} // namespace linkstow
