/*
 * Decodes UTF-8 one character at a time, and builds a strict validity check on that; UTF-16 bytes
 * are paired into units here and then encoded by the header's toUtf8. A malformed sequence is
 * reported as length 0, and the caller decides what follows: isUtf8 stops there, while toUtf16
 * puts U+FFFD and moves on by one byte. Nothing keeps state between calls.
 */
#include "text/unicode_text.h"

#include "text/utf8.h"

namespace linkstow::unicode {

namespace {

// The range the second byte of a sequence must lie in, which rules out overlong forms, code
// points above U+10FFFF and (unless allowed) surrogates.
struct SecondByte
{
    unsigned char low, high;
};

SecondByte secondByteRange(unsigned char lead, bool allowSurrogates)
{
    switch (lead) {
    case 0xE0:
        return { 0xA0, 0xBF };
    case 0xED:
        return { 0x80, static_cast<unsigned char>(allowSurrogates ? 0xBF : 0x9F) };
    case 0xF0:
        return { 0x90, 0xBF };
    case 0xF4:
        return { 0x80, 0x8F };
    default:
        return { 0x80, 0xBF };
    }
}

} // namespace

// `at` must lie below text.size(), since the lead byte is read before any check.
Decoded decodeUtf8(std::string_view text, size_t at, bool allowSurrogates)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return { lead, 1 };
    const size_t length = utf8::sequenceLength(lead);
    // Below this point a length of 1 can only mean a byte from 0x80 up that starts no sequence.
    if (length == 1 || text.size() - at < length)
        return { 0, 0 };
    const SecondByte second = secondByteRange(lead, allowSurrogates);
    const auto byte1 = static_cast<unsigned char>(text[at + 1]);
    if (byte1 < second.low || byte1 > second.high)
        return { 0, 0 };
    // The lead's bits below its length marker: 5, 4 or 3 of them.
    char32_t codePoint = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!utf8::isContinuationByte(byte))
            return { 0, 0 };
        // E2 82 AC: the lead leaves 2, the next byte makes it 0x82, the last 0x20AC.
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    return { codePoint, length };
}

bool isUtf8(std::string_view bytes)
{
    for (size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const Decoded d = decodeUtf8(bytes, i, false);
        if (d.length == 0)
            return false;
        i += d.length;
    }
    return true;
}

std::string utf16BytesToUtf8(std::string_view bytes, bool bigEndian)
{
    std::u16string units(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        units[i] = static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return toUtf8(std::u16string_view(units));
}

} // namespace linkstow::unicode
