#include "cli/command_line.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/stand_in_view.h"
#include "window/window_behaviour.h"
#include "x11/x11_clipboard_reader.h"

#include <cstdio>
#include <memory>

// A face without a toolkit, made of what every face links (the command line, the window's
// behaviour over the core, the X clipboard reader), so that a test can show that none of them
// brings a toolkit along. It finds the address of a passage of its own.
int main(int argc, char* argv[])
{
    using namespace linkstow;
    const CommandLineHelp help { "toolkit_free_face", "Usage: toolkit_free_face\n", false };
    if (const CommandLine line = readCommandLine(help, argc, argv); line.exitCode)
        return *line.exitCode;
    StandInView view;
    WindowSeams seams;
    seams.clipboard = std::make_unique<FakeClipboard>("Title ftp://a.b/");
    seams.localeValues = [] { return LocaleValues {}; };
    WindowBehaviour window(view, std::move(seams));
    window.ButtonParseClick();
    // Linked in whether or not a display answers.
    const bool display = X11ClipboardReader::connect() != nullptr;
    std::printf("%s%s\n", window.wholeText(Box::MemoURL).c_str(), display ? "" : " (no display)");
    return window.wholeText(Box::MemoURL) == "ftp://a.b/" ? 0 : 1;
}
