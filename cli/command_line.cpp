/*
 * Turns a program's arguments into a CommandLine, or answers them on the spot. One pass from left
 * to right sorts each argument into options or files, and the first that asks for help or version,
 * or that is wrong, ends the pass with exitCode set and nothing else filled in. So a wrong
 * argument before --help wins over it. Callers look at exitCode first, then ask has() and value(),
 * which search the options by their full name.
 */
#include "cli/command_line.h"

#include "version/linkstow_version.h"

#include <algorithm>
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

CommandLine wrong(const CommandLineHelp& help, const char* what, std::string_view argument)
{
    // The argument may be a piece of a longer one, cut at its '=', so its length is passed along
    // instead of relying on a closing NUL.
    static_cast<void>(std::fprintf(stderr, "%s: %s %.*s (see %s --help)\n", help.program, what,
                                   static_cast<int>(argument.size()), argument.data(), help.program));
    return answered(2);
}

const CommandLineOption* optionNamed(const CommandLineHelp& help, std::string_view name)
{
    const auto found = std::find_if(help.options.begin(), help.options.end(),
                                    [name](const CommandLineOption& option) { return name == option.name; });
    return found == help.options.end() ? nullptr : &*found;
}

} // namespace

bool CommandLine::has(std::string_view option) const
{
    return std::any_of(options.begin(), options.end(), [option](const auto& given) { return given.first == option; });
}

// Searches from the back, so of "--n=1 --n=2" the 2 counts.
std::optional<std::string> CommandLine::value(std::string_view option) const
{
    const auto last
        = std::find_if(options.rbegin(), options.rend(), [option](const auto& given) { return given.first == option; });
    return last == options.rend() ? std::nullopt : std::optional<std::string>(last->second);
}

CommandLine readCommandLine(const CommandLineHelp& help, int argc, char* argv[])
{
    CommandLine commandLine;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // A lone "-" and an empty argument count as files, and so does everything after "--", even
        // a second "--".
        const bool option = !optionsEnded && argument[0] == '-' && argument[1] != '\0';
        if (option && std::strcmp(argument, "--") == 0) {
            optionsEnded = true;
        } else if (option
                   && (std::strcmp(argument, "--help") == 0 || (help.shortHelp && std::strcmp(argument, "-h") == 0))) {
            return written(std::fputs(help.usage, stdout));
        } else if (option && std::strcmp(argument, "--version") == 0) {
            return written(std::printf("%s %s\n", help.program, LINKSTOW_VERSION_TEXT));
        } else if (option) {
            const std::string_view given(argument);
            // Only the first '=' splits: "--name=a=b" gives the value "a=b". Without one, substr
            // takes the whole argument as the name.
            const size_t equals = given.find('=');
            const std::string_view name = given.substr(0, equals);
            const CommandLineOption* known = optionNamed(help, name);
            if (known == nullptr)
                return wrong(help, "unknown option", name);
            if (!known->takesValue && equals != std::string_view::npos)
                return wrong(help, "no value is taken by", name);
            // "--name=" gives an empty value and leaves the next argument alone. Without '=', the
            // next argument is taken whatever it looks like, even "--help" or "--", and ++i keeps
            // the loop from reading it again.
            std::string value;
            if (known->takesValue && equals != std::string_view::npos)
                value = given.substr(equals + 1);
            else if (known->takesValue && i + 1 < argc)
                value = argv[++i];
            else if (known->takesValue)
                return wrong(help, "a value is missing after", name);
            commandLine.options.emplace_back(name, std::move(value));
        } else if (!help.takesFiles) {
            return wrong(help, "unexpected argument", argument);
        } else if (help.atMostOneFile && !commandLine.files.empty()) {
            return wrong(help, "only one file is read, not also", argument);
        } else {
            commandLine.files.emplace_back(argument);
        }
    }
    // Can only be judged once all arguments are read, since files may stand between or after
    // options.
    if (help.takesFiles && !help.atMostOneFile && !help.anyNumberOfFiles && commandLine.files.empty()) {
        static_cast<void>(std::fputs(help.usage, stderr));
        return answered(2);
    }
    return commandLine;
}

} // namespace linkstow
