#pragma once

#include <string>
#include <string_view>

namespace linkstow {

struct FoundLink;

// "URL<TAB>NAME" and a new line, the bytes as they were found.
std::string tabLine(const FoundLink& link);

// One JSON object and a new line: "url", "name" and "offset" (of the address in the input, in
// bytes). Valid UTF-8 whatever the text held: each byte that starts no UTF-8 character becomes
// U+FFFD, and control characters, quotes and backslashes are escaped.
std::string jsonLine(const FoundLink& link);

// The text as a JSON string, quotes included, by jsonLine's rules.
std::string jsonString(std::string_view text);

} // namespace linkstow
