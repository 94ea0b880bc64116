/*
 * Gathers small writes into a fixed block and passes it to the file when full. The caller has to
 * call flush at the end, or the last partial block is lost.
 */
#include "storage/block_output.h"

#include "storage/file_output.h"

#include <algorithm>

namespace linkstow {

bool BlockOutput::put(std::string_view bytes)
{
    while (!bytes.empty()) {
        const size_t taken = std::min(bytes.size(), kBlockSize - m_used);
        std::copy_n(bytes.begin(), taken, m_block.begin() + static_cast<std::ptrdiff_t>(m_used));
        m_used += taken;
        bytes.remove_prefix(taken);
        // Flushing as soon as the block is full leaves room at the top of the loop, so each turn
        // takes at least one byte.
        if (m_used == kBlockSize && !flush())
            return false;
    }
    return true;
}

bool BlockOutput::flush()
{
    const std::string_view pending(m_block.data(), m_used);
    // Reset before the write, so a block that fails is dropped and not sent again.
    m_used = 0;
    return pending.empty() || m_file.write(pending);
}

} // namespace linkstow
