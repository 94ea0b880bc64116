#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace linkstow {

// The longest value a read yields; longer values arrive cut to this many bytes.
inline constexpr size_t kMaxIniValueLength = 1023;

// Looks up one key of one section of INI text, by the rules of a private-profile reader:
// - section and key names match without regard to ASCII case; blanks (space, tab, CR) around
//   names and values are dropped; lines end in LF or CR LF; a UTF-8 byte order mark is skipped;
// - a line whose first non-blank byte is ';' is a comment; a line without '=' is ignored;
// - only the first section of the name counts, and in it the first line of the key;
// - one pair of matching quotes (' or ") around a value is dropped, then the value is cut at its
//   first NUL and to maxValueLength bytes (the settings file's limit unless told otherwise).
// The text is read in one pass in fixed-size pieces, so memory stays small whatever the input.
// Gives nothing when the key is missing or the stream cannot be read to the end of the search.
std::optional<std::string> findIniValue(std::istream& in, std::string_view section, std::string_view key,
                                        size_t maxValueLength = kMaxIniValueLength);

} // namespace linkstow
