#include "settings_reader.h"

#include <array>
#include <windows.h>

namespace linkstow {

// The system's private-profile reader, so the INI rules are those every Windows program knows.
std::string SettingsReader::ReadText(const std::string& section, const std::string& key, const std::string& def) const
{
    std::array<char, 1024> value {};
    const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), def.c_str(), value.data(),
                                                  static_cast<DWORD>(value.size()), m_path.c_str());
    return std::string(value.data(), length);
}

} // namespace linkstow
