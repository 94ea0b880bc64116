#pragma once

#include "storage/file_output_posix.h"

#include <string>
#include <sys/types.h>

namespace linkstow {

class Clock;

// Where a user's trashes are: the home trash in dataHome ($XDG_DATA_HOME, else ~/.local/share;
// none where it is empty), and on another file system $topdir/.Trash/$uid or $topdir/.Trash-$uid.
struct TrashPlaces
{
    std::string dataHome;
    uid_t user;
};

TrashPlaces trashPlacesOfThisUser();

// The freedesktop trash: a file goes into the trash of its own file system, with the .trashinfo
// that lets a file manager put it back where it was. The info file is written whole, flushed, and
// only then named, so that no kill and no full disk leaves an empty one, and only then is the
// file put beside it. Any failure ends the step at once and leaves no trace in the trash.
class FreedesktopTrash
{
public:
    FreedesktopTrash(TrashPlaces places, Clock& clock, const PosixCalls& calls = systemPosixCalls());

    // Puts the file (or link) at `path` into the trash. Where the file system allows, it keeps
    // `path` as a second name: Quick Save's new file takes that name next, so that the name never
    // stands empty; else it is moved. False, with the reason in `reason`, where no trash can take it.
    bool take(const std::string& path, std::string& reason);

private:
    struct Place
    {
        std::string folder; // ends in '/'
        std::string top; // what Path= is relative to: empty for the home trash
    };

    bool placeFor(const std::string& path, dev_t device, Place& place, std::string& reason) const;
    bool homeTrash(dev_t device, Place& place, std::string& reason) const;
    bool topTrash(const std::string& path, dev_t device, Place& place, std::string& reason) const;
    bool putInto(const Place& place, const std::string& path, const std::string& name, const std::string& text,
                 std::string& reason) const;
    SaveFailure writeInfo(const std::string& infoFile, const std::string& text, std::string& reason) const;

    TrashPlaces m_places;
    Clock& m_clock;
    const PosixCalls& m_calls;
};

// The desktop's trash of this user, as the window's seam takes it.
bool moveToFreedesktopTrash(const std::string& path, std::string& reason);

} // namespace linkstow
