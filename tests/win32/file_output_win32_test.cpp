/*
 * Runs Win32FileOutput on real files in a temporary folder and checks what is on the disk between
 * and after create, write and close. The bytes go to a second file in the target's folder, which
 * close() flushes and then moves to the target's name, so a failed step must leave the old target
 * whole and no second file behind. The fixture makes the folder and lists its names, which is how
 * a leftover file shows up. Failures that a disk does not give on demand come from a Win32Calls
 * table passed to the constructor, with a fake in place of one system function.
 */
#include "storage/file_output_win32.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace linkstow {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as they are on the disk. A file that cannot be opened also gives an
// empty string, so only a check for non-empty content proves that the file exists.
std::string contentOf(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file, and
// its handle is gone, before the caller's next line.
void putFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Each test writes into a fresh folder of its own and removes it afterwards.
class Win32FileOutputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test programs running side by side out of each other's folder.
        // Tests within one process share the path in turn, hence the removal first, which does
        // nothing when the folder is absent.
        m_folder = fs::temp_directory_path() / ("linkstow-output-" + std::to_string(GetCurrentProcessId()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        // Windows does not delete a read-only file, and one test leaves its target read-only, so
        // the attributes are reset before the folder is removed.
        for (const fs::directory_entry& entry : fs::directory_iterator(m_folder))
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        fs::remove_all(m_folder);
    }

    // Paths and names in UTF-8, as the program holds them.
    std::string pathOf(const std::string& name) const { return utf8(m_folder) + "\\" + name; }

    // Hidden files and folders are listed too, so a comparison with the full list catches whatever
    // was left behind.
    std::vector<std::string> namesInFolder() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_folder))
            names.push_back(utf8(entry.path().filename()));
        return names;
    }

    static std::string utf8(const fs::path& path)
    {
        // u8string() converts from UTF-16 without passing through the code page, as string()
        // would; its char8_t units are then copied one by one into plain chars.
        const std::u8string text = path.u8string();
        return std::string(text.begin(), text.end());
    }

    fs::path m_folder;
};

TEST_F(Win32FileOutputTest, WritesTheBytesUnchangedAndOnlyTheTarget)
{
    Win32FileOutput output;
    ASSERT_TRUE(output.create(pathOf("a.url")));
    // Holds a CR LF pair, a lone LF and a final lone CR: a text-mode write would turn the lone LF
    // into CR LF and fail the comparison.
    ASSERT_TRUE(output.write("line\r\nlone\nfeed\r"));
    ASSERT_TRUE(output.close());
    EXPECT_EQ(contentOf(m_folder / "a.url"), "line\r\nlone\nfeed\r");
    EXPECT_EQ(namesInFolder(), std::vector<std::string> { "a.url" });
}

TEST_F(Win32FileOutputTest, ReplacesAnExistingFileAndKeepsItsHiddenAttribute)
{
    // The old content is longer than the new on purpose: writing over it in place without cutting
    // it would leave "new content that is longer".
    putFile(m_folder / "a.url", "old content that is longer");
    ASSERT_TRUE(SetFileAttributesA(pathOf("a.url").c_str(), FILE_ATTRIBUTE_HIDDEN));
    Win32FileOutput output;
    ASSERT_TRUE(output.create(pathOf("a.url")));
    ASSERT_TRUE(output.write("new"));
    ASSERT_TRUE(output.close());
    EXPECT_EQ(contentOf(m_folder / "a.url"), "new");
    // GetFileAttributesA returns all bits set on failure, which would pass here too; the content
    // check above is what shows that the file exists.
    EXPECT_NE(GetFileAttributesA(pathOf("a.url").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0U);
}

TEST_F(Win32FileOutputTest, NothingReachesTheTargetBeforeClosing)
{
    putFile(m_folder / "a.url", "old");
    Win32FileOutput output;
    ASSERT_TRUE(output.create(pathOf("a.url")));
    ASSERT_TRUE(output.write("new"));
    EXPECT_EQ(contentOf(m_folder / "a.url"), "old");
    // The two names are the untouched target and the new file waiting beside it.
    ASSERT_EQ(namesInFolder().size(), 2U);
}

// The new file may be read while it is written, but nobody else may write it.
TEST_F(Win32FileOutputTest, TheOpenFileIsSharedForReadingOnly)
{
    Win32FileOutput output;
    ASSERT_TRUE(output.create(pathOf("a.url")));
    // No target exists yet, so the only name in the folder is that of the file being written; the
    // test need not know how it is named.
    std::string newFile;
    for (const std::string& name : namesInFolder())
        newFile = pathOf(name);
    // The reader has to share writing, because the output already holds the file open for writing;
    // without that flag the open would fail on the reader's own terms.
    const HANDLE reader = CreateFileA(newFile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    if (reader != INVALID_HANDLE_VALUE)
        CloseHandle(reader);
    // This open shares both reading and writing, so a refusal can only come from the share mode of
    // the output's handle.
    const HANDLE writer = CreateFileA(newFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    if (writer != INVALID_HANDLE_VALUE)
        CloseHandle(writer);
}

TEST_F(Win32FileOutputTest, AnOutputThatIsNotClosedLeavesNothing)
{
    putFile(m_folder / "a.url", "old");
    {
        // The inner block ends the output's life without close(), so the checks after it see what
        // the destructor leaves.
        Win32FileOutput output;
        ASSERT_TRUE(output.create(pathOf("a.url")));
        ASSERT_TRUE(output.write("new"));
    }
    EXPECT_EQ(contentOf(m_folder / "a.url"), "old");
    EXPECT_EQ(namesInFolder(), std::vector<std::string> { "a.url" });
}

// Windows refuses to move a file over a read-only one; Wine would move it, so it is refused first.
TEST_F(Win32FileOutputTest, AReadOnlyTargetIsRefusedAndStaysAsItWas)
{
    putFile(m_folder / "a.url", "old");
    ASSERT_TRUE(SetFileAttributesA(pathOf("a.url").c_str(), FILE_ATTRIBUTE_READONLY));
    Win32FileOutput output;
    EXPECT_FALSE(output.create(pathOf("a.url")));
    EXPECT_EQ(contentOf(m_folder / "a.url"), "old");
    EXPECT_EQ(namesInFolder(), std::vector<std::string> { "a.url" });
}

struct FailingStep
{
    const char* name;
    // Filled by position: write, flush, move.
    Win32Calls calls;
};

BOOL failingWrite(HANDLE, const void*, DWORD, DWORD*) { return FALSE; }
// Writes half of what it is asked, yet reports success. A single byte is written whole, since 1 /
// 2 is 0 and a caller looping on the rest would never get further.
BOOL shortWrite(HANDLE file, const void* data, DWORD size, DWORD* written)
{
    return WriteFile(file, data, size > 1 ? size / 2 : size, written, nullptr);
}
BOOL failingFlush(HANDLE) { return FALSE; }
BOOL failingMove(const wchar_t*, const wchar_t*, DWORD)
{
    // The test of failure reasons needs this code: it expects a message here that differs from the
    // one for a forbidden name.
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

TEST_F(Win32FileOutputTest, AFailedStepRemovesTheNewFileAndKeepsTheTarget)
{
    const Win32Calls& system = systemWin32Calls();
    const FailingStep steps[] = {
        { "write", { failingWrite, system.flushFileBuffers, system.moveFileEx } },
        { "flush", { system.writeFile, failingFlush, system.moveFileEx } },
        { "move", { system.writeFile, system.flushFileBuffers, failingMove } },
    };
    for (const FailingStep& step : steps) {
        SCOPED_TRACE(step.name);
        putFile(m_folder / "a.url", "old");
        Win32FileOutput output(step.calls);
        ASSERT_TRUE(output.create(pathOf("a.url")));
        // The two results are kept apart so that close() runs even after a failed write; the test
        // accepts the failure from either call.
        const bool written = output.write("new");
        const bool closed = output.close();
        EXPECT_FALSE(written && closed);
        EXPECT_EQ(contentOf(m_folder / "a.url"), "old");
        // The output is still alive here, so the new file must be gone by the end of close(), not
        // just after the destructor.
        EXPECT_EQ(namesInFolder(), std::vector<std::string> { "a.url" });
    }
}

// The reason goes to standard error beside the error box: the system's own words, one line.
TEST_F(Win32FileOutputTest, TheReasonOfAFailureIsTheSystemsMessage)
{
    Win32FileOutput output;
    EXPECT_EQ(output.failureReason(), "");
    EXPECT_FALSE(output.create(pathOf("missing\\a.url")));
    // Copied at once, because the next create() on the same output replaces the reason.
    const std::string missing = output.failureReason();
    EXPECT_FALSE(output.create(pathOf("a*b.url")));
    const std::string refused = output.failureReason();
    const Win32Calls& system = systemWin32Calls();
    const Win32Calls refusedMove { system.writeFile, system.flushFileBuffers, failingMove };
    Win32FileOutput moving(refusedMove);
    ASSERT_TRUE(moving.create(pathOf("a.url")));
    ASSERT_TRUE(moving.write("new"));
    EXPECT_FALSE(moving.close());
    const std::string denied = moving.failureReason();
    for (const std::string& reason : { missing, refused, denied }) {
        SCOPED_TRACE(reason);
        EXPECT_FALSE(reason.empty());
        EXPECT_EQ(reason.find_first_of("\r\n"), std::string::npos);
        EXPECT_NE(reason.back(), ' ');
    }
    EXPECT_NE(missing, refused);
    EXPECT_NE(refused, denied);
    EXPECT_TRUE(output.create(pathOf("b.url")));
    EXPECT_EQ(output.failureReason(), "") << "a new file forgets the last one's failure";
}

// Plays another program that takes the target's name at the last moment, after create() found it
// free. The real move then runs with the output's own flags, so those flags decide whether the
// other file survives.
BOOL takenBeforeTheMove(const wchar_t* from, const wchar_t* to, DWORD flags)
{
    std::ofstream(fs::path(to), std::ios::binary) << "theirs";
    return MoveFileExW(from, to, flags);
}

// A file that may not replace anything fails where a name is taken, before it is made or while it
// is written, and leaves what took it alone.
TEST_F(Win32FileOutputTest, ANeverReplacingFileLeavesATakenNameAlone)
{
    putFile(m_folder / "a.url", "old");
    Win32FileOutput early;
    // Set before create(), which already refuses a taken name because of it; without it the same
    // call would succeed and close() would replace the file.
    early.setNeverReplacing();
    EXPECT_FALSE(early.create(pathOf("a.url")));
    EXPECT_EQ(early.failure(), SaveFailure::NameTaken);

    const Win32Calls raced { systemWin32Calls().writeFile, systemWin32Calls().flushFileBuffers, takenBeforeTheMove };
    Win32FileOutput late(raced);
    late.setNeverReplacing();
    ASSERT_TRUE(late.create(pathOf("b.url")));
    ASSERT_TRUE(late.write("new"));
    EXPECT_FALSE(late.close());
    EXPECT_EQ(late.failure(), SaveFailure::NameTaken);
    EXPECT_EQ(contentOf(m_folder / "b.url"), "theirs");
    EXPECT_EQ(namesInFolder(), (std::vector<std::string> { "a.url", "b.url" }));
}

// The step before placing runs once the new file is whole, while the old one still stands.
TEST_F(Win32FileOutputTest, TheStepBeforePlacingSeesTheOldFileAfterTheNewOneIsWhole)
{
    putFile(m_folder / "a.url", "old");
    Win32FileOutput output;
    // A starting value that contentOf cannot return for this file tells a step that never ran from
    // one that saw an empty or missing file.
    std::string seen = "not run";
    output.setBeforePlacing([&] {
        seen = contentOf(m_folder / "a.url");
        return true;
    });
    ASSERT_TRUE(output.create(pathOf("a.url")));
    ASSERT_TRUE(output.write("new"));
    ASSERT_TRUE(output.close());
    EXPECT_EQ(seen, "old");
    EXPECT_EQ(contentOf(m_folder / "a.url"), "new");

    const Win32Calls& system = systemWin32Calls();
    // Flushing comes before the step and the step before the move, so a failed flush must end
    // close() with the step not run.
    const Win32Calls failedFlush { system.writeFile, failingFlush, system.moveFileEx };
    Win32FileOutput failing(failedFlush);
    bool ran = false;
    failing.setBeforePlacing([&] {
        ran = true;
        return true;
    });
    ASSERT_TRUE(failing.create(pathOf("a.url")));
    ASSERT_TRUE(failing.write("x"));
    EXPECT_FALSE(failing.close());
    EXPECT_FALSE(ran) << "a file that did not reach the disk puts nothing aside";
}

TEST_F(Win32FileOutputTest, AShortWriteGoesOnUntilEveryByteIsWritten)
{
    const Win32Calls& system = systemWin32Calls();
    // If the whole rest is offered each time, the ten bytes go out as 5, 2, 1, 1 and 1.
    const Win32Calls calls { shortWrite, system.flushFileBuffers, system.moveFileEx };
    Win32FileOutput output(calls);
    ASSERT_TRUE(output.create(pathOf("a.url")));
    ASSERT_TRUE(output.write("0123456789"));
    ASSERT_TRUE(output.close());
    EXPECT_EQ(contentOf(m_folder / "a.url"), "0123456789");
}

// The new file's name is longer than "a.url"; a target just inside the path limit still works.
TEST_F(Win32FileOutputTest, ATargetPathNearTheLimitOfTheSystemIsWritten)
{
    const std::string folder = pathOf("");
    // The folder with its backslash, plus the run of d's, comes to 248 units, and "\a.url" adds 6,
    // making 254. The subtraction is unsigned, so the temporary folder's path must be short enough
    // to leave room.
    const fs::path deep = m_folder / std::string(254 - folder.size() - 6, 'd');
    fs::create_directory(deep);
    const std::string target = (deep / "a.url").string();
    ASSERT_EQ(target.size(), 254U);
    Win32FileOutput output;
    ASSERT_TRUE(output.create(target));
    ASSERT_TRUE(output.write("near the limit"));
    ASSERT_TRUE(output.close());
    EXPECT_EQ(contentOf(target), "near the limit");
    EXPECT_EQ(std::distance(fs::directory_iterator(deep), fs::directory_iterator()), 1);
}

TEST_F(Win32FileOutputTest, AFolderAtTheTargetIsRefusedAndLeftAlone)
{
    fs::create_directory(m_folder / "a.url");
    Win32FileOutput output;
    EXPECT_FALSE(output.create(pathOf("a.url")));
    EXPECT_TRUE(fs::is_directory(m_folder / "a.url"));
    EXPECT_EQ(namesInFolder(), std::vector<std::string> { "a.url" });
}

TEST_F(Win32FileOutputTest, AMissingFolderFailsWithNothingMade)
{
    Win32FileOutput output;
    EXPECT_FALSE(output.create(pathOf("missing\\a.url")));
    // After a failed create() there is no file to work on, and both calls must report failure.
    EXPECT_FALSE(output.write("x"));
    EXPECT_FALSE(output.close());
    EXPECT_TRUE(namesInFolder().empty());
}

// The prefix of the tests leads COM and LPT to empty files, which must stay empty.
TEST_F(Win32FileOutputTest, ReservedDeviceNamesAreRefusedWithNothingMade)
{
    // The names vary in case, extension, and spaces or dots around the extension, because Windows
    // can still take such forms for the device.
    for (const char* name : { "CON.url", "nul.url", "NUL", "aux.URL", "prn", "COM1.url", "com9.url", "LPT1.url", "lpt9",
                              "CON .url", "con.url.", "NUL.url  ", "COM1..url", "conout$.url" }) {
        SCOPED_TRACE(name);
        Win32FileOutput output;
        EXPECT_FALSE(output.create(pathOf(name)));
        EXPECT_TRUE(namesInFolder().empty());
    }
}

// Names are UTF-8 inside and UTF-16 on the disk: every character arrives as it was.
TEST_F(Win32FileOutputTest, ANameOutsideTheCodePageIsWrittenAsItIs)
{
    // The same name as the wide literal below. The last character is an e followed by a combining
    // accent, which must not be merged into one, and the emoji takes four bytes here and two units
    // in UTF-16.
    const std::string name = "\xE6\x9D\xB1\xE4\xBA\xAC \xD0\x9C\xD0\xBE\xD1\x81 \xF0\x9F\x8E\x89 cafe\xCC\x81.url";
    Win32FileOutput output;
    ASSERT_TRUE(output.create(pathOf(name)));
    ASSERT_TRUE(output.write("x"));
    ASSERT_TRUE(output.close());
    EXPECT_EQ(namesInFolder(), std::vector<std::string> { name });
    EXPECT_EQ(contentOf(m_folder / L"\u6771\u4EAC \u041C\u043E\u0441 \U0001F389 cafe\u0301.url"), "x");
}

// The program refuses these itself, whatever the file system would do: Wine's, for one, takes a
// colon, where NTFS would write into a stream of another file.
TEST_F(Win32FileOutputTest, ACharacterWindowsForbidsInANameIsRefusedBeforeTheDiskIsTouched)
{
    putFile(m_folder / "a", "the file a colon would add a stream to");
    // In "sub:x\b.url" the colon stands in the folder part, so the whole path has to be checked
    // and not just the last name.
    for (const char* name : { "a:b.url", "a<b.url", "a>b.url", "a\"b.url", "a|b.url", "a?b.url", "a*b.url", "a\tb.url",
                              "a\rb.url", "sub:x\\b.url", "a\x1F.url" }) {
        SCOPED_TRACE(name);
        Win32FileOutput output;
        EXPECT_FALSE(output.create(pathOf(name)));
        // Read before the folder is listed, since that makes system calls of its own. The code
        // shows that the name was refused as a name, not for a missing folder such as "sub:x".
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
        EXPECT_EQ(namesInFolder(), std::vector<std::string> { "a" });
    }
    EXPECT_EQ(contentOf(m_folder / "a"), "the file a colon would add a stream to");
}

} // namespace
} // namespace linkstow
