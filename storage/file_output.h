#pragma once

#include "storage/save_failure.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace linkstow {

// One shortcut file, written whole or not at all. Implementations retry what the system merely
// interrupted and report every other failure.
class FileOutput
{
public:
    // An output that was not closed successfully leaves nothing behind.
    virtual ~FileOutput() = default;
    // Begins a new file that will take the place of `path`: created exclusively in the same folder
    // under a name nobody else can have (never through a link). False, with nothing made, when the
    // file cannot be made or `path` names something that is not a regular file (directory, FIFO,
    // socket, device; on Windows also a reserved device name or a non-disk handle).
    virtual bool create(const std::string& path) = 0;
    // False unless every byte reached the file.
    virtual bool write(std::string_view bytes) = 0;
    // Flushes to the disk, closes, and only then puts the new file in the place of `path`
    // (a replaced regular file keeps its permission bits), and checks that it stands under exactly
    // that name. False when any step fails; the new file is then removed, also from a name the
    // file system changed, and the old target is left as it was.
    virtual bool close() = 0;
    // The system's words for why the last create, write or close failed; empty when none did or
    // the output refused the name itself.
    virtual std::string failureReason() const = 0;
    // Why the last create, write or close failed; None when none did.
    virtual SaveFailure failure() const = 0;

    // What close() runs once the new file is whole and flushed, right before it takes the place of
    // `path`: the moment to keep what stands there, as late as it can be. It runs at most once; when
    // it answers false the new file does not take the place (OldLinkNotKept).
    void setBeforePlacing(std::function<bool()> step) { m_beforePlacing = std::move(step); }
    // From now on the new file takes `path` only where nothing stands there; else close() fails
    // with NameTaken and leaves what stands there as it is.
    void setNeverReplacing() { m_neverReplacing = true; }

protected:
    bool runBeforePlacing()
    {
        const std::function<bool()> step = std::exchange(m_beforePlacing, nullptr);
        return !step || step();
    }
    bool neverReplacing() const { return m_neverReplacing; }

private:
    std::function<bool()> m_beforePlacing;
    bool m_neverReplacing = false;
};

// Why the last create, write or close failed, in words for standard error: the system's, or
// else the reason's plain words.
inline std::string failureReasonOf(const FileOutput& file)
{
    const std::string reason = file.failureReason();
    return reason.empty() ? plainWords(file.failure(), {}) : reason;
}

// The system's file output; defined in file_output_<platform>.cpp.
std::unique_ptr<FileOutput> makeFileOutput();

} // namespace linkstow
