// Ends every program that runs from one folder, so that the installer can replace or remove its
// files at once: a file that is in use would otherwise be left as a temporary copy until the next
// restart. Each top-level window of such a program is asked to close, as if the person closed it;
// a program still running after a grace period is ended.
//   usage: close-running.exe FOLDER
// FOLDER may end in "\." (a quoted "C:\x\" would end in an escaped quote). Exit code 0 when none
// of them runs any more, 1 when one is still running, 2 on a wrong call.
#include <array>
#include <cwctype>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>
#include <windows.h>
// These two need the definitions of windows.h before them.
#include <shellapi.h>
#include <tlhelp32.h>

namespace {

constexpr DWORD kCloseGraceMs = 10000;
constexpr DWORD kEndGraceMs = 5000;

struct HandleCloser
{
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

struct RunningProgram
{
    DWORD id;
    UniqueHandle process;
};

std::wstring lowerCase(std::wstring text)
{
    for (wchar_t& character : text)
        character = static_cast<wchar_t>(std::towlower(character));
    return text;
}

// The folder in full, without a trailing separator, in lower case, for comparing.
std::wstring comparableFolder(const std::wstring& path)
{
    std::array<wchar_t, 32768> full {};
    const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    std::wstring folder = length > 0 && length < full.size() ? std::wstring(full.data(), length) : path;
    while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.pop_back();
    return lowerCase(std::move(folder));
}

std::wstring imageFolder(HANDLE process)
{
    std::array<wchar_t, 32768> path {};
    auto size = static_cast<DWORD>(path.size());
    if (!QueryFullProcessImageNameW(process, 0, path.data(), &size))
        return {};
    std::wstring image(path.data(), size);
    const auto separator = image.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring() : comparableFolder(image.substr(0, separator));
}

std::vector<RunningProgram> programsIn(const std::wstring& folder)
{
    std::vector<RunningProgram> programs;
    const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (snapshot.get() == INVALID_HANDLE_VALUE) // NOLINT(performance-no-int-to-ptr)
        return programs;
    PROCESSENTRY32W entry {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE, FALSE,
                                         entry.th32ProcessID));
        if (process && entry.th32ProcessID != GetCurrentProcessId() && imageFolder(process.get()) == folder)
            programs.push_back({ entry.th32ProcessID, std::move(process) });
    }
    return programs;
}

BOOL CALLBACK askToClose(HWND window, LPARAM programsPointer)
{
    const auto& programs = *reinterpret_cast<const std::vector<RunningProgram>*>(programsPointer);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    for (const RunningProgram& program : programs) {
        if (program.id == owner && IsWindowVisible(window))
            PostMessageW(window, WM_CLOSE, 0, 0);
    }
    return TRUE;
}

// Waits until every program has ended or the time is up; true when all have ended.
bool awaitEnd(const std::vector<RunningProgram>& programs, DWORD milliseconds)
{
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    for (const RunningProgram& program : programs) {
        const ULONGLONG now = GetTickCount64();
        const DWORD left = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
        if (WaitForSingleObject(program.process.get(), left) != WAIT_OBJECT_0)
            return false;
    }
    return true;
}

bool closeProgramsIn(const std::wstring& folder)
{
    const std::vector<RunningProgram> programs = programsIn(comparableFolder(folder));
    if (programs.empty())
        return true;
    EnumWindows(askToClose, reinterpret_cast<LPARAM>(&programs));
    if (awaitEnd(programs, kCloseGraceMs))
        return true;
    for (const RunningProgram& program : programs)
        TerminateProcess(program.process.get(), 1);
    return awaitEnd(programs, kEndGraceMs);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    int count = 0;
    const std::unique_ptr<LPWSTR, decltype(&LocalFree)> arguments(CommandLineToArgvW(GetCommandLineW(), &count),
                                                                  &LocalFree);
    if (!arguments || count != 2)
        return 2;
    return closeProgramsIn(arguments.get()[1]) ? 0 : 1;
}
