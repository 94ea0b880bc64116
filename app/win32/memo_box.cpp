#include "app/win32/memo_box.h"

#include "text/unicode_text.h"

#include <commctrl.h>
#include <stdexcept>

namespace linkstow {

namespace {

constexpr UINT_PTR kBoxSubclassId = 1;

std::wstring windowText(HWND window)
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// A box that Tab enters keeps its caret rather than having its text selected, which the next
// Enter would replace.
LRESULT CALLBACK boxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message == WM_GETDLGCODE) {
        LRESULT code = DefSubclassProc(box, message, wParam, lParam);
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        if (key != nullptr && (key->message == WM_KEYDOWN || key->message == WM_CHAR)
            && (key->wParam == VK_TAB || key->wParam == VK_ESCAPE))
            code &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTMESSAGE | DLGC_HASSETSEL);
        return code;
    }
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(box, boxProcedure, kBoxSubclassId);
    return DefSubclassProc(box, message, wParam, lParam);
}

} // namespace

void Win32MemoBox::takeOver(HWND box)
{
    m_box = box;
    m_given = windowText(box);
    SendMessageW(box, EM_SETLIMITTEXT, 0, 0);
    if (!SetWindowSubclass(box, boxProcedure, kBoxSubclassId, 0))
        throw std::runtime_error("Cannot take over the keys of a text box");
}

void Win32MemoBox::showText(const std::string& text, bool readOnly)
{
    m_given = unicode::toUtf16<wchar_t>(text);
    SetWindowTextW(m_box, m_given.c_str());
    SendMessageW(m_box, EM_SETREADONLY, readOnly, 0);
}

std::string Win32MemoBox::shownText() const { return unicode::toUtf8(std::wstring_view(windowText(m_box))); }

bool Win32MemoBox::edited() const { return windowText(m_box) != m_given; }

} // namespace linkstow
