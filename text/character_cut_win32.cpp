#include "character_cut_win32.h"

#include "character_cut.h"

#include <windows.h>

namespace linkstow {

std::string_view cutToCharacterBoundaryInCodePage(std::string_view text, size_t limit, unsigned codePage)
{
    if (text.size() <= limit)
        return text;
    // A trail byte can look like a lead byte, so characters are counted from the start.
    size_t end = 0;
    while (end < limit) {
        const bool lead = IsDBCSLeadByteEx(codePage, static_cast<BYTE>(text[end])) != 0;
        const size_t width = lead && end + 1 < text.size() ? 2 : 1;
        if (end + width > limit)
            break;
        end += width;
    }
    return text.substr(0, end);
}

std::string_view cutToCharacterBoundary(std::string_view text, size_t limit)
{
    return cutToCharacterBoundaryInCodePage(text, limit, CP_ACP);
}

} // namespace linkstow
