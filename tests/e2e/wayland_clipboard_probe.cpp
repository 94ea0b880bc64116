// Reads the Wayland clipboard as a press of Find URL reads another program's, and writes one of
// its forms to standard output as the reader gives it: "text", the text; "html", the HTML form;
// "page", the page's address beside it. Exit code 1 when the reader gives none, or cannot connect.
//   usage: wayland_clipboard_probe text|html|page
#include "wayland/wayland_clipboard_reader.h"

#include <cstdio>
#include <string>
#include <string_view>

int main(int argc, char** argv)
{
    const std::string_view form = argc > 1 ? argv[1] : "text";
    const auto read = linkstow::WaylandClipboardReader::open();
    if (read == nullptr)
        return 1;
    std::string bytes;
    if (form == "text") {
        bytes = read->readText();
    } else {
        const auto html = read->readHtml();
        if (!html)
            return 1;
        bytes = form == "html" ? html->html : html->pageAddress;
    }
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() ? 0 : 1;
}
