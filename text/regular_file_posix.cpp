#include "piece_buffer.h"
#include "regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <istream>
#include <sys/stat.h>
#include <unistd.h>

namespace linkstow {

namespace {

class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

bool readRegularFile(const std::string& path, const std::function<void(std::istream& in)>& read)
{
    // O_NONBLOCK: opening a FIFO with no writer would wait; O_NOCTTY: a terminal never becomes ours.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat status
    {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    // From here on a read waits as on any file: a network file system may answer a read that must
    // not wait with EAGAIN.
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return false;
    PieceBuffer buffer([fd = file.get()](char* piece, size_t size) {
        ssize_t got = 0;
        do {
            got = ::read(fd, piece, size);
        } while (got < 0 && errno == EINTR);
        return got;
    });
    std::istream in(&buffer);
    read(in);
    return true;
}

} // namespace linkstow
