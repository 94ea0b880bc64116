#pragma once

#include <string>
#include <vector>

namespace linkstow {

// linkstow-find with its arguments (the program's name first): lists or saves every address of
// its input and gives the exit code: 0 when all went well, 1 when the input could not be read,
// the output not written or a shortcut not saved, 2 for a wrong command line.
int runFind(const std::vector<std::string>& arguments);

} // namespace linkstow
