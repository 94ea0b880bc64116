#pragma once

#include <cstddef>

namespace linkstow {

// Asks the kernel to back the untouched pages of a large fresh buffer with huge pages where it
// can: filling a text of many megabytes then costs a few hundred page faults instead of thousands.
void adviseHugePages(void* data, size_t size);

} // namespace linkstow
