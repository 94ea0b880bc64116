/*
 * Advises the kernel on the whole 2 MiB pages inside a buffer; a failed call is ignored, as the
 * advice changes no contents.
 */
#include "text/huge_pages.h"

#include <cstdint>
#include <sys/mman.h>

namespace linkstow {

void adviseHugePages(void* data, size_t size)
{
    constexpr uintptr_t kHugePage = uintptr_t { 2 } << 20;
    // The start rounds up and the end down, so memory beside the buffer is never advised.
    const auto start = (reinterpret_cast<uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<uintptr_t>(data) + size) & ~(kHugePage - 1);
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

} // namespace linkstow
