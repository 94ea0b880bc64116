#include "folder.h"

#include <gtest/gtest.h>

namespace linkstow {
namespace {

TEST(NormalizeFolder, DropsOneFinalSlashUnlessAlone)
{
    EXPECT_EQ(normalizeFolder("/home/u/Links/"), "/home/u/Links");
    EXPECT_EQ(normalizeFolder("/home/u/Links//"), "/home/u/Links/");
    EXPECT_EQ(normalizeFolder("/"), "/");
    EXPECT_EQ(normalizeFolder("Links/"), "Links");
    EXPECT_EQ(normalizeFolder(""), "");
    EXPECT_EQ(normalizeFolder("/home/u"), "/home/u");
}

TEST(FolderPart, RunsUpToTheLastSlash)
{
    EXPECT_EQ(normalizeFolder(folderPart("/home/u/Links/news.url")), "/home/u/Links");
    EXPECT_EQ(normalizeFolder(folderPart("/news.url")), "/");
    EXPECT_EQ(normalizeFolder(folderPart("//server/share/news.url")), "//server/share");
    EXPECT_EQ(folderPart("news.url"), "");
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
