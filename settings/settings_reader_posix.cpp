/*
 * Looks a key up by passing the open settings file to findIniValue.
 */
#include "settings/settings_reader.h"
#include "text/ini_reader.h"
#include "text/regular_file.h"

#include <optional>

namespace linkstow {

std::string SettingsReader::ReadText(const std::string& section, const std::string& key, const std::string& def) const
{
    std::optional<std::string> value;
    readRegularFile(m_path, [&](std::istream& in) { value = findIniValue(in, section, key); });
    // The value stays unset both when the file cannot be read and when the key is missing.
    return value.value_or(def);
}

} // namespace linkstow
