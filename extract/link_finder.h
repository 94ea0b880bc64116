#pragma once

#include "extract/name_derivation.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace linkstow {

class Clipboard;

// Shown as the name when the clipboard offers no text.
inline constexpr const char* kNoClipboardText = "There is no text string on the clipboard";

// Positions are 1-based and the text is a working text: the clipboard text with every byte below
// 32 turned into a blank. The anchor is the colon of the first "://" or, when the text holds
// none, the first full stop followed by a byte above blank.
void findURLid(const std::string& text, int32_t& anchor, bool& found);

// Widens the anchor to the longest run without a URL delimiter (bytes up to blank, " ( ) < >).
void findURL(std::string_view text, int32_t anchor, int32_t& start, int32_t& end);

// The 0-based position of the colon of the first "://", or npos.
size_t findScheme(std::string_view text);

// The 0-based position of the first full stop followed by a byte above blank, or npos.
size_t findFullStopBeforeWord(std::string_view text);

// Whether the address at [from, to) (0-based, its anchor at `anchor`) stands in an attribute's
// value of a tag, and holds a character reference that may need decoding.
bool standsInAttributeValue(std::string_view text, size_t from, size_t to, size_t anchor);

// The address with its character references decoded, where `decode` says so.
void decodeAttributeAddress(bool decode, std::string& url);

// One press of Find URL: reads the clipboard (its text, or the passage of its HTML form where the
// text holds no "://"), finds the first URL, puts the text behind it back on the clipboard and
// derives the name. With Skip HTML an address in a tag's attribute value has its character
// references decoded. Without a URL the name is the whole working text and
// the clipboard is left alone.
void parse(Clipboard& clipboard, const NameMarks& marks, int32_t nameLengthLimit, std::string& url, std::string& name,
           bool& found);

} // namespace linkstow
