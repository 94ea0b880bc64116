#include "storage/folder.h"

#include <gtest/gtest.h>

namespace linkstow {
namespace {

TEST(NormalizeFolder, DropsOneFinalSlashUnlessAlone)
{
    EXPECT_EQ(normalizeFolder("/home/u/Links/"), "/home/u/Links");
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
    EXPECT_EQ(expandHomeFolder("~/", "/"), "//");
    EXPECT_EQ(expandHomeFolder("~u/Links", "/home/u"), "~u/Links");
    EXPECT_EQ(expandHomeFolder("Links/~", "/home/u"), "Links/~");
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

} // namespace
} // namespace linkstow
