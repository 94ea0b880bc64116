#pragma once

#include <optional>
#include <string>
#include <vector>

namespace linkstow {

// What a program tells of its command line.
struct CommandLineHelp
{
    const char* program; // the name it is started by
    const char* usage; // the text of --help, ending in a new line
    bool takesFiles; // one or more files follow the options; otherwise nothing may
};

struct CommandLine
{
    std::vector<std::string> files; // as given: a name need not be valid UTF-8
    // Set when the command line has been answered and the program ends: 0 after --help and
    // --version, 1 when standard output could not take them, 2 after an unknown option or a
    // wrong number of files.
    std::optional<int> exitCode;
};

// Reads the options --help, --version and "--" (the end of the options). Help and version go to
// standard output, a wrong command line is told with the usage on standard error. It needs no
// display and starts nothing of Qt.
CommandLine readCommandLine(const CommandLineHelp& help, int argc, char* argv[]);

} // namespace linkstow
