// linkstow-open FILE...: opens the web or mail address of each Internet Shortcut file.
#include "application.h"
#include "link_opener.h"
#include "linkstow_version.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage = "Usage: linkstow-open FILE...\n"
                               "Opens the address of each Internet Shortcut (.url) file in the browser or mail\n"
                               "program of the desktop. Only http, https, ftp and mailto addresses are opened.\n"
                               "\n"
                               "  --help     show this help and exit\n"
                               "  --version  show the version and exit\n";

struct Arguments
{
    std::vector<std::string> files; // as given: a name need not be valid UTF-8
    int exitNow = -1; // 0, 1 or 2 when the command line is answered without opening anything
};

// An answer that standard output cannot take (a full disk, a closed pipe) is not given: exit code 1.
int answered(int written) { return written >= 0 && std::fflush(stdout) == 0 ? 0 : 1; }

Arguments readArguments(int argc, char* argv[])
{
    Arguments arguments;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (!optionsEnded && std::strcmp(argument, "--") == 0) {
            optionsEnded = true;
        } else if (!optionsEnded && std::strcmp(argument, "--help") == 0) {
            arguments.exitNow = answered(std::fputs(kUsage, stdout));
            return arguments;
        } else if (!optionsEnded && std::strcmp(argument, "--version") == 0) {
            arguments.exitNow = answered(std::printf("linkstow-open %s\n", LINKSTOW_VERSION_TEXT));
            return arguments;
        } else if (!optionsEnded && argument[0] == '-' && argument[1] != '\0') {
            static_cast<void>(std::fprintf(stderr, "linkstow-open: unknown option %s\n%s", argument, kUsage));
            arguments.exitNow = 2;
            return arguments;
        } else {
            arguments.files.emplace_back(argument);
        }
    }
    if (arguments.files.empty()) {
        static_cast<void>(std::fputs(kUsage, stderr));
        arguments.exitNow = 2;
    }
    return arguments;
}

// Qt aborts a program that finds no display; this one keeps its exit codes instead.
bool displayIsKnown()
{
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char* argv[])
{
    // Answered before Qt starts, so that they work without a display.
    const Arguments arguments = readArguments(argc, argv);
    if (arguments.exitNow >= 0)
        return arguments.exitNow;

    if (!displayIsKnown()) {
        static_cast<void>(std::fputs("linkstow-open: no display: the address would open in no browser\n", stderr));
        return 1;
    }
    QApplication application(argc, argv);
    linkstow::setUpOpener();
    linkstow::LinkOpener opener(linkstow::openWithDesktop, linkstow::showRefusalBox);
    const int result = opener.openFiles(arguments.files);
    // The desktop portal is asked over D-Bus; the request gets a moment to leave before the exit.
    QTimer::singleShot(300, &application, &QCoreApplication::quit);
    QApplication::exec();
    return result;
}
