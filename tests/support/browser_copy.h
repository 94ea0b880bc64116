#pragma once

#include <cstdio>
#include <string>

namespace linkstow {

// The bytes of "HTML Format" as a Windows browser writes them: the header with offsets of ten
// digits, as Chromium and Firefox write them, and the page's address, then the HTML around the
// fragment and its markers.
struct BrowserCopy
{
    std::string fragment = "<a href=\"x.html\">X</a>";
    std::string pageAddress = "https://page.example/dir/"; // empty: no SourceURL line
    std::string lineEnd = "\r\n";
    std::string before = "<html>\r\n<body>\r\n<!--StartFragment-->";
    std::string after = "<!--EndFragment-->\r\n</body>\r\n</html>";

    // With lying, EndFragment points past the end of the data.
    std::string data(bool lying = false) const
    {
        const size_t startHtml = header(0, 0, 0, 0).size();
        const size_t startFragment = startHtml + before.size();
        const size_t endFragment = startFragment + fragment.size();
        const size_t endHtml = endFragment + after.size();
        return header(startHtml, endHtml, startFragment, lying ? endHtml + 1000 : endFragment) + before + fragment
            + after;
    }

private:
    std::string header(size_t startHtml, size_t endHtml, size_t startFragment, size_t endFragment) const
    {
        std::string text = "Version:0.9" + lineEnd + line("StartHTML:", startHtml) + line("EndHTML:", endHtml)
            + line("StartFragment:", startFragment) + line("EndFragment:", endFragment);
        return pageAddress.empty() ? text : text + "SourceURL:" + pageAddress + lineEnd;
    }

    std::string line(const char* name, size_t offset) const
    {
        char digits[16];
        std::snprintf(digits, sizeof(digits), "%010zu", offset);
        return name + std::string(digits) + lineEnd;
    }
};

} // namespace linkstow
