/*
 * Answers what the finder asks of the system on Windows, where the main work is the change between
 * the program's UTF-8 and the system's wide text. Arguments are taken from the wide command line,
 * and output goes wide to a console but as bytes to a file or a pipe. programArguments has to run
 * before standard input or output is used, because it also switches both to binary.
 */
#include "app/find/find_system.h"
#include "extract/html_passage.h"
#include "storage/windows_names.h"
#include "text/unicode_text.h"
#include "win32/locale_values_win32.h"
#include "win32/win32_clipboard.h"

#include <fcntl.h>
#include <io.h>
#include <memory>
#include <shellapi.h>
#include <windows.h>

namespace linkstow {

namespace {

// A console takes wide text; a file or a pipe takes the bytes.
bool writeTo(DWORD stream, std::FILE* file, std::string_view bytes)
{
    const HANDLE handle = GetStdHandle(stream);
    DWORD mode = 0;
    // GetConsoleMode fails for a handle that is no console, which is how a redirected stream is
    // told apart.
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr || !GetConsoleMode(handle, &mode))
        return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // WriteConsoleW goes past the stream's buffer, so bytes still waiting there have to go out
    // first to keep their order.
    static_cast<void>(std::fflush(file));
    const std::wstring wide = unicode::toUtf16<wchar_t>(bytes);
    for (size_t at = 0; at < wide.size();) {
        DWORD written = 0;
        // Long text goes out in parts: 20000 units become 8192, 8192 and 3616 if each call takes
        // its part whole. The position moves by what was really written, and a call that wrote
        // nothing counts as a failure, or the loop would not end.
        const auto part = static_cast<DWORD>(std::min<size_t>(wide.size() - at, 8192));
        if (!WriteConsoleW(handle, wide.data() + at, part, &written, nullptr) || written == 0)
            return false;
        at += written;
    }
    return true;
}

// CommandLineToArgvW gives the pointers and their strings as one block, which a single LocalFree
// releases.
struct LocalFreeing
{
    void operator()(LPWSTR* arguments) const { LocalFree(static_cast<HLOCAL>(arguments)); }
};

} // namespace

std::vector<std::string> programArguments(int argc, char* argv[])
{
    // In text mode the runtime would turn line ends around and take a Ctrl-Z in the input for its
    // end, which would break UTF-16 text and byte offsets.
    static_cast<void>(_setmode(_fileno(stdin), _O_BINARY));
    static_cast<void>(_setmode(_fileno(stdout), _O_BINARY));
    int count = 0;
    const std::unique_ptr<LPWSTR, LocalFreeing> wide(CommandLineToArgvW(GetCommandLineW(), &count));
    // If the wide command line cannot be split, the arguments of main serve instead.
    if (!wide)
        return { argv, argv + argc };
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        arguments.push_back(unicode::toUtf8(std::wstring_view(wide.get()[i])));
    return arguments;
}

ClipboardText readClipboardText(bool preferHtml)
{
    Win32Clipboard clipboard(nullptr);
    std::string text = pressText(clipboard, preferHtml);
    // Asked after the reading for the same reason that an empty text is a valid answer: silence
    // has to be told apart from a clipboard without text.
    if (clipboard.ownerFellSilent())
        return { std::nullopt, "its owner did not answer within 5 s" };
    return { std::move(text), {} };
}

bool forbiddenInName(char c) { return isForbiddenInWindowsName(c); }

LocaleValues headerLocaleValues() { return systemLocaleValues(); }

bool writeOut(std::string_view bytes) { return writeTo(STD_OUTPUT_HANDLE, stdout, bytes); }

void writeError(std::string_view bytes) { static_cast<void>(writeTo(STD_ERROR_HANDLE, stderr, bytes)); }

bool flushOut() { return std::fflush(stdout) == 0; }

} // namespace linkstow
