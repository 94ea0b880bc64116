#include "ini_reader.h"
#include "settings_reader.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace linkstow {

std::string SettingsReader::ReadText(const std::string& section, const std::string& key, const std::string& def) const
{
    // Only a regular file is opened: a FIFO in its place must not make the program wait.
    std::error_code error;
    if (!std::filesystem::is_regular_file(m_path, error))
        return def;
    std::ifstream file(m_path, std::ios::binary);
    if (!file)
        return def;
    return findIniValue(file, section, key).value_or(def);
}

} // namespace linkstow
