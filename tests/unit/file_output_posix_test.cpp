#include "storage/file_output_posix.h"
#include "storage/shortcut_file.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/ordinary_user.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <sched.h>
#include <set>
#include <sstream>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace linkstow {
namespace {

namespace fs = std::filesystem;

constexpr LocalTime kAfternoon { 1998, 3, 7, 15, 7, 9, 0 };
const std::string kShortcut = ";Saved by LinkStow on 3/7/98 3:07:09 pm\r\n[InternetShortcut]\r\nURL=http://a.b/\r\n";

// The real system calls, one of which fails on cue; or each interrupted once, and writes kept short.
// Steps are named by call, and by what is opened, flushed or closed: "open" is the new file's,
// named or not; "open unnamed" is the try for an unnamed file, refused on cue as some file systems
// refuse it; "open folder", "fsync folder" and "close folder" are the folder's flush.
struct CuedCalls
{
    // Name of the step that fails, each time it is reached; while empty it matches no step.
    static inline std::string failing;
    // The errno value set when the failing step is reached.
    static inline int error = EIO;
    static inline bool interrupting = false;
    static inline bool refusingUnnamed = false;
    // Steps that have had their one interruption, so that a repeated call goes through.
    static inline std::set<std::string> interrupted;
    // Every step in the order it was tried, failed tries included.
    static inline std::vector<std::string> steps;
    // Called after a step is recorded and before its real call, so a process killed here has not
    // carried out that step.
    static inline std::function<void(const std::string& step)> before;

    static void reset()
    {
        failing.clear();
        error = EIO;
        interrupting = false;
        refusingUnnamed = false;
        interrupted.clear();
        steps.clear();
        before = nullptr;
    }
    // lstat and access never answer EINTR.
    static bool fails(const std::string& step, bool interruptible = true)
    {
        steps.push_back(step);
        if (before)
            before(step);
        if (step == failing) {
            errno = error;
            return true;
        }
        if (interruptible && interrupting && interrupted.insert(step).second) {
            errno = EINTR;
            return true;
        }
        return false;
    }
    static bool isFolder(int fd)
    {
        struct stat status
        {};
        return ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
    }
    static int open(const char* path, int flags, mode_t mode)
    {
        const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
        if (unnamed && refusingUnnamed) {
            steps.push_back("open unnamed");
            errno = EOPNOTSUPP;
            return -1;
        }
        const bool folder = !unnamed && (flags & O_DIRECTORY) != 0;
        return fails(folder ? "open folder" : "open") ? -1 : ::open(path, flags, mode);
    }
    static int lstat(const char* path, struct stat* status)
    {
        return fails("lstat", false) ? -1 : ::lstat(path, status);
    }
    static int access(const char* path, int mode)
    {
        return fails("access", false) ? -1 : ::faccessat(AT_FDCWD, path, mode, AT_EACCESS);
    }
    static int fchmod(int fd, mode_t mode) { return fails("fchmod") ? -1 : ::fchmod(fd, mode); }
    static ssize_t write(int fd, const void* data, size_t size)
    {
        return fails("write") ? -1 : ::write(fd, data, interrupting ? std::min<size_t>(size, 5) : size);
    }
    static int fsync(int fd) { return fails(isFolder(fd) ? "fsync folder" : "fsync") ? -1 : ::fsync(fd); }
    static int close(int fd)
    {
        const std::string step = isFolder(fd) ? "close folder" : "close";
        steps.push_back(step);
        if (before)
            before(step);
        if (failing != step)
            return ::close(fd);
        ::close(fd); // released all the same, as Linux does
        errno = error;
        return -1;
    }
    static int rename(const char* from, const char* to) { return fails("rename") ? -1 : ::rename(from, to); }
    static int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
    {
        return fails("linkat") ? -1 : ::linkat(fromFolder, from, toFolder, to, flags);
    }
    static const PosixCalls& calls()
    {
        static const PosixCalls cued {
            &lstat,
            &access,
            &open,
            &fchmod,
            systemPosixCalls().fchown,
            &write,
            &fsync,
            &close,
            &rename,
            systemPosixCalls().unlink,
            &linkat,
            systemPosixCalls().renameNoReplace,
        };
        return cued;
    }
};

// Reads the bytes untranslated, so CR LF is compared as written. A file that can't be opened gives
// an empty string, not an error.
std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Includes names that start with a dot, so a hidden temporary file is noticed too.
std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The output object is destroyed on return, so callers look at the folder after its cleanup has
// run.
bool saveWith(const std::string& path, const PosixCalls& calls)
{
    PosixFileOutput file(calls);
    FixedClock clock(kAfternoon);
    return writeShortcutFile(file, path, kQuickSaveHeader, "http://a.b/", clock, LocaleValues {});
}

// A folder of the test's own.
class OutputFolder : public testing::Test
{
protected:
    void SetUp() override
    {
        CuedCalls::reset();
        std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        // Names of parameterized tests contain a slash, as in "Test/Named", which would otherwise
        // make a nested folder.
        std::replace(test.begin(), test.end(), '/', '-');
        // The process ID and the test's name keep tests that run side by side apart.
        m_folder = fs::temp_directory_path() / ("linkstow-output-" + std::to_string(getpid()) + "-" + test);
        // Clears what a killed run with the same process ID may have left.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path at(const std::string& name) const { return m_folder / name; }
    // The permissions are set after writing, so even a read-only file can be filled, and the umask
    // has no say in them.
    void put(const std::string& name, const std::string& content, fs::perms perms = fs::perms(0644)) const
    {
        std::ofstream(at(name), std::ios::binary) << content;
        fs::permissions(at(name), perms);
    }
    // Looks at a link itself, not at what it points to.
    static fs::perms permsOf(const fs::path& path) { return fs::symlink_status(path).permissions(); }

    fs::path m_folder;
};

// How the new file comes to be: unnamed until whole where the file system offers it, else named
// from the start, as where it is refused.
enum class NewFile
{
    Unnamed,
    Named,
};

// Used as the end of the test's name as well, where googletest takes just letters, digits and
// underscores.
std::string PrintToString(NewFile way) { return way == NewFile::Unnamed ? "Unnamed" : "Named"; }

// Every guarantee holds either way.
class FileOutputOnDisk : public OutputFolder, public testing::WithParamInterface<NewFile>
{
protected:
    void SetUp() override
    {
        OutputFolder::SetUp();
        // Must follow the base SetUp, whose reset turns the refusal off.
        CuedCalls::refusingUnnamed = GetParam() == NewFile::Named;
    }
    // The system's own calls where unnamed files are taken as offered.
    static const PosixCalls& calls()
    {
        return GetParam() == NewFile::Unnamed ? systemPosixCalls() : CuedCalls::calls();
    }
    // Tests that cue a failure or read the steps pass CuedCalls::calls() themselves, since the
    // default may be the plain system calls.
    static bool save(const std::string& path, const PosixCalls& calls = FileOutputOnDisk::calls())
    {
        return saveWith(path, calls);
    }
};

INSTANTIATE_TEST_SUITE_P(Either, FileOutputOnDisk, testing::Values(NewFile::Unnamed, NewFile::Named),
                         [](const testing::TestParamInfo<NewFile>& info) { return PrintToString(info.param); });

TEST_P(FileOutputOnDisk, ReplacesAnExistingFileWholeAndKeepsItsPermissionBits)
{
    // The old content is longer than the new 78 bytes, so writing over it without cutting it short
    // would leave a visible tail.
    put("x.url", std::string(500, 'o'), fs::perms(0640));
    ASSERT_TRUE(save(at("x.url")));
    EXPECT_EQ(contents(at("x.url")), kShortcut);
    EXPECT_EQ(permsOf(at("x.url")), fs::perms(0640));
    EXPECT_EQ(namesIn(m_folder), std::set<std::string> { "x.url" });

    // Set-user-ID and set-group-ID on top of 0755; just the last nine bits may carry over.
    put("x.url", "old", fs::perms(06755));
    ASSERT_TRUE(save(at("x.url")));
    EXPECT_EQ(permsOf(at("x.url")), fs::perms(0755)) << "never set-user-ID or set-group-ID";
}

TEST_P(FileOutputOnDisk, ReplacedFileKeepsItsGroup)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file a group of its choice";
    put("x.url", "old", fs::perms(0664));
    constexpr gid_t kTeam = 65534;
    // An owner of -1 leaves the owner alone and changes the group only.
    ASSERT_EQ(::chown(at("x.url").c_str(), static_cast<uid_t>(-1), kTeam), 0);
    ASSERT_TRUE(save(at("x.url")));
    struct stat status
    {};
    ASSERT_EQ(::stat(at("x.url").c_str(), &status), 0);
    EXPECT_EQ(status.st_gid, kTeam);
    // The group's write bit has to survive along with the group.
    EXPECT_EQ(status.st_mode & 0777, 0664u);
}

TEST_P(FileOutputOnDisk, NewFileGetsReadAndWriteLessTheUmask)
{
    for (const mode_t mask : { 022, 077, 0 }) {
        SCOPED_TRACE(mask);
        const mode_t old = umask(mask);
        const bool saved = save(at("new.url"));
        // The umask belongs to the whole process, so it is put back before an assertion can leave
        // the test.
        umask(old);
        ASSERT_TRUE(saved);
        // For example, 022 gives 0644 and 077 gives 0600.
        EXPECT_EQ(permsOf(at("new.url")), fs::perms(0666 & ~mask));
        // Without this the next round would replace a file and keep its bits instead of making a
        // new one.
        fs::remove(at("new.url"));
    }
}

TEST_P(FileOutputOnDisk, SymlinkAtTheTargetIsReplacedNeverFollowed)
{
    put("precious", "precious");
    fs::create_symlink(at("precious"), at("x.url"));
    // Its target does not exist; following the link would create "nowhere".
    fs::create_symlink(at("nowhere"), at("dangling.url"));
    ASSERT_TRUE(save(at("x.url")));
    ASSERT_TRUE(save(at("dangling.url")));
    EXPECT_EQ(contents(at("precious")), "precious");
    EXPECT_FALSE(fs::exists(at("nowhere")));
    for (const char* name : { "x.url", "dangling.url" }) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(at(name))));
        EXPECT_EQ(contents(at(name)), kShortcut);
    }
}

TEST_P(FileOutputOnDisk, HardLinkKeepsItsOtherNamesContent)
{
    put("other", "other name");
    // Both names share one file, so writing in place would change "other" too.
    fs::create_hard_link(at("other"), at("x.url"));
    ASSERT_TRUE(save(at("x.url")));
    EXPECT_EQ(contents(at("other")), "other name");
    EXPECT_EQ(contents(at("x.url")), kShortcut);
}

// Nothing but a regular file or a link is replaced, and nothing there can make the save wait.
TEST_P(FileOutputOnDisk, RefusesWhatIsNotARegularFileAtOnceAndTouchesNothing)
{
    fs::create_directory(at("dir.url"));
    // Opening a FIFO for writing waits for a reader, and there is none here, so a save that opened
    // it would hang.
    ASSERT_EQ(mkfifo(at("fifo.url").c_str(), 0644), 0);
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string socketPath = at("socket.url").string();
    // The address has a small fixed array for the path; the strict comparison also leaves room for
    // the closing zero.
    ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    const std::set<std::string> before = namesIn(m_folder);
    for (const std::string& path : { at("dir.url").string(), at("fifo.url").string(), socketPath }) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(save(path));
    }
    ::close(sock);
    EXPECT_EQ(namesIn(m_folder), before);
    EXPECT_TRUE(fs::is_directory(at("dir.url")) && fs::is_empty(at("dir.url")));
    EXPECT_TRUE(fs::is_fifo(at("fifo.url")));
    EXPECT_TRUE(fs::is_socket(at("socket.url")));

    // Run as root, a rename could really replace the device, so both the device and the names
    // beside it are checked.
    const std::set<std::string> devices = namesIn("/dev");
    EXPECT_FALSE(save("/dev/null"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(namesIn("/dev"), devices);
}

TEST_P(FileOutputOnDisk, RefusesMissingFoldersControlBytesAndFilesThatMayNotBeReplaced)
{
    EXPECT_FALSE(save(at("missing/x.url")));
    EXPECT_FALSE(save(at("a\r\nb.url")));
    EXPECT_FALSE(save(at("a\tb.url")));
    EXPECT_TRUE(fs::is_empty(m_folder));

    put("locked.url", "old", fs::perms(0444));
    // The folder is open to everybody, so a refusal can come only from the file's own bits. A
    // rename by itself needs no write permission on the file it replaces.
    fs::permissions(m_folder, fs::perms::all);
    {
        // Root passes permission checks, so the save is tried as an ordinary user.
        OrdinaryUser user;
        EXPECT_FALSE(save(at("locked.url")));
    }
    EXPECT_EQ(contents(at("locked.url")), "old");
    EXPECT_EQ(namesIn(m_folder), std::set<std::string> { "locked.url" });
}

// A failure at any step before the new file is in place leaves the old file exactly as it was and
// no new file behind. A new name is linked straight to the unnamed file, without a rename.
TEST_P(FileOutputOnDisk, FailureAtEachStepLeavesTheOldFileAndNoStrayFile)
{
    const bool unnamed = GetParam() == NewFile::Unnamed;
    std::vector<std::string> steps { "open", "fchmod", "write", "fsync", "rename" };
    if (unnamed)
        steps.emplace_back("linkat");
    for (const std::string& step : steps) {
        for (const int error : { EIO, ENOSPC }) {
            SCOPED_TRACE(step + " " + std::to_string(error));
            put("x.url", "old shortcut", fs::perms(0600));
            CuedCalls::failing = step;
            CuedCalls::error = error;
            EXPECT_FALSE(save(at("x.url"), CuedCalls::calls()));
            EXPECT_EQ(contents(at("x.url")), "old shortcut");
            EXPECT_EQ(permsOf(at("x.url")), fs::perms(0600));
            EXPECT_EQ(namesIn(m_folder), std::set<std::string> { "x.url" });
            fs::remove(at("x.url"));
            const bool madeForANewName = step != "fchmod" && !(unnamed && step == "rename");
            EXPECT_EQ(save(at("new.url"), CuedCalls::calls()), !madeForANewName) << "without a file at the target";
            if (madeForANewName)
                EXPECT_TRUE(fs::is_empty(m_folder));
            else
                EXPECT_EQ(contents(at("new.url")), kShortcut);
            fs::remove(at("new.url"));
        }
    }
    CuedCalls::failing.clear();
    EXPECT_TRUE(save(at("x.url"), CuedCalls::calls())) << "a good save right after failed ones";
    EXPECT_EQ(contents(at("x.url")), kShortcut);
}

// Another program may swap the target away at any moment; one gone between the looks at it is a
// new file, not a failure.
TEST_P(FileOutputOnDisk, ATargetThatVanishesMidwayIsANewFile)
{
    for (const char* step : { "access", "open", "write", "rename" }) {
        SCOPED_TRACE(step);
        put("x.url", "old shortcut", fs::perms(0600));
        CuedCalls::before = [&](const std::string& now) {
            if (now == step)
                fs::remove(at("x.url"));
        };
        EXPECT_TRUE(save(at("x.url"), CuedCalls::calls()));
        EXPECT_EQ(contents(at("x.url")), kShortcut);
        EXPECT_EQ(namesIn(m_folder), std::set<std::string> { "x.url" });
        fs::remove(at("x.url"));
    }
}

TEST_P(FileOutputOnDisk, InterruptionsAndShortWritesAreCarriedOn)
{
    put("x.url", "old");
    // The first open, write, fsync and rename each return EINTR, and writes are cut to 5 bytes, so
    // the save has to repeat calls and go on from the right offset.
    CuedCalls::interrupting = true;
    EXPECT_TRUE(save(at("x.url"), CuedCalls::calls()));
    EXPECT_EQ(contents(at("x.url")), kShortcut);
    EXPECT_EQ(namesIn(m_folder), std::set<std::string> { "x.url" });
}

// The rename is flushed to the disk as well, so a save reported as done survives a power cut.
TEST_P(FileOutputOnDisk, TheFolderIsFlushedAfterTheRename)
{
    put("x.url", "old");
    ASSERT_TRUE(save(at("x.url"), CuedCalls::calls()));
    const auto& steps = CuedCalls::steps;
    const auto rename = std::find(steps.begin(), steps.end(), "rename");
    // The search starts at the rename, so an earlier flush does not count; if there was no rename
    // the range is empty and the check fails.
    EXPECT_NE(std::find(rename, steps.end(), "fsync folder"), steps.end());
    EXPECT_EQ(steps.back(), "close folder");
}

// Once renamed, the new file stands in place, but a save that may not survive, or whose file did
// not close, is not reported as done. A folder that has no flush, or that the user may write into but not read, still
// saves.
TEST_P(FileOutputOnDisk, AFailedFlushOfTheFolderIsReportedWithTheNewFileInPlace)
{
    struct Case
    {
        const char* step;
        int error;
        bool saved;
    };
    for (const Case& c :
         { Case { "close", EIO, false }, Case { "fsync folder", EIO, false }, Case { "fsync folder", ENOSPC, false },
           Case { "fsync folder", EINVAL, true }, Case { "open folder", EACCES, true } }) {
        SCOPED_TRACE(std::string(c.step) + " " + std::to_string(c.error));
        put("x.url", "old");
        CuedCalls::failing = c.step;
        CuedCalls::error = c.error;
        EXPECT_EQ(save(at("x.url"), CuedCalls::calls()), c.saved);
        EXPECT_EQ(contents(at("x.url")), kShortcut);
        EXPECT_EQ(namesIn(m_folder), std::set<std::string> { "x.url" });
    }
    CuedCalls::failing.clear();
    fs::permissions(m_folder, fs::perms(0333));
    {
        OrdinaryUser user;
        EXPECT_TRUE(save(at("drop.url"))) << "into a folder that may be written but not read";
    }
    fs::permissions(m_folder, fs::perms(0755));
    EXPECT_EQ(contents(at("drop.url")), kShortcut);
}

TEST_P(FileOutputOnDisk, DestroyedBeforeClosingLeavesNothing)
{
    {
        PosixFileOutput file(calls());
        ASSERT_TRUE(file.create(at("x.url")));
        // The object goes out of scope with data written but without a close, as when a save is
        // given up halfway.
        ASSERT_TRUE(file.write("partial"));
    }
    EXPECT_TRUE(fs::is_empty(m_folder));
}

// Runs in a child with a mount namespace of its own: a tmpfs of 16 KiB, filled to the last block.
int overwriteOnAFullDisk(const fs::path& mountPoint, const PosixCalls& calls)
{
    // The mounts are made private first, so the small tmpfs does not spread to the parent's
    // namespace; it goes away with the child. 77 tells the parent to skip.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || mount("linkstow-full", mountPoint.c_str(), "tmpfs", 0, "size=16k") != 0)
        return 77;
    const fs::path target = mountPoint / "x.url";
    const std::string old = "old shortcut\r\n";
    // Written before the filler, as there is no room for it afterwards.
    std::ofstream(target, std::ios::binary) << old;
    {
        std::ofstream filler(mountPoint / "filler", std::ios::binary);
        const std::string block(512, 'f');
        // Flushing each block makes a full disk show at once instead of staying hidden in the
        // stream's buffer.
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {}
    }
    const bool saved = saveWith(target.string(), calls);
    const std::set<std::string> names = namesIn(mountPoint);
    if (saved || contents(target) != old || names != std::set<std::string> { "filler", "x.url" }) {
        // A child's googletest failures would not reach the parent, so the details go to stderr
        // and the result into the exit status.
        std::cerr << "saved " << saved << ", content '" << contents(target) << "', " << names.size() << " names\n";
        return 1;
    }
    return 0;
}

TEST_P(FileOutputOnDisk, OverwriteOnAFullDiskKeepsTheOldFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a small tmpfs needs root; the failing write is covered through the seam";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // _exit ends the child at once, so it does not go on with the test run or clean up the
    // parent's folder.
    if (child == 0)
        _exit(overwriteOnAFullDisk(m_folder, calls()));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Tries it on the folder itself, since support depends on the file system. The file has no name,
// so closing it removes it.
bool offersUnnamedFiles(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Runs in a child, which dies at the step as if killed there, the save unfinished.
[[noreturn]] void saveKilledAt(const std::string& killedAt, const fs::path& target)
{
    // The captured reference stays valid because this function does not return. The hook is set in
    // the child only and leaves the parent's copy alone.
    CuedCalls::before = [&](const std::string& step) {
        if (step == killedAt)
            raise(SIGKILL);
    };
    saveWith(target.string(), CuedCalls::calls());
    // Reached only if the step did not come up; the parent then finds no SIGKILL and the test
    // fails.
    _exit(0);
}

// Until the new file is whole and flushed it has no name, so a save killed before then leaves
// only the old file; the one moment that leaves a named new file is between its naming and the
// rename, the two calls right after the flush.
TEST_F(OutputFolder, ASaveKilledBeforeItsFileIsWholeLeavesOnlyTheOldFile)
{
    if (!offersUnnamedFiles(m_folder))
        GTEST_SKIP() << "the file system here has no unnamed files";
    // The hook runs before the call, so at "linkat" the file is whole and flushed but still has no
    // name, and the system drops it with the child's last descriptor.
    for (const char* step : { "write", "fsync", "linkat" }) {
        SCOPED_TRACE(step);
        put("x.url", "old shortcut");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            saveKilledAt(step, at("x.url"));
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(contents(at("x.url")), "old shortcut");
        EXPECT_EQ(namesIn(m_folder), std::set<std::string> { "x.url" });
    }
}

// A child that runs a save of `name` and stops, or dies, as it is about to rename its new file.
pid_t saveHeldAtTheRename(const fs::path& target, int signal, bool refusingUnnamed)
{
    const pid_t child = fork();
    if (child == 0) {
        CuedCalls::refusingUnnamed = refusingUnnamed;
        CuedCalls::before = [signal](const std::string& step) {
            if (step == "rename")
                raise(signal);
        };
        _exit(saveWith(target.string(), CuedCalls::calls()) ? 0 : 1);
    }
    return child;
}

// A save killed between naming its new file and the rename leaves that name; the next save in the
// folder removes it, but never the new file of a save that is still at work, nor a file it cannot
// tell is a stray new file of its own kind.
TEST_P(FileOutputOnDisk, ASaveRemovesTheNewFilesOfKilledSavesOnly)
{
    put("killed.url", "old");
    put("held.url", "old");
    put(".linkstow-abcdefghijkl.tmp", "not told whose");
    put(".linkstow-0-0-1-x.tmp", "another machine's");
    const bool refusingUnnamed = GetParam() == NewFile::Named;
    const pid_t killed = saveHeldAtTheRename(at("killed.url"), SIGKILL, refusingUnnamed);
    int status = 0;
    ASSERT_EQ(waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(WIFSIGNALED(status));
    const pid_t held = saveHeldAtTheRename(at("held.url"), SIGSTOP, refusingUnnamed);
    ASSERT_EQ(waitpid(held, &status, WUNTRACED), held);
    ASSERT_TRUE(WIFSTOPPED(status));
    EXPECT_EQ(namesIn(m_folder).size(), 6U) << "each held save left its new file";

    EXPECT_TRUE(save(at("x.url")));
    EXPECT_EQ(namesIn(m_folder).size(), 6U) << "the killed save's new file is gone, the held one's is not";
    EXPECT_EQ(contents(at("killed.url")), "old");
    kill(held, SIGCONT);
    ASSERT_EQ(waitpid(held, &status, 0), held);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(contents(at("held.url")), kShortcut);
    EXPECT_EQ(namesIn(m_folder),
              (std::set<std::string> { ".linkstow-0-0-1-x.tmp", ".linkstow-abcdefghijkl.tmp", "held.url", "killed.url",
                                       "x.url" }));
}

TEST_P(FileOutputOnDisk, TheReasonOfAFailureIsTheSystemsErrorText)
{
    PosixFileOutput file(calls());
    EXPECT_EQ(file.failureReason(), "");
    EXPECT_FALSE(file.create(at("missing/x.url")));
    EXPECT_EQ(file.failureReason(), std::generic_category().message(ENOENT));
    fs::create_directory(at("dir.url"));
    EXPECT_FALSE(file.create(at("dir.url")));
    EXPECT_EQ(file.failureReason(), std::generic_category().message(EISDIR));
    EXPECT_TRUE(file.create(at("x.url")));
    EXPECT_EQ(file.failureReason(), "") << "a new file forgets the last one's failure";

    PosixFileOutput failing(CuedCalls::calls());
    CuedCalls::failing = "fsync";
    CuedCalls::error = ENOSPC;
    ASSERT_TRUE(failing.create(at("y.url")));
    ASSERT_TRUE(failing.write("x"));
    EXPECT_FALSE(failing.close());
    EXPECT_EQ(failing.failureReason(), std::generic_category().message(ENOSPC));
}

// The step before placing runs once the new file is whole, while the old one still stands.
TEST_P(FileOutputOnDisk, TheStepBeforePlacingSeesTheOldFileAfterTheNewOneIsWhole)
{
    put("x.url", "old");
    PosixFileOutput file(calls());
    std::string seen;
    file.setBeforePlacing([&] {
        seen = contents(at("x.url"));
        return true;
    });
    ASSERT_TRUE(file.create(at("x.url")));
    ASSERT_TRUE(file.write("new"));
    EXPECT_EQ(seen, "");
    ASSERT_TRUE(file.close());
    EXPECT_EQ(seen, "old");
    EXPECT_EQ(contents(at("x.url")), "new");

    PosixFileOutput failing(CuedCalls::calls());
    CuedCalls::failing = "fsync";
    bool ran = false;
    failing.setBeforePlacing([&] {
        ran = true;
        return true;
    });
    ASSERT_TRUE(failing.create(at("x.url")));
    EXPECT_FALSE(failing.close());
    EXPECT_FALSE(ran) << "a file that did not reach the disk puts nothing aside";
}

} // namespace
} // namespace linkstow
