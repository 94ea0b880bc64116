#include "settings_reader.h"

#include "ini_reader.h"
#include "number.h"

#include <fstream>

namespace linkstow {

SettingsReader::SettingsReader(std::string path)
    : m_path(std::move(path))
{}

std::string SettingsReader::ReadText(const std::string& section, const std::string& key, const std::string& def) const
{
    std::ifstream file(m_path, std::ios::binary);
    if (!file)
        return def;
    return findIniValue(file, section, key).value_or(def);
}

int32_t SettingsReader::ReadNumber(const std::string& section, const std::string& key, int32_t def) const
{
    return convertNumber(ReadText(section, key, std::string()), def);
}

std::string settingsFilePath(const std::string& executablePath)
{
    return executablePath.substr(0, executablePath.rfind('/') + 1) + "linkstow.ini";
}

std::string userSettingsFilePath(const std::string& xdgConfigHome, const std::string& home)
{
    if (!xdgConfigHome.empty())
        return xdgConfigHome + "/linkstow/linkstow.ini";
    if (!home.empty())
        return home + "/.config/linkstow/linkstow.ini";
    return {};
}

std::string chooseSettingsFile(const std::string& besideExecutable, const std::string& userFile,
                               bool (*fileExists)(const std::string& path))
{
    return userFile.empty() || fileExists(besideExecutable) ? besideExecutable : userFile;
}

} // namespace linkstow
