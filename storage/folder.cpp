/*
 * Looks for a dot only after the folder part, so one in a folder's name counts for nothing.
 */
#include "storage/folder.h"

#include <string_view>

namespace linkstow {

std::string withShortcutExtension(std::string path)
{
    const std::string_view name = std::string_view(path).substr(folderPart(path).size());
    if (name.find('.') == std::string_view::npos)
        path += ".url";
    return path;
}

} // namespace linkstow
