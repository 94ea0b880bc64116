#include "piece_buffer.h"
#include "regular_file.h"
#include "unicode_text.h"

#include <fcntl.h>
#include <io.h>
#include <istream>
#include <sys/stat.h>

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
    PieceBuffer buffer(
        [fd = file.get()](char* piece, size_t size) { return _read(fd, piece, static_cast<unsigned>(size)); });
    std::istream in(&buffer);
    read(in);
    return true;
}

} // namespace linkstow
