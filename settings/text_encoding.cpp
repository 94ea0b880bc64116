/*
 * Brings file bytes of unknown encoding to UTF-8: a byte order mark decides first, then a check
 * for valid UTF-8, and only what is left goes to otherEncoding.
 */
#include "settings/text_encoding.h"

#include "text/byte_order_mark.h"
#include "text/unicode_text.h"

namespace linkstow {

std::string textAsUtf8(std::string bytes, const std::function<std::string(std::string_view)>& otherEncoding)
{
    const ByteOrderMark mark = byteOrderMarkOf(bytes);
    const std::string_view text = std::string_view(bytes).substr(mark.size);
    switch (mark.encoding) {
    case MarkedEncoding::Utf8:
        return std::string(text);
    case MarkedEncoding::Utf16LittleEndian:
        return unicode::utf16BytesToUtf8(text, false);
    case MarkedEncoding::Utf16BigEndian:
        return unicode::utf16BytesToUtf8(text, true);
    case MarkedEncoding::None:
        break;
    }
    // Plain ASCII is valid UTF-8 too, so it is returned unchanged here.
    if (unicode::isUtf8(bytes))
        return bytes;
    return otherEncoding(bytes);
}

} // namespace linkstow
