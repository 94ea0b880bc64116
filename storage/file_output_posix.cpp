#include "file_output_posix.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace linkstow {

const PosixCalls& systemPosixCalls()
{
    static const PosixCalls calls {
        [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        [](int fd, const void* data, size_t size) { return ::write(fd, data, size); },
        [](int fd) { return ::close(fd); },
    };
    return calls;
}

PosixFileOutput::~PosixFileOutput() { close(); }

bool PosixFileOutput::create(const std::string& path)
{
    close();
    if (std::any_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < ' '; })) {
        errno = EINVAL;
        return false;
    }
    do {
        m_fd = m_calls.open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (m_fd < 0 && errno == EINTR);
    return m_fd >= 0;
}

bool PosixFileOutput::write(std::string_view bytes)
{
    if (m_fd < 0)
        return false;
    while (!bytes.empty()) {
        const ssize_t written = m_calls.write(m_fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool PosixFileOutput::close()
{
    if (m_fd < 0)
        return false;
    const int fd = m_fd;
    m_fd = -1;
    // On Linux the descriptor is released even when close is interrupted, so it is not retried.
    return m_calls.close(fd) == 0 || errno == EINTR;
}

} // namespace linkstow
