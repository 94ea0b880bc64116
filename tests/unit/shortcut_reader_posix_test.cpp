/*
 * Checks that readShortcutFile refuses FIFOs, devices and folders on POSIX and does not wait for a
 * FIFO's writer, even when the path changes from file to FIFO during the read.
 */
#include "storage/shortcut_reader.h"
#include "tests/support/fifo_swap.h"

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
    // Asserted, because a missing file is Unreadable too, and the test would then pass without a
    // FIFO.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(readShortcutFile(fifo).verdict, ShortcutVerdict::Unreadable);
    unlink(fifo.c_str());
}

TEST(ShortcutOnPosix, RefusesDevicesAndFolders)
{
    // /dev/null would read as an empty file, so expecting Unreadable and not NoAddress shows that
    // the kind of file decides.
    for (const char* place : { "/dev/zero", "/dev/tty", "/dev/null", "/" }) {
        SCOPED_TRACE(place);
        EXPECT_EQ(readShortcutFile(place).verdict, ShortcutVerdict::Unreadable);
    }
}

TEST(ShortcutOnPosix, FileSwappedWithAFifoWhileReadIsOpenedOrRefusedNeverWaitedOn)
{
    const std::string path
        = (std::filesystem::temp_directory_path() / ("linkstow-swap-" + std::to_string(getpid()) + ".url")).string();
    EXPECT_TRUE(readsWhileSwappedWithAFifo(path, "[InternetShortcut]\r\nURL=https://example.org/\r\n", [&] {
        const ShortcutAddress address = readShortcutFile(path);
        // Verdict and address must both match, so a partly read address counts as Wrong.
        if (address.verdict == ShortcutVerdict::Open && address.url == "https://example.org/")
            return SwapRead::File;
        return address.verdict == ShortcutVerdict::Unreadable ? SwapRead::Missing : SwapRead::Wrong;
    }));
    // unlink merely fails for a name that does not exist, so the list may name more than is there.
    for (const char* suffix : { "", ".file", ".fifo", ".file.new" })
        unlink((path + suffix).c_str());
}

} // namespace
} // namespace linkstow
