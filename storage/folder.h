#pragma once

// folderPart(): the settings place and the file output cut paths by the same rule.
#include "text/folder_part.h"

#include <string>

namespace linkstow {

// The path rules of the system's separator: '/' on Linux; '\' and the drive colon on Windows.
// Defined in folder_<platform>.cpp.

// The current-folder setter: drops one final separator unless the text is a single character
// (on Windows, also unless that '\' follows a ':', so C:\ stays C:\).
std::string normalizeFolder(std::string text);

// The folder a DefaultFolder value names. On Linux a value of "~", or one that begins with "~/",
// names the user's home folder (home, when it is not empty); nothing else is expanded. On Windows
// every value stands as it is.
std::string expandHomeFolder(const std::string& value, const std::string& home);

// The user's home folder as the system gives it ($HOME on Linux); empty where there is none.
std::string homeFolderOfThisUser();

// Where Quick Save writes: the folder, the separator, the name and ".url", joined as they stand.
std::string quickSavePath(const std::string& folder, const std::string& name);

// The path that a name typed into Save In's dialog stands for, read in the folder the dialog
// shows: a whole path of its own stands as it is; on Linux "~" and "~/..." name the home folder
// (as expandHomeFolder), on Windows a name from '\' on is on the shown folder's drive.
std::string pathOfTypedName(const std::string& folder, const std::string& typed, const std::string& home);

// The path with the shortcut's extension ".url" added where its last name has no extension, as a
// save dialog adds its default extension: notes.txt and EXISTS.URL stay as typed, so that on Windows
// EXISTS.URL names the exists.url that stands there.
std::string withShortcutExtension(std::string path);

// False for a name box text that no file name of the system can hold, which Quick Save refuses
// before the disk is touched. On Windows: a character that Windows forbids in a name
// (windows_names.h), except '\', which leads into a subfolder; on Linux every text may be tried, and the file output
// refuses a part with a byte below 32.
bool isAllowedTypedName(const std::string& name);

// False for a name that quickSavePath would lead out of its folder: one that holds the system's
// separator (on Windows '\\' or '/', or a ':' of a drive or a stream).
bool isNameWithinFolder(const std::string& name);

// True when anything at all stands at the path: a file, a folder, a link to nowhere. False also
// where the system cannot tell, so that a write there fails with the system's reason.
bool somethingStandsAt(const std::string& path);

// The path as a full path, for messages: a relative one taken from the working folder, as the
// system takes it. Nothing else is changed; where the working folder cannot be told, the path.
std::string fullPath(const std::string& path);

} // namespace linkstow
