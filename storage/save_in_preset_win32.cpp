// A path that the save dialog returns holds fewer than MAX_PATH (260) UTF-16 units, and its name
// at most 255.
#include "storage/file_output_win32.h"
#include "storage/saves.h"
#include "text/unicode_text.h"

#include <algorithm>

namespace linkstow {

namespace {

constexpr std::string_view kExtension = ".url";
constexpr size_t kSeparator = 1;

size_t utf16Units(std::string_view text) { return unicode::toUtf16<char16_t>(text).size(); }

// The longest prefix of whole characters that fits in `units` UTF-16 units. A byte that starts no
// character counts as one, as it becomes U+FFFD.
std::string_view cutToUtf16Units(std::string_view text, size_t units)
{
    size_t at = 0;
    while (at < text.size()) {
        const unicode::Decoded d = unicode::decodeUtf8(text, at, true);
        const size_t length = d.length == 0 ? 1 : d.length;
        const size_t width = d.length != 0 && d.codePoint >= 0x10000 ? 2 : 1;
        if (width > units)
            break;
        units -= width;
        at += length;
    }
    return text.substr(0, at);
}

} // namespace

// Where not even the extension fits beside the folder, no name in it can be returned: the preset
// is then empty, and the person picks another folder or a shorter name.
std::string saveInPresetName(const std::string& nameBox, const std::string& initialFolder)
{
    const size_t taken = utf16Units(initialFolder) + kSeparator + kExtension.size();
    if (taken > kLongestPathUnits)
        return {};
    const size_t room = std::min(kLongestPathUnits - taken, kLongestWindowsNameUnits - kExtension.size());
    return std::string(cutToUtf16Units(nameBox, room)) + std::string(kExtension);
}

} // namespace linkstow
