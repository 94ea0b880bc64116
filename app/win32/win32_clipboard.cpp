#include "win32_clipboard.h"

#include "win32_handles.h"

#include <cstring>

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

class LockedGlobal
{
public:
    explicit LockedGlobal(HGLOBAL memory)
        : m_memory(memory)
        , m_data(static_cast<char*>(GlobalLock(memory)))
    {}
    ~LockedGlobal()
    {
        if (m_data != nullptr)
            GlobalUnlock(m_memory);
    }
    LockedGlobal(const LockedGlobal&) = delete;
    LockedGlobal& operator=(const LockedGlobal&) = delete;

    char* data() const { return m_data; }
    size_t size() const { return GlobalSize(m_memory); }

private:
    HGLOBAL m_memory;
    char* m_data;
};

} // namespace

bool Win32Clipboard::hasText() { return IsClipboardFormatAvailable(CF_TEXT) != 0; }

std::string Win32Clipboard::readText()
{
    const OpenClipboardSession session(m_owner);
    if (!session.isOpen())
        return {};
    const HANDLE data = GetClipboardData(CF_TEXT);
    if (data == nullptr)
        return {};
    const LockedGlobal text(data);
    if (text.data() == nullptr)
        return {};
    // A text without its NUL ends where its memory ends.
    const char* end = static_cast<const char*>(std::memchr(text.data(), '\0', text.size()));
    const char* begin = text.data();
    return std::string(begin, end != nullptr ? end : begin + text.size());
}

void Win32Clipboard::writeText(const std::string& text)
{
    UniqueGlobal memory(GlobalAlloc(GMEM_MOVEABLE, text.size() + 1));
    if (!memory)
        return;
    {
        const LockedGlobal target(memory.get());
        if (target.data() == nullptr)
            return;
        std::memcpy(target.data(), text.c_str(), text.size() + 1);
    }
    const OpenClipboardSession session(m_owner);
    if (session.isOpen() && EmptyClipboard() && SetClipboardData(CF_TEXT, memory.get()) != nullptr)
        static_cast<void>(memory.release()); // the clipboard owns it now
}

} // namespace linkstow
