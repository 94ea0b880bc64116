#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace linkstow {

// An option that a program reads besides --help and --version: "--name", or with a value
// "--name VALUE" and "--name=VALUE".
struct CommandLineOption
{
    const char* name; // with its two hyphens
    bool takesValue;
};

// What a program tells of its command line.
struct CommandLineHelp
{
    const char* program; // the name it is started by
    const char* usage; // the text of --help, ending in a new line
    bool takesFiles; // one or more files follow the options; otherwise nothing may
    std::span<const CommandLineOption> options = {}; // its own options
    bool atMostOneFile = false; // with takesFiles: no file, or one
    bool anyNumberOfFiles = false; // with takesFiles: none too
    bool shortHelp = false; // -h is --help too
};

struct CommandLine
{
    std::vector<std::string> files; // as given: a name need not be valid UTF-8
    // The program's own options as given, in their order, each with its value (empty for an
    // option without one).
    std::vector<std::pair<std::string, std::string>> options;
    // Set when the command line has been answered and the program ends: 0 after --help and
    // --version, 1 when standard output could not take them, 2 after an unknown option, an
    // option without its value or a wrong number of files.
    std::optional<int> exitCode;

    bool has(std::string_view option) const;
    // The value of the option's last occurrence, or nothing when it was not given.
    std::optional<std::string> value(std::string_view option) const;
};

// Reads the options --help, --version, "--" (the end of the options) and the program's own. Help
// and version go to standard output; a wrong command line is told in one line on standard error.
// It needs no display and starts nothing of Qt.
CommandLine readCommandLine(const CommandLineHelp& help, int argc, char* argv[]);

} // namespace linkstow
