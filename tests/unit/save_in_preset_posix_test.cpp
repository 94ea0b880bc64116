#include "storage/saves.h"

#include <gtest/gtest.h>
#include <string>

namespace linkstow {
namespace {

// The dialog keeps a name that ends in ".url" as it is, so the preset is the longest name it can
// return: 255 bytes with the extension, whatever the folder.
TEST(SaveInPresetName, IsTheNameCutOnACharacterBoundarySoThatItFits255BytesWithUrl)
{
    struct Case
    {
        const char* name;
        std::string nameBox;
        std::string preset;
    };
    const std::string e = "\xC3\xA9"; // two bytes
    const std::string smile = "\xF0\x9F\x98\x80"; // four bytes
    const std::string a251(251, 'a');
    for (const Case& c : {
             Case { "short", "News", "News.url" },
             Case { "empty", "", ".url" },
             Case { "exactly 255", a251, a251 + ".url" },
             Case { "long", std::string(300, 'a'), a251 + ".url" },
             Case { "character across the cut", std::string(250, 'a') + e, std::string(250, 'a') + ".url" },
             Case { "character before the cut", std::string(249, 'a') + e + "b", std::string(249, 'a') + e + ".url" },
             Case { "long character across the cut", std::string(248, 'a') + smile + "zz",
                    std::string(248, 'a') + ".url" },
             Case { "long character up to the cut", std::string(247, 'a') + smile + "zz",
                    std::string(247, 'a') + smile + ".url" },
             Case { "bytes that are not UTF-8 count one each", std::string(300, '\xFF'),
                    std::string(251, '\xFF') + ".url" },
             Case { "quotes stay", "\"a\" \"b\"", "\"a\" \"b\".url" },
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(saveInPresetName(c.nameBox, "/home/u"), c.preset);
    }
    EXPECT_EQ(saveInPresetName(std::string(300, 'a'), std::string(3000, 'f')), a251 + ".url")
        << "the folder does not count";
}

// A Linux path may be much longer than its last name: the dialog opens in any folder.
TEST(SaveInDialogFolder, IsTheCurrentFolderHoweverLong)
{
    const std::string deep = "/" + std::string(4000, 'f');
    EXPECT_EQ(saveInDialogFolder(deep), deep);
    EXPECT_EQ(saveInDialogFolder(""), "");
}

} // namespace
} // namespace linkstow
