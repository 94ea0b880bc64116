#include "win32/win32_clipboard.h"

#include "extract/cf_html.h"
#include "text/unicode_text.h"
#include "win32/win32_handles.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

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
    std::wstring units(static_cast<size_t>(MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), size, units.data(), static_cast<int>(units.size()));
    return unicode::toUtf8(std::wstring_view(units));
}

// The text on offer, and the clipboard's sequence number once it is read (an owner that renders
// its text on demand has done so then). The read runs on a thread of its own, which has no window
// to open the clipboard with.
std::string readOpenedText(DWORD& sequence)
{
    const OpenClipboardSession session(nullptr);
    if (!session.isOpen())
        return {};
    std::string text;
    if (const HANDLE unicodeText = GetClipboardData(CF_UNICODETEXT))
        text = readUnicodeText(unicodeText);
    else if (const HANDLE ansiText = GetClipboardData(CF_TEXT))
        text = readCodePageText(ansiText, codePageOfClipboardLocale());
    sequence = GetClipboardSequenceNumber();
    return text;
}

// Waits for the event until the tick count reaches the end. The window goes on painting and
// answering what is sent or posted to it; the person's keys and clicks wait in the queue, so that
// nothing they do starts while the press is still reading. A quit request that comes meanwhile
// is made again.
bool waitHandlingMessages(HANDLE event, ULONGLONG end)
{
    constexpr UINT kNoInput = PM_QS_PAINT | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE;
    std::optional<int> quit;
    bool ended = WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
    for (ULONGLONG now = GetTickCount64(); !ended && now < end; now = GetTickCount64()) {
        MSG message {};
        while (!quit && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | kNoInput)) {
            if (message.message == WM_QUIT) {
                quit = static_cast<int>(message.wParam);
                break;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        const ULONGLONG left = end - std::min(end, GetTickCount64());
        ended = MsgWaitForMultipleObjects(1, &event, FALSE, static_cast<DWORD>(left),
                                          QS_PAINT | QS_POSTMESSAGE | QS_SENDMESSAGE | QS_TIMER)
            == WAIT_OBJECT_0;
    }
    if (quit)
        PostQuitMessage(*quit);
    return ended || WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
}

bool textOnOffer()
{
    return IsClipboardFormatAvailable(CF_UNICODETEXT) != 0 || IsClipboardFormatAvailable(CF_TEXT) != 0;
}

// The registered format in which browsers put the HTML of what was copied.
UINT htmlFormat()
{
    static const UINT format = RegisterClipboardFormatW(L"HTML Format");
    return format;
}

std::optional<HtmlForm> readHtmlForm(HANDLE data)
{
    const LockedGlobal html(data);
    if (html.data() == nullptr)
        return std::nullopt;
    return htmlFormOfCfHtml(textIn<char>(html));
}

} // namespace

// One read, made by a thread of its own: first whether the form is on offer (which the system may
// also ask the owner), then the form. The thread writes each answer before it sets the event that
// tells it; whoever waits reads it only after.
struct Win32Clipboard::Read
{
    explicit Read(ULONGLONG deadline)
        : said(CreateEventW(nullptr, TRUE, FALSE, nullptr))
        , done(CreateEventW(nullptr, TRUE, FALSE, nullptr))
        , end(deadline)
    {}
    ~Read()
    {
        for (HANDLE event : { said, done }) {
            if (event != nullptr)
                CloseHandle(event);
        }
    }
    Read(const Read&) = delete;
    Read& operator=(const Read&) = delete;

    bool waiting() const { return WaitForSingleObject(done, 0) == WAIT_TIMEOUT; }

    HANDLE said;
    HANDLE done;
    ULONGLONG end;
    bool offered = false;
    std::string text;
    std::optional<HtmlForm> html;
    DWORD sequence = 0; // the clipboard's sequence number between the text's read and the HTML's
};

namespace {

// An owner that never answers holds its reader's thread until it ends. However many presses come
// meanwhile, only that one thread waits, for every clipboard of the process: a later read ends at
// once with nothing, and the clipboard stays with the thread that holds it open.
std::mutex g_waitingMutex;
std::weak_ptr<Win32Clipboard::Read> g_lastRead;

ULONGLONG deadlineFromNow() { return GetTickCount64() + static_cast<ULONGLONG>(kPressReadDeadline.count()); }

void readTextOnOffer(Win32Clipboard::Read& read)
{
    read.offered = textOnOffer();
    SetEvent(read.said);
    if (read.offered)
        read.text = readOpenedText(read.sequence);
    else
        read.sequence = GetClipboardSequenceNumber();
}

void readHtmlOnOffer(Win32Clipboard::Read& read)
{
    read.offered = IsClipboardFormatAvailable(htmlFormat()) != 0;
    SetEvent(read.said);
    if (!read.offered)
        return;
    const OpenClipboardSession session(nullptr);
    if (!session.isOpen())
        return;
    read.sequence = GetClipboardSequenceNumber();
    if (const HANDLE html = GetClipboardData(htmlFormat()))
        read.html = readHtmlForm(html);
}

} // namespace

Win32Clipboard::Win32Clipboard(HWND owner)
    : m_owner(owner)
{}

// A thread still waiting for an owner keeps its read alive by itself.
Win32Clipboard::~Win32Clipboard() = default;

// Nothing when the read cannot start; while another read still waits, one that has said it found
// nothing, at once.
std::shared_ptr<Win32Clipboard::Read> Win32Clipboard::startRead(ULONGLONG end, void (*work)(Read&))
{
    auto read = std::make_shared<Read>(end);
    if (read->said == nullptr || read->done == nullptr)
        return nullptr;
    const std::lock_guard<std::mutex> lock(g_waitingMutex);
    if (const std::shared_ptr<Read> last = g_lastRead.lock(); last && last->waiting()) {
        read->offered = true;
        SetEvent(read->said);
        SetEvent(read->done);
        return read;
    }
    try {
        std::thread([read, work] {
            work(*read);
            SetEvent(read->said);
            SetEvent(read->done);
        }).detach();
    } catch (const std::system_error&) {
        return nullptr;
    }
    g_lastRead = read;
    return read;
}

// The read is held here too: a message handled while waiting may start another press, which
// takes the members over.
bool Win32Clipboard::hasText()
{
    const std::shared_ptr<Read> read = startRead(deadlineFromNow(), readTextOnOffer);
    m_current = read;
    m_press = read;
    m_ownerFellSilent = false;
    if (!read)
        return false;
    // An owner that has not said by the deadline offers text that never comes.
    if (!waitHandlingMessages(read->said, read->end)) {
        m_ownerFellSilent = true;
        return true;
    }
    return read->offered;
}

std::string Win32Clipboard::readText()
{
    std::shared_ptr<Read> read = std::exchange(m_current, nullptr);
    if (!read) {
        read = startRead(deadlineFromNow(), readTextOnOffer);
        m_press = read;
    }
    if (!read)
        return {};
    // A text that comes after the deadline stays with the thread and belongs to no press.
    if (!waitHandlingMessages(read->done, read->end)) {
        m_ownerFellSilent = true;
        return {};
    }
    return std::move(read->text);
}

// Read after the text, by the press's deadline; a clipboard that another program took between the
// two reads has no HTML form of that text.
std::optional<HtmlForm> Win32Clipboard::readHtml()
{
    const std::shared_ptr<Read> press = std::exchange(m_press, nullptr);
    const std::shared_ptr<Read> read = startRead(press ? press->end : deadlineFromNow(), readHtmlOnOffer);
    if (!read || !waitHandlingMessages(read->done, read->end))
        return std::nullopt;
    if (press && read->sequence != press->sequence)
        return std::nullopt;
    return std::move(read->html);
}

void Win32Clipboard::writeText(const std::string& text)
{
    const std::wstring units = unicode::toUtf16<wchar_t>(text);
    const size_t bytes = (units.size() + 1) * sizeof(wchar_t);
    UniqueGlobal memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (!memory)
        return;
    {
        const LockedGlobal target(memory.get());
        if (target.data() == nullptr)
            return;
        std::memcpy(target.data(), units.c_str(), bytes);
    }
    const OpenClipboardSession session(m_owner);
    if (session.isOpen() && EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, memory.get()) != nullptr)
        static_cast<void>(memory.release()); // the clipboard owns it now
}

} // namespace linkstow
