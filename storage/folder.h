#pragma once

#include <string>

namespace linkstow {

// The current-folder setter: drops one final '/' unless the text is a single character.
std::string normalizeFolder(std::string text);

// Everything up to and including the last '/'; empty when there is none.
std::string folderPart(const std::string& path);

// Where Quick Save writes: the folder, '/', the name and ".url", joined as they stand.
std::string quickSavePath(const std::string& folder, const std::string& name);

} // namespace linkstow
