#include "storage/file_output_posix.h"

#include "text/folder_part.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <random>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <unordered_set>
#include <utility>

namespace linkstow {

namespace {

// A folder is looked through for the new files of killed saves at the first save into it that a
// process makes: a batch of many saves into one folder would read it whole at each.
bool firstSaveIntoInThisProcess(const std::string& folder)
{
    static std::mutex guard;
    static std::unordered_set<std::string> looked;
    const std::lock_guard<std::mutex> lock(guard);
    return looked.insert(folder).second;
}

constexpr int kNameAttempts = 16;

bool holdsControlByte(const std::string& path)
{
    return std::any_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < ' '; });
}

constexpr std::string_view kNewFilePrefix = ".linkstow-";
constexpr std::string_view kNewFileSuffix = ".tmp";

// Whose a new file is: this boot of the machine and this process's pid namespace, empty where the
// system does not tell. A save removes only the new files of writers that are known to be gone,
// and a writer on another machine or in another namespace is never known to be gone.
const std::string& writerPlace()
{
    static const std::string place = [] {
        std::string boot;
        std::getline(std::ifstream("/proc/sys/kernel/random/boot_id"), boot);
        boot.erase(std::remove(boot.begin(), boot.end(), '-'), boot.end());
        struct stat space
        {};
        if (boot.size() < 16 || ::stat("/proc/self/ns/pid", &space) != 0)
            return std::string();
        return boot.substr(0, 16) + "-" + std::to_string(space.st_ino) + "-";
    }();
    return place;
}

// The writer's process of a new file's name, when it is of this boot and pid namespace.
std::optional<pid_t> writerOf(std::string_view name)
{
    const std::string& place = writerPlace();
    if (place.empty() || name.substr(0, kNewFilePrefix.size()) != kNewFilePrefix
        || name.size() <= kNewFilePrefix.size() + kNewFileSuffix.size()
        || name.substr(name.size() - kNewFileSuffix.size()) != kNewFileSuffix)
        return std::nullopt;
    name.remove_prefix(kNewFilePrefix.size());
    if (name.substr(0, place.size()) != place)
        return std::nullopt;
    name.remove_prefix(place.size());
    const size_t digits = name.find('-');
    if (digits == 0 || digits == std::string_view::npos || digits > 9
        || !std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(digits),
                        [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return static_cast<pid_t>(std::stol(std::string(name.substr(0, digits))));
}

bool isGone(pid_t writer) { return writer > 0 && ::kill(writer, 0) != 0 && errno == ESRCH; }

std::string randomLetters()
{
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    std::uniform_int_distribution<size_t> pick(0, kLetters.size() - 1);
    std::string letters(12, ' ');
    for (char& letter : letters)
        letter = kLetters[pick(device)];
    return letters;
}

std::string newFileName(const std::string& folder)
{
    return folder + std::string(kNewFilePrefix) + writerPlace() + std::to_string(::getpid()) + "-" + randomLetters()
        + std::string(kNewFileSuffix);
}

// What open() answers for O_TMPFILE where the file system (or an old kernel) does not offer it.
bool refusesUnnamedFiles(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// What fsync() answers on a folder where the file system has no such flush.
bool cannotFlushFolders(int error) { return error == EINVAL || error == EOPNOTSUPP; }

template<typename Call> auto retryingInterrupts(Call call)
{
    auto result = call();
    while (result < 0 && errno == EINTR)
        result = call();
    return result;
}

} // namespace

const PosixCalls& systemPosixCalls()
{
    static const PosixCalls calls {
        [](const char* path, struct stat* status) { return ::lstat(path, status); },
        [](const char* path, int mode) { return ::faccessat(AT_FDCWD, path, mode, AT_EACCESS); },
        [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        [](int fd, mode_t mode) { return ::fchmod(fd, mode); },
        [](int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); },
        [](int fd, const void* data, size_t size) { return ::write(fd, data, size); },
        [](int fd) { return ::fsync(fd); },
        [](int fd) { return ::close(fd); },
        [](const char* from, const char* to) { return ::rename(from, to); },
        [](const char* path) { return ::unlink(path); },
        [](int fromFolder, const char* from, int toFolder, const char* to, int flags) {
            return ::linkat(fromFolder, from, toFolder, to, flags);
        },
        [](const char* from, const char* to) { return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE); },
    };
    return calls;
}

std::unique_ptr<FileOutput> makeFileOutput() { return std::make_unique<PosixFileOutput>(); }

PosixFileOutput::~PosixFileOutput() { discard(); }

bool PosixFileOutput::create(const std::string& path)
{
    m_error = 0;
    m_failure = SaveFailure::None;
    return reported(createBeside(path));
}

bool PosixFileOutput::createBeside(const std::string& path)
{
    discard();
    if (holdsControlByte(path))
        return failedFor(SaveFailure::ForbiddenName, EINVAL);
    std::optional<Kept> kept;
    if (!takesThePlaceOf(path, kept) || !openNewFileBeside(path))
        return false;
    if (kept && !handOn(*kept)) {
        discard();
        return false;
    }
    m_target = path;
    return true;
}

bool PosixFileOutput::reported(bool succeeded)
{
    if (!succeeded && m_error == 0)
        m_error = errno;
    return succeeded;
}

bool PosixFileOutput::failedFor(SaveFailure failure, int error)
{
    m_failure = failure;
    errno = error;
    return false;
}

std::string PosixFileOutput::failureReason() const
{
    return m_error == 0 ? std::string() : std::generic_category().message(m_error);
}

SaveFailure PosixFileOutput::failure() const
{
    if (m_failure != SaveFailure::None || m_error == 0)
        return m_failure;
    switch (m_error) {
    case EISDIR:
        return SaveFailure::FolderAtName;
    case ENOSPC:
    case EDQUOT:
        return SaveFailure::DiskFull;
    case EROFS:
        return SaveFailure::ReadOnlyDisk;
    case ENAMETOOLONG:
        return SaveFailure::NameTooLong;
    case ENOENT:
    case ENOTDIR:
        return SaveFailure::FolderMissing;
    case EACCES:
    case EPERM:
        return SaveFailure::NoPermission;
    case ETXTBSY:
    case EBUSY:
        return SaveFailure::FileInUse;
    case EEXIST:
        return SaveFailure::NameTaken;
    default:
        return SaveFailure::Other;
    }
}

// Only a regular file, a symlink (replaced itself, never followed) or nothing may stand at the
// target; the target itself is never opened, so nothing there can make the save wait.
bool PosixFileOutput::takesThePlaceOf(const std::string& path, std::optional<Kept>& kept)
{
    struct stat status
    {};
    if (m_calls.lstat(path.c_str(), &status) != 0)
        return errno == ENOENT;
    if (neverReplacing())
        return failedFor(SaveFailure::NameTaken, EEXIST);
    if (S_ISLNK(status.st_mode))
        return true;
    if (S_ISDIR(status.st_mode))
        return failedFor(SaveFailure::FolderAtName, EISDIR);
    if (!S_ISREG(status.st_mode))
        return failedFor(SaveFailure::NotAFile, EINVAL);
    // The permission bits, never set-user-ID, set-group-ID or sticky.
    if (m_calls.access(path.c_str(), W_OK) != 0) {
        // Gone since it was looked at (another program swapped it away): the save makes a new file.
        if (errno == ENOENT)
            return true;
        return errno == EACCES ? failedFor(SaveFailure::ReadOnlyFile, EACCES) : false;
    }
    kept = Kept { status.st_mode & 0777, status.st_gid };
    return true;
}

// The group goes first: the system may clear permission bits when a group changes. The group is
// a courtesy to the others who share the file: where it cannot be handed on (the saver is not in
// it, a user namespace does not map it, the file system keeps no owners) the file is saved in the
// saver's own group.
bool PosixFileOutput::handOn(const Kept& kept)
{
    m_calls.fchown(m_fd, static_cast<uid_t>(-1), kept.group);
    return retryingInterrupts([&] { return m_calls.fchmod(m_fd, kept.mode); }) == 0;
}

bool PosixFileOutput::openNewFileBeside(const std::string& path)
{
    const std::string folder = folderPart(path);
    m_folder = folder.empty() ? std::string("./") : folder;
    m_fd = retryingInterrupts([&] { return m_calls.open(m_folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); });
    if (m_fd >= 0)
        return true;
    return refusesUnnamedFiles(errno) && openNamedFileIn(m_folder);
}

bool PosixFileOutput::openNamedFileIn(const std::string& folder)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = newFileName(folder);
        m_fd = retryingInterrupts(
            [&] { return m_calls.open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666); });
        if (m_fd >= 0) {
            m_newFile = std::move(name);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// A name is linked to the unnamed file; a name that someone else took first is not touched.
bool PosixFileOutput::nameTheUnnamedFile()
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = newFileName(m_folder);
        if (linkAs(name)) {
            m_newFile = std::move(name);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Through /proc, as an ordinary user may; the descriptor itself only where /proc is missing,
// which needs a capability on older kernels.
bool PosixFileOutput::linkAs(const std::string& name) const
{
    const auto linkFrom = [&](int folder, const char* from, int flags) {
        return retryingInterrupts([&] { return m_calls.linkat(folder, from, AT_FDCWD, name.c_str(), flags); }) == 0;
    };
    const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
    return linkFrom(AT_FDCWD, self.c_str(), AT_SYMLINK_FOLLOW)
        || (errno == ENOENT && linkFrom(m_fd, "", AT_EMPTY_PATH));
}

// A folder that cannot be opened for reading (one the user may only write into) is not flushed;
// the file system then keeps the rename as it keeps every other.
bool PosixFileOutput::flushTheFolder() const
{
    const int folder
        = retryingInterrupts([&] { return m_calls.open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0); });
    if (folder < 0)
        return true;
    const bool flushed = retryingInterrupts([&] { return m_calls.fsync(folder); }) == 0 || cannotFlushFolders(errno);
    m_calls.close(folder);
    return flushed;
}

bool PosixFileOutput::write(std::string_view bytes)
{
    if (m_fd < 0) {
        errno = EBADF;
        return reported(false);
    }
    while (!bytes.empty()) {
        const ssize_t written = retryingInterrupts([&] { return m_calls.write(m_fd, bytes.data(), bytes.size()); });
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return reported(false);
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Between the new file's first name and its last the save may be killed: a name of its own that
// it gets is followed by the rename at once, and only then is the descriptor closed. Where
// nothing stands at the target's name the new file is linked straight to it.
bool PosixFileOutput::close()
{
    if (m_fd < 0) {
        errno = EBADF;
        return reported(false);
    }
    if (retryingInterrupts([&] { return m_calls.fsync(m_fd); }) != 0) {
        reported(false);
        discard();
        return false;
    }
    if (!runBeforePlacing()) {
        failedFor(SaveFailure::OldLinkNotKept, EEXIST);
        reported(false);
        discard();
        return false;
    }
    if (!putInPlace() || !standsUnderItsName()) {
        reported(false);
        discard();
        return false;
    }
    const int fd = std::exchange(m_fd, -1);
    // On Linux the descriptor is released even when close is interrupted, so it is not retried.
    // The file is in place and flushed; a failing close still reports the save as not done.
    const bool closed = m_calls.close(fd) == 0 || errno == EINTR;
    const bool flushed = closed && flushTheFolder();
    if (firstSaveIntoInThisProcess(m_folder))
        removeStaleNewFiles();
    m_target.clear();
    return reported(closed && flushed);
}

bool PosixFileOutput::putInPlace()
{
    if (neverReplacing())
        return placeWithoutReplacing();
    if (m_newFile.empty()) {
        if (linkAs(m_target))
            return true;
        if (errno != EEXIST || !nameTheUnnamedFile())
            return false;
    }
    if (retryingInterrupts([&] { return m_calls.rename(m_newFile.c_str(), m_target.c_str()); }) != 0)
        return false;
    m_newFile.clear();
    return true;
}

// A link fails where the name is taken; a named new file is renamed only where nothing stands
// there, or, where the file system has no such rename, linked and its own name removed.
bool PosixFileOutput::placeWithoutReplacing()
{
    if (m_newFile.empty())
        return linkAs(m_target);
    if (retryingInterrupts([&] { return m_calls.renameNoReplace(m_newFile.c_str(), m_target.c_str()); }) != 0) {
        if (errno != EINVAL && errno != ENOSYS)
            return false;
        if (retryingInterrupts(
                [&] { return m_calls.linkat(AT_FDCWD, m_newFile.c_str(), AT_FDCWD, m_target.c_str(), 0); })
            != 0)
            return false;
        m_calls.unlink(m_newFile.c_str());
    }
    m_newFile.clear();
    return true;
}

// A file system may store a name other than the one asked for (cut, or changed in its letters):
// the file must be the one that the target's name finds. Else the save has not taken the name,
// and the new file is taken away from wherever it went.
bool PosixFileOutput::standsUnderItsName()
{
    struct stat written
    {};
    struct stat named
    {};
    if (::fstat(m_fd, &written) != 0)
        return false;
    if (m_calls.lstat(m_target.c_str(), &named) == 0 && named.st_dev == written.st_dev
        && named.st_ino == written.st_ino)
        return true;
    removeUnderAnyName(written);
    return failedFor(SaveFailure::NameChanged, ENOENT);
}

// The folder's entries that are the new file, whatever their names.
void PosixFileOutput::removeUnderAnyName(const struct stat& written) const
{
    DIR* folder = ::opendir(m_folder.c_str());
    if (folder == nullptr)
        return;
    while (const dirent* entry = ::readdir(folder)) {
        struct stat status
        {};
        const std::string path = m_folder + entry->d_name;
        if (entry->d_ino == written.st_ino && m_calls.lstat(path.c_str(), &status) == 0
            && status.st_dev == written.st_dev && status.st_ino == written.st_ino)
            m_calls.unlink(path.c_str());
    }
    ::closedir(folder);
}

// The new files that saves killed midway left in the folder. A file whose writer may still be at
// work, or whose writer cannot be told, is never touched.
void PosixFileOutput::removeStaleNewFiles() const
{
    DIR* folder = ::opendir(m_folder.c_str());
    if (folder == nullptr)
        return;
    const int savedErrno = errno;
    while (const dirent* entry = ::readdir(folder)) {
        const std::optional<pid_t> writer = writerOf(entry->d_name);
        if (writer && *writer != ::getpid() && isGone(*writer))
            m_calls.unlink((m_folder + entry->d_name).c_str());
    }
    ::closedir(folder);
    errno = savedErrno;
}

void PosixFileOutput::discard()
{
    const int savedErrno = errno;
    if (m_fd >= 0)
        m_calls.close(std::exchange(m_fd, -1));
    if (!m_newFile.empty())
        m_calls.unlink(m_newFile.c_str());
    m_newFile.clear();
    m_target.clear();
    errno = savedErrno;
}

} // namespace linkstow
