#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace linkstow {

// The text of a file that a person saved in any of the encodings an editor offers, as UTF-8:
// UTF-16 with its byte order mark (little or big endian) and UTF-8 with its mark are read as
// such (the mark dropped), and so are bytes without a mark that are valid UTF-8. Any other bytes
// are in the system's older single- or double-byte encoding, which `otherEncoding` turns into
// UTF-8.
std::string textAsUtf8(std::string bytes, const std::function<std::string(std::string_view)>& otherEncoding);

} // namespace linkstow
