#include "folder.h"

#include <gtest/gtest.h>

namespace linkstow {
namespace {

TEST(NormalizeFolder, DropsOneFinalBackslashUnlessAloneOrAfterAColon)
{
    EXPECT_EQ(normalizeFolder("C:\\Links\\"), "C:\\Links");
    EXPECT_EQ(normalizeFolder("C:\\Links\\\\"), "C:\\Links\\");
    EXPECT_EQ(normalizeFolder("C:\\"), "C:\\");
    EXPECT_EQ(normalizeFolder("\\\\server\\share\\"), "\\\\server\\share");
    EXPECT_EQ(normalizeFolder("\\"), "\\");
    EXPECT_EQ(normalizeFolder("Links\\"), "Links");
    EXPECT_EQ(normalizeFolder("C:"), "C:");
    EXPECT_EQ(normalizeFolder(""), "");
    EXPECT_EQ(normalizeFolder("C:\\Links/"), "C:\\Links/");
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
