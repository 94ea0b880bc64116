/*
 * Keeps the path of the settings file and reads numbers through ReadText, so both kinds of value
 * follow the same lookup.
 */
#include "settings/settings_reader.h"

#include "settings/number.h"

namespace linkstow {

SettingsReader::SettingsReader(std::string path)
    : m_path(std::move(path))
{}

int32_t SettingsReader::ReadNumber(const std::string& section, const std::string& key, int32_t def) const
{
    // A missing key reads as empty text, which does not convert and so gives def.
    return convertNumber(ReadText(section, key, std::string()), def);
}

} // namespace linkstow
