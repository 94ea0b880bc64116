#pragma once

#include "storage/file_output.h"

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
    int (*linkat)(int fromFolder, const char* from, int toFolder, const char* to, int flags);
};

const PosixCalls& systemPosixCalls();

// Writes a new file in the target's folder and renames it over the target when closed. Where the
// file system offers unnamed files (O_TMPFILE), the new file gets its name, ".linkstow-" and
// random letters, only when it is whole and flushed, so that a save killed before then leaves
// nothing behind; elsewhere it is created under that name. After the rename the folder is flushed
// too, so that a save reported as done survives a power cut.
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
    // As FileOutput's, and the folder is flushed after the rename: when that flush fails the new
    // file stands in place, yet false is reported, since it may not survive a power cut.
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
    bool openNamedFileIn(const std::string& folder);
    bool nameTheUnnamedFile();
    bool linkAs(const std::string& name) const;
    bool flushTheFolder() const;
    bool handOn(const Kept& kept);
    void discard();

    const PosixCalls& m_calls;
    int m_fd = -1;
    std::string m_target;
    std::string m_folder; // of the target, "./" for a bare name
    std::string m_newFile; // empty while the new file has no name
};

} // namespace linkstow
