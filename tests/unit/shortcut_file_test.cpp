/*
 * Checks the text of a shortcut file and the calls that write it. shortcutText builds three lines
 * from a header, a date and an address; writeShortcutFile takes the date from the clock and sends
 * the text to the file output as a create, writes of at most 128 bytes and a close. A recording
 * output keeps these calls and can be told to fail at a chosen one.
 */
#include "storage/shortcut_file.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/recording_file_output.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace linkstow {
namespace {

constexpr LocalTime kAfternoon { 1998, 3, 7, 15, 7, 9, 0 };

TEST(ShortcutText, ThreeLinesEndedByCrLf)
{
    EXPECT_EQ(shortcutText(kQuickSaveHeader, "3/7/98 3:07:09 pm", "http://a.b/"),
              ";Saved by LinkStow on 3/7/98 3:07:09 pm\r\n[InternetShortcut]\r\nURL=http://a.b/\r\n");
    // The sizes include the leading semicolon and the blank after "on", since the date is appended
    // directly.
    EXPECT_EQ(kQuickSaveHeader.size(), 22U);
    EXPECT_EQ(kSaveInHeader.size(), 23U);
    EXPECT_EQ(shortcutText(kSaveInHeader, "d", ""), ";Saved by Link Stow on d\r\n[InternetShortcut]\r\nURL=\r\n");
}

// A pasted URL box of several lines must not smuggle lines of its own into the file.
TEST(ShortcutText, LineBreaksOfTheUrlBoxStayInsideTheUrlLine)
{
    EXPECT_EQ(shortcutText(kQuickSaveHeader, "d", "one\r\ntwo"),
              ";Saved by LinkStow on d\r\n[InternetShortcut]\r\nURL=one%0D%0Atwo\r\n");
    const std::string injected
        = shortcutText(kSaveInHeader, "d",
                       "http://ok.example/\r\nIconFile=\\\\attacker\\share\\x.ico\r\nURL=javascript:alert(1)\n\r\t");
    EXPECT_EQ(injected,
              ";Saved by Link Stow on d\r\n[InternetShortcut]\r\nURL=http://ok.example/%0D%0AIconFile="
              "\\\\attacker\\share\\x.ico%0D%0AURL=javascript:alert(1)%0A%0D%09\r\n");
    // Three is the number of line ends the format itself has; those in the address have become %0D
    // and %0A.
    EXPECT_EQ(std::count(injected.begin(), injected.end(), '\n'), 3);
    EXPECT_EQ(std::count(injected.begin(), injected.end(), '\r'), 3);
}

// The address is reduced to ASCII while the date goes out byte for byte; the %41 already in the
// address is not encoded again.
TEST(ShortcutText, UrlLineIsAsciiAndTheDateStaysUtf8)
{
    EXPECT_EQ(shortcutText(kQuickSaveHeader, "7. M\xC3\xA4rz 1998",
                           "https://ja.example/\xE6\x9D\xB1 \xFF%41\x7F\r\n\xC3\xA9"),
              ";Saved by LinkStow on 7. M\xC3\xA4rz 1998\r\n[InternetShortcut]\r\n"
              "URL=https://ja.example/%E6%9D%B1 %FF%41%7F%0D%0A%C3%A9\r\n");
}

TEST(WriteShortcutFile, ShortShortcutReachesTheFileWhenClosed)
{
    RecordingFileOutput file;
    FixedClock clock(kAfternoon);
    EXPECT_TRUE(writeShortcutFile(file, "/f/x.url", kQuickSaveHeader, "http://a.b/", clock, LocaleValues {}));
    // The lines take 22 + 17 + 2, 18 + 2 and 4 + 11 + 2 bytes, 78 in all, which fit in one block.
    EXPECT_EQ(file.calls, (std::vector<std::string> { "create /f/x.url", "write 78", "close" }));
    EXPECT_EQ(file.writes.at(0), shortcutText(kQuickSaveHeader, "3/7/98 3:07:09 pm", "http://a.b/"));
}

TEST(WriteShortcutFile, LongShortcutGoesOutIn128ByteBlocks)
{
    RecordingFileOutput file;
    FixedClock clock(kAfternoon);
    const std::string url = "http://a.b/" + std::string(300, 'x');
    EXPECT_TRUE(writeShortcutFile(file, "p", kSaveInHeader, url, clock, LocaleValues {}));
    // The lines take 23 + 17 + 2, 18 + 2 and 4 + 311 + 2 bytes, 379 in all: two blocks of 128 and
    // a rest of 123.
    EXPECT_EQ(file.calls, (std::vector<std::string> { "create p", "write 128", "write 128", "write 123", "close" }));
}

// A file whose writing failed is never closed into the target's place.
TEST(WriteShortcutFile, EveryFailureIsReportedAndAFailedWriteIsNeverClosed)
{
    using Failing = RecordingFileOutput::Failing;
    FixedClock clock(kAfternoon);
    const std::string longUrl(300, 'x');
    struct Case
    {
        const char* name;
        Failing failing;
        std::string url;
        std::vector<std::string> calls;
    };
    // The failing call is itself recorded and must be the last one. The "close" case shows that a
    // save can still fail after its bytes were all written.
    for (const Case& c : {
             Case { "create", Failing::Create, "u", { "create p" } },
             Case { "last block", Failing::FirstWrite, "u", { "create p", "write 68" } },
             Case { "first full block", Failing::FirstWrite, longUrl, { "create p", "write 128" } },
             Case { "second full block", Failing::SecondWrite, longUrl, { "create p", "write 128", "write 128" } },
             Case { "close", Failing::Close, "u", { "create p", "write 68", "close" } },
         }) {
        SCOPED_TRACE(c.name);
        RecordingFileOutput file(c.failing);
        EXPECT_FALSE(writeShortcutFile(file, "p", kQuickSaveHeader, c.url, clock, LocaleValues {}));
        EXPECT_EQ(file.calls, c.calls);
    }
}

} // namespace
} // namespace linkstow
