#pragma once

#include "storage/file_output.h"
#include "storage/windows_names.h"

#include <string>
#include <string_view>
#include <windows.h>

namespace linkstow {

// True for a path that the file output refuses before it touches the disk: an empty one, one
// with a forbidden character, or one whose file name is a device's.
bool refusesName(std::string_view path);

// The most UTF-16 units a path may hold without the long-path form: one less than MAX_PATH, for
// the NUL that ends it.
constexpr size_t kLongestPathUnits = MAX_PATH - 1;

// The system calls a file needs, replaceable so that tests can make them fail.
struct Win32Calls
{
    BOOL (*writeFile)(HANDLE file, const void* data, DWORD size, DWORD* written);
    BOOL (*flushFileBuffers)(HANDLE file);
    BOOL (*moveFileEx)(const wchar_t* from, const wchar_t* to, DWORD flags);
};

const Win32Calls& systemWin32Calls();

// Writes a new file beside the target under a name of its own, and moves it over the target only
// when every byte is on the disk. Paths are UTF-8, given to the system as UTF-16 (the W calls).
class Win32FileOutput final : public FileOutput
{
public:
    explicit Win32FileOutput(const Win32Calls& calls = systemWin32Calls())
        : m_calls(calls)
    {}
    ~Win32FileOutput() override;
    Win32FileOutput(const Win32FileOutput&) = delete;
    Win32FileOutput& operator=(const Win32FileOutput&) = delete;

    bool create(const std::string& path) override;
    bool write(std::string_view bytes) override;
    bool close() override;
    std::string failureReason() const override;
    SaveFailure failure() const override;

private:
    bool createBeside(const std::string& path);
    bool reported(bool succeeded);
    bool failedFor(SaveFailure failure, DWORD error);
    bool refusedMove();
    bool standsUnderItsName(HANDLE moved);
    bool createNewFileIn(const std::wstring& folder);
    void discard();

    const Win32Calls& m_calls;
    HANDLE m_file = INVALID_HANDLE_VALUE;
    std::wstring m_target;
    std::wstring m_newFile;
    DWORD m_keptAttributes = 0;
    bool m_writeFailed = false; // a file that missed bytes never takes the target's place
    DWORD m_error = ERROR_SUCCESS; // of the last failure
    SaveFailure m_failure = SaveFailure::None; // where the output itself told why, else from m_error
};

} // namespace linkstow
