/*
 * Finds the running program through /proc, then has chooseSettingsFile pick between the file
 * beside it and the user's own, with isFile as the test.
 */
#include "settings_reader.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace linkstow {

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool isFile(const std::string& path)
{
    // The error_code overload does not throw; a path that cannot be examined counts as no file.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

std::string executablePath()
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::string settingsFileOfThisProgram()
{
    return chooseSettingsFile(settingsFilePath(executablePath()),
                              userSettingsFilePath(environment("XDG_CONFIG_HOME"), environment("HOME")), isFile);
}

} // namespace linkstow
