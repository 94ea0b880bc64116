#include "storage/saves.h"

#include <gtest/gtest.h>
#include <string>

namespace linkstow {
namespace {

std::string times(const std::string& text, int count)
{
    std::string repeated;
    for (int i = 0; i < count; ++i)
        repeated += text;
    return repeated;
}

// The dialog returns the folder, a backslash and the name: together fewer than 260 UTF-16 units,
// which the name's budget is counted in, and the name with its extension at most 255, never
// splitting a character (nor a surrogate pair).
TEST(SaveInPresetName, IsTheNameCutOnACharacterBoundarySoThatFolderAndNameFit259Units)
{
    struct Case
    {
        const char* name;
        std::string nameBox;
        std::string folder;
        std::string preset;
    };
    const std::string e = "\xC3\xA9"; // two bytes, one unit
    const std::string euro = "\xE2\x82\xAC"; // three bytes, one unit
    const std::string smile = "\xF0\x9F\x98\x80"; // four bytes, two units
    const std::string folder = "C:\\Links"; // 8 units: the name may have 259 - 8 - 1 - 4 = 246
    for (const Case& c : {
             Case { "short", "News", folder, "News.url" },
             Case { "empty", "", folder, ".url" },
             Case { "exactly 259", std::string(246, 'a'), folder, std::string(246, 'a') + ".url" },
             Case { "long", std::string(300, 'a'), folder, std::string(246, 'a') + ".url" },
             Case { "no folder yet: at most the longest name", std::string(300, 'a'), "",
                    std::string(251, 'a') + ".url" },
             Case { "a drive's root: at most the longest name", std::string(300, 'a'), "C:\\",
                    std::string(251, 'a') + ".url" },
             Case { "two-byte characters count one unit each", times(e, 300), folder, times(e, 246) + ".url" },
             Case { "pair across the cut", std::string(245, 'a') + smile, folder, std::string(245, 'a') + ".url" },
             Case { "pair up to the cut", std::string(244, 'a') + smile + "z", folder,
                    std::string(244, 'a') + smile + ".url" },
             Case { "bytes that are not UTF-8 count one unit each", std::string(300, '\xFF'), folder,
                    std::string(246, '\xFF') + ".url" },
             Case { "a folder of characters outside ASCII", std::string(300, 'a'), "C:\\" + euro + euro,
                    std::string(249, 'a') + ".url" },
             Case { "a folder that leaves room for the extension only", "News", std::string(254, 'f'), ".url" },
             Case { "a folder that leaves no room", "News", std::string(255, 'f'), "" },
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(saveInPresetName(c.nameBox, c.folder), c.preset);
    }
}

// The dialog opens in the current folder while a name still fits beside it.
TEST(SaveInDialogFolder, IsTheCurrentFolderWhileANameFitsBesideIt)
{
    for (const std::string& folder : { std::string(), std::string("C:\\Links"), std::string(254, 'f') })
        EXPECT_EQ(saveInDialogFolder(folder), folder);
    EXPECT_EQ(saveInDialogFolder(std::string(255, 'f')), "") << "the system chooses";
    EXPECT_EQ(saveInDialogFolder(std::string(300, 'f')), "");
}

} // namespace
} // namespace linkstow
