#pragma once

#include <string>

namespace linkstow {

// The desktop's trash through Qt: on Linux the freedesktop trash of the file's own file system,
// with the .trashinfo that lets a file manager restore it. False, with Qt's words for why, where
// there is no trash that can take the file.
bool moveToTrash(const std::string& path, std::string& reason);

} // namespace linkstow
