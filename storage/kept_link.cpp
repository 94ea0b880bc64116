/*
 * Builds the names under which a replaced link is kept; the folder part stays as it is and only
 * the last name takes the mark.
 */
#include "storage/kept_link.h"

#include "storage/folder.h"

namespace linkstow {

std::string markedName(const std::string& fileName, const std::string& mark)
{
    const size_t dot = fileName.rfind('.');
    // A dot at index 0 starts no extension, so ".url" becomes ".url (replaced)".
    const size_t stem = dot == std::string::npos || dot == 0 ? fileName.size() : dot;
    return fileName.substr(0, stem) + " (" + mark + ")" + fileName.substr(stem);
}

std::string keptBesideName(const std::string& path, int n)
{
    const std::string folder = folderPart(path);
    const std::string mark = n == 1 ? std::string("replaced") : "replaced " + std::to_string(n);
    return folder + markedName(path.substr(folder.size()), mark);
}

} // namespace linkstow
