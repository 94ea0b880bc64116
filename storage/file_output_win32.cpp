#include "storage/file_output_win32.h"

#include "text/unicode_text.h"

#include <algorithm>
#include <array>
#include <cwchar>

namespace linkstow {

namespace {

// Attributes of a replaced file that the new one takes over; a read-only target is never replaced.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
constexpr int kNewNameTries = 100;

std::wstring wide(std::string_view text) { return unicode::toUtf16<wchar_t>(text); }

// The folder part that a new file beside the target is made in: up to the last separator, or
// the drive of a drive-relative name (C:name.url).
template<typename Text> Text folderOf(const Text& path)
{
    using Unit = typename Text::value_type;
    const Unit separators[] = { Unit('\\'), Unit('/'), Unit() };
    const size_t separator = path.find_last_of(separators);
    if (separator != Text::npos)
        return path.substr(0, separator + 1);
    return path.size() >= 2 && path[1] == Unit(':') ? path.substr(0, 2) : Text();
}

bool isDiskFile(HANDLE file) { return GetFileType(file) == FILE_TYPE_DISK; }

// False when something that is no ordinary disk file stands at the path. A path that cannot be
// looked at is left to the move, which fails where the target may not be replaced.
bool mayReplace(const std::wstring& path, DWORD& attributes)
{
    attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return true;
    // A read-only file may not be replaced, even where the system would move a file over it.
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0)
        return false;
    const HANDLE existing
        = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                      FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (existing == INVALID_HANDLE_VALUE)
        return true;
    const bool disk = isDiskFile(existing);
    CloseHandle(existing);
    return disk;
}

} // namespace

const Win32Calls& systemWin32Calls()
{
    static const Win32Calls calls {
        [](HANDLE file, const void* data, DWORD size, DWORD* written) {
            return WriteFile(file, data, size, written, nullptr);
        },
        [](HANDLE file) { return FlushFileBuffers(file); },
        [](const wchar_t* from, const wchar_t* to, DWORD flags) { return MoveFileExW(from, to, flags); },
    };
    return calls;
}

std::unique_ptr<FileOutput> makeFileOutput() { return std::make_unique<Win32FileOutput>(); }

Win32FileOutput::~Win32FileOutput() { discard(); }

bool Win32FileOutput::create(const std::string& path)
{
    m_error = ERROR_SUCCESS;
    return reported(createBeside(path));
}

bool Win32FileOutput::reported(bool succeeded)
{
    if (!succeeded && m_error == ERROR_SUCCESS)
        m_error = GetLastError();
    return succeeded;
}

// The system's message in its own language, without the line break it ends with.
std::string Win32FileOutput::failureReason() const
{
    if (m_error == ERROR_SUCCESS)
        return {};
    wchar_t* message = nullptr;
    const DWORD length
        = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, m_error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    std::wstring text = length > 0 ? std::wstring(message, length) : L"Error " + std::to_wstring(m_error);
    LocalFree(message);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
        text.pop_back();
    return unicode::toUtf8(std::wstring_view(text));
}

bool refusesName(std::string_view path)
{
    return path.empty() || hasForbiddenCharacter(path) || isReservedDeviceName(path);
}

bool Win32FileOutput::createBeside(const std::string& path)
{
    discard();
    // A forbidden character is refused here, before the disk is touched, so that a colon never
    // makes a stream of another file and the answer does not depend on the file system.
    if (refusesName(path)) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    const std::wstring target = wide(path);
    DWORD attributes = 0;
    if (!mayReplace(target, attributes)) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    if (!createNewFileIn(folderOf(target)))
        return false;
    if (!isDiskFile(m_file)) {
        discard();
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    m_target = target;
    m_keptAttributes = attributes == INVALID_FILE_ATTRIBUTES ? 0 : attributes & kKeptAttributes;
    return true;
}

// CREATE_NEW never opens what already stands at a name, a link included; a taken name is
// followed by another. Near the system's path limit the name is as short as ".url".
bool Win32FileOutput::createNewFileIn(const std::wstring& folder)
{
    static unsigned counter = 0;
    const bool shortName = folder.size() + 16 >= MAX_PATH;
    for (int attempt = 0; attempt < kNewNameTries; ++attempt) {
        const unsigned unique = static_cast<unsigned>(++counter + GetTickCount());
        std::array<wchar_t, 32> name {};
        if (shortName)
            static_cast<void>(std::swprintf(name.data(), name.size(), L"~%03x", unique & 0xFFFU));
        else
            static_cast<void>(std::swprintf(name.data(), name.size(), L"~ls%05lx%04x.tmp",
                                            static_cast<unsigned long>(GetCurrentProcessId() & 0xFFFFFUL),
                                            unique & 0xFFFFU));
        std::wstring candidate = folder + name.data();
        m_file = CreateFileW(candidate.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (m_file != INVALID_HANDLE_VALUE) {
            m_newFile = std::move(candidate);
            return true;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return false;
    }
    return false;
}

bool Win32FileOutput::write(std::string_view bytes)
{
    if (m_file == INVALID_HANDLE_VALUE || m_writeFailed) {
        SetLastError(ERROR_INVALID_HANDLE);
        return reported(false);
    }
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1U << 30));
        DWORD written = 0;
        if (!m_calls.writeFile(m_file, bytes.data(), chunk, &written) || written == 0) {
            m_writeFailed = true;
            return reported(false);
        }
        bytes.remove_prefix(written);
    }
    return true;
}

bool Win32FileOutput::close()
{
    if (m_file == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return reported(false);
    }
    if (m_writeFailed) {
        discard();
        return false;
    }
    const bool flushed = m_calls.flushFileBuffers(m_file) != 0;
    const bool closed = CloseHandle(m_file) != 0;
    m_file = INVALID_HANDLE_VALUE;
    if (flushed && closed && m_keptAttributes != 0)
        SetFileAttributesW(m_newFile.c_str(), m_keptAttributes);
    if (flushed && closed)
        runBeforePlacing();
    if (!flushed || !closed
        || !m_calls.moveFileEx(m_newFile.c_str(), m_target.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        reported(false);
        const DWORD error = GetLastError();
        discard();
        SetLastError(error);
        return false;
    }
    m_newFile.clear();
    return true;
}

void Win32FileOutput::discard()
{
    m_writeFailed = false;
    if (m_file != INVALID_HANDLE_VALUE) {
        CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
    }
    if (!m_newFile.empty()) {
        DeleteFileW(m_newFile.c_str());
        m_newFile.clear();
    }
}

} // namespace linkstow
