#include "folder_part.h"
#include "settings_place.h"

#include <string>
#include <windows.h>

namespace linkstow {

std::string executablePath()
{
    // The path may be longer than MAX_PATH; the buffer grows until the whole path fits.
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        if (path.size() >= 32768)
            return {};
        path.resize(path.size() * 2);
    }
}

std::string settingsFilePath(const std::string& executablePath) { return folderPart(executablePath) + "linkstow.ini"; }

std::string settingsFileOfThisProgram() { return settingsFilePath(executablePath()); }

} // namespace linkstow
