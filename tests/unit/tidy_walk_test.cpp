/*
 * Checks how addresses are found in running text and how each gets a name from the words around
 * it. The passages go through walked(), which runs a TidyWalk to its end and flattens every link
 * to one line, so that a single comparison covers addresses, names and order. tidyName is also
 * called directly for its rules on tags, forbidden characters and length. The last test strings
 * random fragments together and checks rules that must hold for whatever the walk returns.
 */
#include "extract/tidy_walk.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace linkstow {
namespace {

// The two predicates stand for different systems' file name rules, so the same input can be tidied
// under each and the results compared.
bool slashForbidden(char c) { return c == '/'; }
bool windowsForbidden(char c) { return std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos; }

// Each address as "URL<TAB>NAME", in the order the walk gives them.
std::vector<std::string> walked(std::string_view text,
                                TidyNames names = { NameSide::Automatic, true, 40, slashForbidden })
{
    TidyWalk walk(text, names);
    std::vector<std::string> lines;
    // An empty optional ends the walk. The lines keep the order of the calls, so a case also fails
    // when the right links come in the wrong order.
    while (const std::optional<FoundLink> link = walk.next())
        lines.push_back(link->url + "\t" + link->name);
    return lines;
}

struct Passage
{
    const char* name;
    std::string text;
    std::vector<std::string> links;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of dumping
// the bytes of the struct.
void PrintTo(const Passage& passage, std::ostream* os) { *os << passage.name; }

class TidyPassage : public testing::TestWithParam<Passage>
{};

TEST_P(TidyPassage, GivesTheAddressesAndNamesAReaderTakes) { EXPECT_EQ(walked(GetParam().text), GetParam().links); }

INSTANTIATE_TEST_SUITE_P(
    RealShaped, TidyPassage,
    testing::Values(
        // Ends: punctuation behind the address, brackets without their partner, quotes.
        Passage { "FinalFullStop",
                  "Copyright: see https://www.unicode.org/copyright.html.",
                  { "https://www.unicode.org/copyright.html\tCopyright: see" } },
        Passage { "PunctuationAgainAndAgain", "Is it http://a.example/x?!*;:, yes", { "http://a.example/x\tyes" } },
        Passage { "BalancedBracketsStay",
                  "the MSDN page http://msdn.example/dd317756(v=vs.85).aspx",
                  { "http://msdn.example/dd317756(v=vs.85).aspx\tthe MSDN page" } },
        Passage { "ClosingBracketWithoutPartner",
                  "(see http://a.example/Quine_(computing)) for more",
                  { "http://a.example/Quine_(computing)\tfor more" } },
        Passage { "SquareAndCurlyBrackets",
                  "[http://a.example/x] {http://b.example/y}",
                  { "http://a.example/x\t", "http://b.example/y\t" } },
        Passage { "Quotes",
                  "\"http://a.example/q\" and 'http://b.example/s'.",
                  { "http://a.example/q\tand", "http://b.example/s\tand" } },
        Passage { "StartsAtItsScheme",
                  "URL:http://a.example/ <URL:ftp://b.example/f>",
                  { "http://a.example/\tURL", "ftp://b.example/f\tURL" } },
        // Schemes: three, www. and mailto:, none else; no full-stop guesses.
        Passage { "OtherSchemesAndVersions",
                  "git://g.example/r svn://s.example rdar://1 version 5.3.0. R6.6 and 4.3.99.16",
                  {} },
        Passage { "WwwHostIsHttp",
                  "Docs at www.debian.org/doc, or WWW.Example.ORG.",
                  { "http://www.debian.org/doc\tor", "http://WWW.Example.ORG\tor" } },
        Passage { "MailAddress",
                  "Write to mailto:someone@example.org! or MAILTO:x@y.example",
                  { "mailto:someone@example.org\tor", "MAILTO:x@y.example\tor" } },
        Passage { "NotAWordPart", "xhttp://a.example/ and awww.example.org", {} },
        Passage { "ListedOnceAtItsFirstPlace",
                  "A http://a.example/ B http://b.example/ C http://a.example/ D",
                  { "http://a.example/\tB", "http://b.example/\tC" } },
        // Markdown and HTML.
        Passage { "MarkdownLabel",
                  "Read [OpenSSL 3.0](https://www.openssl.org/docs/man3.0/) now.",
                  { "https://www.openssl.org/docs/man3.0/\tOpenSSL 3.0" } },
        Passage { "MarkdownLabelWithBrackets",
                  "[The [draft] notes](http://a.example/n_(1))",
                  { "http://a.example/n_(1)\tThe [draft] notes" } },
        Passage { "MarkdownAutolink", "Home page: <https://a.example/home>", { "https://a.example/home\tHome page" } },
        Passage { "AnchorText",
                  "<p><a href=\"https://a.example/?x=1&amp;y=2\" class=\"c\">The <b>A</b> page</a></p>",
                  { "https://a.example/?x=1&y=2\tThe A page" } },
        Passage { "AnchorImage",
                  "<a href='http://b.example/'><img src=\"http://b.example/b.png\" alt=\"Bee &amp; co\"></a>",
                  { "http://b.example/\tBee & co", "http://b.example/b.png\tBee & co" } },
        Passage { "AttributeEndsAtItsQuote",
                  "<link rel=x href=\"http://c.example/a b.css\">Style",
                  { "http://c.example/a b.css\tStyle" } },
        // Names: dots, hyphens and any script kept; blanks tidied; no neighbouring address.
        Passage { "ChangelogLine",
                  "  * New upstream release 1.2.3-4.\n    Signed-off-by: Jürgen Groß <jg@example.org>\n"
                  "    https://bugs.example.org/1234\n",
                  { "https://bugs.example.org/1234\tNew upstream release 1.2.3-4. Signed-off" } },
        Passage { "NoNeighbouringAddress",
                  "First http://a.example/1 and http://b.example/2 and more text after it",
                  { "http://a.example/1\tand", "http://b.example/2\tand more text after it" } },
        Passage { "NoBlankOrDotAtTheEnd",
                  "If you intend to contribute to OpenSSL, . https://a.example/c",
                  { "https://a.example/c\tIf you intend to contribute to OpenSSL" } },
        Passage { "MailHeader",
                  "From: Anna <anna@example.org>\nSubject: Re: the 2.0 plan\n\nhttp://plan.example/2.0",
                  { "http://plan.example/2.0\tFrom: Anna Subject: Re: the 2.0 plan" } },
        Passage { "AnAnchorIsItsWholeTagBesideABareAddress",
                  "or see\nhttps://www.unicode.org/copyright.html.\n<a href=\"https://a.example/\">The A page</a>",
                  { "https://www.unicode.org/copyright.html\tor see", "https://a.example/\tThe A page" } },
        Passage { "TagsAndReferencesInASide",
                  "<h1>Caf&eacute;</h1><p>Men&uuml;&nbsp;&amp; more</p> http://m.example/",
                  { "http://m.example/\tCaf\xc3\xa9 Men\xc3\xbc & more" } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TidyNames, KeepWhatAFileNameMayHoldAndDropWhatTheSystemForbids)
{
    EXPECT_EQ(tidyName("  Signed-off-by: A.B. (x) [y] \xd0\x9c\xd0\xb8\xd1\x80 ", true, 0, slashForbidden),
              "Signed-off-by: A.B. (x) [y] \xd0\x9c\xd0\xb8\xd1\x80");
    // With the second argument false, tags stay as text and only the forbidden slash goes, which
    // turns "</i>" into "<i>". With true the tags are removed whole, as the next check shows.
    EXPECT_EQ(tidyName("a/b <i>c</i> d\\e:f\"g?*|", false, 0, slashForbidden), "ab <i>c<i> d\\e:f\"g?*|");
    EXPECT_EQ(tidyName("a/b <i>c</i> d\\e:f\"g?*|", true, 0, windowsForbidden), "ab c defg");
    // Line breaks, tabs and control characters act as blanks, and a run of them such as "\r\n"
    // leaves just one.
    EXPECT_EQ(tidyName("line\r\none\ttwo\x01three", true, 0, slashForbidden), "line one two three");
    // Dots and blanks are trimmed from the ends only; a dot inside a name stays, as in "A.B."
    // above.
    EXPECT_EQ(tidyName("...hidden. ", true, 0, slashForbidden), "hidden");
}

TEST(TidyNames, NeverHoldAnAddress)
{
    EXPECT_EQ(tidyName("see git://g.example/r and svn:/<b></b>/x then", true, 0, slashForbidden), "see and then");
    // Here the colon is written as a character reference, so "://y" exists only after decoding and
    // the word must be dropped then.
    EXPECT_EQ(tidyName("x &#58;//y z", true, 0, slashForbidden), "x z");
}

TEST(TidyNames, AreCutToTheLimitOnACharacterBoundary)
{
    // The "://" stands 208 characters into the word, far past the limit of 4. Cutting first would
    // leave "abcd", the start of an address, so the word has to be judged to its end before the
    // cut.
    EXPECT_EQ(tidyName("abcdefgh" + std::string(200, 'x') + "://y then", true, 4, slashForbidden), "then")
        << "a word past the limit that holds \"://\" goes whole";
    // A blank splits ":/ /y", so no word holds "://" and the plain cut applies.
    EXPECT_EQ(tidyName("abcdefgh" + std::string(200, 'x') + ":/ /y", true, 4, slashForbidden), "abcd");
    // The limit counts bytes. Six bytes would take "abc d" and the first half of the two-byte
    // character, so the cut moves back to five. The literal is split because "\xa9f" would be read
    // as one hex escape.
    EXPECT_EQ(tidyName("abc d\xc3\xa9"
                       "f",
                       true, 6, slashForbidden),
              "abc d");
    // Six bytes are "abcd, ", so trimming has to run again after the cut.
    EXPECT_EQ(tidyName("abcd, efgh", true, 6, slashForbidden), "abcd") << "no comma or blank left at the cut";
    // A negative limit means no limit, just as 0 does in the checks above.
    EXPECT_EQ(tidyName(std::string(100, 'a'), true, -1, slashForbidden), std::string(100, 'a'));
}

TEST(TidyWalk, TakesTheSideTheMarksName)
{
    const std::string text = "Before http://a.example/ after";
    EXPECT_EQ(walked(text, { NameSide::Before, true, 40, slashForbidden }),
              std::vector<std::string> { "http://a.example/\tBefore" });
    EXPECT_EQ(walked(text, { NameSide::After, true, 40, slashForbidden }),
              std::vector<std::string> { "http://a.example/\tafter" });
    // The flag of TidyNames reaches the name: with false the tags stay and lose only their slash.
    EXPECT_EQ(walked("<b>B</b> http://a.example/", { NameSide::Before, false, 40, slashForbidden }),
              std::vector<std::string> { "http://a.example/\t<b>B<b>" });
}

TEST(TidyWalk, GivesTheOffsetOfTheAddressInTheText)
{
    TidyWalk walk("ab www.x.example c", { NameSide::Automatic, true, 40, slashForbidden });
    const std::optional<FoundLink> link = walk.next();
    // Fatal on purpose, because the next line dereferences the optional.
    ASSERT_TRUE(link);
    EXPECT_EQ(link->offset, 3U);
    EXPECT_FALSE(walk.next());
}

// On any text: no address ends in . or , and no name holds "://".
TEST(TidyWalk, NeverListsAFinalFullStopOrCommaNorANameWithAScheme)
{
    // The pieces are parts of addresses, tags, Markdown and references, so that schemes, brackets
    // and quotes also arise across their seams. "&#46;" is a full stop in disguise, which must not
    // end an address either.
    constexpr std::string_view kPieces[] = { "http://",    "https://", "www.", "mailto:", "ftp://", "://", ".",
                                             ",",          ")",        "(",    "]",       "[",      "\"",  "'",
                                             "<a href=\"", "\">",      "</a>", "alt=",    "&amp;",  " ",   "\n",
                                             "x",          "3.0",      "](",   "&#46;",   "git://" };
    // A fixed seed and plain remainders, instead of a library distribution, give the same texts on
    // every platform, so a failure can be repeated.
    std::mt19937 random(20270104);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // Between 0 and 39 pieces, so the empty text is covered too.
        const int pieces = static_cast<int>(random() % 40);
        for (int i = 0; i < pieces; ++i)
            text += kPieces[random() % std::size(kPieces)];
        // Tags are removed on even rounds and kept on odd ones. The limit runs from -5 to 44,
        // which takes in no limit as well as cuts inside a word.
        TidyWalk walk(text,
                      { NameSide::Automatic, round % 2 == 0, static_cast<int32_t>(random() % 50) - 5, slashForbidden });
        while (const std::optional<FoundLink> link = walk.next()) {
            // This must stop the test, since back() on an empty string is undefined.
            ASSERT_FALSE(link->url.empty()) << testing::PrintToString(text);
            EXPECT_NE(link->url.back(), '.') << testing::PrintToString(text);
            EXPECT_NE(link->url.back(), ',') << testing::PrintToString(text);
            EXPECT_EQ(link->name.find("://"), std::string::npos) << testing::PrintToString(text);
        }
    }
}

} // namespace
} // namespace linkstow
