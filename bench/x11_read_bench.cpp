// Reads the X clipboard's HTML form again and again through LinkStow's own reader, in one
// process, and prints the milliseconds of each read, one a line: the first read of a fresh
// process beside the later ones. For bench/html_press_vs_xclip.sh, which starts the X server and
// the owner.
//   x11_read_bench [READS]
#include "x11/x11_clipboard_reader.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

int main(int argc, char** argv)
{
    const int reads = argc > 1 ? std::atoi(argv[1]) : 5;
    const auto reader = linkstow::X11ClipboardReader::connect();
    if (!reader)
        return 1;
    for (int i = 0; i < reads; ++i) {
        const auto start = std::chrono::steady_clock::now();
        reader->hasText();
        const std::optional<linkstow::HtmlForm> form = reader->readHtml();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        if (!form || form->html.empty())
            return 1;
        std::printf("%.1f\n", took.count());
    }
    return 0;
}
