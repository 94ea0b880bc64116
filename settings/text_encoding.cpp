#include "settings/text_encoding.h"

#include "text/unicode_text.h"

namespace linkstow {

namespace {

bool startsWith(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

} // namespace

std::string textAsUtf8(std::string bytes, const std::function<std::string(std::string_view)>& otherEncoding)
{
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    constexpr std::string_view kLittleEndianMark = "\xFF\xFE";
    constexpr std::string_view kBigEndianMark = "\xFE\xFF";
    if (startsWith(bytes, kUtf8Mark))
        return bytes.substr(kUtf8Mark.size());
    if (startsWith(bytes, kLittleEndianMark))
        return unicode::utf16BytesToUtf8(std::string_view(bytes).substr(2), false);
    if (startsWith(bytes, kBigEndianMark))
        return unicode::utf16BytesToUtf8(std::string_view(bytes).substr(2), true);
    if (unicode::isUtf8(bytes))
        return bytes;
    return otherEncoding(bytes);
}

} // namespace linkstow
