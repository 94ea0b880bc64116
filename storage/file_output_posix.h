#pragma once

#include "file_output.h"

#include <sys/types.h>

namespace linkstow {

// The system calls a file needs, replaceable so that tests can make them fail.
struct PosixCalls
{
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*close)(int fd);
};

const PosixCalls& systemPosixCalls();

class PosixFileOutput final : public FileOutput
{
public:
    explicit PosixFileOutput(const PosixCalls& calls = systemPosixCalls())
        : m_calls(calls)
    {}
    ~PosixFileOutput() override;
    PosixFileOutput(const PosixFileOutput&) = delete;
    PosixFileOutput& operator=(const PosixFileOutput&) = delete;

    // A path that holds a byte below 32 is refused, as other systems refuse such names.
    bool create(const std::string& path) override;
    bool write(std::string_view bytes) override;
    bool close() override;

private:
    const PosixCalls& m_calls;
    int m_fd = -1;
};

} // namespace linkstow
