#include "extract/cf_html.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace linkstow {
namespace {

// "HTML Format" data as a browser writes it: the header, then the HTML around the fragment, each
// offset counted in bytes and written with ten digits, as Chromium and Firefox write them.
struct Copy
{
    std::string before = "<html><body>\r\n<!--StartFragment-->";
    std::string fragment = "<a href=\"x.html\">X</a>";
    std::string after = "<!--EndFragment-->\r\n</body>\r\n</html>";
    std::string sourceUrl = "SourceURL:https://page.example/dir/\r\n";
    std::string lineEnd = "\r\n";
};

std::string tenDigits(size_t number)
{
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%010zu", number);
    return digits;
}

std::string header(const Copy& copy, size_t startHtml, size_t endHtml, size_t startFragment, size_t endFragment)
{
    const auto line = [&](const char* name, size_t offset) { return name + tenDigits(offset) + copy.lineEnd; };
    return "Version:0.9" + copy.lineEnd + line("StartHTML:", startHtml) + line("EndHTML:", endHtml)
        + line("StartFragment:", startFragment) + line("EndFragment:", endFragment) + copy.sourceUrl;
}

std::string cfHtml(const Copy& copy)
{
    const size_t htmlStart = header(copy, 0, 0, 0, 0).size();
    const size_t fragmentStart = htmlStart + copy.before.size();
    const size_t fragmentEnd = fragmentStart + copy.fragment.size();
    const size_t htmlEnd = fragmentEnd + copy.after.size();
    return header(copy, htmlStart, htmlEnd, fragmentStart, fragmentEnd) + copy.before + copy.fragment + copy.after;
}

TEST(CfHtml, TheFragmentAndThePageAddressOfABrowsersCopy)
{
    const std::optional<HtmlForm> form = htmlFormOfCfHtml(cfHtml(Copy {}));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->html, "<a href=\"x.html\">X</a>");
    EXPECT_EQ(form->pageAddress, "https://page.example/dir/");
}

struct Case
{
    const char* name;
    std::string data;
    std::optional<std::string> html; // nothing: no HTML form
    std::string pageAddress;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CfHtmlForms : public testing::TestWithParam<Case>
{};

TEST_P(CfHtmlForms, AreReadByTheHeadersOffsets)
{
    const Case& c = GetParam();
    const std::optional<HtmlForm> form = htmlFormOfCfHtml(c.data);
    ASSERT_EQ(form.has_value(), c.html.has_value());
    if (form) {
        EXPECT_EQ(form->html, *c.html);
        EXPECT_EQ(form->pageAddress, c.pageAddress);
    }
}

Copy withLineEnd(const char* lineEnd)
{
    Copy copy;
    copy.lineEnd = lineEnd;
    copy.sourceUrl = std::string("SourceURL:https://page.example/dir/") + lineEnd;
    return copy;
}

Copy withoutSourceUrl()
{
    Copy copy;
    copy.sourceUrl.clear();
    return copy;
}

Copy withFragment(std::string fragment)
{
    Copy copy;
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
    std::string data = kWineBridge;
    return data.replace(data.find(from), from.size(), to);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, CfHtmlForms,
    testing::Values(
        Case { "LfLineEnds", cfHtml(withLineEnd("\n")), "<a href=\"x.html\">X</a>", "https://page.example/dir/" },
        Case { "LoneCrLineEnds", cfHtml(withLineEnd("\r")), "<a href=\"x.html\">X</a>", "https://page.example/dir/" },
        Case { "NoPageAddress", cfHtml(withoutSourceUrl()), "<a href=\"x.html\">X</a>", "" },
        Case { "BytesOfUtf8Counted", cfHtml(withFragment("<a href=\"/caf\xC3\xA9\">\xE6\x9D\xB1\xE4\xBA\xAC</a>")),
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
