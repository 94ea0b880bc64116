/*
 * Runs quickSave and saveIn against a recording file output, a fixed clock and default locale
 * values, so that path, text and result can be compared exactly. Quick Save joins folder and name
 * and adds the extension; Save In takes a full path as given and also returns its folder.
 */
#include "storage/saves.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/recording_file_output.h"

#include <gtest/gtest.h>

namespace linkstow {
namespace {

constexpr LocalTime kAfternoon { 1998, 3, 7, 15, 7, 9, 0 };

class SavesTest : public testing::Test
{
protected:
    FixedClock m_clock { kAfternoon };
    LocaleValues m_locale;
};

TEST_F(SavesTest, QuickSaveWritesTheJoinedPathWithItsHeader)
{
    RecordingFileOutput file;
    EXPECT_TRUE(quickSave("/home/u", "News", "http://a.b/", { m_clock, m_locale, file }));
    EXPECT_EQ(file.calls.front(), "create /home/u/News.url");
    EXPECT_EQ(file.writes.at(0),
              ";Saved by LinkStow on 3/7/98 3:07:09 pm\r\n[InternetShortcut]\r\nURL=http://a.b/\r\n");
    RecordingFileOutput refused(RecordingFileOutput::Failing::Create);
    EXPECT_FALSE(quickSave("/home/u", "News", "http://a.b/", { m_clock, m_locale, refused }));
}

TEST_F(SavesTest, SaveInMovesTheCurrentFolderWhetherOrNotTheFileWasWritten)
{
    RecordingFileOutput file;
    const SaveInResult saved = saveIn("/home/u/Links/notes.txt", "http://a.b/", { m_clock, m_locale, file });
    EXPECT_TRUE(saved.saved);
    EXPECT_EQ(saved.currentFolder, "/home/u/Links");
    EXPECT_EQ(file.writes.at(0),
              ";Saved by Link Stow on 3/7/98 3:07:09 pm\r\n[InternetShortcut]\r\nURL=http://a.b/\r\n");

    RecordingFileOutput failing(RecordingFileOutput::Failing::Close);
    // Close fails after the text was written, yet the folder is still returned; for a file in the
    // root it is "/", not an empty string.
    const SaveInResult failed = saveIn("/news.url", "u", { m_clock, m_locale, failing });
    EXPECT_FALSE(failed.saved);
    EXPECT_EQ(failed.currentFolder, "/");
}

} // namespace
} // namespace linkstow
