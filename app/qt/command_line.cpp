/*
 * Reads the arguments without Qt, then makes the application object while holding back what Qt
 * says meanwhile. readCommandLine leaves either file names or an exit code, and a caller that gets
 * a code ends before startApplication. For the length of the QApplication constructor,
 * startApplication puts holdStartMessage in place of the message handler; the two share a
 * StartWatch through a global pointer.
 */
#include "command_line.h"

#include "linkstow_version.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace linkstow {

namespace {

// Setting exitCode at all, even to 0, tells the caller to stop; a command line to go on with
// leaves it empty.
CommandLine answered(int exitCode)
{
    CommandLine commandLine;
    commandLine.exitCode = exitCode;
    return commandLine;
}

// An answer that standard output cannot take (a full disk, a closed pipe) has not been given.
CommandLine written(int printed) { return answered(printed >= 0 && std::fflush(stdout) == 0 ? 0 : 1); }

CommandLine wrong(const CommandLineHelp& help, const char* what, const char* argument)
{
    static_cast<void>(std::fprintf(stderr, "%s: %s %s\n%s", help.program, what, argument, help.usage));
    return answered(2);
}

} // namespace

CommandLine readCommandLine(const CommandLineHelp& help, int argc, char* argv[])
{
    CommandLine commandLine;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // A lone "-" counts as a file name, not an option. An empty argument fails the first test,
        // so its second character is not read.
        const bool option = !optionsEnded && argument[0] == '-' && argument[1] != '\0';
        if (option && std::strcmp(argument, "--") == 0) {
            // From here on even "--help" is taken as a file name.
            optionsEnded = true;
        } else if (option && std::strcmp(argument, "--help") == 0) {
            return written(std::fputs(help.usage, stdout));
        } else if (option && std::strcmp(argument, "--version") == 0) {
            return written(std::printf("%s %s\n", help.program, LINKSTOW_VERSION_TEXT));
        } else if (option) {
            return wrong(help, "unknown option", argument);
        } else if (!help.takesFiles) {
            return wrong(help, "unexpected argument", argument);
        } else {
            commandLine.files.emplace_back(argument);
        }
    }
    if (help.takesFiles && commandLine.files.empty()) {
        static_cast<void>(std::fputs(help.usage, stderr));
        return answered(2);
    }
    return commandLine;
}

namespace {

struct HeldMessage
{
    QtMsgType type;
    std::string category;
    QString text;
};

// Kept while the application object is being made; Qt's messages may come from any thread.
struct StartWatch
{
    std::mutex lock;
    std::string noDisplayLine;
    std::vector<HeldMessage> held;
    QtMessageHandler passOn = nullptr;
};
// Qt's handler is a plain function pointer and carries no state, so the watch reaches it through
// this global.
StartWatch* startWatch = nullptr;

// Qt's only fatal message while it starts is that no platform could be set up.
void holdStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        static_cast<void>(std::fputs(startWatch->noDisplayLine.c_str(), stderr));
        static_cast<void>(std::fflush(stderr));
        // Qt aborts once a handler returns from a fatal message, so the program has to end in
        // here.
        std::_Exit(1);
    }
    const std::lock_guard<std::mutex> hold(startWatch->lock);
    startWatch->held.push_back({ type, context.category != nullptr ? context.category : "", text });
}

} // namespace

std::unique_ptr<QApplication> startApplication(int& argc, char* argv[], const CommandLineHelp& help,
                                               const char* noDisplay)
{
    StartWatch watch;
    watch.noDisplayLine = std::string(help.program) + ": " + noDisplay + '\n';
    startWatch = &watch;
    watch.passOn = qInstallMessageHandler(holdStartMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(watch.passOn);
    startWatch = nullptr;
    // Handed on in order of arrival, after the pointer is cleared; only type, category and text
    // were kept.
    for (const HeldMessage& message : watch.held)
        watch.passOn(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category.c_str()), message.text);
    return application;
}

} // namespace linkstow
