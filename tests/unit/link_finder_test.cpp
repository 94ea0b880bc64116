/*
 * Checks what a press does to a clipboard text: parse finds a URL, fills the address and the name,
 * and puts the rest behind the URL back so that the next press can go on. The table takes single
 * presses through delimiters, odd bytes, markup and character references. The tests behind it
 * cover the skip-HTML mark, a walk of repeated presses, the positions that findURLid and findURL
 * work out in turn, and a very large text.
 */
#include "extract/link_finder.h"
#include "tests/support/fake_clipboard.h"

#include <gtest/gtest.h>

namespace linkstow {
namespace {

struct PressCase
{
    const char* name;
    std::optional<std::string> clipboard;
    std::string url;
    std::optional<std::string> clipboardAfter; // nothing: left as it was, not written
    std::string nameBox;
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class FindUrlPress : public testing::TestWithParam<PressCase>
{};

TEST_P(FindUrlPress, FillsBoxesAndLeavesTheRestOnTheClipboard)
{
    const PressCase& c = GetParam();
    FakeClipboard clipboard(c.clipboard);
    // Both start with a value that no row expects, so parse has to set them even when it finds
    // nothing.
    std::string url = "stale";
    std::string name = "stale";
    bool found = false;
    parse(clipboard, NameMarks {}, 40, url, name, found);

    EXPECT_EQ(url, c.url);
    EXPECT_EQ(found, !c.url.empty());
    EXPECT_EQ(name, c.nameBox);
    // An empty remainder is still written once; only when no URL is found does the clipboard stay
    // untouched.
    if (c.clipboardAfter) {
        EXPECT_EQ(clipboard.writes, 1);
        EXPECT_EQ(clipboard.text(), c.clipboardAfter);
    } else {
        EXPECT_EQ(clipboard.writes, 0);
        EXPECT_EQ(clipboard.text(), c.clipboard);
    }
}

// A scheme beats an earlier dotted word, and a dot counts only with a non-blank behind it, so e.g.
// is taken but the full stop of world. is not. The URL reaches to the nearest delimiter on each
// side, such as a blank, double quote or parenthesis, while commas, colons and single quotes stay
// in it. One delimiter behind it is dropped, so two blanks leave one. In FirstOfTwo and
// SecondPress the name comes from the longer side: First has 5 bytes against 24 behind the URL,
// Second has 6 against 5.
INSTANTIATE_TEST_SUITE_P(
    Walkthrough, FindUrlPress,
    testing::Values(PressCase { "NoText", std::nullopt, "", std::nullopt, "There is no text string on the clipboard" },
                    PressCase { "EmptyText", "", "", std::nullopt, "" },
                    PressCase { "SingleByte", "x", "", std::nullopt, "x" },
                    PressCase { "SchemeAtStart", "://abc def", "://abc", "def", "def" },
                    PressCase { "SchemeAtEnd", "abc://", "abc://", "", "" },
                    PressCase { "DottedWord", "see a.b now", "a.b", "now", "see" },
                    PressCase { "DottedWordAlone", "a.b", "a.b", "", "" },
                    PressCase { "FinalFullStop", "Hello world.", "", std::nullopt, "Hello world." },
                    PressCase { "FullStopBeforeBlank", "End. Next", "", std::nullopt, "End. Next" },
                    PressCase { "Abbreviation", "e.g. this", "e.g.", "this", "this" },
                    PressCase { "FullStopFirst", "a .b", ".b", "", "a" },
                    PressCase { "SchemeWinsOverEarlierDot", "a.b then ftp://c.d/e", "ftp://c.d/e", "", "ab then" },
                    PressCase { "FirstOfTwo", "First ftp://a.b/x Second ftp://c.d/y Third", "ftp://a.b/x",
                                "Second ftp://c.d/y Third", "Second ftpcdy Third" },
                    PressCase { "SecondPress", "Second ftp://c.d/y Third", "ftp://c.d/y", "Third", "Second" },
                    PressCase { "ThirdPress", "Third", "", std::nullopt, "Third" },
                    PressCase { "UrlLast", "Title ftp://a.b/x", "ftp://a.b/x", "", "Title" },
                    PressCase { "OneBlankBehind", "ftp://a.b/x ", "ftp://a.b/x", "", "" },
                    PressCase { "TwoBlanksBehind", "ftp://a.b/x  more", "ftp://a.b/x", " more", "more" },
                    PressCase { "ColonsAreNoDelimiters", "URL:ftp://a.b", "URL:ftp://a.b", "", "" },
                    PressCase { "FinalFullStopJoins", "See ftp://a.b/c.", "ftp://a.b/c.", "", "See" },
                    PressCase { "CommaJoins", "See ftp://a.b/c, and more", "ftp://a.b/c,", "and more", "and more" },
                    PressCase { "Parentheses", "(see ftp://a.b/c) ok", "ftp://a.b/c", " ok", "(see" },
                    PressCase { "DoubleQuotes", "Go to \"ftp://a.b/c\" now", "ftp://a.b/c", " now", "Go to " },
                    PressCase { "SingleQuotesJoin", "<a href='ftp://a.b/'>T</a>", "href='ftp://a.b/'", "T</a>", "T" },
                    PressCase { "LineBreaks", "Some title\r\nftp://a.b/c\r\nnext line", "ftp://a.b/c", " next line",
                                "Some title " },
                    PressCase { "HighByteJoins", "x \xE9.b y", "\xE9.b", "y", "x" },
                    PressCase { "InvalidUtf8PassesThrough",
                                "t\xC3 \xFF"
                                "ftp://a\x80\xBF\xF5 rest\xE9\xC3\xA9\xC3",
                                "\xFF"
                                "ftp://a\x80\xBF\xF5",
                                "rest\xE9\xC3\xA9\xC3", "rest\xE9\xC3\xA9\xC3" },
                    PressCase { "SchemeOnly", "ftp:// x", "ftp://", "x", "x" },
                    PressCase { "SchemeAloneIsAUrl", "://", "://", "", "" },
                    PressCase { "ReadStopsAtNul", std::string("a ftp://b\0 ftp://c", 18), "ftp://b", "", "a" },
                    PressCase { "ReferencesOfAnAttributesAddressAndOfTheName",
                                "<a href=\"https://search.example/find?q=links&amp;lang=en&#38;n=&#x31;\">Tom &amp; "
                                "Jerry&nbsp;&lt;3</a>",
                                "https://search.example/find?q=links&lang=en&n=1", ">Tom &amp; Jerry&nbsp;&lt;3</a>",
                                "Tom & Jerry 3" },
                    PressCase { "SingleQuotedAttribute", "<a href='ftp://a.b/?x&amp;y'>T</a>", "href='ftp://a.b/?x&y'",
                                "T</a>", "T" },
                    PressCase { "UnquotedAttributeQueryStaysAQuery", "<a href=ftp://a.b/?x=1&copy=2&amp;>T</a>",
                                "href=ftp://a.b/?x=1&copy=2&", "T</a>", "T" },
                    PressCase { "AddressOutsideATagIsAsWritten", "see ftp://a.b/?x&amp;y <b>now</b>",
                                "ftp://a.b/?x&amp;y", "<b>now</b>", "now" },
                    PressCase { "AddressAfterATagIsAsWritten", "<b>see</b> ftp://a.b/?x&amp;y=1 z",
                                "ftp://a.b/?x&amp;y=1", "z", "see" },
                    PressCase { "TabsAndControlBytesAreBlanks",
                                "\x01\tftp://a.b\x7f\x1f"
                                "c",
                                "ftp://a.b\x7f", "c", "" }),
    [](const testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

TEST(FindUrlPress, NoUrlLeavesControlBytesAsBlanksInTheName)
{
    FakeClipboard clipboard(std::string("a\r\nb\tc"));
    std::string url;
    std::string name;
    // Starts as true so that parse must reset it.
    bool found = true;
    parse(clipboard, NameMarks {}, 2, url, name, found);
    EXPECT_FALSE(found);
    // Carriage return and line feed give one blank each, hence the two after a.
    EXPECT_EQ(name, "a  b c"); // neither tidied nor cut to the limit
    EXPECT_EQ(clipboard.text(), "a\r\nb\tc");
}

TEST(FindUrlPress, WithoutSkipHtmlReferencesStayAsWritten)
{
    // With the default marks, the table above expects references in such a quoted attribute to be
    // decoded. Here address and name both keep them.
    FakeClipboard clipboard(std::string("<a href=\"https://s.example/?q=a&amp;l=en\">Tom &amp; Jerry</a>"));
    std::string url;
    std::string name;
    bool found = false;
    parse(clipboard, NameMarks { false, true, false }, 40, url, name, found);
    EXPECT_EQ(url, "https://s.example/?q=a&amp;l=en");
    // Only the bracket and slash characters fall out of the end tag, so its letter a sticks to the
    // name.
    EXPECT_EQ(name, "Tom &amp; Jerrya");
}

TEST(FindUrlPress, RepeatedPressesWalkThroughThePassage)
{
    FakeClipboard clipboard(std::string("One http://a.example/1 two https://b.example/2 three."));
    std::vector<std::string> urls;
    for (int press = 0; press < 4; ++press) {
        std::string url;
        std::string name;
        bool found = false;
        parse(clipboard, NameMarks {}, 40, url, name, found);
        urls.push_back(url);
    }
    // The last two presses see three. with its full stop at the very end, which makes no dotted
    // word, so both find nothing and the text stays.
    EXPECT_EQ(urls, (std::vector<std::string> { "http://a.example/1", "https://b.example/2", "", "" }));
    EXPECT_EQ(clipboard.text(), "three.");
}

TEST(FindUrlBounds, StayInsideTheText)
{
    struct Case
    {
        std::string text;
        // Positions count from 1 and both ends belong to the URL: in the text with parentheses the
        // dot is at 3 and x.y runs from 2 to 4.
        int32_t anchor, start, end;
    };
    for (const Case& c : { Case { "://", 1, 1, 3 }, Case { "a.b", 2, 1, 3 }, Case { "(x.y)", 3, 2, 4 },
                           Case { "see a.b now", 6, 5, 7 } }) {
        SCOPED_TRACE(c.text);
        int32_t anchor = 0;
        bool found = false;
        findURLid(c.text, anchor, found);
        // Without a hit the anchor means nothing, so findURL must not run on it.
        ASSERT_TRUE(found);
        EXPECT_EQ(anchor, c.anchor);
        int32_t start = 0;
        int32_t end = 0;
        // Takes the anchor from findURLid and widens it both ways to the delimiters or the ends of
        // the text.
        findURL(c.text, anchor, start, end);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
}

TEST(FindUrlLargeInput, TenMegabytesWithoutABlankIsOneUrl)
{
    std::string text(10 * 1024 * 1024, 'a');
    // Overwrites three letters and inserts none, so the length stays 10 MiB and the size check
    // below proves that both halves belong to the URL.
    text.replace(text.size() / 2, 3, "://");
    FakeClipboard clipboard(text);
    std::string url;
    std::string name;
    bool found = false;
    parse(clipboard, NameMarks {}, 40, url, name, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(url.size(), text.size());
    // Nothing stands on either side of the URL, so remainder and name are both empty although the
    // press succeeds.
    EXPECT_EQ(clipboard.text(), "");
    EXPECT_EQ(name, "");
}

} // namespace
} // namespace linkstow
