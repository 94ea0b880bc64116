/*
 * Checks the POSIX folder helpers by comparing strings, with the home folder passed in as an
 * argument. The last test chains two helpers: a typed name is first placed in a folder, then given
 * its extension. A row there fixes the result of both steps together.
 */
#include "storage/folder.h"

#include <gtest/gtest.h>

namespace linkstow {
namespace {

TEST(NormalizeFolder, DropsOneFinalSlashUnlessAlone)
{
    EXPECT_EQ(normalizeFolder("/home/u/Links/"), "/home/u/Links");
    // One call takes one slash, so a doubled ending still leaves one behind.
    EXPECT_EQ(normalizeFolder("/home/u/Links//"), "/home/u/Links/");
    EXPECT_EQ(normalizeFolder("/"), "/");
    EXPECT_EQ(normalizeFolder("//server/share/"), "//server/share");
    EXPECT_EQ(normalizeFolder("Links/"), "Links");
    EXPECT_EQ(normalizeFolder(""), "");
    EXPECT_EQ(normalizeFolder("/home/u"), "/home/u");
}

TEST(ExpandHomeFolder, OnlyALeadingTildeAloneOrBeforeASlash)
{
    EXPECT_EQ(expandHomeFolder("~", "/home/u"), "/home/u");
    EXPECT_EQ(expandHomeFolder("~/Links", "/home/u"), "/home/u/Links");
    // Home replaces the tilde alone and the rest is kept, so / followed by / gives //.
    EXPECT_EQ(expandHomeFolder("~/", "/"), "//");
    EXPECT_EQ(expandHomeFolder("~u/Links", "/home/u"), "~u/Links");
    EXPECT_EQ(expandHomeFolder("Links/~", "/home/u"), "Links/~");
    // With no home the tilde stays, since putting nothing in its place would give /Links, a path
    // from the root.
    EXPECT_EQ(expandHomeFolder("~/Links", ""), "~/Links");
    EXPECT_EQ(expandHomeFolder("", "/home/u"), "");
}

TEST(QuickSavePath, JoinsAsTheyStand)
{
    EXPECT_EQ(quickSavePath("/home/u", "News"), "/home/u/News.url");
    EXPECT_EQ(quickSavePath("/", "News"), "//News.url");
    EXPECT_EQ(quickSavePath("", ""), "/.url");
    EXPECT_EQ(quickSavePath("Links", "sub/a b"), "Links/sub/a b.url");
}

// Save In's dialog reads a typed name in the folder it shows, and adds ".url" to a name without an
// extension; another extension (notes.txt) is the person's choice.
TEST(SaveInTypedName, IsReadInTheShownFolderAndGetsTheExtensionWhereItHasNone)
{
    struct Case
    {
        const char* typed;
        const char* path;
    };
    for (const Case& c : {
             Case { "News", "/home/u/Links/News.url" },
             Case { "News.url", "/home/u/Links/News.url" },
             Case { "notes.txt", "/home/u/Links/notes.txt" },
             Case { "EXISTS.URL", "/home/u/Links/EXISTS.URL" },
             Case { "v2.0/News", "/home/u/Links/v2.0/News.url" },
             Case { "sub/News", "/home/u/Links/sub/News.url" },
             Case { "/tmp/News", "/tmp/News.url" },
             Case { "~/News", "/home/u/News.url" },
             Case { "~user/News", "/home/u/Links/~user/News.url" },
             Case { ".url", "/home/u/Links/.url" },
         }) {
        SCOPED_TRACE(c.typed);
        // The dot in v2.0/News belongs to a folder, so the name still gains .url, while a bare
        // .url gains nothing.
        EXPECT_EQ(withShortcutExtension(pathOfTypedName("/home/u/Links", c.typed, "/home/u")), c.path);
    }
    // Unlike quickSavePath, this join adds no second slash after the root, and none after an empty
    // folder, where it would make the name absolute.
    EXPECT_EQ(pathOfTypedName("/", "News", "/home/u"), "/News");
    EXPECT_EQ(pathOfTypedName("", "News", "/home/u"), "News");
}

} // namespace
} // namespace linkstow
