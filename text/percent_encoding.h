#pragma once

#include <string>
#include <string_view>

namespace linkstow {

// The address in ASCII, as browsers write it into shortcut files: every byte from 128 up, and
// DEL, becomes %XX, the upper-case hex of the byte; every other byte stays as it is, a % among
// them. A reader in any code page then opens the same address. Bytes that are not UTF-8 are
// encoded one by one like the rest.
std::string asciiAddress(std::string_view address);

} // namespace linkstow
