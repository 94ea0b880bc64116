/*
 * Checks the name that one press proposes for the address it finds, by way of parse on a fake
 * clipboard. A table gives the expected name for single rules, such as the choice of side, image
 * texts, tags, filtered characters and the limit. The NameSide tests tie the two fields of
 * NameMarks to the side that is really taken. The property tests then run random texts through
 * parse and through literal::press, a second reading of the same rules, and want the same address,
 * name and clipboard from both.
 */
#include "extract/link_finder.h"
#include "extract/name_derivation.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/literal_rules.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace linkstow {
namespace {

using Side = NameSide;

// Goes through withSide, so that the two side fields are set together and agree.
NameMarks marksFor(Side side, bool skipHtml)
{
    NameMarks marks = withSide(NameMarks {}, side);
    marks.skipHtml = skipHtml;
    return marks;
}

// Makes a single press, so the name belongs to the first address found. A text without any address
// fails here, which keeps an empty name from passing for the wrong reason.
std::string nameBoxAfterPress(const std::string& clipboardText, const NameMarks& marks, int32_t limit)
{
    FakeClipboard clipboard(clipboardText);
    std::string url;
    std::string name;
    bool found = false;
    parse(clipboard, marks, limit, url, name, found);
    EXPECT_TRUE(found);
    return name;
}

// The name turns into the test's name and must be unique and made of letters and digits. nameBox
// is the expected result.
struct NameCase
{
    const char* name;
    std::string clipboard;
    Side side;
    bool skipHtml;
    int32_t limit;
    std::string nameBox;
};

// Keeps clipboard texts with raw bytes out of the test listing.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class NameDerivation : public testing::TestWithParam<NameCase>
{};

TEST_P(NameDerivation, ProposesTheCleanedSide)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(nameBoxAfterPress(c.clipboard, marksFor(c.side, c.skipHtml), c.limit), c.nameBox);
}

// The address is followed by an image tag, whose alt text is taken although tags are skipped.
const std::string kImage = "<a href=\"ftp://x.y/\"><img src=\"p.gif\" alt=\"Nice picture\" border=0></a>";
// The marker is matched in lower case only. With "ALT" the image counts as a plain tag, is removed
// whole, and the name is empty.
const std::string kImageCapitals = "<a href=\"ftp://x.y/\"><img src=\"p.gif\" ALT=\"Nice picture\" border=0></a>";
// Ends inside the alt text; without a closing quote the text runs to the end.
const std::string kImageCut = "<a href=\"ftp://x.y/\"><img src=\"p.gif\" alt=\"Nice picture";
// Parentheses are needed: with braces this would be a string of the two characters 60 and 'a'.
const std::string kSixtyA(60, 'a');

// Automatic takes the longer cleaned side and the one before on a tie: "ab" against "def" gives
// "def", "abc" against "def" gives "abc". Cleaning comes before the cut, so 50 question marks and
// "abc" with limit 2 give "ab". With tags kept, only the brackets and the slash go, so "Title</a>"
// gives "Titlea". One character next to the address is dropped as its separator, so "Title" and
// two blanks keep one blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameDerivation,
    testing::Values(
        NameCase { "TieGoesBefore", "abc ftp://x.y def", Side::Automatic, true, 40, "abc" },
        NameCase { "LongerSideAfter", "ab ftp://x.y def", Side::Automatic, true, 40, "def" },
        NameCase { "LongerSideBefore", "abcd ftp://x.y def", Side::Automatic, true, 40, "abcd" },
        NameCase { "NothingAround", "ftp://a.b/x", Side::Automatic, true, 40, "" },
        NameCase { "TitleBefore", "Title ftp://a.b/x", Side::Before, true, 40, "Title" },
        NameCase { "AfterIsEmpty", "Title ftp://a.b/x", Side::After, true, 40, "" },
        NameCase { "After", "x ftp://a.b/ y", Side::After, true, 40, "y" },
        NameCase { "LinkTitle", "<a href=\"ftp://x.y/\">Title</a>", Side::Automatic, true, 40, "Title" },
        NameCase { "LinkTitleKeepsTags", "<a href=\"ftp://x.y/\">Title</a>", Side::Automatic, false, 40, "Titlea" },
        NameCase { "LinkBefore", "<a href=\"ftp://x.y/\">Title</a>", Side::Before, true, 40, "a href=" },
        NameCase { "LinkBeforeKeepsTags", "<a href=\"ftp://x.y/\">Title</a>", Side::Before, false, 40, "a href=" },
        NameCase { "AltText", kImage, Side::After, true, 40, "Nice picture" },
        NameCase { "AltInCapitalsIsATag", kImageCapitals, Side::After, true, 40, "" },
        NameCase { "AltWithoutClosingQuote", kImageCut, Side::After, true, 40, "Nice picture" },
        NameCase { "AltBefore", "a alt=\"b\" ftp://x.y", Side::Automatic, true, 40, "b" },
        NameCase { "AltBlanksTidied", "x alt=\"  two  \" ftp://x.y", Side::Automatic, true, 40, "two " },
        NameCase { "BoldTags", "<b>Bold</b> text ftp://a.b/", Side::Automatic, true, 40, "Bold text" },
        NameCase { "TagLeavesNothing", "Title<br>Next ftp://a.b/", Side::Automatic, true, 40, "TitleNext" },
        NameCase { "StrayClosingBracket", "x> Title <b>bold</b> y ftp://a.b/", Side::Automatic, true, 40,
                   "x Title bold y" },
        NameCase { "StrayKeptWithoutSkip", "x> Title <b>bold</b> y ftp://a.b/", Side::Automatic, false, 40,
                   "x Title bboldb y" },
        NameCase { "OnlyFirstStrayDropped", "a>b>c<d>e ftp://a.b/", Side::Automatic, true, 40, "abcde" },
        NameCase { "ComparisonsLookLikeATag", "a < b and c > d ftp://a.b/", Side::Automatic, true, 40, "a d" },
        NameCase { "FurtherUrlsFiltered", "First ftp://a.b/x Second ftp://c.d/y Third", Side::Automatic, true, 40,
                   "Second ftpcdy Third" },
        NameCase { "QuotesDeleted", "a \"quoted\" title ftp://a.b/", Side::Automatic, true, 40, "a quoted title" },
        NameCase { "Filter", "what? a-b.c/d\\e:f ftp://x.y", Side::Automatic, true, 40, "what abcdef" },
        NameCase { "VerticalBar", "a|b ftp://x.y", Side::Automatic, true, 40, "ab" },
        NameCase { "AsteriskStays", "2*3 ftp://x.y", Side::Automatic, true, 40, "2*3" },
        NameCase { "ParenthesisStays", "(see ftp://a.b/c) ok", Side::Automatic, true, 40, "(see" },
        NameCase { "BlanksCollapse", "a   b ftp://x.y", Side::Automatic, true, 40, "a b" },
        NameCase { "OneLeadingBlankDropped", "ftp://x.y  more", Side::Automatic, true, 40, "more" },
        NameCase { "LeadingBlanks", "  lead ftp://x.y", Side::Automatic, true, 40, "lead" },
        NameCase { "TrailingBlankStays", "Title  ftp://a.b/", Side::Automatic, true, 40, "Title " },
        NameCase { "QuotedUrl", "Go to \"ftp://a.b/c\" now", Side::Automatic, true, 40, "Go to " },
        NameCase { "LineBreak", "Some title\r\nftp://a.b/c\r\nnext line", Side::Automatic, true, 40, "Some title " },
        NameCase { "AllFiltered", "-- ftp://x.y", Side::Automatic, true, 40, "" },
        NameCase { "HighBytesStay", "\xE9t\xE9 ftp://a.b/", Side::Automatic, true, 40, "\xE9t\xE9" },
        NameCase { "CutToForty", "A very long title that goes on and on beyond forty ftp://a.b/", Side::Automatic, true,
                   40, "A very long title that goes on and on be" },
        NameCase { "NoLimit", "ftp://x.y " + kSixtyA, Side::Automatic, true, 0, kSixtyA },
        NameCase { "NegativeIsNoLimit", "ftp://x.y " + kSixtyA, Side::Automatic, true, -5, kSixtyA },
        NameCase { "CutKeepsTrailingBlank", "ftp://x.y abcd efgh", Side::Automatic, true, 5, "abcd " },
        NameCase { "LimitCountsCleanedBytes", "ftp://x.y " + std::string(50, '?') + "abc", Side::Automatic, true, 2,
                   "ab" },
        NameCase { "ExactlyAtLimit", "ftp://x.y abcde", Side::Automatic, true, 5, "abcde" }),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// The side the marks name is the side the derivation takes, for each way the two fields can stand.
TEST(NameSide, IsTheSideTheDerivationTakes)
{
    // One way the two fields can stand, with the side it means and the name that side gives.
    struct Row
    {
        bool before, automatic;
        Side side;
        std::string name;
    };
    // The text after the URL is the longer, so that Automatic and Before differ.
    const std::string text = "ab ftp://x.y defg";
    // All four combinations. With both fields true, before wins, although the automatic choice
    // would give the longer "defg".
    for (const Row& row : { Row { false, true, Side::Automatic, "defg" }, Row { true, false, Side::Before, "ab" },
                            Row { false, false, Side::After, "defg" }, Row { true, true, Side::Before, "ab" } }) {
        NameMarks marks;
        marks.before = row.before;
        marks.automatic = row.automatic;
        // Checks the side as it is reported, and the next line the side as it is used; a change to
        // only one of the two fails here.
        EXPECT_EQ(nameSide(marks), row.side) << row.before << row.automatic;
        EXPECT_EQ(nameBoxAfterPress(text, marks, 40), row.name) << row.before << row.automatic;
    }
}

TEST(NameSide, SettingASideSetsBothFieldsAndKeepsSkipHtml)
{
    NameMarks marks;
    // Set by hand, so that the check below does not rest on the default.
    marks.skipHtml = false;
    // The marks are carried from step to step, so a field left over from the side before would
    // show: going from Before to Automatic has to clear before, going on to After has to clear
    // automatic.
    for (const Side side : { Side::Before, Side::Automatic, Side::After, Side::Before }) {
        marks = withSide(marks, side);
        EXPECT_EQ(nameSide(marks), side);
        EXPECT_FALSE(marks.before && marks.automatic);
        EXPECT_FALSE(marks.skipHtml);
    }
}

// The ASSERTs leave only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop at
// the first text that fails.
void expectPressAsTheRulesSay(const std::string& text, const NameMarks& marks, int32_t limit)
{
    FakeClipboard clipboard(text);
    literal::Press got;
    parse(clipboard, marks, limit, got.url, got.name, got.found);
    const literal::Press expected = literal::press(text, marks, limit);
    ASSERT_EQ(got.url, expected.url) << "text '" << text << "'";
    ASSERT_EQ(got.name, expected.name) << "text '" << text << "' limit " << limit;
    // Where the rules call for a write there must be exactly one; a second write fails as well.
    ASSERT_EQ(clipboard.writes == 1, expected.clipboardWritten) << "text '" << text << "'";
    // The text left in the clipboard is compared only when the press was to write it.
    if (expected.clipboardWritten) {
        ASSERT_EQ(clipboard.text(), expected.clipboardAfter) << "text '" << text << "'";
    }
}

// The remainder gives 0, 1 or 2, one for each side.
NameMarks randomMarks(std::mt19937& random) { return marksFor(static_cast<Side>(random() % 3), random() % 2 == 0); }

TEST(FindUrlProperty, MatchesTheRulesReadLiterallyOnShortTexts)
{
    // The NUL is added apart because the literal would end at it. The letters of the image marker
    // are all present, with 'a', '=' and the quote twice and so drawn more often. Bytes of a UTF-8
    // character are drawn singly, which gives broken sequences too.
    const std::string alphabet = std::string("ab <>\"=-.:/?|\\alt=\"\r\t()\xC3\xA9\x80&;#x1") + '\0';
    std::mt19937 random(20261222);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        // From 3 to 32 bytes, short enough to read a failing text by eye.
        const size_t length = 3 + random() % 30;
        for (size_t i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        const NameMarks marks = randomMarks(random);
        // Gives -2 to 9, where the values up to 0 mean no limit. The cast comes before the
        // subtraction because random() is unsigned and 0 - 2 would wrap.
        const auto limit = static_cast<int32_t>(random() % 12) - 2;
        ASSERT_NO_FATAL_FAILURE(expectPressAsTheRulesSay(text, marks, limit));
    }
}

// Texts of several 64-byte blocks, built from pieces so that tags, runs of blanks and filtered
// characters, URLs and full stops straddle the blocks' borders.
TEST(FindUrlProperty, MatchesTheRulesReadLiterallyAcrossBlocks)
{
    // The runs of 70 are longer than a block of 64, so wherever one starts it crosses a border.
    // Halves such as "&am" and "p;" may join into a reference or stay apart.
    const std::vector<std::string> pieces = { "<a>",
                                              "<b",
                                              ">",
                                              "<",
                                              "alt=\"",
                                              "\"",
                                              " ",
                                              "   ",
                                              "\r\n",
                                              "\t",
                                              "-.",
                                              "?|",
                                              "\\/:",
                                              "ftp://",
                                              "x.y",
                                              ". ",
                                              "word",
                                              "Title",
                                              std::string(70, ' '),
                                              std::string(70, '-'),
                                              std::string(70, 'k'),
                                              "\xC3\xA9",
                                              "\xE2\x82\xAC",
                                              "\x80",
                                              "(",
                                              ")",
                                              "&amp;",
                                              "&am",
                                              "p;",
                                              "&#x4",
                                              "&nbsp;",
                                              "&copy",
                                              "=",
                                              "&" };
    std::mt19937 random(20261223);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // Aims at 60 to 359 bytes. The loop adds whole pieces, so the text may end up to 69 bytes
        // beyond that.
        const size_t length = 60 + random() % 300;
        while (text.size() < length)
            text += pieces[random() % pieces.size()];
        const NameMarks marks = randomMarks(random);
        // Gives -10 to 69, so 11 of the 80 values mean no limit and the rest cut on both sides of
        // the first border.
        const auto limit = static_cast<int32_t>(random() % 80) - 10;
        ASSERT_NO_FATAL_FAILURE(expectPressAsTheRulesSay(text, marks, limit));
    }
}

} // namespace
} // namespace linkstow
