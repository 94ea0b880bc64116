#include "window/box_text.h"

#include "text/character_cut.h"

#include <utility>

namespace linkstow {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

} // namespace

std::string BoxText::shownPart(std::string_view text)
{
    // Exactly 8192 bytes still show whole, matching the strict comparison in holdsMoreThanShown.
    if (text.size() <= kShownLimit)
        return std::string(text);
    std::string shown(cutToCharacterBoundary(text, kShownLimit));
    shown += kEllipsis;
    return shown;
}

BoxText::BoxText(std::string designText)
    : m_text(std::move(designText))
{}

void BoxText::keep(std::string text)
{
    m_text = std::move(text);
    m_kept = true;
}

} // namespace linkstow
