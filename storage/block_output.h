#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace linkstow {

class FileOutput;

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
