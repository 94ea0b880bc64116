#include "settings/settings_place.h"
#include "text/folder_part.h"
#include "text/unicode_text.h"

#include <string>
#include <windows.h>

namespace linkstow {

std::string executablePath()
{
    // The path may be longer than MAX_PATH; the buffer grows until the whole path fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            return unicode::toUtf8(std::wstring_view(path));
        }
        if (path.size() >= 32768)
            return {};
        path.resize(path.size() * 2);
    }
}

std::string settingsFilePath(const std::string& executablePath) { return folderPart(executablePath) + "linkstow.ini"; }

std::string settingsFileOfThisProgram() { return settingsFilePath(executablePath()); }

} // namespace linkstow
