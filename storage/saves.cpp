#include "saves.h"

#include "character_cut.h"
#include "folder.h"
#include "shortcut_file.h"

namespace linkstow {

namespace {

constexpr size_t kPresetNameLimit = 260;

} // namespace

bool quickSave(const std::string& currentFolder, const std::string& nameBox, const std::string& urlBox,
               const SaveTools& tools)
{
    if (!isAllowedTypedName(nameBox))
        return false;
    return writeShortcutFile(tools.file, quickSavePath(currentFolder, nameBox), kQuickSaveHeader, urlBox, tools.clock,
                             tools.locale);
}

SaveInResult saveIn(const std::string& chosenPath, const std::string& urlBox, const SaveTools& tools)
{
    const bool saved = writeShortcutFile(tools.file, chosenPath, kSaveInHeader, urlBox, tools.clock, tools.locale);
    return { saved, normalizeFolder(folderPart(chosenPath)) };
}

std::string saveInPresetName(const std::string& nameBox)
{
    // Only the first bytes can reach the preset, however long the box's text; a few more are kept
    // so that the cut sees whole the character it might split.
    constexpr size_t kLongestCharacter = 4;
    std::string preset = nameBox.substr(0, kPresetNameLimit + kLongestCharacter);
    preset += ".url";
    return std::string(cutToCharacterBoundary(preset, kPresetNameLimit));
}

} // namespace linkstow
