/*
 * Opens an input on POSIX systems: a regular file with a size is mapped, and whatever cannot be
 * mapped is read to its end into a string. The destructor releases the mapping.
 */
#include "app/find/input_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace linkstow {

namespace {

// Reads until read() gives 0. A call broken off by a signal is simply repeated; any other error
// gives false and leaves errno for the caller.
bool readWhole(int fd, std::string& bytes)
{
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got == 0)
            return true;
        if (got < 0 && errno != EINTR)
            return false;
        if (got > 0)
            bytes.append(chunk, static_cast<size_t>(got));
    }
}

} // namespace

std::optional<InputFile> InputFile::open(const std::string& path, std::string& reason)
{
    const bool standardInput = path == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return std::nullopt;
    }
    InputFile file;
    struct stat status
    {};
    // mmap refuses a length of 0, and some files, such as those under /proc, state a size of 0 yet
    // have content, so these go to readWhole. Standard input redirected from a regular file is
    // mapped as well.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        const auto size = static_cast<size_t>(status.st_size);
        void* const mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (mapped != MAP_FAILED) {
            file.m_mapped = static_cast<const char*>(mapped);
            file.m_size = size;
        }
    }
    // Also the way out when mmap failed: the file is then read like a pipe.
    const bool read = file.m_mapped != nullptr || readWhole(fd, file.m_read);
    // Kept before close(), which may set errno itself.
    const int error = errno;
    // Standard input is not ours to close. A mapping stays valid after its descriptor is closed.
    if (!standardInput)
        ::close(fd);
    if (!read) {
        reason = std::strerror(error);
        return std::nullopt;
    }
    return file;
}

InputFile::~InputFile()
{
    if (m_mapped != nullptr)
        ::munmap(const_cast<char*>(m_mapped), m_size);
}

} // namespace linkstow
