/*
 * Checks the Windows folder helpers, where the backslash is the separator and a drive or share can
 * start a path. Folder tidying, joining and the check on typed characters are tested one by one.
 * The last test then runs placement and extension in turn, as one row needs both to be right.
 */
#include "storage/folder.h"

#include <gtest/gtest.h>

namespace linkstow {
namespace {

TEST(NormalizeFolder, DropsOneFinalBackslashUnlessAloneOrAfterAColon)
{
    EXPECT_EQ(normalizeFolder("C:\\Links\\"), "C:\\Links");
    EXPECT_EQ(normalizeFolder("C:\\Links\\\\"), "C:\\Links\\");
    // The backslash stays because C: alone means the current folder of that drive, not its root.
    EXPECT_EQ(normalizeFolder("C:\\"), "C:\\");
    EXPECT_EQ(normalizeFolder("\\\\server\\share\\"), "\\\\server\\share");
    EXPECT_EQ(normalizeFolder("\\"), "\\");
    EXPECT_EQ(normalizeFolder("Links\\"), "Links");
    EXPECT_EQ(normalizeFolder("C:"), "C:");
    EXPECT_EQ(normalizeFolder(""), "");
    // A forward slash at the end is no separator here, so it is kept.
    EXPECT_EQ(normalizeFolder("C:\\Links/"), "C:\\Links/");
}

TEST(ExpandHomeFolder, EveryValueStandsAsWritten)
{
    EXPECT_EQ(expandHomeFolder("~", "C:\\Users\\u"), "~");
    EXPECT_EQ(expandHomeFolder("~\\Links", "C:\\Users\\u"), "~\\Links");
    EXPECT_EQ(expandHomeFolder("~/Links", "C:\\Users\\u"), "~/Links");
}

TEST(QuickSavePath, JoinsAsTheyStand)
{
    EXPECT_EQ(quickSavePath("C:\\Links", "News"), "C:\\Links\\News.url");
    // The join does not look at how the folder ends, so a drive root gives two backslashes.
    EXPECT_EQ(quickSavePath("C:\\", "News"), "C:\\\\News.url");
    EXPECT_EQ(quickSavePath("", ""), "\\.url");
    EXPECT_EQ(quickSavePath("Links", "sub\\a b"), "Links\\sub\\a b.url");
}

TEST(TypedName, ACharacterWindowsForbidsInANameIsRefused)
{
    for (const char* name :
         { "a:b", "a<b", "a>b", "say \"hi\"", "a/b", "a|b", "why?", "*", "tab\there", "line\r\nbreak", "\x01" }) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(isAllowedTypedName(name));
    }
    // An empty name passes, so this check does not tell whether anything was typed. The UTF-8
    // bytes above 0x7F must not be taken for control characters, which a plain comparison with a
    // signed char would do.
    for (const char* name : { "", "News of the day", "sub\\folder\\name", "\xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x8E\x89",
                              "100% (really) #1 & more; ok!", ".url" }) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(isAllowedTypedName(name));
    }
}

// Save In's dialog reads a typed name in the folder it shows, and adds ".url" to a name without an
// extension: EXISTS.URL is the name exists.url has on Windows.
TEST(SaveInTypedName, IsReadInTheShownFolderAndGetsTheExtensionWhereItHasNone)
{
    struct Case
    {
        const char* typed;
        const char* path;
    };
    for (const Case& c : {
             Case { "News", "C:\\Links\\News.url" },
             Case { "EXISTS.URL", "C:\\Links\\EXISTS.URL" },
             Case { "a.Url", "C:\\Links\\a.Url" },
             Case { "notes.txt", "C:\\Links\\notes.txt" },
             Case { "sub\\News", "C:\\Links\\sub\\News.url" },
             Case { "\\Top", "C:\\Top.url" },
             Case { "D:\\Other\\News", "D:\\Other\\News.url" },
             Case { "\\\\server\\share\\News", "\\\\server\\share\\News.url" },
             Case { "~\\News", "C:\\Links\\~\\News.url" },
         }) {
        SCOPED_TRACE(c.typed);
        // A leading backslash keeps the drive of the shown folder, so \Top becomes C:\Top, while a
        // drive or share replaces the folder whole. The tilde stays an ordinary folder name even
        // though a home is passed.
        EXPECT_EQ(withShortcutExtension(pathOfTypedName("C:\\Links", c.typed, "C:\\Users\\u")), c.path);
    }
    // The root already ends in a backslash, so none is added, unlike in quickSavePath.
    EXPECT_EQ(pathOfTypedName("C:\\", "News", ""), "C:\\News");
}

} // namespace
} // namespace linkstow
