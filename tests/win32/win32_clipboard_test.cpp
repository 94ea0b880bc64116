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
        m_owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_NE(m_owner, nullptr);
    }
    void TearDown() override { DestroyWindow(m_owner); }

    // Puts each given format on the clipboard, as one program's offer.
    void offer(std::optional<std::wstring> unicode, std::optional<std::string> ansi = std::nullopt,
               std::optional<LCID> locale = std::nullopt)
    {
        ASSERT_TRUE(OpenClipboard(m_owner));
        EmptyClipboard();
        if (unicode)
            put(CF_UNICODETEXT, unicode->c_str(), (unicode->size() + 1) * sizeof(wchar_t));
        if (ansi)
            put(CF_TEXT, ansi->c_str(), ansi->size() + 1);
        if (locale)
            put(CF_LOCALE, &*locale, sizeof(LCID));
        CloseClipboard();
    }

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
    offer(std::nullopt, "caf\xE9");
    EXPECT_EQ(Win32Clipboard(m_owner).readText(), "caf\xC3\xA9");
}

TEST_F(Win32ClipboardTest, AClipboardWithoutTextReadsAsTheEmptyText)
{
    offer(std::nullopt);
    Win32Clipboard clipboard(m_owner);
    EXPECT_FALSE(clipboard.hasText());
    EXPECT_EQ(clipboard.readText(), "");
    clipboard.writeText("");
    EXPECT_EQ(unicodeOnOffer(), std::optional<std::wstring>(L""));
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
    EXPECT_TRUE(silent.stillSilent()) << "the read waited for the owner's answer";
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
