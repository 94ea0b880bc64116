// parse() with the name derivation. The first byte chooses the marks, the second the name
// length limit, the rest is the clipboard text; texts up to 1 KiB (sixteen of the 64-byte blocks
// that the search works in) are checked against the rules read literally.
#include "extract/link_finder.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/literal_rules.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    linkstow::NameMarks marks;
    marks.before = (data[0] & 1) != 0;
    marks.automatic = (data[0] & 2) != 0;
    marks.skipHtml = (data[0] & 4) != 0;
    const int32_t limit = static_cast<int8_t>(data[1]);
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

    linkstow::FakeClipboard clipboard(text);
    linkstow::literal::Press got;
    linkstow::parse(clipboard, marks, limit, got.url, got.name, got.found);
    if (text.size() > 1024)
        return 0;
    const linkstow::literal::Press expected = linkstow::literal::press(text, marks, limit);
    const bool same = got.url == expected.url && got.name == expected.name && got.found == expected.found
        && (clipboard.writes == 1) == expected.clipboardWritten
        && (!expected.clipboardWritten || clipboard.text() == expected.clipboardAfter);
    if (!same)
        std::abort();
    return 0;
}
