#include "text/piece_buffer.h"
#include "text/regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace linkstow {

bool readRegularFile(const std::string& path, const std::function<void(std::istream& in)>& read)
{
    // O_NONBLOCK: opening a FIFO with no writer would wait; O_NOCTTY: a terminal never becomes ours.
    const OwnedDescriptor<::close> file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat status
    {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    // From here on a read waits as on any file: a network file system may answer a read that must
    // not wait with EAGAIN.
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return false;
    const int fd = file.get();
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

} // namespace linkstow
