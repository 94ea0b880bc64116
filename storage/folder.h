#pragma once

// folderPart(): the settings place and the file output cut paths by the same rule.
#include "folder_part.h"

#include <string>

namespace linkstow {

// The path rules of the system's separator: '/' on Linux; '\' and the drive colon on Windows.
// Defined in folder_<platform>.cpp.

// The current-folder setter: drops one final separator unless the text is a single character
// (on Windows, also unless that '\' follows a ':', so C:\ stays C:\).
std::string normalizeFolder(std::string text);

// Where Quick Save writes: the folder, the separator, the name and ".url", joined as they stand.
std::string quickSavePath(const std::string& folder, const std::string& name);

} // namespace linkstow
