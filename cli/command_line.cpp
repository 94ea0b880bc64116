#include "cli/command_line.h"

#include "app/linkstow_version.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace linkstow {

namespace {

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
        const bool option = !optionsEnded && argument[0] == '-' && argument[1] != '\0';
        if (option && std::strcmp(argument, "--") == 0) {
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

} // namespace linkstow
