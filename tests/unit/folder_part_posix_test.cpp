/*
 * Pins the POSIX split: the folder keeps its final slash, and a bare name gives an empty string.
 */
#include "text/folder_part.h"

#include <gtest/gtest.h>

namespace linkstow {
namespace {

TEST(FolderPart, RunsUpToTheLastSlash)
{
    EXPECT_EQ(folderPart("/home/u/Links/news.url"), "/home/u/Links/");
    EXPECT_EQ(folderPart("/news.url"), "/");
    EXPECT_EQ(folderPart("//server/share/news.url"), "//server/share/");
    EXPECT_EQ(folderPart("news.url"), "");
}

} // namespace
} // namespace linkstow
