// The passage of an HTML form, and one press on a clipboard that offers it. The first byte
// chooses the page's address; the rest is the HTML. Beside it, the character references of the
// same bytes: text escaped for a place must decode to itself there.
#include "extract/html_passage.h"
#include "extract/link_finder.h"
#include "tests/support/fake_clipboard.h"
#include "text/character_references.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const char* const pages[]
        = { "", "https://p.example/docs/a/page.html?v=2#top", "http://h", "mailto:x@y", "relative/page.html" };
    const std::string page = pages[data[0] % std::size(pages)];
    const std::string html(reinterpret_cast<const char*>(data + 1), size - 1);

    (void)linkstow::passageOfHtml(html, page);
    linkstow::FakeClipboard clipboard(std::string("no address here"), linkstow::HtmlForm { html, page });
    std::string url;
    std::string name;
    bool found = false;
    linkstow::parse(clipboard, linkstow::NameMarks { false, true, (data[0] & 0x80) != 0 }, 40, url, name, found);

    using linkstow::html::ReferencePlace;
    const ReferencePlace place = (data[0] & 0x40) != 0 ? ReferencePlace::AttributeValue : ReferencePlace::Text;
    if (linkstow::html::decodeReferences(linkstow::html::escapeReferences(html, place), place) != html)
        std::abort();
    return 0;
}
