#include "window_harness.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace linkstow {
namespace {

// The system clipboard in CF_TEXT, set and read by the test as another program would.
void offer(HWND owner, const std::optional<std::string>& text)
{
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    if (text) {
        const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text->size() + 1);
        ASSERT_NE(memory, nullptr);
        std::memcpy(GlobalLock(memory), text->c_str(), text->size() + 1);
        GlobalUnlock(memory);
        SetClipboardData(CF_TEXT, memory);
    }
    CloseClipboard();
}

std::optional<std::string> clipboardText(HWND owner)
{
    if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(owner))
        return std::nullopt;
    std::optional<std::string> text;
    if (const HANDLE data = GetClipboardData(CF_TEXT)) {
        text = std::string(static_cast<const char*>(GlobalLock(data)));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

struct Press
{
    std::string urlBox;
    std::string nameBox;
    std::optional<std::string> clipboardAfter;
};

TEST(Win32ClipboardWalk, FindUrlWalksAPassageThroughTheSystemClipboard)
{
    WindowHarness harness;
    TLinkStowF1& w = *harness.window;
    harness.chooseMenuItem(design::MenuItem::Before);
    offer(w.handle(), "First ftp://a.b/x Second ftp://c.d/y Third");
    const Press presses[] = {
        { "ftp://a.b/x", "First", "Second ftp://c.d/y Third" },
        { "ftp://c.d/y", "Second", "Third" },
        { "", "Third", "Third" },
        { "", "Third", "Third" },
    };
    for (size_t i = 0; i < std::size(presses); ++i) {
        SCOPED_TRACE("press " + std::to_string(i + 1));
        harness.press(w.ButtonParse);
        EXPECT_EQ(windowText(w.MemoURL), presses[i].urlBox);
        EXPECT_EQ(windowText(w.MemoFilename), presses[i].nameBox);
        EXPECT_EQ(clipboardText(w.handle()), presses[i].clipboardAfter);
    }
}

TEST(Win32ClipboardWalk, TheLastUrlLeavesAnEmptyTextOnOffer)
{
    WindowHarness harness;
    TLinkStowF1& w = *harness.window;
    offer(w.handle(), "Title ftp://a.b/x");
    harness.press(w.ButtonParse);
    EXPECT_EQ(windowText(w.MemoURL), "ftp://a.b/x");
    EXPECT_EQ(clipboardText(w.handle()), std::optional<std::string>(""));
    harness.press(w.ButtonParse);
    EXPECT_EQ(windowText(w.MemoURL), "");
    EXPECT_EQ(windowText(w.MemoFilename), "");
    EXPECT_EQ(clipboardText(w.handle()), std::optional<std::string>(""));
}

TEST(Win32ClipboardWalk, AClipboardWithoutTextIsSaidSo)
{
    WindowHarness harness;
    TLinkStowF1& w = *harness.window;
    offer(w.handle(), std::nullopt);
    harness.press(w.ButtonParse);
    EXPECT_EQ(windowText(w.MemoURL), "");
    EXPECT_EQ(windowText(w.MemoFilename), "There is no text string on the clipboard");
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

// Line breaks of the copied text become blanks; bytes above 127 of the code page pass unchanged.
TEST(Win32ClipboardWalk, TheBoxesHoldTheBytesOfTheCodePage)
{
    WindowHarness harness;
    TLinkStowF1& w = *harness.window;
    offer(w.handle(), "Caf\xE9 na\xEFve\r\nftp://a.b/\xE9\r\nnext line");
    harness.press(w.ButtonParse);
    EXPECT_EQ(windowText(w.MemoURL), "ftp://a.b/\xE9");
    EXPECT_EQ(windowText(w.MemoFilename).substr(0, 10), "Caf\xE9 na\xEFve");
    EXPECT_EQ(clipboardText(w.handle()), std::optional<std::string>(" next line"));
}

TEST(Win32ClipboardWalk, TheNameIsCutToTheLimitOfTheSettings)
{
    WindowHarness harness("[OPTIONS]\r\nNameLength=5\r\n");
    TLinkStowF1& w = *harness.window;
    offer(w.handle(), "A long title ftp://a.b/x");
    harness.press(w.ButtonParse);
    EXPECT_EQ(windowText(w.MemoFilename), "A lon");
}

} // namespace
} // namespace linkstow
