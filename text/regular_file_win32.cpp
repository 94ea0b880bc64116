#include "text/piece_buffer.h"
#include "text/regular_file.h"
#include "text/unicode_text.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace linkstow {

namespace {

bool readOpened(int fd, const std::function<void(std::istream& in)>& read)
{
    struct _stat64 status
    {};
    if (fd < 0 || _fstat64(fd, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG)
        return false;
    readInPieces([fd](char* room, int size) -> long long { return _read(fd, room, static_cast<unsigned>(size)); },
                 read);
    return true;
}

} // namespace

// A device name (NUL, CON, COM1) opens the device; the descriptor then tells it from a disk file.
bool readRegularFile(const std::string& path, const std::function<void(std::istream& in)>& read)
{
    const OwnedDescriptor<_close> file(
        _wopen(unicode::toUtf16<wchar_t>(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT));
    return readOpened(file.get(), read);
}

// A reparse point (a symbolic link, a junction) is opened itself, never what it leads to, and refused.
FileAtPath readRegularFileAt(const std::string& path, const std::function<void(std::istream& in)>& read)
{
    const HANDLE handle = CreateFileW(unicode::toUtf16<wchar_t>(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileAtPath::Missing
                                                                              : FileAtPath::Refused;
    }
    BY_HANDLE_FILE_INFORMATION information {};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &information)
        || (information.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
        CloseHandle(handle);
        return FileAtPath::Refused;
    }
    // The descriptor owns the handle from here on.
    const OwnedDescriptor<_close> file(
        _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY | _O_NOINHERIT));
    if (file.get() < 0) {
        CloseHandle(handle);
        return FileAtPath::Refused;
    }
    return readOpened(file.get(), read) ? FileAtPath::Read : FileAtPath::Refused;
}

} // namespace linkstow
