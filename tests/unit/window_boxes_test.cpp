/*
 * Checks how the two boxes deal with texts too long to lay out: the view gets a cut, read-only
 * beginning while the behaviour keeps every byte, until the box's text changes. The table of
 * BoxCase rows runs through setWholeText() and wholeText() for both boxes. The tests after it
 * cover the design texts, pasting, and the way from Find URL through the boxes into a saved file.
 */
#include "tests/support/window_fixture.h"
#include "text/character_cut.h"
#include "window/box_text.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace linkstow {
namespace {

const std::string kEllipsis = "\xE2\x80\xA6";
// The longest text that is still shown whole; one byte more makes it cut.
const std::string kLimit(BoxText::kShownLimit, 'x');

// What a box is given, what is done to it, and what it must then show and hold. An absent typed
// text means the box is left alone, while an empty one means the person emptied it.
struct BoxCase
{
    const char* name;
    std::string given;
    std::optional<std::string> typed; // what the person makes of the box afterwards, if anything
    std::string shown;
    bool readOnly;
    std::string whole;
};

// googletest calls this when it prints a parameter; without it, a row would appear as the raw
// bytes of the struct.
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class WindowBoxes : public WindowFixture
{};

class BoxRule : public WindowFixture, public testing::WithParamInterface<BoxCase>
{};

// A box shows what it is given, or the beginning of a text too long to lay out, read-only then;
// its whole text is the given bytes until it is edited, and what it shows after.
TEST_P(BoxRule, KeepsTheGivenTextUntilTheBoxIsEdited)
{
    // The edit is made by setting the view's text directly, so the behaviour has to notice it when
    // wholeText() is next called.
    const BoxCase& c = GetParam();
    for (const Box box : { Box::MemoURL, Box::MemoFilename }) {
        WindowBehaviour& w = window();
        w.setWholeText(box, c.given);
        if (c.typed)
            (box == Box::MemoURL ? m_view.urlBox : m_view.nameBox) = *c.typed;
        EXPECT_EQ(w.wholeText(box), c.whole);
        // The first reading may drop the kept text after an edit, so a second one must still give
        // the same answer.
        EXPECT_EQ(w.wholeText(box), c.whole) << "read twice";
        EXPECT_EQ(box == Box::MemoURL ? m_view.urlBox : m_view.nameBox, c.shown);
        // Checked after the readings, because a box that was read-only for a huge text must be
        // editable again once its text has changed.
        EXPECT_EQ(box == Box::MemoURL ? m_view.urlReadOnly : m_view.nameReadOnly, c.readOnly);
    }
}

const std::string kHuge(1024 * 1024, 'h');
// The two-byte character starts on the last byte within the limit and ends one past it, so a plain
// cut at the limit would split it.
const std::string kAcross = std::string(BoxText::kShownLimit - 1, 'x') + "\xC3\xA9" + "tail";

// Bytes that are not UTF-8 must come back unchanged as long as nobody edits the box. The literals
// are split after \xA0 because a hex escape takes in every hex digit that follows, and the "b"
// would become part of it.
INSTANTIATE_TEST_SUITE_P(
    Rows, BoxRule,
    testing::Values(
        BoxCase { "Short", "short", std::nullopt, "short", false, "short" },
        BoxCase { "SpecialCharacters",
                  "a\xC2\xA0"
                  "b\tc \xE2\x80\xA8 d\r\ne",
                  std::nullopt,
                  "a\xC2\xA0"
                  "b\tc \xE2\x80\xA8 d\r\ne",
                  false,
                  "a\xC2\xA0"
                  "b\tc \xE2\x80\xA8 d\r\ne" },
        BoxCase { "NotUtf8", "Caf\xE9 \xE2\x82", std::nullopt, "Caf\xE9 \xE2\x82", false, "Caf\xE9 \xE2\x82" },
        BoxCase { "NotUtf8ThenTyped", "Caf\xE9", "Caf\xEF\xBF\xBDx", "Caf\xEF\xBF\xBDx", false, "Caf\xEF\xBF\xBDx" },
        BoxCase { "AtTheLimit", kLimit, std::nullopt, kLimit, false, kLimit },
        BoxCase { "OneByteOver", kLimit + "y", std::nullopt, kLimit + kEllipsis, true, kLimit + "y" },
        BoxCase { "Huge", kHuge, std::nullopt, kHuge.substr(0, BoxText::kShownLimit) + kEllipsis, true, kHuge },
        BoxCase { "ACharacterAcrossTheLimit", kAcross, std::nullopt,
                  std::string(cutToCharacterBoundary(kAcross, BoxText::kShownLimit)) + kEllipsis, true, kAcross },
        BoxCase { "HugeThenChangedFromOutside", kHuge, "typed", "typed", false, "typed" },
        BoxCase { "ShortThenTyped", "ab", "ab\r\ncd", "ab\r\ncd", false, "ab\r\ncd" },
        BoxCase { "EmptiedByThePerson", "ab", "", "", false, "" }),
    [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

// The design texts count as whole texts too, and typing replaces them even before the activation
// step.
TEST_F(WindowBoxes, BeforeTheActivationStepTheBoxesHoldTheirDesignTexts)
{
    WindowBehaviour& w = window();
    EXPECT_EQ(w.wholeText(Box::MemoURL), "MemoURL");
    EXPECT_EQ(w.wholeText(Box::MemoFilename), "MemoFilename");
    m_view.nameBox = "typed";
    EXPECT_EQ(w.wholeText(Box::MemoFilename), "typed");
}

// The read-only state follows each text given and does not stick after a huge one.
TEST_F(WindowBoxes, AShorterTextMakesAReadOnlyBoxEditableAgain)
{
    WindowBehaviour& w = window();
    w.setWholeText(Box::MemoURL, kHuge);
    EXPECT_TRUE(m_view.urlReadOnly);
    w.setWholeText(Box::MemoURL, "short");
    EXPECT_FALSE(m_view.urlReadOnly);
    EXPECT_EQ(w.wholeText(Box::MemoURL), "short");
}

// A paste or drop the box would insert itself, unless the result is too long to show.
TEST_F(WindowBoxes, APasteTooLongToShowBecomesTheBoxsWholeText)
{
    // A false return leaves the insertion to the box, so the view still shows "MemoURL". One byte
    // over the limit, the behaviour takes the text itself, including a last byte that is not valid
    // UTF-8.
    WindowBehaviour& w = window();
    EXPECT_FALSE(w.takesInsertedText(Box::MemoURL, kLimit));
    EXPECT_EQ(m_view.urlBox, "MemoURL") << "left to the box";
    EXPECT_TRUE(w.takesInsertedText(Box::MemoURL, kLimit + "\xE9"));
    EXPECT_EQ(m_view.urlBox, kLimit + kEllipsis);
    EXPECT_TRUE(m_view.urlReadOnly);
    EXPECT_EQ(w.wholeText(Box::MemoURL), kLimit + "\xE9") << "every byte kept";
}

// Find URL fills the boxes through the rule, and the saves take the whole texts.
TEST_F(WindowBoxes, AHugeAddressFoundIsShownCutAndSavedWhole)
{
    const std::string url = "ftp://" + std::string(1024 * 1024, 'x');
    // Nothing follows the address, so the name comes from the text before it and the file is
    // Title.url.
    m_clipboardText = "Title " + url;
    WindowBehaviour& w = activated("[OPTIONS]\nDefaultFolder=" + folder() + "\n");
    w.ButtonParseClick();
    EXPECT_EQ(m_view.urlBox, BoxText::shownPart(url));
    EXPECT_TRUE(m_view.urlReadOnly);
    EXPECT_FALSE(m_view.nameReadOnly);
    w.ButtonSaveClick();
    const std::string saved = content("Title.url");
    // The 6 extra bytes are the four of "URL=" and the two of the line end.
    EXPECT_EQ(saved.substr(saved.size() - url.size() - 6), "URL=" + url + "\r\n");

    m_view.urlBox = "ftp://short/";
    w.ButtonSaveClick();
    const std::string again = content("Title.url");
    EXPECT_EQ(again.substr(again.size() - 18), "URL=ftp://short/\r\n") << "an edited box holds what it shows";
    EXPECT_FALSE(m_view.urlReadOnly);
}

} // namespace
} // namespace linkstow
