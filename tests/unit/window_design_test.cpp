/*
 * Checks the window's design table and the text rule of its boxes, without making a window. The
 * order of the rows in design::kControls is the stacking order, which stackingOf() turns into
 * numbers for the tests on parents and frames. Further tests cover the tab order and the rounding
 * of scaled positions. The BoxText tests show the cutting and keeping that the boxes rely on.
 */
#include "text/character_cut.h"
#include "window/box_text.h"
#include "window/design.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace linkstow {
namespace {

using design::Control;

// Gives the row's index, where a larger one lies further up. A control without a row gets the
// number of rows, so a missing parent compares as later than its child and fails the test.
size_t stackingOf(Control control)
{
    for (size_t i = 0; i < design::kControls.size(); ++i) {
        if (design::kControls[i].control == control)
            return i;
    }
    return design::kControls.size();
}

TEST(WindowDesign, EveryControlHasOneRowAndItsParentComesFirst)
{
    std::set<std::string_view> names;
    for (const design::ControlDesign& row : design::kControls) {
        // Looking each control up again catches two rows for the same control under different
        // names; the set catches a name used twice.
        EXPECT_EQ(design::designOf(row.control).name, row.name);
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
        if (row.parent) {
            EXPECT_LT(stackingOf(*row.parent), stackingOf(row.control)) << row.name;
        }
    }
}

// The tab order may hold controls that Tab does not stop at, so they are filtered out before the
// names are compared.
TEST(WindowDesign, TabVisitsTheBoxesAndButtonsInTheDesignedOrder)
{
    std::vector<std::string_view> stops;
    for (const Control control : design::inTabOrder()) {
        if (design::designOf(control).tabStop)
            stops.push_back(design::designOf(control).name);
    }
    EXPECT_EQ(stops,
              (std::vector<std::string_view> { "MemoURL", "MemoFilename", "ButtonParse", "ButtonSaveIn", "ButtonExit",
                                               "ButtonSave" }));
    EXPECT_FALSE(design::designOf(Control::LabelFolder).tabOrder);
}

TEST(WindowDesign, EachBoxLiesOverTheFrameDrawnAroundIt)
{
    EXPECT_EQ(design::frameAround(Control::MemoURL), Control::GroupBox1);
    EXPECT_EQ(design::frameAround(Control::MemoFilename), Control::GroupBox2);
    EXPECT_EQ(design::frameAround(Control::LabelFolder), std::nullopt) << "a child of its frame, not over it";
    EXPECT_EQ(design::frameAround(Control::ButtonParse), std::nullopt);
    // A frame drawn after its box would cover it, so the frame's row must come first.
    for (const Control box : { Control::MemoURL, Control::MemoFilename })
        EXPECT_LT(stackingOf(*design::frameAround(box)), stackingOf(box));
}

TEST(WindowDesign, TheLayoutScalesInProportionAndRoundsToThePixel)
{
    // 13 is the design's own text height, so 427 stays as it is, and twice that height doubles it
    // to 854.
    EXPECT_EQ(design::scaleForTextHeight(13)(427), 427);
    EXPECT_EQ(design::scaleForTextHeight(26)(427), 854);
    EXPECT_EQ(design::scaleForTextHeight(16)(25), 31); // 30.77
    EXPECT_EQ(design::scaleForTextHeight(15)(3), 3); // 3.46
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ((design::Scale { 144, 96 })(73), 110); // 109.5 rounds up
}

// Both shells cut a long folder at the frame's right line, which stays two pixels wide at every
// scale: 409 - 12 - 2 at the design's scale.
TEST(WindowDesign, TheFolderLabelReachesTheLineAtTheRightOfItsFrame)
{
    EXPECT_EQ(design::folderLabelWidthLimit(design::scaleForTextHeight(13)), 395);
    // At text height 14, 409 becomes 440.46 and 12 becomes 12.92, rounded to 440 and 13. The
    // line's 2 pixels are not scaled, which leaves 425.
    EXPECT_EQ(design::folderLabelWidthLimit(design::scaleForTextHeight(14)), 440 - 13 - 2);
    EXPECT_EQ(design::folderLabelWidthLimit(design::scaleForPixelsPerInch(96)), 395);
    EXPECT_EQ(design::folderLabelWidthLimit(design::scaleForPixelsPerInch(144)), 613 - 18 - 2);
    EXPECT_EQ(design::folderLabelWidthLimit(design::scaleForPixelsPerInch(120)), 511 - 15 - 2) << "511.25 down";
}

TEST(BoxText, ShowsATooLongTextsBeginningAndAnEllipsis)
{
    const std::string limit(BoxText::kShownLimit, 'x');
    EXPECT_EQ(BoxText::shownPart("short"), "short");
    EXPECT_EQ(BoxText::shownPart(limit), limit);
    EXPECT_EQ(BoxText::shownPart(limit + "y"), limit + "\xE2\x80\xA6");
    // One byte longer than the limit, with a two-byte character lying across it.
    const std::string split = std::string(BoxText::kShownLimit - 1, 'x') + "\xC3\xA9";
    EXPECT_EQ(BoxText::shownPart(split),
              std::string(cutToCharacterBoundary(split, BoxText::kShownLimit)) + "\xE2\x80\xA6")
        << "cut as the name cut cuts, never inside a character";
}

// A new BoxText already keeps the text it was made with. keep() stores all of a text, however
// long, and forget() drops both the text and the mark that it was longer than shown, so a short
// text can follow a huge one.
TEST(BoxText, KeepsTheGivenTextUntilTheBoxIsChanged)
{
    BoxText text("MemoURL");
    EXPECT_TRUE(text.keeps());
    EXPECT_EQ(text.kept(), "MemoURL");
    const std::string huge(10 * BoxText::kShownLimit, 'h');
    text.keep(huge);
    EXPECT_TRUE(text.holdsMoreThanShown());
    EXPECT_EQ(text.kept(), huge) << "a save writes the whole text";
    text.forget();
    EXPECT_FALSE(text.keeps());
    EXPECT_FALSE(text.holdsMoreThanShown());
    text.keep("short");
    EXPECT_TRUE(text.keeps());
    EXPECT_FALSE(text.holdsMoreThanShown());
}

} // namespace
} // namespace linkstow
