#pragma once

#include "file_output.h"

#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace linkstow {

// The system calls a file needs, replaceable so that tests can make them fail.
struct PosixCalls
{
    int (*lstat)(const char* path, struct stat* status);
    int (*access)(const char* path, int mode); // with the effective user's rights
    int (*open)(const char* path, int flags, mode_t mode);
    int (*fchmod)(int fd, mode_t mode);
    int (*fchown)(int fd, uid_t owner, gid_t group);
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
};

const PosixCalls& systemPosixCalls();

// Writes a new file beside the target, named ".linkstow-" and random letters, and renames it over
// the target when closed.
class PosixFileOutput final : public FileOutput
{
public:
    explicit PosixFileOutput(const PosixCalls& calls = systemPosixCalls())
        : m_calls(calls)
    {}
    ~PosixFileOutput() override;
    PosixFileOutput(const PosixFileOutput&) = delete;
    PosixFileOutput& operator=(const PosixFileOutput&) = delete;

    // A path that holds a byte below 32 is refused, as other systems refuse such names. An existing
    // regular file that the user may not write is not replaced.
    bool create(const std::string& path) override;
    bool write(std::string_view bytes) override;
    bool close() override;

private:
    // What a replaced file hands on to the new one.
    struct Kept
    {
        mode_t mode;
        gid_t group;
    };

    bool takesThePlaceOf(const std::string& path, std::optional<Kept>& kept) const;
    bool openNewFileBeside(const std::string& path);
    bool handOn(const Kept& kept);
    void discard();

    const PosixCalls& m_calls;
    int m_fd = -1;
    std::string m_target;
    std::string m_newFile;
};

} // namespace linkstow
