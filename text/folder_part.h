#pragma once

#include <string>

namespace linkstow {

// Everything up to and including the last separator of the system's paths ('/' on Linux; the
// last '\' or ':' on Windows); empty when there is none. Defined in folder_part_<platform>.cpp.
std::string folderPart(const std::string& path);

} // namespace linkstow
