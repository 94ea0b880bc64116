/*
 * Keeps a path through its last '\' or ':', so "C:a.txt" gives "C:".
 */
#include "text/folder_part.h"

namespace linkstow {

std::string folderPart(const std::string& path) { return path.substr(0, path.find_last_of("\\:") + 1); }

} // namespace linkstow
