/*
 * Holds what both platforms share of an input: handing over its bytes and turning them into UTF-8
 * text. The text is a view, so the input and `converted` have to stay alive while it is used.
 */
#include "app/find/input_file.h"

#include "text/byte_order_mark.h"
#include "text/unicode_text.h"

#include <utility>

namespace linkstow {

// The source gives up its mapping, or both destructors would unmap the same memory; open() relies
// on this when it returns its local file.
InputFile::InputFile(InputFile&& other) noexcept
    : m_mapped(std::exchange(other.m_mapped, nullptr))
    , m_size(std::exchange(other.m_size, 0))
    , m_read(std::move(other.m_read))
{}

std::string_view inputText(std::string_view bytes, std::string& converted)
{
    const ByteOrderMark mark = byteOrderMarkOf(bytes);
    const std::string_view text = bytes.substr(mark.size);
    switch (mark.encoding) {
    case MarkedEncoding::Utf16LittleEndian:
    case MarkedEncoding::Utf16BigEndian:
        // Only UTF-16 costs a copy. In the other cases `converted` stays untouched and the view
        // leads into the input's own bytes, behind the mark if there is one.
        converted = unicode::utf16BytesToUtf8(text, mark.encoding == MarkedEncoding::Utf16BigEndian);
        return converted;
    case MarkedEncoding::Utf8:
    case MarkedEncoding::None:
        break;
    }
    return text;
}

} // namespace linkstow
