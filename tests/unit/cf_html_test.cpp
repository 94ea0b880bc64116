/*
 * Checks how htmlFormOfCfHtml takes the HTML and the page address out of clipboard data that opens
 * with a header of byte offsets. A plain browser copy is read first, then a table pairs other data
 * with the form expected from it, or with none. Its rows are either a BrowserCopy with one field
 * changed or a hand-written header. The offsets of a hand-written row are counted against its own
 * text, so a change in its length means counting them again.
 */
#include "extract/cf_html.h"
#include "tests/support/browser_copy.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace linkstow {
namespace {

TEST(CfHtml, TheFragmentAndThePageAddressOfABrowsersCopy)
{
    const std::optional<HtmlForm> form = htmlFormOfCfHtml(BrowserCopy {}.data());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->html, "<a href=\"x.html\">X</a>");
    EXPECT_EQ(form->pageAddress, "https://page.example/dir/");
}

struct Case
{
    const char* name;
    std::string data;
    // An empty string still expects a form: in AnEmptyFragment both fragment offsets are 120,
    // which gives empty HTML and not a refusal.
    std::optional<std::string> html; // nothing: no HTML form
    // Compared only when a form is found, so the refused rows leave it empty.
    std::string pageAddress;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CfHtmlForms : public testing::TestWithParam<Case>
{};

TEST_P(CfHtmlForms, AreReadByTheHeadersOffsets)
{
    const Case& c = GetParam();
    const std::optional<HtmlForm> form = htmlFormOfCfHtml(c.data);
    // Stops the test on a mismatch, so that *c.html below holds a value whenever form does.
    ASSERT_EQ(form.has_value(), c.html.has_value());
    if (form) {
        EXPECT_EQ(form->html, *c.html);
        EXPECT_EQ(form->pageAddress, c.pageAddress);
    }
}

BrowserCopy withLineEnd(const char* lineEnd)
{
    BrowserCopy copy;
    copy.lineEnd = lineEnd;
    return copy;
}

BrowserCopy withoutPageAddress()
{
    BrowserCopy copy;
    copy.pageAddress.clear();
    return copy;
}

// Used for a fragment of 27 bytes but 22 characters, which would be cut wrongly if offsets counted
// characters.
BrowserCopy withFragment(std::string fragment)
{
    BrowserCopy copy;
    copy.fragment = std::move(fragment);
    return copy;
}

// The header as Wine's bridge writes it for an X program's text/html: LF line ends, no page
// address, the HTML starting right after the header with the fragment's marker.
const std::string kWineBridge = "Version:0.9\n"
                                "StartHTML:0000000100\n"
                                "EndHTML:0000000173\n"
                                "StartFragment:0000000120\n"
                                "EndFragment:0000000154\n"
                                "<!--StartFragment--><a href=\"https://a.example/\">A</a>\n<!--EndFragment-->";

// The same header with one offset put in place of another, as an owner that lies writes it.
std::string wineBridgeWith(const std::string& from, const std::string& to)
{
    // The text in from must occur in the header, as replace throws on npos. The callers swap in
    // text of equal length, so the other offsets keep pointing where they did.
    std::string data = kWineBridge;
    return data.replace(data.find(from), from.size(), to);
}

// In kWineBridge the header takes 100 bytes and the marker 20, so the 34-byte link runs from 120
// to 154 and the data ends at 173. The refused variants break one bound each: an end of 174 is one
// byte past the data, and an EndHTML of 130 cuts through the fragment. A StartHTML of 50 refuses
// the form although the fragment's own offsets are good, while -1 for both HTML offsets is
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Headers, CfHtmlForms,
    testing::Values(
        Case { "LfLineEnds", withLineEnd("\n").data(), "<a href=\"x.html\">X</a>", "https://page.example/dir/" },
        Case { "LoneCrLineEnds", withLineEnd("\r").data(), "<a href=\"x.html\">X</a>", "https://page.example/dir/" },
        Case { "NoPageAddress", withoutPageAddress().data(), "<a href=\"x.html\">X</a>", "" },
        Case { "BytesOfUtf8Counted", withFragment("<a href=\"/caf\xC3\xA9\">\xE6\x9D\xB1\xE4\xBA\xAC</a>").data(),
               "<a href=\"/caf\xC3\xA9\">\xE6\x9D\xB1\xE4\xBA\xAC</a>", "https://page.example/dir/" },
        Case { "WineBridge", kWineBridge, "<a href=\"https://a.example/\">A</a>", "" },
        Case { "NamesInAnyCaseBlanksAroundValues",
               "version:1.0\r\nstarthtml: 75\r\nendhtml: 83 \r\nsourceurl:  https://p.example/ \r\n<p>x</p>",
               "<p>x</p>", "https://p.example/" },
        Case { "WithoutFragmentTheWholeHtml", "Version:0.9\r\nStartHTML:39\r\nEndHTML:60\r\n<html><p>x</p></html>\r\n",
               "<html><p>x</p></html>", "" },
        Case { "NoHtmlAroundTheFragment",
               "Version:1.0\r\nStartHTML:-1\r\nEndHTML:-1\r\nStartFragment:73\r\nEndFragment:81\r\n<p>x</p>",
               "<p>x</p>", "" },
        Case { "AnEmptyFragment", wineBridgeWith("EndFragment:0000000154", "EndFragment:0000000120"), "", "" },
        Case { "NoOffsets", "Version:0.9\r\nSourceURL:https://p.example/\r\n<p>x</p>", std::nullopt, "" },
        Case { "NoDataAtAll", "", std::nullopt, "" },
        Case { "OnlyOneEndOfTheFragment", "Version:0.9\r\nStartFragment:31\r\n<p>x</p>", std::nullopt, "" },
        Case { "FragmentOffsetsThatAreNoNumbers", "Version:0.9\r\nStartFragment:-1\r\nEndFragment:4x\r\n<p>x</p>",
               std::nullopt, "" },
        Case { "FragmentPastTheEnd", wineBridgeWith("EndFragment:0000000154", "EndFragment:0000000174"), std::nullopt,
               "" },
        Case { "FragmentEndingBeforeItStarts", wineBridgeWith("EndFragment:0000000154", "EndFragment:0000000119"),
               std::nullopt, "" },
        Case { "FragmentInsideTheHeader", wineBridgeWith("StartFragment:0000000120", "StartFragment:0000000012"),
               std::nullopt, "" },
        Case { "FragmentOutsideTheHtml", wineBridgeWith("EndHTML:0000000173", "EndHTML:0000000130"), std::nullopt, "" },
        Case { "HtmlInsideTheHeader", wineBridgeWith("StartHTML:0000000100", "StartHTML:0000000050"), std::nullopt,
               "" },
        Case { "AnOffsetTooLargeForAnyData",
               "Version:0.9\r\nStartFragment:00000074\r\nEndFragment:99999999999999999999999\r\n<p>x</p>", std::nullopt,
               "" }),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
} // namespace linkstow
