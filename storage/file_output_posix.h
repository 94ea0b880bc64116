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
    // A rename that fails with EEXIST where something stands at `to` (renameat2's RENAME_NOREPLACE).
    int (*renameNoReplace)(const char* from, const char* to);
};

const PosixCalls& systemPosixCalls();

// Writes a new file in the target's folder and puts it in the target's place when closed. Where
// the file system offers unnamed files (O_TMPFILE), the new file gets a name only when it is whole
// and flushed: the target's own where nothing stands there yet, so that no other name ever
// exists; else a name of its own, renamed over the target at once. Elsewhere it is created under
// a name of its own. That name, ".linkstow-<boot>-<pid namespace>-<pid>-<letters>.tmp", tells
// whose it is: a save removes those in its folder whose writer is gone, which a save killed
// midway leaves behind. After the rename the folder is flushed too, so that a save reported as
// done survives a power cut.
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
    std::string failureReason() const override;
    SaveFailure failure() const override;

private:
    // What a replaced file hands on to the new one.
    struct Kept
    {
        mode_t mode;
        gid_t group;
    };

    bool createBeside(const std::string& path);
    bool reported(bool succeeded);
    bool failedFor(SaveFailure failure, int error);
    bool putInPlace();
    bool placeWithoutReplacing();
    bool standsUnderItsName();
    void removeUnderAnyName(const struct stat& written) const;
    void removeStaleNewFiles() const;
    bool takesThePlaceOf(const std::string& path, std::optional<Kept>& kept);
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
    int m_error = 0; // of the last failure
    SaveFailure m_failure = SaveFailure::None; // where the output itself told why, else from m_error
};

} // namespace linkstow
