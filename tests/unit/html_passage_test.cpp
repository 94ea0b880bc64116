/*
 * Checks how HTML from the clipboard becomes text in which links can be found, and when a press
 * turns to it. The first table and the large inputs call passageOfHtml directly: it drops
 * comments, scripts and the head, and writes links out whole against the page address or a base
 * element. The press tests go through parse and a FakeClipboard. There the HTML is read only when
 * the text has no scheme, and what is left after a found link goes back as text for the next
 * press.
 */
#include "extract/html_passage.h"
#include "extract/link_finder.h"
#include "tests/support/fake_clipboard.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace linkstow {
namespace {

struct PassageCase
{
    const char* name;
    std::string html;
    // Where the HTML came from, which relative links are resolved against; empty when unknown.
    std::string pageAddress;
    std::string passage;
};

// GoogleTest finds this by argument lookup and prints the row's name instead of its raw bytes.
void PrintTo(const PassageCase& c, std::ostream* os) { *os << c.name; }

class HtmlPassage : public testing::TestWithParam<PassageCase>
{};

TEST_P(HtmlPassage, KeepsThePassageWithItsLinksWrittenWhole)
{
    EXPECT_EQ(passageOfHtml(GetParam().html, GetParam().pageAddress), GetParam().passage);
}

// Has both a directory and a query because the rows need them: b.html lands in docs/a/, ../c/ in
// docs/c/, and ?q=1 keeps page.html but replaces v=2. A link that resolves to this very page, such
// as ?v=2#s, loses its href.
const std::string kPage = "https://p.example/docs/a/page.html?v=2";

// Some expected texts look odd but are exact. Dropped attributes leave their blanks, hence three
// before class=k once style and onclick are gone. References in a link are decoded, yet an
// ampersand that would then read as a reference is escaped again, so that row comes out with its
// query unchanged. Blanks, double quotes, parentheses and angle brackets inside an address become
// percent escapes, since they would end the address when parse looks for it later. Of two base
// elements the first counts.
INSTANTIATE_TEST_SUITE_P(
    Rules, HtmlPassage,
    testing::Values(
        PassageCase { "DoctypeAndComments", "<!DOCTYPE html><p>a<!-- http://c/ -->b<!-- x --!>c</p>", kPage,
                      "<p>abc</p>" },
        PassageCase { "UnclosedCommentRunsToTheEnd", "<p>a</p><!-- <a href=\"http://x/\">x</a>", kPage, "<p>a</p>" },
        PassageCase { "AbruptComments", "<!-->x<!--->y<!---->z", kPage, "xyz" },
        PassageCase { "ProcessingInstructionAndBogusComment", "<?xml version=1?>a<!x http://b/ >b</ http://c/>c", kPage,
                      "abc" },
        PassageCase { "HeadWithWhatItHolds",
                      "<html><head><title>T http://t/</title><link href=\"http://l/\"><meta content=\"http://m/\">"
                      "</head><body><a href=\"http://a/\">A</a></body></html>",
                      kPage, "<html><body><a href=\"http://a/\">A</a></body></html>" },
        PassageCase { "HeadEndsAtTheFirstContent", "<head><meta charset=utf-8>\n<p>x</p>", kPage, "<p>x</p>" },
        PassageCase { "HeadEndsAtText", "<head><link href=\"http://l/\"> Words <i>i</i>", kPage, "Words <i>i</i>" },
        PassageCase { "LinkElementsOutsideTheHead", "<p>a<link rel=stylesheet href=\"s.css\">b</p>", kPage,
                      "<p>ab</p>" },
        PassageCase { "ALaterHeadIsNone", "<p>a</p><head><b>b</b>", kPage, "<p>a</p><b>b</b>" },
        PassageCase { "ScriptsAndStyles",
                      "<p>a<script>var u = \"http://s/\"; if (a < b) x();</script>b<style>p { background: "
                      "url(http://st/) }</style>c<SCRIPT type=x>1</scripts></script >d</p>",
                      kPage, "<p>abcd</p>" },
        PassageCase { "UnclosedScriptRunsToTheEnd", "a<script>http://s/ </p>", kPage, "a" },
        PassageCase { "StyleAndEventAttributes",
                      "<p style=\"background:url(http://st/)\" onclick=\"go('http://o/')\" class=k>t</p>", kPage,
                      "<p   class=k>t</p>" },
        PassageCase { "RelativeLinks",
                      "<a href=\"b.html\">1</a><a href=\"../c/\">2</a><a href=\"/root\">3</a>"
                      "<a href=\"//other.example/x\">4</a><a href=\"?q=1\">5</a>",
                      kPage,
                      "<a href=\"https://p.example/docs/a/b.html\">1</a><a href=\"https://p.example/docs/c/\">2</a>"
                      "<a href=\"https://p.example/root\">3</a><a href=\"https://other.example/x\">4</a>"
                      "<a href=\"https://p.example/docs/a/page.html?q=1\">5</a>" },
        PassageCase { "AbsoluteLinkHasItsDotSegmentsWorkedOut", "<a href=\"HTTP://H.example/a/./b/../c\">c</a>", kPage,
                      "<a href=\"HTTP://H.example/a/c\">c</a>" },
        PassageCase { "BaseHref",
                      "<head><base href=\"https://b.example/dir/\"><base href=\"https://second.example/\"></head>"
                      "<a href=\"x\">x</a>",
                      kPage, "<a href=\"https://b.example/dir/x\">x</a>" },
        PassageCase { "RelativeBaseAgainstThePage", "<base href=\"../sub/\"><img src=\"i.png\">", kPage,
                      "<img src=\"https://p.example/docs/sub/i.png\">" },
        PassageCase { "CharacterReferencesInTheLink",
                      "<a href=\"https://s.example/find?q=links&amp;lang=en&#38;x=&#x31;&copy=2\">s</a>", kPage,
                      "<a href=\"https://s.example/find?q=links&lang=en&x=1&copy=2\">s</a>" },
        PassageCase { "AnAmpersandThatWouldReadAsAReference", "<a href=\"?a=&amp;amp;b\">a</a>", kPage,
                      "<a href=\"https://p.example/docs/a/page.html?a=&amp;amp;b\">a</a>" },
        PassageCase { "ReferencesToThePageItself",
                      "<a href=\"#top\">1</a><a href=\"\">2</a><a href=\"page.html?v=2\">3</a><a href=\"?v=2#s\">4</a>"
                      "<a href>5</a><a href=\" # \">6</a>",
                      kPage, "<a >1</a><a >2</a><a >3</a><a >4</a><a >5</a><a >6</a>" },
        PassageCase { "FragmentOfAnotherPageStays", "<a href=\"other.html#s\">o</a>", kPage,
                      "<a href=\"https://p.example/docs/a/other.html#s\">o</a>" },
        PassageCase { "BytesThatWouldEndTheAddress", "<a href='https://h.example/a b\"c(d)<e>f'>x</a>", kPage,
                      "<a href=\"https://h.example/a%20b%22c%28d%29%3Ce%3Ef\">x</a>" },
        PassageCase { "BlanksAroundAndLineBreaksInside", "<a href=\"  https://h.example/a\r\n/b\t \">x</a>", kPage,
                      "<a href=\"https://h.example/a/b\">x</a>" },
        PassageCase { "WithoutAPageAddressARelativeLinkStays",
                      "<a href=\"../x y.html\">1</a><a href=\"#top\">2</a><a href=\"https://h/a/../b\">3</a>", "",
                      "<a href=\"../x%20y.html\">1</a><a >2</a><a href=\"https://h/b\">3</a>" },
        PassageCase { "WithoutAPageAddressAnAbsoluteBaseServes", "<base href=\"https://b/d/\"><a href=\"x\">x</a>", "",
                      "<a href=\"https://b/d/x\">x</a>" },
        PassageCase { "ImageWithItsText", "<a href=\"/big\"><img src=\"p.png\" alt=\"Nice &amp; big\"></a>", kPage,
                      "<a href=\"https://p.example/big\"><img src=\"https://p.example/docs/a/p.png\" "
                      "alt=\"Nice &amp; big\"></a>" },
        PassageCase { "UnquotedAndCaseOfNames", "<A HREF=x Title='t'>x</A><a href=y>", kPage,
                      "<A HREF=\"https://p.example/docs/a/x\" Title='t'>x</A><a href=\"https://p.example/docs/a/y\">" },
        PassageCase { "SchemesWithoutAuthorityStay",
                      "<a href=\"mailto:me@m.example\">m</a><a href=\"javascript:f(1)\">j</a>", kPage,
                      "<a href=\"mailto:me@m.example\">m</a><a href=\"javascript:f%281%29\">j</a>" },
        PassageCase { "NonAsciiPathsStayAsTheyAre", "<a href=\"caf\xC3\xA9/\xE2\x82\xAC\">c</a>", kPage,
                      "<a href=\"https://p.example/docs/a/caf\xC3\xA9/\xE2\x82\xAC\">c</a>" },
        PassageCase { "ATagThatTheHtmlEndsInIsNone", "<p>x</p><a href=\"http://x/ y", kPage, "<p>x</p>" },
        PassageCase { "AnUnclosedValueEndsTheTag", "<p>x</p><a title=\"http://x/>y</a>", kPage, "<p>x</p>" },
        PassageCase { "LessThanSignsOfTheText", "a < b <3 c <", kPage, "a < b <3 c <" },
        PassageCase { "EndTagsAsWritten", "<p>a</p ><br/></x y=\"http://z/\">", kPage,
                      "<p>a</p ><br/></x y=\"http://z/\">" },
        PassageCase { "Empty", "", kPage, "" }),
    [](const testing::TestParamInfo<PassageCase>& info) { return std::string(info.param.name); });

// Input built to make a careless reader go back over the same bytes again and again.
TEST(HtmlPassage, HostileInputComesOutInOnePiece)
{
    // 4 MiB, which in the first input makes about a million attributes. A scan that ran from each
    // of them to the end again would take some two million million byte steps.
    const size_t size = 4 << 20;
    std::string attributes = "<a";
    while (attributes.size() < size)
        attributes += " x=1";
    EXPECT_EQ(passageOfHtml(attributes, kPage), ""); // the tag never closes
    // The run of dashes keeps looking like the start of a comment end, but neither end form is
    // ever completed, so the comment swallows everything.
    std::string dashes = "<!--";
    dashes.append(size, '-');
    EXPECT_EQ(passageOfHtml(dashes + "!", kPage), "");
    // Each piece breaks off one letter short of the end tag and starts another, so the search must
    // go on from there without returning to the start. The real end tag behind them is still
    // found, which leaves tail.
    std::string scripts = "<script>";
    while (scripts.size() < size)
        scripts += "</scrip</";
    EXPECT_EQ(passageOfHtml(scripts + "</script>tail", kPage), "tail");
    std::string links;
    // Two steps up from docs/a/ reach the root, so each link becomes /x on the page's host. The
    // first two links of the output are enough to show it.
    while (links.size() < size)
        links += "<a href=../../x>";
    const std::string first = "<a href=\"https://p.example/x\">";
    EXPECT_EQ(passageOfHtml(links, kPage).substr(0, 2 * first.size()), first + first);
}

// One press on a clipboard with a text and an HTML form beside it.
struct PressCase
{
    const char* name;
    std::optional<std::string> text;
    std::optional<HtmlForm> html;
    std::string url;
    std::string nameBox;
    // Counts requests, not finds: the row without an HTML form still expects 1.
    int htmlReads;
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class PressOnHtml : public testing::TestWithParam<PressCase>
{};

TEST_P(PressOnHtml, ReadsTheHtmlOnlyWhereTheTextHoldsNoScheme)
{
    const PressCase& c = GetParam();
    FakeClipboard clipboard(c.text, c.html);
    std::string url;
    std::string name;
    bool found = false;
    parse(clipboard, NameMarks {}, 40, url, name, found);
    EXPECT_EQ(url, c.url);
    EXPECT_EQ(name, c.nameBox);
    EXPECT_EQ(clipboard.htmlReads, c.htmlReads);
}

// Its link is relative, so the full address in a result can only have come by way of the HTML and
// its page address.
const HtmlForm kGuide { "<p>Read the <a href=\"guide.html\">guide</a> first.</p>", "https://h.example/docs/" };

// The third row takes both steps. Its HTML is asked for, but the only link points into the page
// itself and loses its href, so no scheme appears and the dotted word 4.5 of the text is used
// after all.
INSTANTIATE_TEST_SUITE_P(
    Forms, PressOnHtml,
    testing::Values(
        PressCase { "TextWithASchemeIsReadAsText", "see https://t.example/ now", kGuide, "https://t.example/", "see",
                    0 },
        PressCase { "TextWithoutASchemeGivesWayToTheHtml", "Read the guide first.", kGuide,
                    "https://h.example/docs/guide.html", "guide first", 1 },
        PressCase { "HtmlWithoutAnAddressLeavesTheText", "Version 4.5 ok",
                    HtmlForm { "<p>Version 4.5 <a href=\"#x\">ok</a>", "https://h.example/" }, "4.5", "Version", 1 },
        PressCase { "NoHtmlOffered", "Version 4.5 ok", std::nullopt, "4.5", "Version", 1 },
        PressCase { "HtmlWithoutText", std::nullopt, kGuide, "https://h.example/docs/guide.html", "guide first", 1 },
        PressCase { "NeitherTextNorHtml", std::nullopt, std::nullopt, "", kNoClipboardText, 1 }),
    [](const testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

TEST(PressOnHtml, TheNextPressGoesOnInTheRemainderAsText)
{
    // The first press turns the whole passage into text, so the second link is already resolved
    // and its reference decoded in the remainder that goes back to the clipboard.
    FakeClipboard clipboard(std::string("One and two"),
                            HtmlForm { "<a href=\"1\">One</a> and <a href=\"2?a=1&amp;b=2\">two</a>", "https://h/d/" });
    std::vector<std::string> urls;
    for (int press = 0; press < 3; ++press) {
        std::string url;
        std::string name;
        bool found = false;
        parse(clipboard, NameMarks {}, 40, url, name, found);
        urls.push_back(url);
    }
    // The text left for the third press has no scheme, which is when HTML is wanted. The form of
    // the first press must no longer be offered by then, or the walk would start over at the first
    // link.
    EXPECT_EQ(urls, (std::vector<std::string> { "https://h/d/1", "https://h/d/2?a=1&b=2", "" }));
    EXPECT_EQ(clipboard.text(), ">two</a>");
}

TEST(PressOnHtml, PreferringTheHtmlTakesItWheneverOffered)
{
    // The text holds a scheme and would win without the preference; the true passed below reverses
    // that.
    FakeClipboard clipboard(std::string("see https://t.example/"), kGuide);
    EXPECT_EQ(pressText(clipboard, true), passageOfHtml(kGuide.html, kGuide.pageAddress));
    // The preference is no demand: with no HTML form the text is still used.
    FakeClipboard withoutHtml(std::string("see https://t.example/"));
    EXPECT_EQ(pressText(withoutHtml, true), "see https://t.example/");
}

} // namespace
} // namespace linkstow
