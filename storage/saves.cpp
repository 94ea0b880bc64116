/*
 * Carries out both kinds of save and the checks around them. Both write through writeShortcutFile,
 * but only quickSave tests the typed name first.
 */
#include "storage/saves.h"

#include "storage/folder.h"
#include "storage/shortcut_file.h"
#include "storage/shortcut_reader.h"

namespace linkstow {

bool quickSave(const std::string& currentFolder, const std::string& nameBox, const std::string& urlBox,
               const SaveTools& tools)
{
    if (!isAllowedTypedName(nameBox))
        return false;
    return writeShortcutFile(tools.file, quickSavePath(currentFolder, nameBox), kQuickSaveHeader, urlBox, tools.clock,
                             tools.locale);
}

bool isAddressOf(const std::string& standingUrl, const std::string& urlBox)
{
    // The second test sends urlBox through the writer and the reader, so an address that was
    // encoded on saving still matches. The date plays no part and stays empty.
    return standingUrl == urlBox || standingUrl == urlOfBytes(shortcutText(kQuickSaveHeader, "", urlBox));
}

bool replacesAnotherLink(const std::string& path, const std::string& urlBox)
{
    const StandingShortcut standing = shortcutStandingAt(path);
    // A standing file without a readable address counts as another link.
    return standing.exists && !(standing.url && isAddressOf(*standing.url, urlBox));
}

SaveInResult saveIn(const std::string& chosenPath, const std::string& urlBox, const SaveTools& tools)
{
    const bool saved = writeShortcutFile(tools.file, chosenPath, kSaveInHeader, urlBox, tools.clock, tools.locale);
    return { saved, normalizeFolder(folderPart(chosenPath)) };
}

std::string saveInDialogFolder(const std::string& currentFolder)
{
    // An empty name box asks for the shortest preset, the extension alone.
    return saveInPresetName("", currentFolder).empty() ? std::string() : currentFolder;
}

} // namespace linkstow
