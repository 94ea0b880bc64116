#include "text/piece_buffer.h"
#include "text/regular_file.h"
#include "text/unicode_text.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

namespace linkstow {

// A device name (NUL, CON, COM1) opens the device; the descriptor then tells it from a disk file.
bool readRegularFile(const std::string& path, const std::function<void(std::istream& in)>& read)
{
    const OwnedDescriptor<_close> file(
        _wopen(unicode::toUtf16<wchar_t>(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT));
    struct _stat64 status
    {};
    if (file.get() < 0 || _fstat64(file.get(), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG)
        return false;
    const int fd = file.get();
    readInPieces([fd](char* room, int size) -> long long { return _read(fd, room, static_cast<unsigned>(size)); },
                 read);
    return true;
}

} // namespace linkstow
