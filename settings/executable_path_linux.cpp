/*
 * Resolves the /proc/self/exe link to the running program's path; an error gives an empty string.
 */
#include "settings_reader.h"

#include <filesystem>
#include <system_error>

namespace linkstow {

std::string executablePath()
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

} // namespace linkstow
