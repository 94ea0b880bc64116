/*
 * Opens an input on Windows: a disk file with a size is mapped, other files and devices are read
 * in pieces, and standard input goes through the C stream. Handles close themselves on each way
 * out, while a mapped view lives on in the InputFile until its destructor. Failures come back as
 * the system's own words, made fit for one line.
 */
#include "app/find/input_file.h"
#include "text/unicode_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <windows.h>

namespace linkstow {

namespace {

std::string systemReason(DWORD error)
{
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in `text`, hence
    // the cast of a pointer to a pointer. LocalFree below releases it and accepts null when no
    // message was found.
    const DWORD length
        = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason
        = length > 0 ? unicode::toUtf8(std::wstring_view(text, length)) : "error " + std::to_string(error);
    LocalFree(text);
    // System messages end with a full stop and a line break, which would split the caller's line:
    // "Access is denied." with its break becomes "Access is denied".
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
        reason.pop_back();
    return reason;
}

// Closes its handle at the end of the scope. Both empty values are checked because CreateFileW
// fails with INVALID_HANDLE_VALUE and CreateFileMappingW with null. It must not be copied, or the
// handle would be closed twice.
struct Handle
{
    HANDLE value;
    ~Handle()
    {
        if (value != nullptr && value != INVALID_HANDLE_VALUE)
            CloseHandle(value);
    }
};

bool readWhole(std::FILE* stream, std::string& bytes)
{
    char chunk[1 << 16];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, stream)) > 0)
        bytes.append(chunk, got);
    // fread gives 0 at the end and on an error alike; only ferror tells them apart.
    return std::ferror(stream) == 0;
}

} // namespace

std::optional<InputFile> InputFile::open(const std::string& path, std::string& reason)
{
    InputFile file;
    if (path == "-") {
        if (!readWhole(stdin, file.m_read)) {
            reason = std::strerror(errno);
            return std::nullopt;
        }
        return file;
    }
    // The sharing flags let other programs go on reading, writing or deleting the file while it is
    // open here.
    const Handle handle { CreateFileW(unicode::toUtf16<wchar_t>(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr) };
    if (handle.value == INVALID_HANDLE_VALUE) {
        reason = systemReason(GetLastError());
        return std::nullopt;
    }
    LARGE_INTEGER size {};
    // An empty file cannot be mapped, so it takes the reading loop below and comes back with no
    // bytes. Pipes and devices go there too.
    if (GetFileType(handle.value) == FILE_TYPE_DISK && GetFileSizeEx(handle.value, &size) && size.QuadPart > 0) {
        const Handle mapping { CreateFileMappingW(handle.value, nullptr, PAGE_READONLY, 0, 0, nullptr) };
        if (mapping.value == nullptr) {
            reason = systemReason(GetLastError());
            return std::nullopt;
        }
        // Zero for the length maps the file to its end. The view keeps the mapping alive, so both
        // handles may close when this function returns.
        const void* const view = MapViewOfFile(mapping.value, FILE_MAP_READ, 0, 0, 0);
        if (view == nullptr) {
            reason = systemReason(GetLastError());
            return std::nullopt;
        }
        file.m_mapped = static_cast<const char*>(view);
        file.m_size = static_cast<size_t>(size.QuadPart);
        return file;
    }
    char chunk[1 << 16];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(handle.value, chunk, sizeof chunk, &got, nullptr)) {
            const DWORD error = GetLastError();
            // When the writer closes its end of a pipe, ReadFile fails with ERROR_BROKEN_PIPE;
            // that is the normal end of the input, and the bytes read so far are the result.
            if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF)
                return file;
            reason = systemReason(error);
            return std::nullopt;
        }
        if (got == 0)
            return file;
        file.m_read.append(chunk, got);
    }
}

InputFile::~InputFile()
{
    // Unlike munmap, this call needs no size.
    if (m_mapped != nullptr)
        UnmapViewOfFile(m_mapped);
}

} // namespace linkstow
