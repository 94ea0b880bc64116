#include "file_output_posix.h"
#include "fixed_clock.h"
#include "shortcut_file.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace linkstow {
namespace {

namespace fs = std::filesystem;

constexpr LocalTime kAfternoon { 1998, 3, 7, 15, 7, 9, 0 };

// Records what reaches the file; one call of the given kind can be made to fail.
class RecordingFileOutput final : public FileOutput
{
public:
    enum class Failing
    {
        Nothing,
        Create,
        FirstWrite,
        SecondWrite,
        Close
    };
    explicit RecordingFileOutput(Failing failing = Failing::Nothing)
        : m_failing(failing)
    {}

    bool create(const std::string& path) override
    {
        calls.push_back("create " + path);
        return m_failing != Failing::Create;
    }
    bool write(std::string_view bytes) override
    {
        writes.emplace_back(bytes);
        calls.push_back("write " + std::to_string(bytes.size()));
        return !(m_failing == Failing::FirstWrite && writes.size() == 1)
            && !(m_failing == Failing::SecondWrite && writes.size() == 2);
    }
    bool close() override
    {
        calls.push_back("close");
        return m_failing != Failing::Close;
    }

    std::vector<std::string> calls;
    std::vector<std::string> writes;

private:
    Failing m_failing;
};

TEST(ShortcutText, ThreeLinesEndedByCrLf)
{
    EXPECT_EQ(shortcutText(kQuickSaveHeader, "3/7/98 3:07:09 pm", "http://a.b/"),
              ";Saved by LinkStow on 3/7/98 3:07:09 pm\r\n[InternetShortcut]\r\nURL=http://a.b/\r\n");
    EXPECT_EQ(kQuickSaveHeader.size(), 22U);
    EXPECT_EQ(kSaveInHeader.size(), 23U);
    EXPECT_EQ(shortcutText(kSaveInHeader, "d", ""), ";Saved by Link Stow on d\r\n[InternetShortcut]\r\nURL=\r\n");
    EXPECT_EQ(shortcutText(kQuickSaveHeader, "d", "one\r\ntwo"),
              ";Saved by LinkStow on d\r\n[InternetShortcut]\r\nURL=one\r\ntwo\r\n");
}

TEST(WriteShortcutFile, ShortShortcutReachesTheFileWhenClosed)
{
    RecordingFileOutput file;
    FixedClock clock(kAfternoon);
    EXPECT_TRUE(writeShortcutFile(file, "/f/x.url", kQuickSaveHeader, "http://a.b/", clock, LocaleValues {}));
    EXPECT_EQ(file.calls, (std::vector<std::string> { "create /f/x.url", "write 78", "close" }));
    EXPECT_EQ(file.writes.at(0), shortcutText(kQuickSaveHeader, "3/7/98 3:07:09 pm", "http://a.b/"));
}

TEST(WriteShortcutFile, LongShortcutGoesOutIn128ByteBlocks)
{
    RecordingFileOutput file;
    FixedClock clock(kAfternoon);
    const std::string url = "http://a.b/" + std::string(300, 'x');
    EXPECT_TRUE(writeShortcutFile(file, "p", kSaveInHeader, url, clock, LocaleValues {}));
    EXPECT_EQ(file.calls, (std::vector<std::string> { "create p", "write 128", "write 128", "write 123", "close" }));
}

TEST(WriteShortcutFile, EveryFailureIsReportedAndTheFileIsReleased)
{
    using Failing = RecordingFileOutput::Failing;
    FixedClock clock(kAfternoon);
    const std::string longUrl(300, 'x');
    struct Case
    {
        Failing failing;
        std::string url;
        std::vector<std::string> calls;
    };
    for (const Case& c : {
             Case { Failing::Create, "u", { "create p" } },
             Case { Failing::FirstWrite, "u", { "create p", "write 68", "close" } },
             Case { Failing::FirstWrite, longUrl, { "create p", "write 128", "close" } },
             Case { Failing::SecondWrite, longUrl, { "create p", "write 128", "write 128", "close" } },
             Case { Failing::Close, "u", { "create p", "write 68", "close" } },
         }) {
        SCOPED_TRACE(c.calls.size());
        RecordingFileOutput file(c.failing);
        EXPECT_FALSE(writeShortcutFile(file, "p", kQuickSaveHeader, c.url, clock, LocaleValues {}));
        EXPECT_EQ(file.calls, c.calls);
    }
}

// System calls that misbehave on cue, for the POSIX file output.
struct ScriptedCalls
{
    static inline std::vector<ssize_t> writeResults; // a result below 0 is -errno
    static inline int closeErrno = 0;
    static inline int openErrno = 0;
    static inline std::string written;

    static void reset()
    {
        writeResults.clear();
        closeErrno = 0;
        openErrno = 0;
        written.clear();
    }
    static int open(const char*, int, mode_t)
    {
        if (openErrno != 0) {
            errno = std::exchange(openErrno, 0);
            return -1;
        }
        return 99;
    }
    static ssize_t write(int, const void* data, size_t size)
    {
        ssize_t result = static_cast<ssize_t>(size);
        if (!writeResults.empty()) {
            result = writeResults.front();
            writeResults.erase(writeResults.begin());
        }
        if (result < 0) {
            errno = static_cast<int>(-result);
            return -1;
        }
        written.append(static_cast<const char*>(data), std::min(size, static_cast<size_t>(result)));
        return std::min(result, static_cast<ssize_t>(size));
    }
    static int close(int)
    {
        if (closeErrno != 0) {
            errno = closeErrno;
            return -1;
        }
        return 0;
    }
    static const PosixCalls& calls()
    {
        static const PosixCalls scripted { &open, &write, &close };
        return scripted;
    }
};

class PosixFileOutputTest : public testing::Test
{
protected:
    void SetUp() override { ScriptedCalls::reset(); }
    bool save(const std::string& url = "http://a.b/")
    {
        PosixFileOutput file(ScriptedCalls::calls());
        FixedClock clock(kAfternoon);
        return writeShortcutFile(file, "/x.url", kQuickSaveHeader, url, clock, LocaleValues {});
    }
    const std::string expected = shortcutText(kQuickSaveHeader, "3/7/98 3:07:09 pm", "http://a.b/");
};

TEST_F(PosixFileOutputTest, InterruptionsAndShortWritesAreCarriedOn)
{
    ScriptedCalls::openErrno = EINTR;
    ScriptedCalls::writeResults = { -EINTR, 10, -EINTR, 5 };
    EXPECT_TRUE(save());
    EXPECT_EQ(ScriptedCalls::written, expected);
}

TEST_F(PosixFileOutputTest, WriteAndCloseFailuresAreReported)
{
    for (const int error : { ENOSPC, EIO, EACCES }) {
        SCOPED_TRACE(error);
        ScriptedCalls::reset();
        ScriptedCalls::writeResults = { 20, -error };
        EXPECT_FALSE(save());
        ScriptedCalls::reset();
        ScriptedCalls::openErrno = error;
        EXPECT_FALSE(save());
        ScriptedCalls::reset();
        ScriptedCalls::closeErrno = error;
        EXPECT_FALSE(save());
    }
    ScriptedCalls::reset();
    ScriptedCalls::writeResults = { 0 };
    EXPECT_FALSE(save()) << "a write that makes no progress";
    ScriptedCalls::reset();
    EXPECT_TRUE(save()) << "a good save right after failed ones";
}

TEST_F(PosixFileOutputTest, InterruptedCloseIsNotRetried)
{
    ScriptedCalls::closeErrno = EINTR;
    EXPECT_TRUE(save());
}

class ShortcutOnDisk : public testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / ("linkstow-save-" + std::to_string(getpid()));
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    bool save(const std::string& path, const std::string& url)
    {
        PosixFileOutput file;
        FixedClock clock(kAfternoon);
        return writeShortcutFile(file, path, kQuickSaveHeader, url, clock, LocaleValues {});
    }
    static std::string contents(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    fs::path m_folder;
};

TEST_F(ShortcutOnDisk, ReplacesAnExistingFile)
{
    const fs::path path = m_folder / "x.url";
    std::ofstream(path) << std::string(500, 'o');
    ASSERT_TRUE(save(path.string(), "http://a.b/"));
    EXPECT_EQ(contents(path), shortcutText(kQuickSaveHeader, "3/7/98 3:07:09 pm", "http://a.b/"));
}

TEST_F(ShortcutOnDisk, RefusesMissingFoldersAndControlBytes)
{
    EXPECT_FALSE(save((m_folder / "missing" / "x.url").string(), "u"));
    EXPECT_FALSE(save((m_folder / "a\r\nb.url").string(), "u"));
    EXPECT_FALSE(save((m_folder / "a\tb.url").string(), "u"));
    EXPECT_TRUE(fs::is_empty(m_folder));
}

} // namespace
} // namespace linkstow
