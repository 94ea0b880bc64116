#include "tests/win32/silent_clipboard_owner.h"
#include "text/unicode_text.h"
#include "win32/win32_clipboard.h"

#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace linkstow {
namespace {

// A window of the test's own owns the clipboard, as another program would.
class Win32ClipboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A message-only window is never shown; it is there to own the clipboard.
        m_owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_NE(m_owner, nullptr);
    }
    void TearDown() override { DestroyWindow(m_owner); }

    // Puts each given format on the clipboard, as one program's offer.
    void offer(std::optional<std::wstring> unicode, std::optional<std::string> ansi = std::nullopt,
               std::optional<LCID> locale = std::nullopt, std::optional<std::string> html = std::nullopt)
    {
        ASSERT_TRUE(OpenClipboard(m_owner));
        EmptyClipboard();
        if (unicode)
            put(CF_UNICODETEXT, unicode->c_str(), (unicode->size() + 1) * sizeof(wchar_t));
        if (ansi)
            put(CF_TEXT, ansi->c_str(), ansi->size() + 1);
        if (locale)
            put(CF_LOCALE, &*locale, sizeof(LCID));
        if (html)
            put(RegisterClipboardFormatW(L"HTML Format"), html->c_str(), html->size() + 1);
        CloseClipboard();
    }

    // Gives no value when the clipboard cannot be opened or holds no such text, which keeps that
    // apart from an empty text. The handle still belongs to the clipboard, so the text is copied
    // and the handle is not freed.
    std::optional<std::wstring> unicodeOnOffer()
    {
        std::optional<std::wstring> text;
        if (!OpenClipboard(m_owner))
            return text;
        if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            text = std::wstring(static_cast<const wchar_t*>(GlobalLock(data)));
            GlobalUnlock(data);
        }
        CloseClipboard();
        return text;
    }

    // Also answers when just Unicode text was written, because the system converts between the
    // text formats on request.
    std::optional<std::string> ansiOnOffer()
    {
        std::optional<std::string> text;
        if (!OpenClipboard(m_owner))
            return text;
        if (const HANDLE data = GetClipboardData(CF_TEXT)) {
            text = std::string(static_cast<const char*>(GlobalLock(data)));
            GlobalUnlock(data);
        }
        CloseClipboard();
        return text;
    }

    HWND m_owner = nullptr;

private:
    static void put(UINT format, const void* bytes, size_t size)
    {
        const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
        ASSERT_NE(memory, nullptr);
        std::memcpy(GlobalLock(memory), bytes, size);
        GlobalUnlock(memory);
        // Once this succeeds the memory belongs to the system and must not be freed here. The
        // clipboard needs movable memory, hence GMEM_MOVEABLE above.
        SetClipboardData(format, memory);
    }
};

struct RoundTrip
{
    const char* name;
    std::wstring units;
    std::string utf8;
};

// What is read is UTF-8; what is written back is the same units, for the system and every reader.
TEST_F(Win32ClipboardTest, UnicodeTextIsReadAsUtf8AndWrittenBackUnitForUnit)
{
    for (const RoundTrip& c : {
             RoundTrip { "mixed scripts",
                         L"then \u6771\u4EAC and \u041C\u043E\u0441\u043A\u0432\u0430 and \U0001F389 and caf\u00E9",
                         "then \xE6\x9D\xB1\xE4\xBA\xAC and \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 and "
                         "\xF0\x9F\x8E\x89 and caf\xC3\xA9" },
             RoundTrip { "Greek, Arabic, combining marks", L"\u03B1\u03B2 \u0645\u0631\u062D\u0628\u0627 e\u0301",
                         "\xCE\xB1\xCE\xB2 \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 e\xCC\x81" },
             RoundTrip { "unpaired surrogate", std::wstring(L"a") + wchar_t(0xD83C) + L"b",
                         "a\xED\xA0\xBC"
                         "b" },
             RoundTrip { "line ends as they were", L"a\r\nb\nc\rd", "a\r\nb\nc\rd" },
         }) {
        SCOPED_TRACE(c.name);
        offer(c.units);
        Win32Clipboard clipboard(m_owner);
        EXPECT_TRUE(clipboard.hasText());
        const std::string read = clipboard.readText();
        EXPECT_EQ(read, c.utf8);
        EXPECT_FALSE(clipboard.ownerFellSilent());
        clipboard.writeText(read);
        EXPECT_EQ(unicodeOnOffer(), c.units);
    }
}

// Older readers still get the text, made by the system in the code page (1252 here).
TEST_F(Win32ClipboardTest, TheSystemOffersTheWrittenTextToOlderReadersToo)
{
    Win32Clipboard(m_owner).writeText("caf\xC3\xA9 na\xC3\xAFve");
    EXPECT_EQ(ansiOnOffer(), std::optional<std::string>("caf\xE9 na\xEFve"));
}

// A program that offers only CF_TEXT: its bytes are in the code page of the locale it names.
TEST_F(Win32ClipboardTest, TextOfferedOnlyInACodePageIsReadInTheCodePageItsLocaleNames)
{
    constexpr LCID kJapanese = 0x0411;
    constexpr LCID kRussian = 0x0419;
    offer(std::nullopt, "\x93\x8C\x8B\x9E https://ja.example/", kJapanese); // Shift JIS
    EXPECT_EQ(Win32Clipboard(m_owner).readText(), "\xE6\x9D\xB1\xE4\xBA\xAC https://ja.example/");
    offer(std::nullopt, "\xCC\xEE\xF1\xEA\xE2\xE0", kRussian); // code page 1251
    EXPECT_EQ(Win32Clipboard(m_owner).readText(), "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0");
    // No locale is named here, so E9 is read in the system's own code page.
    offer(std::nullopt, "caf\xE9");
    EXPECT_EQ(Win32Clipboard(m_owner).readText(), "caf\xC3\xA9");
}

TEST_F(Win32ClipboardTest, AClipboardWithoutTextReadsAsTheEmptyText)
{
    // With no format given, this just empties the clipboard.
    offer(std::nullopt);
    Win32Clipboard clipboard(m_owner);
    EXPECT_FALSE(clipboard.hasText());
    EXPECT_EQ(clipboard.readText(), "");
    clipboard.writeText("");
    // Writing an empty text still puts a text on the clipboard: the result is an empty string, not
    // a missing one.
    EXPECT_EQ(unicodeOnOffer(), std::optional<std::wstring>(L""));
}

// "HTML Format" as Chromium writes it on Windows: the header with its offsets and the page's
// address, then the HTML around the fragment's markers, UTF-8.
const std::string kChromiumCopy
    = "Version:0.9\r\n"
      "StartHTML:0000000144\r\n"
      "EndHTML:0000000243\r\n"
      "StartFragment:0000000180\r\n"
      "EndFragment:0000000207\r\n"
      "SourceURL:https://news.example/caf\xC3\xA9/\r\n"
      "<html>\r\n<body>\r\n<!--StartFragment--><a href=\"a.html\">\xE6\x9D\xB1\xE4\xBA\xAC</a>"
      "<!--EndFragment-->\r\n</body>\r\n</html>";

struct HtmlCase
{
    const char* name;
    std::optional<std::string> offered;
    std::optional<HtmlForm> form;
};

// The text is read as before; the HTML form beside it by its header's offsets, in the same press.
TEST_F(Win32ClipboardTest, ABrowsersCopyGivesItsHtmlFormBesideTheText)
{
    std::string lying = kChromiumCopy;
    lying.replace(lying.find("EndFragment:0000000207"), 22, "EndFragment:0000000999");
    for (const HtmlCase& c : {
             HtmlCase {
                 "as Chromium writes it", kChromiumCopy,
                 HtmlForm { "<a href=\"a.html\">\xE6\x9D\xB1\xE4\xBA\xAC</a>", "https://news.example/caf\xC3\xA9/" } },
             HtmlCase { "offsets that lie", lying, std::nullopt },
             HtmlCase { "no HTML Format", std::nullopt, std::nullopt },
         }) {
        SCOPED_TRACE(c.name);
        offer(L"\u6771\u4EAC", std::nullopt, std::nullopt, c.offered);
        Win32Clipboard clipboard(m_owner);
        EXPECT_TRUE(clipboard.hasText());
        EXPECT_EQ(clipboard.readText(), "\xE6\x9D\xB1\xE4\xBA\xAC");
        const std::optional<HtmlForm> form = clipboard.readHtml();
        ASSERT_EQ(form.has_value(), c.form.has_value());
        if (form) {
            EXPECT_EQ(form->html, c.form->html);
            EXPECT_EQ(form->pageAddress, c.form->pageAddress);
        }
    }
}

// An HTML form that another program put there after the press read its text is not that text's.
TEST_F(Win32ClipboardTest, AnHtmlFormPutThereAfterTheTextWasReadIsNoneOfThePress)
{
    offer(L"first words");
    Win32Clipboard clipboard(m_owner);
    EXPECT_TRUE(clipboard.hasText());
    EXPECT_EQ(clipboard.readText(), "first words");
    offer(L"other words", std::nullopt, std::nullopt, kChromiumCopy);
    EXPECT_FALSE(clipboard.readHtml());
    // The next press reads both forms of the clipboard as it is then.
    EXPECT_TRUE(clipboard.hasText());
    EXPECT_EQ(clipboard.readText(), "other words");
    EXPECT_TRUE(clipboard.readHtml());
}

// Until the owner has answered, the thread that asked may hold the clipboard open.
bool clipboardOpensWithin(HWND owner, int tries)
{
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (OpenClipboard(owner)) {
            CloseClipboard();
            return true;
        }
        Sleep(100);
    }
    return false;
}

// The read ends at the press's deadline with the empty text, long before the owner answers; a
// read while the owner is still silent is empty too.
TEST_F(Win32ClipboardTest, AnOwnerThatDoesNotAnswerGivesTheEmptyTextAtTheDeadline)
{
    const SilentClipboardOwner silent(L"late https://late.example/");
    ASSERT_TRUE(silent.started());
    Win32Clipboard clipboard(m_owner);
    EXPECT_TRUE(clipboard.hasText());
    EXPECT_EQ(clipboard.readText(), "");
    EXPECT_TRUE(clipboard.ownerFellSilent()) << "linkstow-find tells a silent owner from an empty clipboard";
    EXPECT_TRUE(silent.stillSilent()) << "the read waited for the owner's answer";
    EXPECT_FALSE(clipboard.readHtml());
    EXPECT_EQ(clipboard.readText(), "");
    EXPECT_TRUE(silent.stillSilent());
}

// What the owner hands out after the deadline belongs to no read: the next one reads what the
// clipboard holds then.
TEST_F(Win32ClipboardTest, ALateAnswerNeverLandsInALaterRead)
{
    const SilentClipboardOwner silent(L"late https://late.example/");
    ASSERT_TRUE(silent.started());
    Win32Clipboard clipboard(m_owner);
    EXPECT_EQ(clipboard.readText(), "");
    silent.release();
    ASSERT_TRUE(silent.waitForEnd()) << "the owner answered and ended";
    ASSERT_TRUE(clipboardOpensWithin(m_owner, 100)) << "the waiting read let the clipboard go";
    offer(L"fresh https://fresh.example/");
    EXPECT_EQ(clipboard.readText(), "fresh https://fresh.example/");
}

} // namespace
} // namespace linkstow
