#include "text/huge_pages.h"

namespace linkstow {

// Windows backs memory with large pages only for programs that hold the right to lock memory,
// which a desktop program does not ask for: its pages stay as they are.
void adviseHugePages(void* /*data*/, size_t /*size*/) {}

} // namespace linkstow
