/*
 * Cuts and joins paths as text with '/' as the separator, and asks the system only for the home
 * folder, the working folder and what stands at a path. A typed name has its "~" expanded first,
 * since the result may be a full path that must not be joined to the shown folder.
 */
#include "storage/folder.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace linkstow {

std::string normalizeFolder(std::string text)
{
    if (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

std::string expandHomeFolder(const std::string& value, const std::string& home)
{
    const bool namesHome = value == "~" || value.starts_with("~/");
    if (!namesHome || home.empty())
        return value;
    // The slash stays: "~/a" with home "/home/u" gives "/home/u/a".
    return home + value.substr(1);
}

std::string homeFolderOfThisUser()
{
    const char* home = std::getenv("HOME");
    return home != nullptr ? home : "";
}

std::string quickSavePath(const std::string& folder, const std::string& name) { return folder + '/' + name + ".url"; }

std::string pathOfTypedName(const std::string& folder, const std::string& typed, const std::string& home)
{
    std::string expanded = expandHomeFolder(typed, home);
    if (expanded.starts_with('/') || folder.empty())
        return expanded;
    return folder.ends_with('/') ? folder + expanded : folder + '/' + expanded;
}

bool isAllowedTypedName(const std::string&) { return true; }

bool isNameWithinFolder(const std::string& name) { return name.find('/') == std::string::npos; }

bool somethingStandsAt(const std::string& path)
{
    struct stat status
    {};
    // lstat looks at a link itself, not at what it points to.
    return ::lstat(path.c_str(), &status) == 0;
}

std::string fullPath(const std::string& path)
{
    if (!path.empty() && path.front() == '/')
        return path;
    std::string folder(PATH_MAX, '\0');
    if (::getcwd(folder.data(), folder.size()) == nullptr)
        return path;
    // Cuts the unused NULs, which would otherwise stand between the folder and the path.
    folder.resize(folder.find('\0'));
    return folder == "/" ? folder + path : folder + '/' + path;
}

} // namespace linkstow
