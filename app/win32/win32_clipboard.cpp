/*
 * Reads and writes the system clipboard's text, converting between the UTF-16 or code page text it
 * holds and the program's UTF-8. Reading prefers the Unicode form and turns to the code page form
 * only when the first yields no handle. Each handle is converted while the clipboard is still
 * open, whereas writing fills its memory block first and opens the clipboard only to hand it over.
 * Failures are silent: a read gives an empty string, a write returns.
 */
#include "app/win32/win32_clipboard.h"

#include "app/win32/win32_handles.h"
#include "text/unicode_text.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace linkstow {

namespace {

// The clipboard is open from construction to destruction, so no early return leaves it open.
class OpenClipboardSession
{
public:
    explicit OpenClipboardSession(HWND owner)
        : m_open(OpenClipboard(owner) != 0)
    {}
    ~OpenClipboardSession()
    {
        if (m_open)
            CloseClipboard();
    }
    OpenClipboardSession(const OpenClipboardSession&) = delete;
    OpenClipboardSession& operator=(const OpenClipboardSession&) = delete;

    bool isOpen() const { return m_open; }

private:
    bool m_open;
};

// Keeps a global memory block locked for the object's lifetime, without owning the block. The lock
// can fail, so data() must be checked for null before use.
class LockedGlobal
{
public:
    explicit LockedGlobal(HGLOBAL memory)
        : m_memory(memory)
        , m_data(GlobalLock(memory))
    {}
    ~LockedGlobal()
    {
        if (m_data != nullptr)
            GlobalUnlock(m_memory);
    }
    LockedGlobal(const LockedGlobal&) = delete;
    LockedGlobal& operator=(const LockedGlobal&) = delete;

    void* data() const { return m_data; }
    size_t size() const { return GlobalSize(m_memory); }

private:
    HGLOBAL m_memory;
    void* m_data;
};

// The units of a text up to, without, its first NUL; a text without its NUL ends with its memory.
template<typename Unit> std::basic_string_view<Unit> textIn(const LockedGlobal& memory)
{
    const auto* begin = static_cast<const Unit*>(memory.data());
    const size_t capacity = memory.size() / sizeof(Unit);
    // The search stops at the end of the block, so a missing NUL cannot lead it further. An odd
    // last byte is dropped for wchar_t: 7 bytes give a capacity of 3 units.
    return std::basic_string_view<Unit>(begin, std::find(begin, begin + capacity, Unit {}) - begin);
}

// The ANSI code page of the locale that CF_LOCALE names; the system's where none is offered.
UINT codePageOfClipboardLocale()
{
    const HANDLE data = GetClipboardData(CF_LOCALE);
    if (data == nullptr)
        return CP_ACP;
    const LockedGlobal locale(data);
    if (locale.data() == nullptr || locale.size() < sizeof(LCID))
        return CP_ACP;
    DWORD codePage = 0;
    // With LOCALE_RETURN_NUMBER the answer is a DWORD written into the buffer, whose size is still
    // counted in WCHARs: 4 / 2 = 2.
    const int read
        = GetLocaleInfoW(*static_cast<const LCID*>(locale.data()), LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                         reinterpret_cast<LPWSTR>(&codePage), sizeof(codePage) / sizeof(WCHAR));
    return read > 0 && codePage != 0 ? codePage : CP_ACP;
}

std::string readUnicodeText(HANDLE data)
{
    const LockedGlobal text(data);
    if (text.data() == nullptr)
        return {};
    return unicode::toUtf8(textIn<wchar_t>(text));
}

std::string readCodePageText(HANDLE data, UINT codePage)
{
    const LockedGlobal text(data);
    if (text.data() == nullptr)
        return {};
    const std::string_view bytes = textIn<char>(text);
    const int size = static_cast<int>(bytes.size());
    // The first call only counts the units, the second fills them. The length is passed
    // explicitly, so no NUL is counted, and empty text gives 0 units.
    std::wstring units(static_cast<size_t>(MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), size, units.data(), static_cast<int>(units.size()));
    return unicode::toUtf8(std::wstring_view(units));
}

} // namespace

bool Win32Clipboard::hasText()
{
    return IsClipboardFormatAvailable(CF_UNICODETEXT) != 0 || IsClipboardFormatAvailable(CF_TEXT) != 0;
}

std::string Win32Clipboard::readText()
{
    const OpenClipboardSession session(m_owner);
    if (!session.isOpen())
        return {};
    // The handle stays the clipboard's, so it is not freed here, and the text is copied out before
    // the session closes.
    if (const HANDLE unicodeText = GetClipboardData(CF_UNICODETEXT))
        return readUnicodeText(unicodeText);
    if (const HANDLE ansiText = GetClipboardData(CF_TEXT))
        return readCodePageText(ansiText, codePageOfClipboardLocale());
    return {};
}

void Win32Clipboard::writeText(const std::string& text)
{
    const std::wstring units = unicode::toUtf16<wchar_t>(text);
    // Includes the closing NUL: "ab" takes (2 + 1) * 2 = 6 bytes.
    const size_t bytes = (units.size() + 1) * sizeof(wchar_t);
    // SetClipboardData requires movable memory, hence the lock below to get an address.
    UniqueGlobal memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (!memory)
        return;
    {
        // The inner scope unlocks the block before the clipboard receives it.
        const LockedGlobal target(memory.get());
        if (target.data() == nullptr)
            return;
        std::memcpy(target.data(), units.c_str(), bytes);
    }
    const OpenClipboardSession session(m_owner);
    // EmptyClipboard must come first, as it makes the owner window the clipboard's owner. Unless
    // SetClipboardData succeeds, the block remains with memory.
    if (session.isOpen() && EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, memory.get()) != nullptr)
        static_cast<void>(memory.release()); // the clipboard owns it now
}

} // namespace linkstow
