#pragma once

#include <string>
#include <string_view>

namespace linkstow {

// Why a save failed, as a person who saves can act on it. Each file output tells its system's
// answers apart; the words stand only here, so that both systems say the same.
enum class SaveFailure
{
    None,
    ReadOnlyFile, // a file stands at the name that may not be written
    FolderAtName,
    NotAFile, // a device, FIFO or socket stands at the name
    FileInUse, // another program holds the file open
    DiskFull,
    ReadOnlyDisk,
    NameTooLong,
    FolderMissing,
    NoPermission, // the folder may not be written into
    ForbiddenName, // the name holds a character that no file name may hold
    NameChanged, // the file system stored the file under another name than the one asked for
    NameTaken, // something took the name first, where a save never replaces
    OldLinkNotKept, // the link at the name could go neither to the trash nor beside it
    Other, // only the system's words tell
};

// The reason in plain words, a sentence without its full stop: "The file is read-only". For
// Other, the system's own words, where it gave any.
std::string plainWords(SaveFailure failure, std::string_view systemWords);

} // namespace linkstow
