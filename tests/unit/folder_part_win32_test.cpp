/*
 * Pins the Windows split: the cut falls after the last backslash or colon, and forward slashes do
 * not count, so a/b/news.url gives an empty string.
 */
#include "text/folder_part.h"

#include <gtest/gtest.h>

namespace linkstow {
namespace {

TEST(FolderPart, RunsUpToTheLastBackslashOrColon)
{
    EXPECT_EQ(folderPart("C:\\Links\\news.url"), "C:\\Links\\");
    EXPECT_EQ(folderPart("C:\\news.url"), "C:\\");
    EXPECT_EQ(folderPart("\\\\server\\share\\news.url"), "\\\\server\\share\\");
    EXPECT_EQ(folderPart("C:news.url"), "C:");
    EXPECT_EQ(folderPart("news.url"), "");
    EXPECT_EQ(folderPart("a/b/news.url"), "");
}

} // namespace
} // namespace linkstow
