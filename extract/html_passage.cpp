#include "extract/html_passage.h"

#include "extract/clipboard.h"
#include "extract/link_finder.h"

namespace linkstow {

std::string passageOfHtml(std::string_view html, std::string_view /*pageAddress*/) { return std::string(html); }

std::string pressText(Clipboard& clipboard, bool preferHtml)
{
    std::string text = clipboard.hasText() ? clipboard.readText() : std::string();
    if (!preferHtml && findScheme(text) != std::string_view::npos)
        return text;
    const auto html = clipboard.readHtml();
    if (!html)
        return text;
    std::string passage = passageOfHtml(html->html, html->pageAddress);
    return preferHtml || findScheme(passage) != std::string_view::npos ? passage : text;
}

} // namespace linkstow
