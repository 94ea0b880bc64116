/*
 * Finds the settings file on a system with /proc and the XDG folders. settingsFileOfThisProgram
 * reads the environment and builds a list of candidates, the most specific first, and
 * chooseSettingsFile takes the first that can be read. The functions that build paths get the
 * variables as arguments and touch neither the environment nor the disk.
 */
#include "settings/settings_place_posix.h"

#include "settings/settings_place.h"
#include "text/folder_part.h"
#include "text/regular_file.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace linkstow {

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    // A null pointer must not reach std::string, so an unset variable reads as an empty one.
    return value != nullptr ? value : "";
}

bool isFullPath(const std::string& path) { return !path.empty() && path.front() == '/'; }

bool isReadableFile(const std::string& path)
{
    // The reader does nothing, as only the success of readRegularFile matters here.
    return readRegularFile(path, [](std::istream&) {});
}

} // namespace

std::string executablePath()
{
    std::error_code error;
    // The error_code overload reports a failed read through error instead of throwing.
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::string settingsFilePath(const std::string& executablePath) { return folderPart(executablePath) + "linkstow.ini"; }

std::string userSettingsFilePath(const std::string& xdgConfigHome, const std::string& home)
{
    if (isFullPath(xdgConfigHome))
        return xdgConfigHome + "/linkstow/linkstow.ini";
    // Unlike the XDG folder, home is only checked for being empty, not for being a full path.
    if (!home.empty())
        return home + "/.config/linkstow/linkstow.ini";
    return {};
}

std::vector<std::string> systemSettingsFilePaths(const std::string& xdgConfigDirs)
{
    const std::string folders = xdgConfigDirs.empty() ? std::string("/etc/xdg") : xdgConfigDirs;
    std::vector<std::string> paths;
    size_t from = 0;
    // The last folder ends at folders.size(), and from then becomes one more than that, which ends
    // the loop. "/a:b:/c" gives the files under /a and /c; "b" is skipped as no full path.
    while (from <= folders.size()) {
        const size_t colon = std::min(folders.find(':', from), folders.size());
        const std::string folder = folders.substr(from, colon - from);
        if (isFullPath(folder))
            paths.push_back(folder + "/linkstow/linkstow.ini");
        from = colon + 1;
    }
    return paths;
}

std::string chooseSettingsFile(const std::vector<std::string>& candidates,
                               bool (*isReadableFile)(const std::string& path))
{
    for (const std::string& candidate : candidates) {
        if (!candidate.empty() && isReadableFile(candidate))
            return candidate;
    }
    // An empty first candidate is passed over above but can still be returned here.
    return candidates.empty() ? std::string() : candidates.front();
}

std::string settingsFileOfThisProgram()
{
    // The order is the precedence: beside the program, then the user's file, then the system
    // folders.
    std::vector<std::string> candidates { settingsFilePath(executablePath()),
                                          userSettingsFilePath(environment("XDG_CONFIG_HOME"), environment("HOME")) };
    for (std::string& path : systemSettingsFilePaths(environment("XDG_CONFIG_DIRS")))
        candidates.push_back(std::move(path));
    return chooseSettingsFile(candidates, isReadableFile);
}

} // namespace linkstow
