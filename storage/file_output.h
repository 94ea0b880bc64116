#pragma once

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
    // (a replaced regular file keeps its permission bits). False when any step fails; the new
    // file is then removed and the old target is left exactly as it was.
    virtual bool close() = 0;
    // The system's words for why the last create, write or close failed; empty when none did.
    virtual std::string failureReason() const = 0;

    // What close() runs once the new file is whole and flushed, right before it takes the place of
    // `path`: the moment to set aside what stands there, as late as it can be. It runs at most once.
    void setBeforePlacing(std::function<void()> step) { m_beforePlacing = std::move(step); }

protected:
    void runBeforePlacing()
    {
        if (const std::function<void()> step = std::exchange(m_beforePlacing, nullptr))
            step();
    }

private:
    std::function<void()> m_beforePlacing;
};

// Why the last create, write or close failed, in words for a person: the system's, or, where the
// output refused the name itself, that.
inline std::string failureReasonOf(const FileOutput& file)
{
    const std::string reason = file.failureReason();
    return reason.empty() ? "the name holds a character that no file name may hold" : reason;
}

// The system's file output; defined in file_output_<platform>.cpp.
std::unique_ptr<FileOutput> makeFileOutput();

} // namespace linkstow
