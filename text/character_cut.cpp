// Text is UTF-8 on every system.
#include "text/character_cut.h"

#include "text/utf8.h"

namespace linkstow {

std::string_view cutToCharacterBoundary(std::string_view text, size_t limit)
{
    using utf8::isContinuationByte;
    if (text.size() <= limit)
        return text;
    size_t lead = limit;
    // Steps back over at most three continuation bytes, the most a UTF-8 character has after its
    // lead.
    while (lead > 0 && limit - lead < 3 && isContinuationByte(static_cast<unsigned char>(text[lead - 1])))
        --lead;
    if (lead == 0)
        return text.substr(0, limit);
    --lead;
    const size_t length = utf8::sequenceLength(static_cast<unsigned char>(text[lead]));
    // Only a character that runs past the limit is dropped whole: E2 82 AC with limit 2 gives an
    // empty prefix. One that the text itself cuts short is cut at the limit.
    if (lead + length <= limit || lead + length > text.size())
        return text.substr(0, limit);
    for (size_t i = lead + 1; i < lead + length; ++i) {
        if (!isContinuationByte(static_cast<unsigned char>(text[i])))
            return text.substr(0, limit);
    }
    return text.substr(0, lead);
}

} // namespace linkstow
