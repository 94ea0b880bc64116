#include "fixed_clock.h"
#include "recording_file_output.h"
#include "saves.h"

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
    const SaveInResult failed = saveIn("/news.url", "u", { m_clock, m_locale, failing });
    EXPECT_FALSE(failed.saved);
    EXPECT_EQ(failed.currentFolder, "/");
}

TEST(SaveInPresetName, IsTheNameAndUrlCutTo260BytesOnACharacterBoundary)
{
    struct Case
    {
        const char* name;
        std::string nameBox;
        std::string preset;
    };
    const std::string e = "\xC3\xA9"; // two bytes
    const std::string smile = "\xF0\x9F\x98\x80"; // four bytes
    for (const Case& c : {
             Case { "short", "News", "News.url" },
             Case { "empty", "", ".url" },
             Case { "exactly 260", std::string(256, 'a'), std::string(256, 'a') + ".url" },
             Case { "long", std::string(300, 'a'), std::string(260, 'a') },
             Case { "character across the cut", std::string(259, 'a') + e, std::string(259, 'a') },
             Case { "character before the cut", std::string(258, 'a') + e + "b", std::string(258, 'a') + e },
             Case { "long character across the cut", std::string(258, 'a') + smile + "zz", std::string(258, 'a') },
             Case { "long character up to the cut", std::string(256, 'a') + smile + "zz",
                    std::string(256, 'a') + smile },
             Case { "quotes stay", "\"a\" \"b\"", "\"a\" \"b\".url" },
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(saveInPresetName(c.nameBox), c.preset);
    }
}

} // namespace
} // namespace linkstow
