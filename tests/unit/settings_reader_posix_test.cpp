#include "ordinary_user.h"
#include "settings_file_fixture.h"

#include <sys/stat.h>

namespace linkstow {
namespace {

namespace fs = std::filesystem;

TEST_F(SettingsFile, UnreadableFileIsReadAsMissing)
{
    write("[OPTIONS]\nNameLength=60\n");
    fs::permissions(m_folder, fs::perms::owner_all | fs::perms::others_exec);
    fs::permissions(path(), fs::perms::none);
    OrdinaryUser user;
    EXPECT_EQ(reader().ReadNumber("OPTIONS", "NameLength", 40), 40);
}

TEST_F(SettingsFile, FifoIsReadAsMissingWithoutWaiting)
{
    ASSERT_EQ(mkfifo(path().c_str(), 0644), 0);
    EXPECT_EQ(reader().ReadText("OPTIONS", "DefaultFolder", "def"), "def");
}

} // namespace
} // namespace linkstow
