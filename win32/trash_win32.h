#pragma once

#include <string>

namespace linkstow {

// The Recycle Bin through the shell's file operation with undo, without any question or progress
// box. False, with the shell's words for why, where it refused or gave up.
bool moveToRecycleBin(const std::string& path, std::string& reason);

} // namespace linkstow
