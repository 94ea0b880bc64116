#include "regular_file.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <istream>
#include <streambuf>
#include <sys/stat.h>
#include <unistd.h>

namespace linkstow {

namespace {

// Reads a descriptor in pieces, so that a reader's memory stays small whatever the file's size.
class DescriptorBuffer final : public std::streambuf
{
public:
    explicit DescriptorBuffer(int fd)
        : m_fd(fd)
    {}

protected:
    int_type underflow() override
    {
        ssize_t got = 0;
        do {
            got = ::read(m_fd, m_piece.data(), m_piece.size());
        } while (got < 0 && errno == EINTR);
        if (got < 0)
            throw std::ios_base::failure("read failed");
        if (got == 0)
            return traits_type::eof();
        setg(m_piece.data(), m_piece.data(), m_piece.data() + got);
        return traits_type::to_int_type(m_piece.front());
    }

private:
    int m_fd;
    std::array<char, 4096> m_piece {};
};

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
    DescriptorBuffer buffer(file.get());
    std::istream in(&buffer);
    read(in);
    return true;
}

} // namespace linkstow
