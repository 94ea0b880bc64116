#include "regular_file.h"
#include "unicode_text.h"

#include <array>
#include <fcntl.h>
#include <io.h>
#include <istream>
#include <streambuf>
#include <sys/stat.h>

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
        const int got = _read(m_fd, m_piece.data(), static_cast<unsigned>(m_piece.size()));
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
            _close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

// A device name (NUL, CON, COM1) opens the device; the descriptor then tells it from a disk file.
bool readRegularFile(const std::string& path, const std::function<void(std::istream& in)>& read)
{
    const Descriptor file(_wopen(unicode::toUtf16<wchar_t>(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT));
    struct _stat64 status
    {};
    if (file.get() < 0 || _fstat64(file.get(), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG)
        return false;
    DescriptorBuffer buffer(file.get());
    std::istream in(&buffer);
    read(in);
    return true;
}

} // namespace linkstow
