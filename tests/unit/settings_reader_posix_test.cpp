/*
 * Checks that SettingsReader gives the caller's default for a path that is not a readable regular
 * file, and that it does not block on one.
 */
#include "tests/support/fifo_swap.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/settings_file_fixture.h"

#include <sys/stat.h>

namespace linkstow {
namespace {

namespace fs = std::filesystem;

TEST_F(SettingsFile, UnreadableFileIsReadAsMissing)
{
    write("[OPTIONS]\nNameLength=60\n");
    // The folder stays searchable for others, so it is the file's own mode that stops the read.
    fs::permissions(m_folder, fs::perms::owner_all | fs::perms::others_exec);
    fs::permissions(path(), fs::perms::none);
    OrdinaryUser user;
    EXPECT_EQ(reader().ReadNumber("OPTIONS", "NameLength", 40), 40);
}

TEST_F(SettingsFile, FifoIsReadAsMissingWithoutWaiting)
{
    // Nobody writes to this FIFO, so a plain blocking open for reading would hang the test.
    ASSERT_EQ(mkfifo(path().c_str(), 0644), 0);
    EXPECT_EQ(reader().ReadText("OPTIONS", "DefaultFolder", "def"), "def");
}

TEST_F(SettingsFile, DeviceAndFolderAreReadAsMissing)
{
    for (const std::string& place : { std::string("/dev/zero"), std::string("/dev/tty"), m_folder.string() }) {
        SCOPED_TRACE(place);
        EXPECT_EQ(SettingsReader(place).ReadText("OPTIONS", "DefaultFolder", "def"), "def");
    }
}

TEST_F(SettingsFile, FileSwappedWithAFifoWhileReadIsReadWholeOrAsMissing)
{
    EXPECT_TRUE(readsWhileSwappedWithAFifo(path(), "[OPTIONS]\nNameLength=60\n", [this] {
        // 60 comes from the file and 40 from the default; any other number counts as Wrong.
        const int32_t limit = reader().ReadNumber("OPTIONS", "NameLength", 40);
        return limit == 60 ? SwapRead::File : limit == 40 ? SwapRead::Missing : SwapRead::Wrong;
    }));
}

} // namespace
} // namespace linkstow
