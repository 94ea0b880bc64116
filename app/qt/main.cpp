#include "app/qt/application.h"
#include "app/qt/linkstow_window.h"
#include "cli/command_line.h"

#include <QApplication>

namespace {

constexpr linkstow::CommandLineHelp kHelp {
    "linkstow",
    "Usage: linkstow [--help | --version]\n"
    "Shows the LinkStow window. Find URL takes the first web address out of the text on the\n"
    "clipboard; Quick Save and Save In write it as an Internet Shortcut (.url) file.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n",
    false,
};

} // namespace

int main(int argc, char* argv[])
{
    // Answered before Qt starts, so that they work without a display.
    if (const auto answered = linkstow::readCommandLine(kHelp, argc, argv).exitCode)
        return *answered;
    const auto application = linkstow::startApplication(argc, argv, kHelp, "no display to show the window on");
    linkstow::setUpApplication();

    linkstow::TLinkStowF1 window;
    window.show();
    // Without a window manager nothing would give the window the focus that starts it up.
    window.activateWindow();
    return QApplication::exec();
}
