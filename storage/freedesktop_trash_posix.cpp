#include "storage/freedesktop_trash_posix.h"

#include "storage/clock.h"
#include "storage/folder.h"
#include "storage/kept_link.h"
#include "text/percent_encoding.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace linkstow {

namespace {

// Beyond this many files of one name in the trash, the trash gives up on the name.
constexpr int kMostNamesInTrash = 100;

std::string systemWords(int error) { return std::generic_category().message(error); }

std::string deletionDate(const LocalTime& t)
{
    char text[32];
    static_cast<void>(std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                                    t.minute, t.second));
    return text;
}

std::string trashName(const std::string& name, int n) { return n == 1 ? name : markedName(name, std::to_string(n)); }

// A folder of the trash, made for this user alone where it is missing; a folder must stand there.
bool folderAt(const std::string& path, std::string& reason)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        reason = path + ": " + systemWords(errno);
        return false;
    }
    struct stat status
    {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        reason = path + " is not a folder";
        return false;
    }
    return true;
}

// The device a path is on, or would be on once made: that of its nearest existing folder.
bool deviceOf(std::string path, dev_t& device)
{
    struct stat status
    {};
    while (::stat(path.c_str(), &status) != 0) {
        if (errno != ENOENT || path.size() <= 1)
            return false;
        const size_t slash = path.find_last_of('/', path.size() - 2);
        path = slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
    }
    device = status.st_dev;
    return true;
}

// Where a file of the folder stands, seen from the top of its file system.
std::string pathFromTop(const std::string& top, const std::string& folder, const std::string& name)
{
    std::string path = folder.size() > top.size() ? folder.substr(top.size() + 1) + '/' : std::string();
    path += name;
    return path;
}

std::string realFolderOf(const std::string& path)
{
    const std::string folder = folderPart(fullPath(path));
    char real[PATH_MAX];
    return ::realpath(folder.empty() ? "." : folder.c_str(), real) != nullptr ? std::string(real) : std::string();
}

} // namespace

TrashPlaces trashPlacesOfThisUser()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/')
        return { dataHome, ::getuid() };
    const std::string home = homeFolderOfThisUser();
    return { home.empty() ? std::string() : home + "/.local/share", ::getuid() };
}

FreedesktopTrash::FreedesktopTrash(TrashPlaces places, Clock& clock, const PosixCalls& calls)
    : m_places(std::move(places))
    , m_clock(clock)
    , m_calls(calls)
{}

bool FreedesktopTrash::take(const std::string& path, std::string& reason)
{
    struct stat status
    {};
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (m_calls.lstat(path.c_str(), &status) != 0) {
        reason = systemWords(errno);
        return false;
    }
    Place place;
    if (!placeFor(path, status.st_dev, place, reason) || !folderAt(place.folder + "info", reason)
        || !folderAt(place.folder + "files", reason))
        return false;
    const std::string where = place.top.empty() ? fullPath(path) : pathFromTop(place.top, realFolderOf(path), name);
    const std::string text
        = "[Trash Info]\nPath=" + escapedPath(where) + "\nDeletionDate=" + deletionDate(m_clock.now()) + "\n";
    return putInto(place, path, name, text, reason);
}

// Under the first name of the trash that is free both for the info file and for the file; a
// file whose name is taken in files/ (of an info file gone astray) takes the next.
bool FreedesktopTrash::putInto(const Place& place, const std::string& path, const std::string& name,
                               const std::string& text, std::string& reason) const
{
    const std::string info = place.folder + "info/";
    const std::string files = place.folder + "files/";
    for (int n = 1; n <= kMostNamesInTrash; ++n) {
        const std::string inTrash = trashName(name, n);
        const std::string infoFile = info + inTrash + ".trashinfo";
        const SaveFailure failure = writeInfo(infoFile, text, reason);
        if (failure == SaveFailure::NameTaken)
            continue;
        if (failure != SaveFailure::None) {
            reason.insert(0, "its info file was not written: ");
            return false;
        }
        const std::string trashed = files + inTrash;
        if (::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, trashed.c_str(), 0) == 0
            || (errno != EEXIST && m_calls.renameNoReplace(path.c_str(), trashed.c_str()) == 0))
            return true;
        const int moveError = errno;
        m_calls.unlink(infoFile.c_str());
        if (moveError != EEXIST) {
            reason = systemWords(moveError);
            return false;
        }
    }
    reason = "the trash holds too many files of this name";
    return false;
}

// The trash of the file's own file system: the home trash where it is there, else one at the top
// of the file system. A home trash on the file's file system that is not a folder is a failure:
// the file never goes anywhere else.
bool FreedesktopTrash::placeFor(const std::string& path, dev_t device, Place& place, std::string& reason) const
{
    if (homeTrash(device, place, reason))
        return true;
    return reason.empty() && topTrash(path, device, place, reason);
}

bool FreedesktopTrash::homeTrash(dev_t device, Place& place, std::string& reason) const
{
    if (m_places.dataHome.empty())
        return false;
    const std::string trash = m_places.dataHome + "/Trash";
    dev_t trashDevice = 0;
    if (!deviceOf(trash, trashDevice) || trashDevice != device)
        return false;
    struct stat status
    {};
    if (::stat(trash.c_str(), &status) == 0 && !S_ISDIR(status.st_mode)) {
        reason = trash + " is not a folder";
        return false;
    }
    std::string folder;
    for (size_t slash = m_places.dataHome.find('/', 1); slash != std::string::npos;
         slash = m_places.dataHome.find('/', slash + 1))
        ::mkdir(m_places.dataHome.substr(0, slash).c_str(), 0700);
    ::mkdir(m_places.dataHome.c_str(), 0700);
    if (!folderAt(trash, reason))
        return false;
    place = { trash + "/", {} };
    return true;
}

// $topdir/.Trash/$uid where the administrator made .Trash a sticky folder, else $topdir/.Trash-$uid;
// neither may be a link, and the user's own folder must be the user's.
bool FreedesktopTrash::topTrash(const std::string& path, dev_t device, Place& place, std::string& reason) const
{
    std::string top = realFolderOf(path);
    if (top.empty()) {
        reason = "its folder cannot be told";
        return false;
    }
    while (top != "/") {
        const size_t slash = top.rfind('/');
        const std::string parent = slash == 0 ? std::string("/") : top.substr(0, slash);
        struct stat status
        {};
        if (::stat(parent.c_str(), &status) != 0 || status.st_dev != device)
            break;
        top = parent;
    }
    const std::string root = top == "/" ? std::string() : top;
    const std::string user = std::to_string(m_places.user);
    const auto ownFolder = [&](const std::string& folder) {
        ::mkdir(folder.c_str(), 0700);
        struct stat status
        {};
        return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == m_places.user
            && status.st_dev == device;
    };
    struct stat shared
    {};
    const std::string sharedTrash = root + "/.Trash";
    if (::lstat(sharedTrash.c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) && (shared.st_mode & S_ISVTX) != 0
        && ownFolder(sharedTrash + "/" + user)) {
        place = { sharedTrash + "/" + user + "/", root };
        return true;
    }
    const std::string ownTrash = root + "/.Trash-" + user;
    if (ownFolder(ownTrash)) {
        place = { ownTrash + "/", root };
        return true;
    }
    reason = "no trash on its file system (" + ownTrash + ": " + systemWords(errno) + ")";
    return false;
}

// The info file is written by the file output, which names it only once it is whole and flushed
// and never in the place of another.
SaveFailure FreedesktopTrash::writeInfo(const std::string& infoFile, const std::string& text, std::string& reason) const
{
    PosixFileOutput file(m_calls);
    file.setNeverReplacing();
    if (file.create(infoFile) && file.write(text) && file.close())
        return SaveFailure::None;
    reason = failureReasonOf(file);
    return file.failure();
}

bool moveToFreedesktopTrash(const std::string& path, std::string& reason)
{
    SystemClock clock;
    return FreedesktopTrash(trashPlacesOfThisUser(), clock).take(path, reason);
}

} // namespace linkstow
