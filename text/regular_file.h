#pragma once

#include <functional>
#include <iosfwd>
#include <string>

namespace linkstow {

// Opens the file at path once, without waiting on whatever stands there (a FIFO, a device), and
// hands its bytes to `read` only when the opened file is a regular file. A link is followed.
// False, and `read` not called, when the file is missing, refused or not a regular file; nothing
// is checked by name before the open, so a file swapped in at any moment is seen for what it is.
// Defined in regular_file_<platform>.cpp.
bool readRegularFile(const std::string& path, const std::function<void(std::istream& in)>& read);

enum class FileAtPath
{
    Read, // a regular file, whose bytes went to `read`
    Missing, // nothing stands at the path
    Refused, // something that is not a regular file, a link, or a file that cannot be opened
};

// As readRegularFile, for what stands at the path itself: a link there is never followed (it is
// Refused), and a path where nothing stands is told apart.
FileAtPath readRegularFileAt(const std::string& path, const std::function<void(std::istream& in)>& read);

} // namespace linkstow
