/*
 * Maps each failure kind to one fixed sentence; only Other leaves the switch to use the system's
 * words, or a general sentence where there are none.
 */
#include "storage/save_failure.h"

namespace linkstow {

std::string plainWords(SaveFailure failure, std::string_view systemWords)
{
    // With no default label, a compiler that warns of unhandled enumerators can point at a new
    // kind that has no sentence here.
    switch (failure) {
    case SaveFailure::None:
        return {};
    case SaveFailure::ReadOnlyFile:
        return "The file is read-only";
    case SaveFailure::FolderAtName:
        return "A folder has this name";
    case SaveFailure::NotAFile:
        return "Something that is not a file has this name";
    case SaveFailure::FileInUse:
        return "Another program is using the file";
    case SaveFailure::DiskFull:
        return "The disk is full";
    case SaveFailure::ReadOnlyDisk:
        return "The disk is read-only";
    case SaveFailure::NameTooLong:
        return "The name is too long";
    case SaveFailure::FolderMissing:
        return "The folder does not exist";
    case SaveFailure::NoPermission:
        return "You may not write in this folder";
    case SaveFailure::ForbiddenName:
        return "The name holds a character that no file name may hold";
    case SaveFailure::NameChanged:
        return "The file system would store the file under another name";
    case SaveFailure::NameTaken:
        return "Another file took the name";
    case SaveFailure::OldLinkNotKept:
        return "The link already there could be kept neither in the trash nor beside it";
    case SaveFailure::Other:
        break;
    }
    std::string words(systemWords.empty() ? std::string_view("The system refused the file") : systemWords);
    // "Access is denied. " becomes "Access is denied". Words made only of dots and blanks end up
    // empty, which the first test allows for, as back() needs a character.
    while (!words.empty() && (words.back() == '.' || words.back() == ' '))
        words.pop_back();
    return words;
}

} // namespace linkstow
