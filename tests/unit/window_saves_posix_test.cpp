/*
 * Runs the window's saves through to real files on a POSIX system and reads the folder afterwards.
 * ready() gives an activated window over the fixture's folder; tests then press Quick Save or Save
 * In and compare file contents, the number of entries and the error texts. A full disk and a file
 * system that shortens names are imitated by replacing entries in a PosixCalls table, which must
 * be set through m_makeFile before ready(). The last tests check how a DefaultFolder value becomes
 * the current folder.
 */
#include "storage/file_output_posix.h"
#include "storage/freedesktop_trash_posix.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/window_saves_fixture.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace linkstow {
namespace {

namespace fs = std::filesystem;

const std::string kQuickSaved
    = ";Saved by LinkStow on 3/7/98 3:07:09 pm\r\n[InternetShortcut]\r\nURL=https://a.example/\r\n";
const std::string kSavedIn
    = ";Saved by Link Stow on 3/7/98 3:07:09 pm\r\n[InternetShortcut]\r\nURL=https://a.example/\r\n";

TEST_F(WindowSavesOnDisk, QuickSaveWritesIntoTheCurrentFolderAndReplacesWithoutAQuestion)
{
    WindowBehaviour& w = ready();
    EXPECT_EQ(w.currentFolder(), folder());
    // The stream is a temporary, closed at the end of the statement, so the 400 bytes are in the
    // file before the save. They are more than the new content, so a save that wrote over the old
    // file without shortening it would leave a tail.
    std::ofstream(file("News.url"), std::ios::binary) << std::string(400, 'o');
    w.ButtonSaveClick();
    EXPECT_TRUE(m_view.boxes.empty());
    EXPECT_EQ(content("News.url"), kQuickSaved);
    EXPECT_EQ(content("News (replaced).url"), std::string(400, 'o')) << "a window without a trash keeps it beside";
    // Exactly the new file and the one kept beside it; a leftover temporary file would make it
    // three.
    EXPECT_EQ(count(), 2U);
}

// The name goes into the file name unchanged, but a line break in the address is written as
// %0D%0A, since a raw one would end the URL line. With both boxes empty the save still succeeds,
// as ".url" with an empty address.
TEST_F(WindowSavesOnDisk, QuickSaveKeepsTheBoxesByteForByte)
{
    WindowBehaviour& w = ready();
    m_view.urlBox = "one\r\ntwo";
    m_view.nameBox = "\xC3\xA9t\xC3\xA9 x\xC2\xA0y";
    w.ButtonSaveClick();
    EXPECT_EQ(content("\xC3\xA9t\xC3\xA9 x\xC2\xA0y.url"),
              ";Saved by LinkStow on 3/7/98 3:07:09 pm\r\n[InternetShortcut]\r\nURL=one%0D%0Atwo\r\n");
    m_view.urlBox = "";
    m_view.nameBox = "";
    w.ButtonSaveClick();
    EXPECT_EQ(content(".url"), ";Saved by LinkStow on 3/7/98 3:07:09 pm\r\n[InternetShortcut]\r\nURL=\r\n");
    EXPECT_TRUE(m_view.boxes.empty());
}

// One reason for a save to be refused: the name typed, the obstacle put in its way and the reason
// the person must read.
struct RefusedCase
{
    const char* row;
    std::string name;
    const char* prepare; // "" or one of: remove folder, refuse writing, directory, fifo, read-only, full disk
    const char* reason; // the error box's second line, before the full path
};

// Set at the start of each row and cleared before the good save, so no row inherits a full disk
// from another.
bool g_diskFull = false;

// The system's calls on a disk that is full while g_diskFull says so.
const PosixCalls& fillingDisk()
{
    // Built once and kept until the program ends, so a file output may go on using the reference
    // it is given.
    static PosixCalls calls = [] {
        PosixCalls filling = systemPosixCalls();
        // The flag is read at every write, not when the table is built, so the same table can fail
        // one save and let the next one through. Failing means -1 with errno set to ENOSPC, as the
        // system reports a full disk.
        filling.write = [](int fd, const void* data, size_t size) -> ssize_t {
            if (!g_diskFull)
                return ::write(fd, data, size);
            errno = ENOSPC;
            return -1;
        };
        return filling;
    }();
    return calls;
}

class QuickSaveRefused : public WindowSavesOnDisk, public testing::WithParamInterface<RefusedCase>
{};

// Each row sets up its obstacle, saves, and checks the message and the folder's entries. Then the
// obstacle is lifted and a second save through the same window must succeed without a box, which
// shows that no failure is carried over.
TEST_P(QuickSaveRefused, ShowsTheErrorBoxAndTheNextGoodSaveShowsNothing)
{
    const std::string prepare = GetParam().prepare;
    g_diskFull = prepare == "full disk";
    m_makeFile = [] { return std::make_unique<PosixFileOutput>(fillingDisk()); };
    WindowBehaviour& w = ready();
    const std::string name = GetParam().name;
    if (prepare == "remove folder")
        fs::remove_all(folder());
    // Reading and entering stay allowed and writing is taken away, so the refusal comes from
    // creating a file and not from reaching the folder.
    if (prepare == "refuse writing")
        fs::permissions(
            folder(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    if (prepare == "directory")
        fs::create_directory(file("dir.url"));
    // A blocking open of a FIFO for writing waits for a reader, so a save that simply opened the
    // name would hang here.
    if (prepare == "fifo") {
        ASSERT_EQ(mkfifo(file("fifo.url").c_str(), 0644), 0);
    }
    // The folder is opened to everyone so that only the file's own mode can refuse. POSIX lets a
    // rename replace a read-only file in a writable folder, so the save has to look at that mode
    // itself.
    if (prepare == "read-only") {
        std::ofstream(file(name + ".url")) << "mine";
        fs::permissions(file(name + ".url"), fs::perms::owner_read | fs::perms::others_read);
        fs::permissions(folder(), fs::perms::all);
    }
    m_view.nameBox = name;
    {
        // Permission bits do not hold root back, so the two rows that depend on them save while an
        // OrdinaryUser lives. The block ends before the checks, which puts the clean-up below
        // outside its reach.
        std::optional<OrdinaryUser> user;
        if (prepare == "refuse writing" || prepare == "read-only")
            user.emplace();
        w.ButtonSaveClick();
    }
    EXPECT_EQ(m_view.boxes, std::vector<std::string> { "save error" });
    EXPECT_EQ(m_view.saveErrorTexts,
              std::vector<std::string> { "Invalid Filename or Folder Error - file not saved\n"
                                         + std::string(GetParam().reason) + ": " + file(name + ".url") });
    // Brings the folder back for the row that removed it, and does nothing where it still exists,
    // so that count() has a folder to read.
    fs::create_directories(folder());
    // These three rows put an entry at the name, which must be the only one left. In the others
    // the folder must be empty, without even a temporary file.
    const bool keepsWhatStood = prepare == "directory" || prepare == "fifo" || prepare == "read-only";
    EXPECT_EQ(count(), keepsWhatStood ? 1U : 0U) << "nothing is left, and what stood there is untouched";
    if (keepsWhatStood) {
        EXPECT_TRUE(fs::exists(fs::symlink_status(file(name + ".url"))));
    }

    // Gives the owner write access again; without it the good save would fail in the row that took
    // writing away.
    fs::permissions(folder(), fs::perms::owner_all);
    g_diskFull = false;
    m_view.boxes.clear();
    m_view.nameBox = "Good";
    w.ButtonSaveClick();
    EXPECT_TRUE(m_view.boxes.empty());
    EXPECT_EQ(content("Good.url"), kQuickSaved);
}

// A slash in the name leads into a subfolder, so "missing/News" fails for want of a folder and not
// for its characters. The long name has 252 bytes and ".url" makes it 256, one over the usual
// limit of 255.
INSTANTIATE_TEST_SUITE_P(
    Rows, QuickSaveRefused,
    testing::Values(RefusedCase { "MissingFolder", "News", "remove folder", "The folder does not exist" },
                    RefusedCase { "LineBreakInName", "two\r\nlines", "",
                                  "The name holds a character that no file name may hold" },
                    RefusedCase { "MissingSubfolder", "missing/News", "", "The folder does not exist" },
                    RefusedCase { "WritingRefused", "News", "refuse writing", "You may not write in this folder" },
                    RefusedCase { "DirectoryAtTheName", "dir", "directory", "A folder has this name" },
                    RefusedCase { "FifoAtTheName", "fifo", "fifo", "Something that is not a file has this name" },
                    RefusedCase { "ReadOnlyFile", "News", "read-only", "The file is read-only" },
                    RefusedCase { "FullDisk", "News", "full disk", "The disk is full" },
                    RefusedCase { "NameTooLong", std::string(252, 'n'), "", "The name is too long" }),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.row); });

// A file system that stores only the first 12 bytes of a name, as some cut long names.
std::string cutName(const char* path)
{
    // Only the part after the last slash is cut: "Long news of the day.url" becomes "Long news
    // of". For a path without a slash, rfind() gives npos, npos + 1 wraps to 0, and the whole path
    // is taken as the name.
    const std::string whole(path);
    const size_t slash = whole.rfind('/');
    return whole.substr(0, slash + 1) + whole.substr(slash + 1, 12);
}

const PosixCalls& cuttingNames()
{
    static PosixCalls calls = [] {
        PosixCalls cutting = systemPosixCalls();
        // With O_TMPFILE the path names a folder and no file name is stored, so it passes uncut.
        // The comparison is with the whole constant because O_TMPFILE contains the O_DIRECTORY
        // bit, and a plain test for any common bit would also match an ordinary open of a folder.
        cutting.open = [](const char* path, int flags, mode_t mode) {
            return (flags & O_TMPFILE) == O_TMPFILE ? ::open(path, flags, mode)
                                                    : ::open(cutName(path).c_str(), flags, mode);
        };
        cutting.rename = [](const char* from, const char* to) { return ::rename(from, cutName(to).c_str()); };
        // Only the new name is cut. The temporary string lives until the call has returned, so the
        // pointer into it stays valid throughout.
        cutting.linkat = [](int fromFolder, const char* from, int toFolder, const char* to, int flags) {
            return ::linkat(fromFolder, from, toFolder, cutName(to).c_str(), flags);
        };
        return cutting;
    }();
    return calls;
}

// The new file must stand under exactly the name asked for: where the file system stored another,
// the save fails, the file under the changed name goes and what stood at the name stays.
TEST_F(WindowSavesOnDisk, AFileSystemThatChangesTheNameFailsTheSave)
{
    m_makeFile = [] { return std::make_unique<PosixFileOutput>(cuttingNames()); };
    WindowBehaviour& w = ready();
    const std::string old = "[InternetShortcut]\r\nURL=https://a.example/\r\n";
    std::ofstream(file("Long news of the day.url"), std::ios::binary) << old;
    // Both names shorten to "Long news of". The first has a file under its full name and the
    // second has none, so the failure is checked with and without something to lose.
    for (const char* name : { "Long news of the day", "Long news of the night" }) {
        m_view.nameBox = name;
        w.ButtonSaveClick();
    }
    const std::string box = "Invalid Filename or Folder Error - file not saved\nThe file system would store the file "
                            "under another name: ";
    EXPECT_EQ(m_view.saveErrorTexts,
              (std::vector<std::string> { box + file("Long news of the day.url"),
                                          box + file("Long news of the night.url") }));
    EXPECT_EQ(content("Long news of the day.url"), old);
    // The old file is the only entry, so nothing was left under the shortened name.
    EXPECT_EQ(count(), 1U);
}

// The desktop's trash as the Linux window has it, in a data home of the test's own: a link of
// another address goes there, and where the trash is no folder it stays beside the new one.
TEST_F(WindowSavesOnDisk, QuickSaveOverAnotherAddressGoesToTheTrashOrStaysBeside)
{
    const std::string dataHome = (m_root / "data").string();
    // The folder's path is copied into the lambda, and each call makes its own trash and clock, so
    // nothing has to live on between saves.
    m_moveToTrash = [dataHome](const std::string& path, std::string& reason) {
        FixedClock clock(kSaveTime);
        return FreedesktopTrash({ dataHome, ::getuid() }, clock).take(path, reason);
    };
    WindowBehaviour& w = ready();
    const std::string old = "[InternetShortcut]\r\nURL=https://old.example/\r\n";
    std::ofstream(file("News.url"), std::ios::binary) << old;
    w.ButtonSaveClick();
    // The freedesktop trash keeps the files themselves in its "files" folder, here under the old
    // name.
    std::ifstream trashed(m_root / "data" / "Trash" / "files" / "News.url", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(trashed), {}), old);

    fs::remove_all(m_root / "data" / "Trash");
    // A plain file now stands where the trash folder belongs, so moving into it must fail. The
    // save itself still succeeds and shows no box; the old link is kept beside the new one
    // instead.
    std::ofstream(m_root / "data" / "Trash") << "not a folder";
    // Puts the old address back, because the first save left the new one at this name.
    std::ofstream(file("News.url"), std::ios::binary) << old;
    w.ButtonSaveClick();
    EXPECT_TRUE(m_view.boxes.empty());
    EXPECT_EQ(content("News.url"), kQuickSaved);
    EXPECT_EQ(content("News (replaced).url"), old);
    EXPECT_EQ(count(), 2U);
}

// The link is replaced by a regular file. Had the save opened the name and written, the bytes
// would have gone through the link into "precious".
TEST_F(WindowSavesOnDisk, QuickSaveReplacesALinkAtTheNameAndNeverWritesThroughIt)
{
    WindowBehaviour& w = ready();
    std::ofstream(file("precious"), std::ios::binary) << "precious";
    fs::create_symlink(file("precious"), file("News.url"));
    w.ButtonSaveClick();
    EXPECT_TRUE(m_view.boxes.empty());
    EXPECT_EQ(content("precious"), "precious");
    EXPECT_FALSE(fs::is_symlink(file("News.url")));
    EXPECT_EQ(content("News.url"), kQuickSaved);
}

// The chosen name is used as it stands, so notes.txt gets no ".url". The folder of the chosen file
// becomes the current one, and Quick Save follows it there.
TEST_F(WindowSavesOnDisk, SaveInWritesTheChosenFileAndQuickSaveThenWritesBesideIt)
{
    WindowBehaviour& w = ready();
    fs::create_directory(file("other"));
    m_view.dialogAnswer = file("other/notes.txt");
    w.ButtonSaveInClick();
    EXPECT_TRUE(m_view.boxes.empty());
    EXPECT_EQ(m_view.dialogFolders, std::vector<std::string> { folder() });
    EXPECT_EQ(content("other/notes.txt"), kSavedIn);
    EXPECT_EQ(w.currentFolder(), file("other"));
    EXPECT_EQ(m_view.labelFolder, file("other"));
    w.ButtonSaveClick();
    EXPECT_EQ(content("other/News.url"), kQuickSaved);
}

// The folder "gone" does not exist, so the save fails, but the current folder and the label are
// taken from the chosen path all the same.
TEST_F(WindowSavesOnDisk, SaveInFailingAfterTheDialogShowsTheErrorBoxAndStillMovesTheFolder)
{
    WindowBehaviour& w = ready();
    m_view.dialogAnswer = file("gone/News.url");
    w.ButtonSaveInClick();
    EXPECT_EQ(m_view.boxes, std::vector<std::string> { "save error" });
    EXPECT_EQ(w.currentFolder(), file("gone"));
    EXPECT_EQ(m_view.labelFolder, file("gone"));
}

// Cutting "/linkstow-refused.url" at its last slash would leave an empty folder, so the root has
// to keep that slash. The save runs as an ordinary user so that it is refused and no file is left
// in the root.
TEST_F(WindowSavesOnDisk, SaveInAtTheRootKeepsTheSlash)
{
    WindowBehaviour& w = ready();
    m_view.dialogAnswer = "/linkstow-refused.url";
    {
        OrdinaryUser user;
        w.ButtonSaveInClick();
    }
    EXPECT_EQ(m_view.boxes, std::vector<std::string> { "save error" });
    EXPECT_EQ(w.currentFolder(), "/");
    EXPECT_EQ(m_view.labelFolder, "/");
}

// One slash goes and no more, so "/a//" becomes "/a/". A lone "/" stays, since dropping it would
// leave no folder at all.
TEST_F(WindowSavesOnDisk, TheActivationStepDropsOneFinalSlash)
{
    const struct
    {
        const char* value;
        const char* folder;
    } rows[] = { { "/tmp/Links/", "/tmp/Links" }, { "/", "/" }, { "Links/", "Links" }, { "/a//", "/a/" } };
    for (const auto& row : rows)
        expectDefaultFolderGives(row.value, row.folder);
}

// A DefaultFolder of "~" or "~/..." names the home folder; any other "~" stands as written.
TEST_F(WindowSavesOnDisk, TheActivationStepTakesATildeAsTheHomeFolder)
{
    // The home folder replaces the tilde and the final slash is dropped, so "~/" ends as
    // "/home/me". A second slash inside, as in "~//Links", is kept. The space before "~/Links" is
    // gone before the tilde is looked at, and variables such as $HOME are not expanded.
    m_home = "/home/me";
    const struct
    {
        const char* value;
        const char* folder;
    } rows[] = { { "~", "/home/me" },
                 { "~/", "/home/me" },
                 { "~/Links", "/home/me/Links" },
                 { "~/Links/", "/home/me/Links" },
                 { "~//Links", "/home/me//Links" },
                 { "~other/Links", "~other/Links" },
                 { "~~", "~~" },
                 { "/srv/~/Links", "/srv/~/Links" },
                 { " ~/Links", "/home/me/Links" },
                 { "$HOME/Links", "$HOME/Links" } };
    for (const auto& row : rows)
        expectDefaultFolderGives(row.value, row.folder);
}

// The label shows the expanded path, equal to the fixture's folder, and one entry there shows that
// the save used it too and made no folder called "~".
TEST_F(WindowSavesOnDisk, QuickSaveUnderATildeFolderWritesIntoTheHomeFolder)
{
    m_clipboardText = "see https://example.org/news here";
    WindowBehaviour& w = activated("[OPTIONS]\nDefaultFolder=~/links\n");
    w.ButtonParseClick();
    w.ButtonSaveClick();
    EXPECT_TRUE(m_view.boxes.empty());
    EXPECT_EQ(m_view.labelFolder, folder());
    EXPECT_EQ(count(), 1U);
}

// With an empty home folder a plain replacement would give "/Links", a folder at the root, so the
// value is left as written.
TEST_F(WindowSavesOnDisk, ATildeStandsAsWrittenWhenTheHomeFolderIsUnknown)
{
    m_home.clear();
    EXPECT_EQ(activated("[OPTIONS]\nDefaultFolder=~/Links\n").currentFolder(), "~/Links");
}

} // namespace
} // namespace linkstow
