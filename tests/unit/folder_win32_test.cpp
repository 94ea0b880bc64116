#include "folder.h"

#include <gtest/gtest.h>

namespace linkstow {
namespace {

TEST(NormalizeFolder, DropsOneFinalBackslashUnlessAloneOrAfterAColon)
{
    EXPECT_EQ(normalizeFolder("C:\\Links\\"), "C:\\Links");
    EXPECT_EQ(normalizeFolder("C:\\Links\\\\"), "C:\\Links\\");
    EXPECT_EQ(normalizeFolder("C:\\"), "C:\\");
    EXPECT_EQ(normalizeFolder("\\"), "\\");
    EXPECT_EQ(normalizeFolder("Links\\"), "Links");
    EXPECT_EQ(normalizeFolder("C:"), "C:");
    EXPECT_EQ(normalizeFolder(""), "");
    EXPECT_EQ(normalizeFolder("C:\\Links/"), "C:\\Links/");
}

TEST(FolderPart, RunsUpToTheLastBackslashOrColon)
{
    EXPECT_EQ(normalizeFolder(folderPart("C:\\Links\\news.url")), "C:\\Links");
    EXPECT_EQ(normalizeFolder(folderPart("C:\\news.url")), "C:\\");
    EXPECT_EQ(normalizeFolder(folderPart("\\\\server\\share\\news.url")), "\\\\server\\share");
    EXPECT_EQ(folderPart("C:news.url"), "C:");
    EXPECT_EQ(folderPart("news.url"), "");
    EXPECT_EQ(folderPart("a/b/news.url"), "");
}

TEST(QuickSavePath, JoinsAsTheyStand)
{
    EXPECT_EQ(quickSavePath("C:\\Links", "News"), "C:\\Links\\News.url");
    EXPECT_EQ(quickSavePath("C:\\", "News"), "C:\\\\News.url");
    EXPECT_EQ(quickSavePath("", ""), "\\.url");
    EXPECT_EQ(quickSavePath("Links", "sub\\a b"), "Links\\sub\\a b.url");
}

} // namespace
} // namespace linkstow
