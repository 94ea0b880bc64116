/*
 * Keeps a path through its last '/'; without one, npos + 1 wraps to 0.
 */
#include "text/folder_part.h"

namespace linkstow {

std::string folderPart(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

} // namespace linkstow
