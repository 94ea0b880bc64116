#include "shortcut_reader.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace linkstow {
namespace {

// A FIFO named like a shortcut would block a reader that opened it.
TEST(ShortcutOnPosix, RefusesAFifoWithoutBlocking)
{
    const std::string fifo
        = (std::filesystem::temp_directory_path() / ("linkstow-fifo-" + std::to_string(getpid()) + ".url")).string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(readShortcutFile(fifo).verdict, ShortcutVerdict::Unreadable);
    unlink(fifo.c_str());
}

} // namespace
} // namespace linkstow
