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

// One press of Find URL: reads the clipboard, finds the first URL, puts the text behind it back
// on the clipboard and derives the name. Without a URL the name is the whole working text and
// the clipboard is left alone.
void parse(Clipboard& clipboard, const NameMarks& marks, int32_t nameLengthLimit, std::string& url, std::string& name,
           bool& found);

} // namespace linkstow
