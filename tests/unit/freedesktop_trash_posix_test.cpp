#include "storage/freedesktop_trash_posix.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/test_folder.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace linkstow {
namespace {

namespace fs = std::filesystem;

constexpr LocalTime kDeleted { 2027, 1, 4, 5, 6, 7, 0 };

std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "<missing>";
}

// Every file below a folder with its bytes, by its path inside the folder.
std::map<std::string, std::string> filesBelow(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    if (!fs::exists(folder))
        return files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_directory())
            files[fs::relative(entry.path(), folder).string()] = contents(entry.path());
    }
    return files;
}

std::string info(const std::string& path)
{
    return "[Trash Info]\nPath=" + path + "\nDeletionDate=2027-01-04T05:06:07\n";
}

// A data home and a folder of links of the test's own, both on the file system of /tmp.
class FreedesktopTrashTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_root = testFolder("trash");
        fs::remove_all(m_root);
        fs::create_directories(m_root / "links");
        fs::create_directories(m_root / "data");
    }
    void TearDown() override
    {
        std::error_code ignored;
        for (const char* folder : { "data/Trash/info", "data/Trash/files", "data/Trash" })
            fs::permissions(m_root / folder, fs::perms::owner_all, ignored);
        fs::remove_all(m_root, ignored);
    }

    bool take(const std::string& path, const PosixCalls& calls = systemPosixCalls())
    {
        return FreedesktopTrash({ (m_root / "data").string(), ::geteuid() }, m_clock, calls).take(path, m_reason);
    }
    std::string link(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(m_root / "links" / name, std::ios::binary) << bytes;
        return (m_root / "links" / name).string();
    }
    fs::path trash() const { return m_root / "data" / "Trash"; }

    fs::path m_root;
    FixedClock m_clock { kDeleted };
    std::string m_reason;
};

// The info file says where the file was, every byte outside the plain ones escaped, a name that
// is not UTF-8 too; a second file of the same name takes a numbered one. The file keeps its name
// as well, for the save that takes it next.
TEST_F(FreedesktopTrashTest, TakesEachFileWithAnInfoFileThatRestoresIt)
{
    const std::string first = link("Read more.url", "first");
    ASSERT_TRUE(take(first)) << m_reason;
    fs::remove(first);
    link("Read more.url", "second");
    ASSERT_TRUE(take(first)) << m_reason;
    const std::string cafe = link("Caf\xE9.url", "caf\xE9");
    ASSERT_TRUE(take(cafe)) << m_reason;
    const std::string escapedFolder = (m_root / "links").string();
    EXPECT_EQ(filesBelow(trash()),
              (std::map<std::string, std::string> {
                  { "files/Read more.url", "first" },
                  { "files/Read more (2).url", "second" },
                  { "files/Caf\xE9.url", "caf\xE9" },
                  { "info/Read more.url.trashinfo", info(escapedFolder + "/Read%20more.url") },
                  { "info/Read more (2).url.trashinfo", info(escapedFolder + "/Read%20more.url") },
                  { "info/Caf\xE9.url.trashinfo", info(escapedFolder + "/Caf%E9.url") },
              }));
    EXPECT_EQ(contents(cafe), "caf\xE9");
}

TEST_F(FreedesktopTrashTest, MakesTheTrashWhereThereIsNone)
{
    fs::remove_all(m_root / "data");
    ASSERT_TRUE(take(link("a.url", "a"))) << m_reason;
    EXPECT_EQ(fs::status(trash()).permissions(), fs::perms::owner_all);
    EXPECT_EQ(contents(trash() / "files" / "a.url"), "a");
}

// Each way the trash can refuse ends the step at once, with nothing left in the trash or in the
// working folder, and the file where it was.
struct RefusingTrash
{
    const char* name;
    const char* prepare;
    const char* reason;
};

void PrintTo(const RefusingTrash& c, std::ostream* os) { *os << c.name; }

class FreedesktopTrashRefusing : public FreedesktopTrashTest, public testing::WithParamInterface<RefusingTrash>
{};

const PosixCalls& fullDisk()
{
    static PosixCalls calls = [] {
        PosixCalls full = systemPosixCalls();
        full.write = [](int, const void*, size_t) -> ssize_t {
            errno = ENOSPC;
            return -1;
        };
        return full;
    }();
    return calls;
}

TEST_P(FreedesktopTrashRefusing, LeavesNothingInTheTrashAndTheFileWhereItWas)
{
    const std::string prepare = GetParam().prepare;
    const std::string path = link("x.url", "x");
    fs::create_directories(trash() / "info");
    fs::create_directories(trash() / "files");
    for (const fs::path& folder : { m_root / "data", trash(), trash() / "info", trash() / "files" })
        fs::permissions(folder, fs::perms::all);
    if (prepare == "trash is a file") {
        fs::remove_all(trash());
        std::ofstream(trash()) << "not a folder";
    }
    if (prepare == "read-only info")
        fs::permissions(trash() / "info", fs::perms(0555));
    if (prepare == "full names") {
        for (int n = 1; n <= 100; ++n)
            std::ofstream(trash() / "info"
                          / ((n == 1 ? std::string("x") : "x (" + std::to_string(n) + ")") + ".url.trashinfo"));
    }
    fs::permissions(m_root / "links", fs::perms::all);
    const fs::path before = fs::current_path();
    fs::current_path(m_root / "links");
    bool taken = false;
    {
        OrdinaryUser user;
        taken = take(path, prepare == "full disk" ? fullDisk() : systemPosixCalls());
    }
    fs::current_path(before);
    EXPECT_FALSE(taken);
    EXPECT_NE(m_reason.find(GetParam().reason), std::string::npos) << m_reason;
    EXPECT_EQ(contents(path), "x");
    EXPECT_EQ(filesBelow(m_root / "links"), (std::map<std::string, std::string> { { "x.url", "x" } }));
    if (prepare == "trash is a file") {
        EXPECT_EQ(contents(trash()), "not a folder");
    } else if (prepare == "full names") {
        EXPECT_EQ(filesBelow(trash() / "files").size(), 0U);
    } else {
        EXPECT_EQ(filesBelow(trash()), (std::map<std::string, std::string> {}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Trash, FreedesktopTrashRefusing,
    testing::Values(RefusingTrash { "TrashIsARegularFile", "trash is a file", "Trash is not a folder" },
                    RefusingTrash { "InfoFolderReadOnly", "read-only info", "Permission denied" },
                    RefusingTrash { "DiskFull", "full disk", "No space left on device" },
                    RefusingTrash { "EveryNameTaken", "full names", "too many files of this name" }),
    [](const auto& info) { return std::string(info.param.name); });

// A file on another file system goes to the trash at its top, $topdir/.Trash-$uid, with a path
// from that top; where the user may not make one there, the trash refuses.
// The top folder of the file system that holds the path: its highest ancestor on the same device.
fs::path topOf(fs::path path)
{
    struct stat at
    {};
    if (::stat(path.c_str(), &at) != 0)
        return path;
    for (fs::path parent = path.parent_path(); parent != path; path = parent, parent = path.parent_path()) {
        struct stat above
        {};
        if (::stat(parent.c_str(), &above) != 0 || above.st_dev != at.st_dev)
            break;
    }
    return path;
}

TEST_F(FreedesktopTrashTest, AFileOnAnotherFileSystemGoesToTheTrashAtItsTop)
{
    struct stat shm
    {};
    struct stat tmp
    {};
    if (::stat("/dev/shm", &shm) != 0 || ::stat(m_root.c_str(), &tmp) != 0 || shm.st_dev == tmp.st_dev)
        GTEST_SKIP() << "/dev/shm is no other file system here";
    const fs::path away = fs::path("/dev/shm") / m_root.filename();
    fs::remove_all(away);
    fs::create_directories(away);
    fs::permissions(away, fs::perms::all);
    std::ofstream(away / "x.url") << "x";
    fs::permissions(away / "x.url", fs::perms::all);
    const fs::path atTop = away.string() + ".url";
    std::ofstream(atTop) << "top";
    fs::permissions(atTop, fs::perms::all);
    fs::permissions(m_root / "links", fs::perms::all);
    fs::permissions(m_root / "data", fs::perms::all);
    const fs::path top = "/dev/shm/.Trash-65534";
    bool taken = false;
    bool takenFromTop = false;
    std::string reasonFromTop;
    {
        OrdinaryUser user;
        taken = take((away / "x.url").string()) && take(atTop.string());
        std::ofstream(m_root / "links" / "y.url") << "y";
        // The data home on /dev/shm: the file on /tmp has no trash that this user may make.
        takenFromTop = FreedesktopTrash({ away.string(), 65534 }, m_clock)
                           .take((m_root / "links" / "y.url").string(), reasonFromTop);
    }
    const std::map<std::string, std::string> trashed = filesBelow(top);
    fs::remove_all(top);
    fs::remove_all(away);
    fs::remove(atTop);
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    EXPECT_TRUE(taken) << m_reason;
    EXPECT_EQ(trashed,
              (std::map<std::string, std::string> {
                  { "files/x.url", "x" },
                  { "info/x.url.trashinfo", info(away.filename().string() + "/x.url") },
                  { "files/" + atTop.filename().string(), "top" },
                  { "info/" + atTop.filename().string() + ".trashinfo", info(atTop.filename().string()) } }));
    // Where anyone may make a folder at the top of /tmp's file system (a /tmp of its own), the user's
    // trash may be made there too.
    const fs::path tmpTop = topOf(m_root);
    struct stat tmpTopStat
    {};
    if (::stat(tmpTop.c_str(), &tmpTopStat) == 0 && (tmpTopStat.st_mode & S_IWOTH) != 0) {
        fs::remove_all(tmpTop / ".Trash-65534");
        return;
    }
    EXPECT_FALSE(takenFromTop);
    EXPECT_NE(reasonFromTop.find("no trash on its file system"), std::string::npos) << reasonFromTop;
}

} // namespace
} // namespace linkstow
