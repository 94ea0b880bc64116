#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace linkstow {

struct FoundLink;

// "URL<TAB>NAME" and a new line, the bytes as they were found; with a file, "FILE<TAB>" first.
std::string tabLine(const FoundLink& link, std::optional<std::string_view> file = std::nullopt);

// One JSON object and a new line: "url", "name" and "offset" (of the address in the input, in
// bytes), with a file "file" first. Valid UTF-8 whatever the text held: each byte that starts no
// UTF-8 character becomes U+FFFD, and control characters, quotes and backslashes are escaped.
std::string jsonLine(const FoundLink& link, std::optional<std::string_view> file = std::nullopt);

// The same lines added to the end of `out`, so that many lines are written into one buffer.
void appendTabLine(std::string& out, const FoundLink& link, std::optional<std::string_view> file = std::nullopt);
void appendJsonLine(std::string& out, const FoundLink& link, std::optional<std::string_view> file = std::nullopt);

// The text as a JSON string, quotes included, by jsonLine's rules.
std::string jsonString(std::string_view text);

} // namespace linkstow
