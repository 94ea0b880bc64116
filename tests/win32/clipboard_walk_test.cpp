#include "tests/support/browser_copy.h"
#include "tests/win32/silent_clipboard_owner.h"
#include "tests/win32/window_harness.h"

#include <atomic>
#include <commctrl.h>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <tlhelp32.h>
#include <tuple>

namespace linkstow {
namespace {

// The system clipboard in CF_TEXT, set and read by the test as another program would.
void offer(HWND owner, const std::optional<std::string>& text)
{
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(OpenClipboard(owner));
    // Emptying also makes the opening window the owner, which has to come before SetClipboardData.
    // Without a text the clipboard simply stays empty.
    EmptyClipboard();
    if (text) {
        // CF_TEXT ends at a zero byte, hence the extra one, and the clipboard requires movable
        // memory.
        const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text->size() + 1);
        ASSERT_NE(memory, nullptr);
        std::memcpy(GlobalLock(memory), text->c_str(), text->size() + 1);
        GlobalUnlock(memory);
        // From here the memory belongs to the system, so it is not freed.
        SetClipboardData(CF_TEXT, memory);
    }
    CloseClipboard();
}

// Tells a clipboard without text (nullopt) from one that offers an empty text (""). Windows
// converts between CF_TEXT and CF_UNICODETEXT, so it does not matter in which of them the text was
// set.
std::optional<std::string> clipboardText(HWND owner)
{
    if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(owner))
        return std::nullopt;
    std::optional<std::string> text;
    if (const HANDLE data = GetClipboardData(CF_TEXT)) {
        // The handle stays the clipboard's, so the text is copied before closing.
        text = std::string(static_cast<const char*>(GlobalLock(data)));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// What both boxes and the clipboard hold after one press.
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
    // The blank on either side of a URL is dropped. Once no URL is left, the remaining text goes
    // into the name box and stays on the clipboard, so further presses change nothing.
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
    // The used-up text is replaced by an empty one, not removed, so the next press clears both
    // boxes instead of reporting a clipboard without text.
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

// The system clipboard's Unicode text, set and read as another program would.
void offerUnicode(HWND owner, const std::wstring& text)
{
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    // The size is in bytes, so the characters and their closing zero are multiplied by the size of
    // wchar_t.
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    ASSERT_NE(memory, nullptr);
    std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

std::wstring unicodeClipboardText(HWND owner)
{
    std::wstring text;
    // A clipboard that cannot be opened gives an empty string, the same as an empty text.
    if (!OpenClipboard(owner))
        return text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// Line breaks of the copied text become blanks; every other character passes as it is, into the
// boxes as UTF-8 and back to the clipboard unit for unit, whatever the code page.
TEST(Win32ClipboardWalk, TheBoxesHoldEveryCharacterOfTheCopiedText)
{
    WindowHarness harness;
    TLinkStowF1& w = *harness.window;
    harness.chooseMenuItem(design::MenuItem::Before);
    // The last unit is half of a surrogate pair, built by number because an escape cannot name it.
    // It has no valid UTF-8 form, so it shows that the rest returns to the clipboard unchanged.
    offerUnicode(w.handle(),
                 L"Caf\u00E9 \u6771\u4EAC \U0001F389\r\nhttps://ja.example/\u6771\r\nnext \u041C\u043E\u0441 "
                     + std::wstring(1, wchar_t(0xD83C)));
    harness.press(w.ButtonParse);
    EXPECT_EQ(windowText(w.MemoURL), "https://ja.example/\xE6\x9D\xB1");
    // CR LF becomes two blanks and one of them is dropped next to the URL, so one blank ends the
    // name and one begins the rest.
    EXPECT_EQ(windowText(w.MemoFilename), "Caf\xC3\xA9 \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x8E\x89 ");
    EXPECT_EQ(unicodeClipboardText(w.handle()), L" next \u041C\u043E\u0441 " + std::wstring(1, wchar_t(0xD83C)));
    // A program that offers only CF_TEXT: its bytes are read in its code page (1252 here).
    offer(w.handle(), "Caf\xE9 na\xEFve ftp://a.b/\xE9 rest");
    harness.press(w.ButtonParse);
    EXPECT_EQ(windowText(w.MemoURL), "ftp://a.b/\xC3\xA9");
    EXPECT_EQ(windowText(w.MemoFilename), "Caf\xC3\xA9 na\xC3\xAFve");
}

TEST(Win32ClipboardWalk, TheNameIsCutToTheLimitOfTheSettings)
{
    WindowHarness harness("[OPTIONS]\r\nNameLength=5\r\n");
    TLinkStowF1& w = *harness.window;
    offer(w.handle(), "A long title ftp://a.b/x");
    harness.press(w.ButtonParse);
    // Five characters of "A long title" are kept, the blank counted among them.
    EXPECT_EQ(windowText(w.MemoFilename), "A lon");
}

// A copy as a Windows browser makes it: the words of the links as the text, and "HTML Format".
void offerBrowserCopy(HWND owner, const std::wstring& words, const std::string& html)
{
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    for (const auto& [format, bytes, size] :
         { std::tuple<UINT, const void*, size_t> { CF_UNICODETEXT, words.c_str(),
                                                   (words.size() + 1) * sizeof(wchar_t) },
           std::tuple<UINT, const void*, size_t> { RegisterClipboardFormatW(L"HTML Format"), html.c_str(),
                                                   html.size() + 1 } }) {
        const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
        ASSERT_NE(memory, nullptr);
        std::memcpy(GlobalLock(memory), bytes, size);
        GlobalUnlock(memory);
        SetClipboardData(format, memory);
    }
    CloseClipboard();
}

// The links stand only in the HTML: the presses walk them, made absolute against the page's
// address, and the rest of the passage goes back onto the clipboard as text. Offsets that lie
// leave the words, which hold no address.
TEST(Win32ClipboardWalk, FindUrlWalksTheLinksOfABrowsersCopy)
{
    WindowHarness harness;
    TLinkStowF1& w = *harness.window;
    BrowserCopy copy;
    copy.fragment = "<p>Read <a href=\"../guide/setup.html\">the guide</a> and "
                    "<a href=\"notes?a=1&amp;b=2\">the notes</a></p>";
    copy.pageAddress = "https://docs.example/guide/intro.html";
    const std::wstring words = L"Read the guide and the notes";
    offerBrowserCopy(w.handle(), words, copy.data());
    harness.press(w.ButtonParse);
    EXPECT_EQ(windowText(w.MemoURL), "https://docs.example/guide/setup.html");
    EXPECT_FALSE(IsClipboardFormatAvailable(RegisterClipboardFormatW(L"HTML Format")));
    harness.press(w.ButtonParse);
    EXPECT_EQ(windowText(w.MemoURL), "https://docs.example/guide/notes?a=1&b=2");

    offerBrowserCopy(w.handle(), words, copy.data(true));
    harness.press(w.ButtonParse);
    EXPECT_EQ(windowText(w.MemoURL), "");
    EXPECT_EQ(windowText(w.MemoFilename), "Read the guide and the notes");
}

// What another thread sees of the window while a press waits for a silent owner.
struct SeenWhileWaiting
{
    bool answered = false;
    bool painted = false;
    bool ownerSilentThroughout = false;
};

std::atomic<int> g_paints { 0 };

LRESULT CALLBACK countPaints(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message == WM_PAINT)
        ++g_paints;
    return DefSubclassProc(box, message, wParam, lParam);
}

SeenWhileWaiting watchWhilePressing(WindowHarness& harness, const SilentClipboardOwner& silent)
{
    SeenWhileWaiting seen;
    const HWND window = harness.window->handle();
    const HWND box = harness.window->MemoURL;
    SetWindowSubclass(box, countPaints, 1, 0);
    std::thread watcher([&] {
        Sleep(1000);
        DWORD_PTR result = 0;
        seen.answered = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, 2000, &result) != 0;
        const int before = g_paints;
        InvalidateRect(box, nullptr, TRUE);
        for (int round = 0; round < 40 && !seen.painted; ++round) {
            Sleep(50);
            seen.painted = g_paints > before;
        }
    });
    harness.press(harness.window->ButtonParse);
    seen.ownerSilentThroughout = silent.stillSilent();
    watcher.join();
    RemoveWindowSubclass(box, countPaints, 1);
    return seen;
}

// An owner that offers text and never hands it out holds a press no longer than its deadline;
// meanwhile the window paints and answers, and the press ends with empty boxes, as on Linux.
TEST(Win32ClipboardWalk, ASilentOwnerHoldsAPressOnlyUntilTheDeadlineAndTheWindowPaintsMeanwhile)
{
    WindowHarness harness;
    TLinkStowF1& w = *harness.window;
    harness.type(w.MemoURL, "ftp://old.example/");
    harness.type(w.MemoFilename, "Old");
    const SilentClipboardOwner silent(L"late https://late.example/");
    ASSERT_TRUE(silent.started());
    const SeenWhileWaiting seen = watchWhilePressing(harness, silent);
    EXPECT_TRUE(seen.ownerSilentThroughout) << "the press waited for the owner";
    EXPECT_TRUE(seen.answered);
    EXPECT_TRUE(seen.painted) << "the window painted while the press waited";
    EXPECT_EQ(windowText(w.MemoURL), "");
    EXPECT_EQ(windowText(w.MemoFilename), "");
}

int threadsOfThisProcess()
{
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return -1;
    THREADENTRY32 entry {};
    entry.dwSize = sizeof(entry);
    int count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        count += entry.th32OwnerProcessID == GetCurrentProcessId() ? 1 : 0;
    CloseHandle(snapshot);
    return count;
}

// While the first press still waits for a silent owner, every later press reads nothing and ends
// with empty boxes, and starts no thread of its own: only the first press's thread waits.
TEST(Win32ClipboardWalk, PressesWhileAReadStillWaitsLeaveNoThreadBehind)
{
    WindowHarness harness;
    TLinkStowF1& w = *harness.window;
    // A press on an owner that answers leaves no thread.
    offer(w.handle(), "Title ftp://a.b/x");
    harness.press(w.ButtonParse);
    ASSERT_EQ(windowText(w.MemoURL), "ftp://a.b/x");
    const int before = threadsOfThisProcess();
    ASSERT_GT(before, 0);
    const SilentClipboardOwner silent(L"late https://late.example/");
    ASSERT_TRUE(silent.started());
    int afterFirst = 0;
    for (int press = 1; press <= 50; ++press) {
        SCOPED_TRACE("press " + std::to_string(press));
        harness.type(w.MemoURL, "ftp://old.example/");
        harness.type(w.MemoFilename, "Old");
        harness.press(w.ButtonParse);
        ASSERT_EQ(windowText(w.MemoURL), "");
        ASSERT_EQ(windowText(w.MemoFilename), "");
        if (press == 1)
            afterFirst = threadsOfThisProcess();
    }
    // Under Wine, the first read that waits on another program comes with one thread of Wine's own.
    EXPECT_LE(afterFirst, before + 2);
    EXPECT_LE(threadsOfThisProcess(), afterFirst);
    EXPECT_TRUE(silent.stillSilent());
}

} // namespace
} // namespace linkstow
