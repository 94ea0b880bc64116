#include "app/find/find_program.h"

#include "app/find/find_system.h"
#include "app/find/link_lines.h"
#include "cli/command_line.h"
#include "extract/link_walk.h"
#include "extract/name_derivation.h"
#include "settings/settings_place.h"
#include "settings/settings_reader.h"
#include "settings/start_settings.h"
#include "storage/batch_save.h"
#include "storage/clock.h"
#include "storage/file_output.h"
#include "storage/folder.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <system_error>
#include <utility>

namespace linkstow {

namespace {

constexpr const char* kProgram = "linkstow-find";

constexpr CommandLineOption kOptions[] = {
    { "--side", true }, { "--keep-html", false }, { "--name-length", true }, { "--json", false },
    { "--save", true }, { "--dry-run", false },   { "--clipboard", false },  { "--html", false },
};

constexpr CommandLineHelp kHelp {
    kProgram,
    "Usage: linkstow-find [OPTION]... [FILE]\n"
    "Lists every web address of a text with the name that LinkStow's Find URL proposes for it,\n"
    "walking the text as press after press of Find URL would. The text is FILE, or standard\n"
    "input when FILE is - or absent. Each address is one line: the address, a tab, the name.\n"
    "\n"
    "  --clipboard        read the text on the system clipboard (it is never written); where\n"
    "                     its text holds no address, the links of the copied HTML, as Find URL\n"
    "  --html             with --clipboard: the links of the copied HTML whenever there is HTML\n"
    "  --side SIDE        take names from the text before or after each address, or from\n"
    "                     the longer side: before, after or automatic (the default)\n"
    "  --keep-html        keep HTML markup in the names (Skip HTML off)\n"
    "  --name-length N    the most bytes a name keeps; 0 or less for no limit (default:\n"
    "                     NameLength of the settings file, else 40)\n"
    "  --json             one JSON object per line: url, name and offset (in bytes)\n"
    "  --save DIR         save every address as an Internet Shortcut (NAME.url) in DIR,\n"
    "                     never replacing one: a name in use gets \"NAME (2).url\" and so on\n"
    "  --dry-run          with --save: tell what would be written, write nothing\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "Exit status: 0 when all went well, 1 when the input could not be read or a shortcut\n"
    "not saved, 2 for a wrong command line.\n",
    true,
    kOptions,
    true,
};

void tell(const std::string& line) { writeError(std::string(kProgram) + ": " + line + "\n"); }

int wrongUse(const std::string& line)
{
    tell(line + " (see " + kProgram + " --help)");
    return 2;
}

struct FindOptions
{
    NameMarks marks;
    std::optional<int32_t> nameLength;
    std::optional<std::string> saveFolder;
    bool dryRun = false;
    bool json = false;
    bool clipboard = false;
    bool html = false;
    std::string file = "-";
};

std::optional<int32_t> wholeNumber(const std::string& text)
{
    int32_t value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty() ? std::optional<int32_t>(value) : std::nullopt;
}

// The options as the walk and the save take them, or the exit code of a wrong command line.
std::optional<int> readOptions(const CommandLine& commandLine, FindOptions& options)
{
    if (const std::optional<std::string> side = commandLine.value("--side")) {
        constexpr std::pair<std::string_view, NameSide> kSides[]
            = { { "before", NameSide::Before }, { "after", NameSide::After }, { "automatic", NameSide::Automatic } };
        const auto* named = std::find_if(std::begin(kSides), std::end(kSides),
                                         [&](const auto& entry) { return entry.first == *side; });
        if (named == std::end(kSides))
            return wrongUse("--side takes before, after or automatic, not \"" + *side + "\"");
        options.marks = withSide(options.marks, named->second);
    }
    options.marks.skipHtml = !commandLine.has("--keep-html");
    if (const std::optional<std::string> length = commandLine.value("--name-length")) {
        options.nameLength = wholeNumber(*length);
        if (!options.nameLength)
            return wrongUse("--name-length takes a whole number from -2147483648 to 2147483647, not \"" + *length
                            + "\"");
    }
    options.saveFolder = commandLine.value("--save");
    if (options.saveFolder && options.saveFolder->empty())
        return wrongUse("--save takes a folder, not an empty text");
    options.dryRun = commandLine.has("--dry-run");
    options.json = commandLine.has("--json");
    options.clipboard = commandLine.has("--clipboard");
    options.html = commandLine.has("--html");
    if (options.dryRun && !options.saveFolder)
        return wrongUse("--dry-run goes with --save DIR");
    if (options.json && options.saveFolder)
        return wrongUse("--json lists the addresses, --save saves them: give one of them");
    if (!commandLine.files.empty())
        options.file = commandLine.files.front();
    if (options.html && !options.clipboard)
        return wrongUse("--html goes with --clipboard");
    if (options.clipboard && !commandLine.files.empty())
        return wrongUse("--clipboard reads no file, yet " + options.file + " was given");
    return std::nullopt;
}

std::string systemError(int error) { return std::error_code(error, std::generic_category()).message(); }

// The whole of a stream. Where the stream tells its size, the text takes it at once, so that a
// large file is held once and not twice while it grows.
bool readAll(std::FILE* file, std::string& text)
{
    char chunk[1 << 16];
    size_t got = std::fread(chunk, 1, sizeof chunk, file);
    if (std::ferror(file) != 0)
        return false;
    text.assign(chunk, got);
    const long here = std::ftell(file);
    if (got == sizeof chunk && here > 0 && std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        if (std::fseek(file, here, SEEK_SET) != 0)
            return false;
        if (size > here)
            text.reserve(static_cast<size_t>(size));
    }
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, got);
    return std::ferror(file) == 0;
}

std::optional<std::string> readInput(const FindOptions& options)
{
    if (options.clipboard) {
        ClipboardText clipboard = readClipboardText(options.html);
        if (!clipboard.text)
            tell("cannot read the clipboard: " + clipboard.cause);
        return std::move(clipboard.text);
    }
    const bool standardInput = options.file == "-";
    errno = 0;
    std::FILE* const file = standardInput ? stdin : openForReading(options.file);
    const std::string what = standardInput ? std::string("standard input") : options.file;
    if (file == nullptr) {
        tell("cannot read " + what + ": " + systemError(errno));
        return std::nullopt;
    }
    std::string text;
    const bool read = readAll(file, text);
    const int error = errno;
    if (!standardInput)
        static_cast<void>(std::fclose(file));
    if (!read) {
        tell("cannot read " + what + ": " + systemError(error));
        return std::nullopt;
    }
    return text;
}

int32_t nameLengthLimit(const FindOptions& options)
{
    if (options.nameLength)
        return *options.nameLength;
    return readStartSettings(SettingsReader(settingsFileOfThisProgram())).nameLengthLimit;
}

// Lines go out a large piece at a time; a piece that could not be written fails every later
// answer, down to the last flush.
class Lines
{
public:
    bool add(const std::string& line)
    {
        m_pending += line;
        return m_pending.size() < (size_t { 1 } << 20) ? !m_failed : flush();
    }
    bool flush()
    {
        m_failed = m_failed || !(writeOut(m_pending) && flushOut());
        m_pending.clear();
        return !m_failed;
    }

private:
    std::string m_pending;
    bool m_failed = false;
};

int listLinks(LinkWalk& walk, bool json)
{
    Lines lines;
    while (const std::optional<FoundLink> link = walk.next()) {
        if (!lines.add(json ? jsonLine(*link) : tabLine(*link))) {
            tell("cannot write the addresses to standard output");
            return 1;
        }
    }
    if (!lines.flush()) {
        tell("cannot write the addresses to standard output");
        return 1;
    }
    return 0;
}

std::string counted(size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

int saveLinks(LinkWalk& walk, const FindOptions& options)
{
    SystemClock clock;
    const LocaleValues locale = headerLocaleValues();
    BatchSave batch(*options.saveFolder, { clock, locale, makeFileOutput }, options.dryRun);
    size_t written = 0;
    size_t alreadyThere = 0;
    std::vector<std::string> failures;
    Lines lines;
    while (const std::optional<FoundLink> link = walk.next()) {
        const BatchSave::Result result = batch.save(link->url, link->name);
        switch (result.outcome) {
        case BatchSave::Outcome::Written:
            ++written;
            if (options.dryRun)
                lines.add("would write " + result.path + "\t" + link->url + "\n");
            break;
        case BatchSave::Outcome::AlreadyThere:
            ++alreadyThere;
            if (options.dryRun)
                lines.add("already there " + result.path + "\t" + link->url + "\n");
            break;
        case BatchSave::Outcome::Failed:
            failures.push_back(result.path + " (" + result.reason + ")");
            if (options.dryRun)
                lines.add("would fail " + result.path + " (" + result.reason + ")\t" + link->url + "\n");
            break;
        }
    }
    std::string summary = counted(written, "shortcut", "shortcuts")
        + (options.dryRun ? " would be written, " : " written, ") + std::to_string(alreadyThere) + " already there, "
        + std::to_string(failures.size()) + " failed";
    for (size_t i = 0; i < failures.size(); ++i)
        summary += (i == 0 ? ": " : "; ") + failures[i];
    lines.add(summary + "\n");
    if (!lines.flush()) {
        tell("cannot write to standard output");
        return 1;
    }
    return failures.empty() ? 0 : 1;
}

} // namespace

int runFind(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.reserve(arguments.size());
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    const CommandLine commandLine = readCommandLine(kHelp, static_cast<int>(argv.size()), argv.data());
    if (commandLine.exitCode)
        return *commandLine.exitCode;
    FindOptions options;
    if (const std::optional<int> wrong = readOptions(commandLine, options))
        return *wrong;
    const std::optional<std::string> text = readInput(options);
    if (!text)
        return 1;
    LinkWalk walk(*text, options.marks, nameLengthLimit(options));
    return options.saveFolder ? saveLinks(walk, options) : listLinks(walk, options.json);
}

} // namespace linkstow
