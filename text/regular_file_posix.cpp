#include "text/piece_buffer.h"
#include "text/regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace linkstow {

namespace {

// Hands the bytes of an opened file to `read` when it is a regular file.
bool readOpened(int fd, const std::function<void(std::istream& in)>& read)
{
    struct stat status
    {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    // From here on a read waits as on any file: a network file system may answer a read that must
    // not wait with EAGAIN.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return false;
    readInPieces(
        [fd](char* room, int size) -> long long {
            ssize_t got = 0;
            do {
                got = ::read(fd, room, static_cast<size_t>(size));
            } while (got < 0 && errno == EINTR);
            return got;
        },
        read);
    return true;
}

// O_NONBLOCK: opening a FIFO with no writer would wait; O_NOCTTY: a terminal never becomes ours.
constexpr int kReadingFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

} // namespace

bool readRegularFile(const std::string& path, const std::function<void(std::istream& in)>& read)
{
    const OwnedDescriptor<::close> file(::open(path.c_str(), kReadingFlags));
    return readOpened(file.get(), read);
}

FileAtPath readRegularFileAt(const std::string& path, const std::function<void(std::istream& in)>& read)
{
    const OwnedDescriptor<::close> file(::open(path.c_str(), kReadingFlags | O_NOFOLLOW));
    if (file.get() < 0 && errno == ENOENT)
        return FileAtPath::Missing;
    return readOpened(file.get(), read) ? FileAtPath::Read : FileAtPath::Refused;
}

} // namespace linkstow
