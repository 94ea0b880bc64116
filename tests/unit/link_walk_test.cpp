#include "extract/link_walk.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/stand_in_view.h"
#include "text/character_references.h"
#include "window/window_behaviour.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

namespace linkstow {
namespace {

// The values serve as the numbers 0 to 2: caseName indexes its table of names with them, and the
// test on generated texts casts a random 0 to 2 back. Both must follow when a value is added or
// moved.
enum class Side
{
    Automatic,
    Before,
    After,
};

// One setting for both ways under test. Automatic and skipHtml true are the values for which
// pressesOn clicks nothing.
struct Marks
{
    Side side = Side::Automatic;
    bool skipHtml = true;
    int32_t limit = 40;
};

// After has no flag of its own: it is the state in which before and automatic are both false. The
// limit is not carried over, because LinkWalk takes it as a separate argument.
NameMarks nameMarks(const Marks& m)
{
    NameMarks marks;
    marks.before = m.side == Side::Before;
    marks.automatic = m.side == Side::Automatic;
    marks.skipHtml = m.skipHtml;
    return marks;
}

struct Link
{
    std::string url;
    std::string name;
    // Lets EXPECT_EQ compare whole vectors of links, address and name together.
    bool operator==(const Link&) const = default;
};

// PrintToString escapes control bytes, so a failure message stays readable for links out of texts
// with NULs, tabs or broken UTF-8. GoogleTest finds this overload through the namespace of Link.
void PrintTo(const Link& link, std::ostream* os) { *os << testing::PrintToString(link.url + "\t" + link.name); }

// A folder of this process's own for the settings files: the tests of another build folder may
// run the same cases at the same moment.
class SettingsFolder
{
public:
    static const std::filesystem::path& path()
    {
        // Built on the first call and destroyed at the end of the process, so all cases of one run
        // share the folder and it goes away after the last of them.
        static const SettingsFolder folder;
        return folder.m_path;
    }

private:
    // Private, so that path() is the only way to a folder and there is one per process. The
    // clock's count goes into the name to tell the folders of different processes apart.
    SettingsFolder()
        : m_path(std::filesystem::temp_directory_path()
                 / ("linkstow-walk-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())))
    {
        std::filesystem::create_directories(m_path);
    }
    ~SettingsFolder()
    {
        // With an error code, remove_all reports a failure there instead of throwing. An exception
        // leaving this destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    std::filesystem::path m_path;
};

// The addresses and names that pressing Find URL in the window gives, press after press, until a
// press finds none: the window with these marks, its limit read from a settings file.
std::vector<Link> pressesOn(const std::string& text, const Marks& m)
{
    // current_test_info() is null while no test runs, so this function may only be called from
    // inside a test.
    std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    // The name of a parameterised test holds a '/', which would be read as a folder that does not
    // exist.
    std::replace(test.begin(), test.end(), '/', '-');
    // The limit is part of the file name because one test calls this with several limits. A second
    // call with the same limit writes the same content again.
    const std::filesystem::path settings = SettingsFolder::path() / (test + "-" + std::to_string(m.limit) + ".ini");
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete before the window reads it.
    std::ofstream(settings, std::ios::binary) << "[OPTIONS]\nNameLength=" << m.limit << "\n";
    // Without the file the presses would not run under the limit of m, and the comparison would
    // mean nothing. The exception fails the test with the path instead.
    if (!std::filesystem::exists(settings))
        throw std::runtime_error("no settings file at " + settings.string());
    // Declared before the window, which works on it, and therefore destroyed after it.
    StandInView view;
    WindowSeams seams;
    seams.clipboard = std::make_unique<FakeClipboard>(text);
    // Default values in place of the machine's own, so that the result does not depend on where
    // the test runs.
    seams.localeValues = [] { return LocaleValues {}; };
    seams.settingsFile = [settings] { return settings.string(); };
    // The seams are moved in, so they must all be set before this line.
    WindowBehaviour window(view, std::move(seams));
    window.FormActivate();
    // Only departures from the opening state are clicked. The comparison therefore also relies on
    // the window opening with the automatic side and with tags skipped.
    if (m.side == Side::Before)
        window.BeforeClick();
    if (m.side == Side::After)
        window.AfterClick();
    if (!m.skipHtml)
        window.SkipHTMLClick();
    std::vector<Link> links;
    // No text is handed over between presses: each press goes on from what the one before left in
    // the clipboard and the window. An empty address box is the sign that nothing was found, and
    // that press adds no link.
    for (;;) {
        window.ButtonParseClick();
        if (view.urlBox.empty())
            return links;
        links.push_back({ view.urlBox, view.nameBox });
    }
}

// The two vectors run in parallel: entry i of both belongs to the same address. They are kept
// apart so that links can be compared directly with the result of pressesOn, which has no offsets.
struct Walked
{
    std::vector<Link> links;
    std::vector<size_t> offsets;
};

// Asks for one address after another until next() gives an empty optional. Names and offsets come
// from the same walk, so one call serves both checks.
Walked walkOver(const std::string& text, const Marks& m)
{
    Walked walked;
    LinkWalk walk(text, nameMarks(m), m.limit);
    while (const std::optional<FoundLink> found = walk.next()) {
        walked.links.push_back({ found->url, found->name });
        walked.offsets.push_back(found->offset);
    }
    return walked;
}

// Each offset is where its address stands in the text (its character references decoded where it
// stands in a tag), and the addresses follow one another.
void expectOffsetsIn(const std::string& text, const Walked& walked)
{
    // The earliest place where the next address may start, which is the end of the one before.
    size_t behind = 0;
    for (size_t i = 0; i < walked.links.size(); ++i) {
        const size_t offset = walked.offsets[i];
        EXPECT_GE(offset, behind) << "address " << i;
        size_t end = offset;
        // Runs to the first blank, control byte, quote, parenthesis or angle bracket. The cast
        // matters: where char is signed, bytes from 0x80 on would be negative and would end the
        // address too early.
        while (end < text.size() && static_cast<unsigned char>(text[end]) > ' '
               && std::string_view("\"()<>").find(text[end]) == std::string_view::npos)
            ++end;
        const std::string standing = text.substr(offset, end - offset);
        const std::string& url = walked.links[i].url;
        // The address is either the start of the standing text byte for byte, or that whole text
        // decoded. For kHtmlMail the text has "id=7&amp;x=1" and the address "id=7&x=1", so only
        // the second comparison holds.
        EXPECT_TRUE(url == standing.substr(0, url.size())
                    || url == html::decodeReferences(standing, html::ReferencePlace::AttributeValue))
            << "address " << i << ": " << url;
        // A decoded address is shorter than its text, so this may lie a little before the true
        // end, as by four bytes for one "&amp;". It remains a valid lower bound for the next
        // offset.
        behind = offset + std::min(url.size(), standing.size());
    }
}

// The name becomes part of a test name, so it may hold only letters and digits. The text is a
// std::string because some passages contain NULs.
struct Passage
{
    const char* name;
    std::string text;
};

// Prints the name alone, to keep whole passages with their raw bytes out of the test listing.
void PrintTo(const Passage& p, std::ostream* os) { *os << p.name; }

// Puts side by side double and single quotes around addresses, a character reference inside one,
// an image within a link, an address without "://" and parentheses within an address.
const std::string kHtmlMail = "<html><body><p>Dear reader,</p>\r\n"
                              "<p>Our <a href=\"https://example.org/news?id=7&amp;x=1\">news page</a> and the "
                              "<a href=\"http://example.org/shop\"><img src=\"http://cdn.example.org/b.png\" "
                              "alt=\"Shop banner\" border=0></a>.</p>\r\n"
                              "<ul><li><a href='ftp://files.example.org/pub/'>Files</a></li>\r\n"
                              "<li><a href=\"mailto:me@example.org\">Write to me.</a></li></ul>\r\n"
                              "<p>See www.example.com or <b>http://x.example/a_b(c)</b></p></body></html>\r\n";

// Ends without a line break, so the last address is followed by nothing but its closing
// parenthesis.
const std::string kMarkdown = "# Links\n\n"
                              "- [The guide](https://example.org/guide.html) for a start\n"
                              "- <https://example.org/auto> and (http://example.org/paren).\n"
                              "- ![Logo](http://example.org/logo.png \"The logo\")\n\n"
                              "```\ncurl -O https://example.org/file.tar.gz\n```\n"
                              "Ends with [last](http://example.org/last)";

const std::string kMailText = "From: Ann <ann@example.org>\r\nSubject: links\r\n\r\n"
                              "Hi,\tthe slides: http://example.org/slides.pdf, the notes:\r\n"
                              "> http://example.org/notes -- and e.g. the site itself.\r\n"
                              "--\r\nAnn  (http://ann.example.org/)\r\n";

// The passages walked with every combination of the marks and of three limits.
const Passage kPassages[] = {
    { "HtmlMail", kHtmlMail },
    { "Markdown", kMarkdown },
    { "MailText", kMailText },
    { "InvalidUtf8",
      "caf\xe9 http://a.example/\xff\xfe x \xc3\x28 ftp://b.example/\xe2\x82 \xf0\x9f\x98\x80 tail \xe9.b" },
    { "NulInTheMiddle", std::string("before http://a.example/1 mid\0 http://hidden.example/2 after", 56) },
    { "NulFirst", std::string("\0http://hidden.example/", 23) },
    { "NoAddress", "Plain words, no address at all. Really none." },
    { "AddressAtTheVeryEnd", "some text before the end http://end.example/path" },
    { "AddressesOnly", "http://a/1 http://a/2 http://a/3 ftp://a/4" },
    { "FullStopsOnly", "see a.b and c.d, e.g. then x.y." },
    { "SchemeOnly", ":// :// :// ://" },
    { "ManyTags",
      "<a href=\"http://x/1\"><a href=\"http://x/2\"> <b><a href=\"http://x/3\"></b> <i>t</i><a href=http://x/4>" },
    { "AltFarAway", "a http://x/1 b http://x/2 c http://x/3 <img alt=\"far <b>bold</b> text\"> d http://x/4 end" },
    { "AltWithoutClosingQuote", "x http://x/1 y http://x/2 alt=\"open text <b>bold" },
    { "StrayCloses", "a>b>c<d>e http://x/1 >f<g> h http://x/2 i> j" },
    { "OpenWithoutClose", "http://x/1 <a <b text http://x/2 tail < more" },
    { "ControlBytes",
      "a\tb\x01http://x/1\x02next\x1f\r\nhttp://x/2\x7f\x80"
      "end" },
    { "Empty", "" },
};

using WalkCase = std::tuple<Passage, Side, bool, int32_t>;

// Every passage runs with 3 sides, 2 settings for tags and 3 limits, which makes 18 cases a
// passage.
class WalkAgainstPresses : public testing::TestWithParam<WalkCase>
{};

// Builds names such as "HtmlMailAutomaticSkipHtmlLimit40". GoogleTest wants them unique and free
// of punctuation, so a negative limit, with its minus sign, could not be added to the list as it
// is.
std::string caseName(const testing::TestParamInfo<WalkCase>& info)
{
    const auto& [passage, side, skipHtml, limit] = info.param;
    const char* const sides[] = { "Automatic", "Before", "After" };
    return std::string(passage.name) + sides[static_cast<int>(side)] + (skipHtml ? "SkipHtml" : "KeepHtml") + "Limit"
        + std::to_string(limit);
}

TEST_P(WalkAgainstPresses, GivesWhatPressAfterPressGives)
{
    const auto& [passage, side, skipHtml, limit] = GetParam();
    const Marks marks { side, skipHtml, limit };
    const Walked walked = walkOver(passage.text, marks);
    // EXPECT rather than ASSERT, so that the offsets are still checked when the links differ.
    EXPECT_EQ(walked.links, pressesOn(passage.text, marks));
    expectOffsetsIn(passage.text, walked);
}

// 40 leaves room for a usual name, 3 forces a cut inside most words, and 0 means no limit.
INSTANTIATE_TEST_SUITE_P(Passages, WalkAgainstPresses,
                         testing::Combine(testing::ValuesIn(kPassages),
                                          testing::Values(Side::Automatic, Side::Before, Side::After), testing::Bool(),
                                          testing::Values(40, 3, 0)),
                         caseName);

// The walk's own answers for a few passages, so that a fault shared with the press shows too.
TEST(LinkWalk, TakesTheFirstSchemeOfTheMailBeforeAnyEarlierAddress)
{
    const Walked walked = walkOver(kMailText, Marks {});
    // front() and back() on an empty vector are undefined, so the test has to stop here if nothing
    // was found.
    ASSERT_FALSE(walked.links.empty());
    // The comma belongs to the address: it is not among the characters that end one.
    EXPECT_EQ(walked.links.front().url, "http://example.org/slides.pdf,");
    EXPECT_EQ(walked.offsets.front(), kMailText.find("http://example.org/slides.pdf"));
    EXPECT_EQ(walked.links.back().url, "http://ann.example.org/");
    // The name comes from the text between the last two addresses. Dashes and full stops are
    // dropped, so "e.g." turns into "eg", line breaks and runs of blanks become one blank, and the
    // parenthesis directly before the address is left out.
    EXPECT_EQ(walked.links.back().name, "and eg the site itself Ann ");
}

// The length 25 is given because a plain literal would end at the NUL and the second address would
// never reach the walk. The name is "x": the sides are "x" and "y", and on equal length the one
// before wins.
TEST(LinkWalk, StopsAtTheFirstNulAsTheClipboardsTextDoes)
{
    const std::string text("x http://a/1 y\0http://b/2", 25);
    const Walked walked = walkOver(text, Marks {});
    EXPECT_EQ(walked.links, (std::vector<Link> { { "http://a/1", "x" } }));
    EXPECT_EQ(walked.offsets, (std::vector<size_t> { 2 }));
}

TEST(LinkWalk, NamesEachAddressOfAListFromTheTextBehindIt)
{
    const Walked walked = walkOver("http://a/1 one http://a/2 two http://a/3 three", Marks { Side::After, true, 40 });
    EXPECT_EQ(walked.links,
              (std::vector<Link> { { "http://a/1", "one httpa2 two httpa3 three" },
                                   { "http://a/2", "two httpa3 three" },
                                   { "http://a/3", "three" } }));
    EXPECT_EQ(walked.offsets, (std::vector<size_t> { 0, 15, 30 }));
}

// Texts made of the pieces that steer the finder and the name rules, in any order.
std::string generatedText(std::mt19937& random)
{
    // Some pieces are halves, such as "&am" and "p;", so that references, tags and image markers
    // also arise, or stay broken, where two pieces meet.
    static const char* const pieces[] = {
        "http://",  "ftp://a.b/",
        "://",      ".",
        "a.b",      "e.g. ",
        "alt=\"",   "ALT=\"",
        "\"",       "<",
        ">",        "<b>",
        "</a>",     "<a href=\"http://x/",
        "\">",      " ",
        "  ",       "\r\n",
        "\t",       "-",
        "?",        "|",
        "/",        ":",
        "(",        ")",
        "'",        "word",
        "Title",    "\xe9",
        "\xc3\xa9", "\xe2\x82\xac",
        "\xff",     "x",
        "1",        ",",
        "&amp;",    "&am",
        "p;",       "&#38",
        "&nbsp;",   "&copy",
        "=",        "&",
    };
    // Both ends of the distribution are included, hence the minus one.
    std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(0, 60);
    std::uniform_int_distribution<int> nul(0, 200);
    std::string text;
    for (int n = length(random); n > 0; --n) {
        text += pieces[piece(random)];
        // True for one of 201 values. NULs have to be rare, as the walk ends at the first and the
        // rest of the text would go untested.
        if (nul(random) == 0)
            text += '\0';
    }
    return text;
}

TEST(LinkWalk, GivesWhatThePressesGiveForGeneratedTexts)
{
    // A fixed seed makes a failure repeatable with the same standard library. The distributions
    // are not laid down by the standard, so another library may draw other texts.
    std::mt19937 random(20261231);
    std::uniform_int_distribution<int> side(0, 2);
    std::uniform_int_distribution<int> coin(0, 1);
    // 0 and -3 both stand for no limit; 1 and 2 cut nearly every name.
    const int32_t limits[] = { 40, 1, 2, 5, 0, -3 };
    std::uniform_int_distribution<size_t> limit(0, std::size(limits) - 1);
    for (int i = 0; i < 3000; ++i) {
        const std::string text = generatedText(random);
        const Marks marks { static_cast<Side>(side(random)), coin(random) == 1, limits[limit(random)] };
        const Walked walked = walkOver(text, marks);
        // Stops at the first difference and prints all that is needed to repeat it as a case of
        // its own.
        ASSERT_EQ(walked.links, pressesOn(text, marks))
            << "text " << i << ": " << testing::PrintToString(text) << " side " << static_cast<int>(marks.side)
            << " skipHtml " << marks.skipHtml << " limit " << marks.limit;
        expectOffsetsIn(text, walked);
    }
}

// linkstow-find walks into one link whose strings keep their room: what an address before left
// there (a longer name, an image's text, a decoded address) must never show in the next.
Walked walkIntoOneLink(const std::string& text, const Marks& m)
{
    // As walkOver, but through the next() that fills a link of the caller's. The link stands
    // outside the loop on purpose, since a fresh one each time would hide leftovers.
    Walked walked;
    LinkWalk walk(text, nameMarks(m), m.limit);
    FoundLink link;
    while (walk.next(link)) {
        walked.links.push_back({ link.url, link.name });
        walked.offsets.push_back(link.offset);
    }
    return walked;
}

TEST(LinkWalk, GivesTheSameIntoOneLinkKeptFromAddressToAddress)
{
    // The first address has a decoded reference and a long name, the later ones are shorter, so
    // leftovers would show at once.
    const std::string passage = "<a href=\"http://x/?a=1&amp;b=2\">a long name of many words</a> http://x/2 "
                                "<img alt=\"the picture\"> http://x/3 <b>http://x/4</b>\thttp://x/5";
    std::mt19937 random(20270104);
    std::vector<std::string> texts { passage };
    for (int i = 0; i < 500; ++i)
        texts.push_back(generatedText(random));
    for (const std::string& text : texts) {
        // Covers names from behind and before, cut and uncut, with tags skipped and kept.
        for (const Marks marks : { Marks { Side::After, true, 40 }, Marks { Side::Automatic, true, 5 },
                                   Marks { Side::Before, false, 0 } }) {
            const Walked walked = walkIntoOneLink(text, marks);
            ASSERT_EQ(walked.links, walkOver(text, marks).links) << testing::PrintToString(text);
            ASSERT_EQ(walked.offsets, walkOver(text, marks).offsets) << testing::PrintToString(text);
        }
    }
}

// The walk looks for the first image marker, '<', '>' and NUL of a long text a stretch of 256 KiB
// at a time; each stands here at a stretch's end, or only in a later stretch, behind an address
// whose name reaches it.
TEST(LinkWalk, GivesWhatThePressesGiveWhereLandmarksStandFarIntoALongText)
{
    constexpr size_t kStretch = 256 * 1024;
    const auto filledTo = [](std::string text, size_t size) {
        text.resize(size, 'x');
        return text + " http://a/2 ";
    };
    const std::string start = "http://a/1 words ";
    // With kStretch - 14 the marker starts at kStretch - 2, so "al" lies in the first stretch and
    // the rest in the second. In the last row '>' comes early, while the first '<' stands at 2 *
    // kStretch + 15, in the third stretch.
    const std::pair<const char*, std::string> texts[] = {
        { "MarkerAcrossTheEnd", filledTo(start, kStretch - 14) + "alt=\"picture\" tail http://a/3 end" },
        { "MarkerJustBeyond", filledTo(start, kStretch) + "alt=\"picture\" tail http://a/3 end" },
        { "NulInTheSecond", filledTo(start, kStretch + 5) + std::string(1, '\0') + "<i>alt=\"no\"> http://a/3" },
        { "TagsInTheSecond", filledTo(start, kStretch + 100) + "<b>bold</b> word> http://a/3 end" },
        { "CloseFirstOpenLater", filledTo(start + "a>b ", 2 * kStretch + 3) + "<i>x</i> more http://a/3 end" },
    };
    for (const auto& [name, text] : texts) {
        for (const Marks marks :
             { Marks { Side::After, true, 40 }, Marks { Side::Automatic, true, 40 }, Marks { Side::After, true, 5 } }) {
            // The message gives the row's name instead of the text, which is over 256 KiB long.
            EXPECT_EQ(walkOver(text, marks).links, pressesOn(text, marks)) << name << " limit " << marks.limit;
        }
    }
}

} // namespace
} // namespace linkstow
