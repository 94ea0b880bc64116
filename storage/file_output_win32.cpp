#include "storage/file_output_win32.h"

#include "text/unicode_text.h"

#include <algorithm>
#include <array>
#include <cwchar>
#include <optional>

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

// What stands at the path, when it is something a save may not replace: a folder, a read-only
// file (even where the system would move a file over it) or something that is no disk file. A
// path that cannot be looked at is left to the move, which fails where the target may not be
// replaced.
SaveFailure refusalOf(const std::wstring& path, DWORD& attributes)
{
    attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return SaveFailure::None;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return SaveFailure::FolderAtName;
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return SaveFailure::ReadOnlyFile;
    const HANDLE existing
        = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                      FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (existing == INVALID_HANDLE_VALUE)
        return SaveFailure::None;
    const bool disk = isDiskFile(existing);
    CloseHandle(existing);
    return disk ? SaveFailure::None : SaveFailure::NotAFile;
}

// Whether another program holds the file so that it may not be removed or replaced.
bool isHeldOpen(const std::wstring& path)
{
    const HANDLE probe = CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

std::wstring lastPartOf(const std::wstring& path) { return path.substr(folderOf(path).size()); }

bool sameNames(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE)
        == CSTR_EQUAL;
}

// Which file a handle holds: its number on its volume (the file never leaves the target's folder,
// and Wine tells a volume only to some handles). Nothing where the system cannot tell.
std::optional<std::array<DWORD, 2>> identityOf(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION information {};
    if (file == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(file, &information))
        return std::nullopt;
    return std::array<DWORD, 2> { information.nFileIndexHigh, information.nFileIndexLow };
}

std::optional<std::array<DWORD, 2>> identityAt(const std::wstring& path)
{
    const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    const std::optional<std::array<DWORD, 2>> identity = identityOf(file);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    return identity;
}

// The name a folder's listing gives the entry at the path, or nothing where none stands there.
std::optional<std::wstring> listedNameAt(const std::wstring& path)
{
    WIN32_FIND_DATAW found {};
    const HANDLE search = FindFirstFileW(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return std::nullopt;
    FindClose(search);
    return std::wstring(found.cFileName);
}

// Removes the entries of a folder that are the given file, whatever their names.
void removeUnderAnyName(const std::wstring& folder, const std::array<DWORD, 2>& identity)
{
    WIN32_FIND_DATAW found {};
    const HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring path = folder + found.cFileName;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && identityAt(path) == identity)
            DeleteFileW(path.c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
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
    m_failure = SaveFailure::None;
    return reported(createBeside(path));
}

bool Win32FileOutput::reported(bool succeeded)
{
    if (!succeeded && m_error == ERROR_SUCCESS)
        m_error = GetLastError();
    return succeeded;
}

bool Win32FileOutput::failedFor(SaveFailure failure, DWORD error)
{
    m_failure = failure;
    SetLastError(error);
    return false;
}

SaveFailure Win32FileOutput::failure() const
{
    if (m_failure != SaveFailure::None || m_error == ERROR_SUCCESS)
        return m_failure;
    switch (m_error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return SaveFailure::FileInUse;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return SaveFailure::DiskFull;
    case ERROR_WRITE_PROTECT:
        return SaveFailure::ReadOnlyDisk;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
        return SaveFailure::NameTooLong;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return SaveFailure::FolderMissing;
    case ERROR_ACCESS_DENIED:
        return SaveFailure::NoPermission;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return SaveFailure::NameTaken;
    case ERROR_INVALID_NAME:
        return SaveFailure::ForbiddenName;
    default:
        return SaveFailure::Other;
    }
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
    if (refusesName(path))
        return failedFor(isReservedDeviceName(path) ? SaveFailure::NotAFile : SaveFailure::ForbiddenName,
                         ERROR_INVALID_NAME);
    const std::wstring target = wide(path);
    DWORD attributes = 0;
    const SaveFailure refusal = refusalOf(target, attributes);
    if (refusal != SaveFailure::None)
        return failedFor(refusal, ERROR_INVALID_NAME);
    if (neverReplacing() && attributes != INVALID_FILE_ATTRIBUTES)
        return failedFor(SaveFailure::NameTaken, ERROR_FILE_EXISTS);
    if (!createNewFileIn(folderOf(target)))
        return false;
    if (!isDiskFile(m_file)) {
        discard();
        return failedFor(SaveFailure::NotAFile, ERROR_INVALID_NAME);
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
    if (!flushed || !closed) {
        reported(false);
        discard();
        return false;
    }
    if (!runBeforePlacing()) {
        // The Recycle Bin and a move beside refuse a file that another program holds open.
        failedFor(isHeldOpen(m_target) ? SaveFailure::FileInUse : SaveFailure::OldLinkNotKept, ERROR_FILE_EXISTS);
        reported(false);
        discard();
        return false;
    }
    // A handle that lets the file be moved follows it, so that a name the file system changed
    // can be told and the file found there.
    const HANDLE follower
        = CreateFileW(m_newFile.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    const DWORD flags = neverReplacing() ? MOVEFILE_WRITE_THROUGH : MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    const bool moved = m_calls.moveFileEx(m_newFile.c_str(), m_target.c_str(), flags) != 0 || refusedMove();
    if (moved)
        m_newFile.clear();
    const bool placed = moved && standsUnderItsName(follower);
    if (follower != INVALID_HANDLE_VALUE)
        CloseHandle(follower);
    if (!placed) {
        reported(false);
        const DWORD error = GetLastError();
        discard();
        SetLastError(error);
        return false;
    }
    return true;
}

// Always false: tells why the move failed where the system's answer says too little.
bool Win32FileOutput::refusedMove()
{
    const DWORD error = GetLastError();
    if ((error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) && isHeldOpen(m_target))
        return failedFor(SaveFailure::FileInUse, error);
    SetLastError(error);
    return false;
}

// The file must stand under exactly the name asked for, letter case aside: a file system may cut
// or change a name (Wine cuts long names at its own limit). Else the file goes from where it is.
// Where the system cannot tell which file the moved one is, the name alone is looked at.
bool Win32FileOutput::standsUnderItsName(HANDLE moved)
{
    const std::optional<std::array<DWORD, 2>> identity = identityOf(moved);
    const std::optional<std::wstring> listed = listedNameAt(m_target);
    if (listed && sameNames(*listed, lastPartOf(m_target)) && (!identity || identityAt(m_target) == identity))
        return true;
    if (identity)
        removeUnderAnyName(folderOf(m_target), *identity);
    return failedFor(SaveFailure::NameChanged, ERROR_INVALID_NAME);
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
