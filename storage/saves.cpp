#include "saves.h"

#include "folder.h"
#include "shortcut_file.h"

#include <string_view>

namespace linkstow {

namespace {

constexpr size_t kPresetNameLimit = 260;

// The longest prefix of at most `limit` bytes that does not end inside a UTF-8 sequence.
std::string_view cutOnUtf8Boundary(std::string_view text, size_t limit)
{
    if (text.size() <= limit)
        return text;
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

} // namespace

bool quickSave(const std::string& currentFolder, const std::string& nameBox, const std::string& urlBox,
               const SaveTools& tools)
{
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
    return std::string(cutOnUtf8Boundary(nameBox + ".url", kPresetNameLimit));
}

} // namespace linkstow
