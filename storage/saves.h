#pragma once

#include <string>

namespace linkstow {

class Clock;
class FileOutput;
struct LocaleValues;

// What a save needs from outside: the time, the locale's date and time values and the file.
struct SaveTools
{
    Clock& clock;
    const LocaleValues& locale;
    FileOutput& file;
};

// Quick Save: writes quickSavePath(currentFolder, nameBox) with ";Saved by LinkStow on ", unless
// isAllowedTypedName(nameBox) refuses the name.
// True only when the whole file took the place of the target.
bool quickSave(const std::string& currentFolder, const std::string& nameBox, const std::string& urlBox,
               const SaveTools& tools);

// Whether a shortcut's address, read as linkstow-open reads it, is urlBox's: what a save of urlBox
// writes reads back the same, or it holds urlBox byte for byte (as a browser may write an address
// outside ASCII).
bool isAddressOf(const std::string& standingUrl, const std::string& urlBox);

// Whether putting Quick Save's shortcut of urlBox at `path` would lose a link: something stands
// there that is not shown to be a shortcut of the same address.
bool replacesAnotherLink(const std::string& path, const std::string& urlBox);

// Save In after the dialog confirmed chosenPath: writes it with ";Saved by Link Stow on "; the new
// current folder is normalizeFolder(folderPart(chosenPath)) whether or not the file was written.
struct SaveInResult
{
    bool saved;
    std::string currentFolder;
};
SaveInResult saveIn(const std::string& chosenPath, const std::string& urlBox, const SaveTools& tools);

// The dialog's preset: nameBox, cut never inside a character, and ".url", so that the path the
// dialog can return in initialFolder fits the system's limits: on Linux the name in 255 bytes; on
// Windows the folder, a separator and the name in 259 UTF-16 units. Defined in
// save_in_preset_<platform>.cpp.
std::string saveInPresetName(const std::string& nameBox, const std::string& initialFolder);

// The folder the Save In dialog opens in: the current folder, or none (the system chooses) where
// it leaves no room for a name beside it. No name could be returned there, and Wine's dialog
// faults in a folder of 258 UTF-16 units or more.
std::string saveInDialogFolder(const std::string& currentFolder);

} // namespace linkstow
