#pragma once

#include <array>
#include <string>
#include <string_view>

namespace linkstow {

// One file written through the system's calls. Implementations retry what the system merely
// interrupted and report every other failure.
class FileOutput
{
public:
    virtual ~FileOutput() = default;
    // Makes a new file, or empties an existing one. False when it cannot be made.
    virtual bool create(const std::string& path) = 0;
    // False unless every byte reached the file.
    virtual bool write(std::string_view bytes) = 0;
    // Releases the file in every case. False when closing failed or no file was open.
    virtual bool close() = 0;
};

// Collects output in blocks of 128 bytes; each full block goes to the file at once, the rest
// when the output is finished.
class BlockOutput
{
public:
    static constexpr size_t kBlockSize = 128;

    explicit BlockOutput(FileOutput& file)
        : m_file(file)
    {}

    // False when a block that filled on the way failed to reach the file.
    bool put(std::string_view bytes);
    // Writes what is left in the block.
    bool flush();

private:
    FileOutput& m_file;
    std::array<char, kBlockSize> m_block {};
    size_t m_used = 0;
};

} // namespace linkstow
