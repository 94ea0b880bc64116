// linkstow-open FILE...: opens the web or mail address of each Internet Shortcut file.
#include "app/qt/application.h"
#include "app/qt/open/link_opener.h"
#include "cli/command_line.h"

#include <QApplication>
#include <QTimer>

namespace {

constexpr linkstow::CommandLineHelp kHelp {
    "linkstow-open",
    "Usage: linkstow-open FILE...\n"
    "Opens the address of each Internet Shortcut (.url) file in the browser or mail\n"
    "program of the desktop. Only http, https, ftp and mailto addresses are opened.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n",
    true,
};

} // namespace

int main(int argc, char* argv[])
{
    // Answered before Qt starts, so that they work without a display.
    const linkstow::CommandLine arguments = linkstow::readCommandLine(kHelp, argc, argv);
    if (arguments.exitCode)
        return *arguments.exitCode;
    const auto application
        = linkstow::startApplication(argc, argv, kHelp, "no display: the address would open in no browser");
    linkstow::setUpOpener();
    linkstow::LinkOpener opener(linkstow::openWithDesktop, linkstow::showRefusalBox);
    const int result = opener.openFiles(arguments.files);
    // The desktop portal is asked over D-Bus; the request gets a moment to leave before the exit.
    QTimer::singleShot(300, application.get(), &QCoreApplication::quit);
    QApplication::exec();
    return result;
}
