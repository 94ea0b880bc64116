#pragma once

#include <string>
#include <string_view>

namespace linkstow {

// The address as one line of printable ASCII, as browsers write it into shortcut files: every
// byte below 32 (CR, LF and TAB among them), DEL and every byte from 128 up becomes %XX, the
// upper-case hex of the byte; every other byte stays as it is, a % among them. A reader in any
// code page then opens the same address, and a line break in the address can never start another
// line of the file. Bytes that are not UTF-8 are encoded one by one like the rest.
std::string asciiAddress(std::string_view address);

// A path as a URL's path holds it: every byte but ASCII letters, digits, '/', '-', '.', '_' and
// '~' as %XX, so a name in any encoding, UTF-8 or not, reads back as the same bytes.
std::string escapedPath(std::string_view path);

} // namespace linkstow
