#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace linkstow {

// One shortcut file, written whole or not at all. Implementations retry what the system merely
// interrupted and report every other failure.
class FileOutput
{
public:
    // An output that was not closed successfully leaves nothing behind.
    virtual ~FileOutput() = default;
    // Begins a new file that will take the place of `path`: created exclusively in the same folder
    // under a name nobody else can have (never through a link). False, with nothing made, when the
    // file cannot be made or `path` names something that is not a regular file (directory, FIFO,
    // socket, device; on Windows also a reserved device name or a non-disk handle).
    virtual bool create(const std::string& path) = 0;
    // False unless every byte reached the file.
    virtual bool write(std::string_view bytes) = 0;
    // Flushes to the disk, closes, and only then puts the new file in the place of `path`
    // (a replaced regular file keeps its permission bits). False when any step fails; the new
    // file is then removed and the old target is left exactly as it was.
    virtual bool close() = 0;
};

// The system's file output; defined in file_output_<platform>.cpp.
std::unique_ptr<FileOutput> makeFileOutput();

} // namespace linkstow
