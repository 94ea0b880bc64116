#pragma once

#include <string>
#include <vector>

namespace linkstow {

// linkstow-find with its arguments (the program's name first): lists or saves every address of
// its inputs and gives the exit code: 0 when all went well, 1 when an input could not be read or
// walked whole, the list not written or a shortcut not saved, 2 for a wrong command line.
int runFind(const std::vector<std::string>& arguments);

} // namespace linkstow
