#pragma once

#include <cstddef>
#include <string_view>

namespace linkstow {

// The cut of character_cut.h in a given code page (CP_ACP is the system's): never between the two
// bytes of a double-byte character; a plain byte cut on single-byte code pages. A lead byte at the
// very end of the text counts as a character of its own.
std::string_view cutToCharacterBoundaryInCodePage(std::string_view text, size_t limit, unsigned codePage);

} // namespace linkstow
