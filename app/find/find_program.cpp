/*
 * Turns a command line into one run over texts: the options are read and checked, the name limit
 * is settled, then the clipboard's text or one input after another is walked for addresses, and
 * what the walk finds goes straight to a single Found object that lists or saves it. Found and its
 * Lines are shared by the inputs, so a failed write or save early on still shows in the exit code.
 * finish() has to follow the last walk, because it flushes the pending lines and gives that code.
 * An input that cannot be read does not keep the later ones from their turn.
 */
#include "app/find/find_program.h"

#include "app/find/find_system.h"
#include "app/find/input_file.h"
#include "app/find/link_lines.h"
#include "cli/command_line.h"
#include "extract/link_finder.h"
#include "extract/link_walk.h"
#include "extract/name_derivation.h"
#include "extract/tidy_walk.h"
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
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

namespace linkstow {

namespace {

constexpr const char* kProgram = "linkstow-find";

// True marks an option that takes a value, which readOptions fetches with value(); false marks a
// bare switch, asked for with has(). A new option needs its entry here, its lines in the usage
// text and its reading in readOptions.
constexpr CommandLineOption kOptions[] = {
    { "--side", true },       { "--keep-html", false }, { "--name-length", true },
    { "--json", false },      { "--save", true },       { "--dry-run", false },
    { "--clipboard", false }, { "--html", false },      { "--tidy", false },
};

// The text of --help around the default name length, which only the settings reader states.
constexpr const char* kUsageBeforeDefault
    = "Usage: linkstow-find [OPTION]... [FILE]...\n"
      "Lists every web address of a text with the name that LinkStow's Find URL proposes for it,\n"
      "walking the text as press after press of Find URL would. The text is each FILE in turn, or\n"
      "standard input when FILE is - or absent; UTF-8 (with or without a byte order mark), UTF-16\n"
      "with its byte order mark, else the bytes as they are. Each address is one line: the\n"
      "address, a tab, the name; with more than one FILE, the file and a tab first.\n"
      "\n"
      "  --tidy             take addresses and names as a reader would: http, https, ftp,\n"
      "                     www. and mailto: addresses without the punctuation behind them,\n"
      "                     each once; a Markdown link named by its label, an HTML anchor by\n"
      "                     its text; a name keeps dots, hyphens and brackets\n"
      "  --clipboard        read the text on the system clipboard (it is never written); where\n"
      "                     its text holds no address, the links of the copied HTML, as Find URL\n"
      "  --html             with --clipboard: the links of the copied HTML whenever there is HTML\n"
      "  --side SIDE        take names from the text before or after each address, or from\n"
      "                     the longer side: before, after or automatic (the default)\n"
      "  --keep-html        keep HTML markup in the names (Skip HTML off)\n"
      "  --name-length N    the most bytes a name keeps; 0 or less for no limit (default:\n"
      "                     NameLength of the settings file, else ";
constexpr const char* kUsageAfterDefault
    = ")\n"
      "  --json             one JSON object per line: url, name and offset (in bytes), and\n"
      "                     file with more than one FILE\n"
      "  --save DIR         save every address as an Internet Shortcut (NAME.url) in DIR,\n"
      "                     never replacing one: a name in use gets \"NAME (2).url\" and so on;\n"
      "                     each failure and the count of saves go to standard error\n"
      "  --dry-run          with --save: list what would be written, write nothing\n"
      "  -h, --help         show this help and exit\n"
      "  --version          show the version and exit\n"
      "\n"
      "Exit status: 0 when all went well (a text without an address too), 1 when an input\n"
      "could not be read, the list not written, a shortcut not saved or a text is beyond what\n"
      "the walk reads (a press reads 2 GiB; --tidy has no limit), 2 for a wrong command line.\n";

// Has to stay above kHelp, which keeps a pointer into this string: objects of one file are
// constructed in the order of their definitions.
const std::string kUsage = kUsageBeforeDefault + std::to_string(StartSettings {}.nameLengthLimit) + kUsageAfterDefault;

const CommandLineHelp kHelp {
    .program = kProgram,
    .usage = kUsage.c_str(),
    .takesFiles = true,
    .options = kOptions,
    .anyNumberOfFiles = true,
    .shortHelp = true,
};

// Messages go to standard error, so that standard output holds nothing but the list and can be
// piped on.
void tell(const std::string& line) { writeError(std::string(kProgram) + ": " + line + "\n"); }

// Gives 2, the exit code of a wrong command line, so that a caller can report and return in one
// statement.
int wrongUse(const std::string& line)
{
    tell(line + " (see " + kProgram + " --help)");
    return 2;
}

// The checked command line. Found keeps a reference to it, so it has to outlive the Found made
// from it.
struct FindOptions
{
    NameMarks marks;
    // Empty when the option was not given, which is not the same as 0: a 0 is passed on as the
    // limit, while an empty value sends nameLengthLimit to the settings.
    std::optional<int32_t> nameLength;
    std::optional<std::string> saveFolder;
    bool dryRun = false;
    bool json = false;
    bool clipboard = false;
    bool html = false;
    bool tidy = false;
    std::vector<std::string> files;
};

// The whole text has to be the number: "12" gives 12, while "12x" stops at the x and gives
// nothing. "3000000000" is beyond 32 bits and sets the error, and so does an empty text. A leading
// plus sign or space is refused too, since from_chars skips neither.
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
    // The option is the negative of the mark: HTML is skipped unless --keep-html was given.
    options.marks.skipHtml = !commandLine.has("--keep-html");
    if (const std::optional<std::string> length = commandLine.value("--name-length")) {
        options.nameLength = wholeNumber(*length);
        if (!options.nameLength)
            return wrongUse("--name-length takes a whole number from -2147483648 to 2147483647, not \"" + *length
                            + "\"");
    }
    options.saveFolder = commandLine.value("--save");
    // An empty value still counts as given, so without this check it would go on to the batch as a
    // folder without a name.
    if (options.saveFolder && options.saveFolder->empty())
        return wrongUse("--save takes a folder, not an empty text");
    options.dryRun = commandLine.has("--dry-run");
    options.json = commandLine.has("--json");
    options.clipboard = commandLine.has("--clipboard");
    options.tidy = commandLine.has("--tidy");
    options.html = commandLine.has("--html");
    // The combinations are checked once the single options have been read, so the order in which
    // the user gave them makes no difference. The first conflict found is the one reported.
    if (options.dryRun && !options.saveFolder)
        return wrongUse("--dry-run goes with --save DIR");
    if (options.json && options.saveFolder)
        return wrongUse("--json lists the addresses, --save saves them: give one of them");
    if (options.html && !options.clipboard)
        return wrongUse("--html goes with --clipboard");
    if (options.clipboard && !commandLine.files.empty())
        return wrongUse("--clipboard reads no file, yet " + commandLine.files.front() + " was given");
    // No file at all means standard input. From here on the list has at least one entry, and
    // runFind needs no case of its own for an empty one.
    options.files = commandLine.files.empty() ? std::vector<std::string> { "-" } : commandLine.files;
    // Nothing means the command line is right and the run can go on.
    return std::nullopt;
}

// The command line wins over the settings file, which is read only when --name-length was not
// given.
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
    bool add(std::string_view line)
    {
        m_pending += line;
        return added();
    }
    // The same for a line that `write` appends to the piece itself.
    template<typename Write> bool addWritten(Write write)
    {
        // The caller writes behind the lines that still wait here, which spares a temporary string
        // for each address. It may append but must leave what is already there alone.
        write(m_pending);
        return added();
    }
    bool flush()
    {
        // The earlier failure is asked first, so once a piece was lost nothing more is written and
        // the output cannot go on after a gap.
        m_failed = m_failed || !(writeOut(m_pending) && flushOut());
        // Cleared after a failure too, or the lines of a long walk would pile up in memory with
        // nowhere to go.
        m_pending.clear();
        return !m_failed;
    }

private:
    // Below 1 MiB the line just waits and the answer is whether an earlier piece failed: at
    // 1048575 bytes nothing is written, at 1048576 the piece goes out. The check comes after the
    // whole line was appended, so a piece ends at a line's end and may be larger than 1 MiB.
    bool added() { return m_pending.size() < (size_t { 1 } << 20) ? !m_failed : flush(); }

    std::string m_pending;
    bool m_failed = false;
};

// A press reads at most this much of what the press before it left: its positions are 32-bit.
constexpr size_t kPressBytes = std::numeric_limits<int32_t>::max();

// The walk of one text: as presses give it, or as a reader takes it. Where the presses' walk
// would stop short of an address or cut one at the end of what a press reads, it stops there
// and says where, so that no address is lost or cut without a word.
class TextWalk
{
public:
    // Keeps a view of the text, not a copy, so the bytes have to outlive the walk. One of the two
    // walks is made here, and next() tells by m_tidy which one it is.
    TextWalk(std::string_view text, const FindOptions& options, int32_t limit)
        : m_text(text)
    {
        if (options.tidy)
            m_tidy.emplace(text, TidyNames { nameSide(options.marks), options.marks.skipHtml, limit, forbiddenInName });
        else
            m_presses.emplace(text, options.marks, limit);
    }

    // The next address into `link`, whose strings keep their room; false once there is none.
    bool next(FoundLink& link)
    {
        if (m_tidy) {
            // The tidy walk has no press limit, so this branch leaves m_stoppedAt empty and such a
            // walk counts as whole.
            std::optional<FoundLink> found = m_tidy->next();
            if (found)
                link = std::move(*found);
            return found.has_value();
        }
        const bool found = m_presses->next(link);
        if (found) {
            const size_t end = link.offset + link.url.size();
            // An address that ends right where the press's reading ends, with text still behind
            // it, may have been cut there. With a press from byte 0, an end at 2147483647 in a
            // longer text stops the walk at the address's offset, and the address is not handed
            // out. If the text ends at that same byte, the address is complete and is kept.
            if (end - m_pressFrom >= kPressBytes && end < walkedText().size()) {
                m_stoppedAt = link.offset;
                return false;
            }
            // The next press is counted from one past the address's end. For an address at the
            // very end of the text this lies one beyond its size; the size checks below then fail,
            // so substr is not called with that position.
            m_pressFrom = end + 1;
        } else if (m_text.size() > m_pressFrom + kPressBytes && walkedText().size() > m_pressFrom + kPressBytes) {
            // The press found nothing, yet the text goes on beyond what it could read. Only if the
            // remainder shows a scheme or a full stop before a word is this a stop; otherwise the
            // walk ends as whole. The plain size is compared before this point because
            // walkedText() may have to search gigabytes for a NUL.
            const std::string_view rest = walkedText().substr(m_pressFrom);
            if (findScheme(rest) != std::string_view::npos || findFullStopBeforeWord(rest) != std::string_view::npos)
                m_stoppedAt = m_pressFrom;
        }
        return found;
    }

    // Where the walk stopped short, if it did.
    std::optional<size_t> stoppedAt() const { return m_stoppedAt; }

private:
    // Like the clipboard's text, the text the presses walk ends at its first NUL. Looked for only
    // where a press's limit is near.
    std::string_view walkedText()
    {
        // Searched once and kept. Without a NUL, find gives npos and substr then takes the whole
        // text.
        if (!m_walked)
            m_walked = m_text.substr(0, m_text.find('\0'));
        return *m_walked;
    }

    std::string_view m_text;
    std::optional<std::string_view> m_walked;
    std::optional<LinkWalk> m_presses;
    std::optional<TidyWalk> m_tidy;
    // Where the current press began to read, as a byte offset into the text; the limit is measured
    // from here and not from the start of the text.
    size_t m_pressFrom = 0;
    std::optional<size_t> m_stoppedAt;
};

// What is done with the addresses: listed, or saved as one batch across every input.
class Found
{
public:
    Found(const FindOptions& options, bool named)
        : m_options(options)
        , m_named(named)
    {
        // Whether m_batch exists decides between saving and listing in take() and finish(). There
        // is one batch for the whole run, so names from different inputs are weighed against each
        // other.
        if (options.saveFolder)
            m_batch.emplace(*options.saveFolder, BatchSave::Tools { m_clock, m_locale, makeFileOutput },
                            options.dryRun);
    }

    void take(const FoundLink& link, const std::string& file)
    {
        // The file is passed on only when there is more than one input, which is what adds the
        // file column or the file member to a line.
        const std::optional<std::string_view> named = m_named ? std::optional<std::string_view>(file) : std::nullopt;
        if (!m_batch) {
            // The new line stands left of && so that it is added even after a failure, while
            // m_listed stays false once it has been false.
            m_listed = m_lines.addWritten([&](std::string& out) {
                if (m_options.json)
                    appendJsonLine(out, link, named);
                else
                    appendTabLine(out, link, named);
            }) && m_listed;
            return;
        }
        // The input's name plays no part in a save. The result's path is what the messages show,
        // so a numbered name appears as it was chosen.
        const BatchSave::Result result = m_batch->save(link.url, link.name);
        switch (result.outcome) {
        case BatchSave::Outcome::Written:
            ++m_written;
            list("would write " + result.path + "\t" + link.url + "\n");
            break;
        case BatchSave::Outcome::AlreadyThere:
            ++m_alreadyThere;
            list("already there " + result.path + "\t" + link.url + "\n");
            break;
        case BatchSave::Outcome::Failed:
            ++m_failed;
            // A dry run puts the failure in its list on standard output, beside the other lines; a
            // real save reports it on standard error at once and goes on with the next address.
            if (m_options.dryRun)
                list("would fail " + result.path + ": " + result.reason + "\t" + link.url + "\n");
            else
                tell("not saved: " + result.path + ": " + result.reason);
            break;
        }
    }

    // Gives the exit code of the listing or the saves.
    int finish()
    {
        // The flush comes first, so the last piece, which is mostly smaller than 1 MiB, goes out
        // before the result is judged. A lost list ends here with 1 and no count of saves.
        if (!m_lines.flush() || !m_listed) {
            tell("cannot write to standard output");
            return 1;
        }
        if (!m_batch)
            return 0;
        writeError(std::to_string(m_written) + (m_written == 1 ? " shortcut" : " shortcuts")
                   + (m_options.dryRun ? " would be written, " : " written, ") + std::to_string(m_alreadyThere)
                   + " already there, " + std::to_string(m_failed) + " failed\n");
        // Shortcuts that were already there do not count against the run; one failed save is
        // enough for 1.
        return m_failed == 0 ? 0 : 1;
    }

private:
    // Only a dry run lists the saves: the real ones go on whatever standard output takes.
    void list(const std::string& line)
    {
        if (m_options.dryRun)
            m_listed = m_lines.add(line) && m_listed;
    }

    const FindOptions& m_options;
    bool m_named;
    // The clock and the locale values stand above m_batch because it is given them: members are
    // constructed in this order and destroyed in reverse, so both are there for as long as the
    // batch is.
    SystemClock m_clock;
    LocaleValues m_locale = headerLocaleValues();
    std::optional<BatchSave> m_batch;
    Lines m_lines;
    bool m_listed = true;
    size_t m_written = 0;
    size_t m_alreadyThere = 0;
    size_t m_failed = 0;
};

// Walks one text into what is done with its addresses; false when the walk stopped short.
bool walkText(std::string_view text, const std::string& file, const FindOptions& options, int32_t limit, Found& found)
{
    TextWalk walk(text, options, limit);
    // One link serves the whole walk, so the room its strings gained is used again. take() must
    // therefore be done with it when it returns.
    FoundLink link;
    while (walk.next(link))
        found.take(link, file);
    // The addresses before the stop have already been listed or saved; the message and the false
    // result tell that the rest was not.
    if (const std::optional<size_t> stopped = walk.stoppedAt()) {
        tell(file + ": stopped at byte " + std::to_string(*stopped)
             + ": one press reads 2 GiB at most, and the text goes on with an address (--tidy reads any size)");
        return false;
    }
    return true;
}

// Used for the messages of the walk and, with several inputs, also for the file given in the list,
// where "-" appears as "(standard input)".
std::string shownName(const std::string& file) { return file == "-" ? std::string("(standard input)") : file; }

} // namespace

int runFind(const std::vector<std::string>& arguments)
{
    // The pointers lead into the strings of `arguments`, which stay put for the whole call. The
    // const_cast is there only because the parser takes the argv type of main.
    std::vector<char*> argv;
    argv.reserve(arguments.size());
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    const CommandLine commandLine = readCommandLine(kHelp, static_cast<int>(argv.size()), argv.data());
    // A set code means the command line was settled there and the run ends before any input is
    // opened.
    if (commandLine.exitCode)
        return *commandLine.exitCode;
    FindOptions options;
    if (const std::optional<int> wrong = readOptions(commandLine, options))
        return *wrong;
    const int32_t limit = nameLengthLimit(options);
    // The count of inputs decides once, for all lines, whether they carry the file; the same input
    // given twice counts as two.
    Found found(options, options.files.size() > 1);
    bool whole = true;
    if (options.clipboard) {
        ClipboardText clipboard = readClipboardText(options.html);
        if (!clipboard.text) {
            tell("cannot read the clipboard: " + clipboard.cause);
            // Nothing has been listed or saved at this point, so returning without finish() loses
            // nothing.
            return 1;
        }
        whole = walkText(*clipboard.text, "the clipboard", options, limit, found);
    } else {
        for (const std::string& file : options.files) {
            std::string reason;
            const std::optional<InputFile> input = InputFile::open(file, reason);
            if (!input) {
                tell("cannot read " + (file == "-" ? std::string("standard input") : file) + ": " + reason);
                // The failure is only noted, so the remaining files still get their turn and the
                // exit code becomes 1 at the end.
                whole = false;
                continue;
            }
            // Has to outlive the walk, as `input` does: the view that inputText gives leads into
            // one or the other.
            std::string converted;
            // The walk stands left of &&, or one failed input would keep the later ones from being
            // walked at all.
            whole = walkText(inputText(input->bytes(), converted), shownName(file), options, limit, found) && whole;
        }
    }
    const int code = found.finish();
    // An unread or half-walked input outweighs a clean finish, but finish() has run by then, so
    // what was found is still written out.
    return whole ? code : 1;
}

} // namespace linkstow
