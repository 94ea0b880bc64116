#include "app/win32/error_boxes.h"

#include "text/unicode_text.h"
#include "win32/win32_handles.h"
#include "window/design.h"

namespace linkstow {

namespace {

// Windows places a message box itself; the hook moves it to the centre of the screen when it is
// first activated, before it is drawn. A box that never comes up leaves the hook to its owner.
thread_local UniqueHook t_centringHook;

void centreOnScreen(HWND window)
{
    RECT bounds {};
    if (!GetWindowRect(window, &bounds))
        return;
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    SetWindowPos(window, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK centringHook(int code, WPARAM wParam, LPARAM lParam)
{
    const HHOOK hook = t_centringHook.get();
    if (code == HCBT_ACTIVATE) {
        centreOnScreen(reinterpret_cast<HWND>(wParam));
        t_centringHook.reset();
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

} // namespace

int showCentredMessageBox(HWND owner, const std::string& text, const char* caption, UINT type)
{
    t_centringHook.reset(SetWindowsHookExW(WH_CBT, centringHook, nullptr, GetCurrentThreadId()));
    const int answer
        = MessageBoxW(owner, unicode::toUtf16<wchar_t>(text).c_str(), unicode::toUtf16<wchar_t>(caption).c_str(), type);
    t_centringHook.reset();
    return answer;
}

void SystemErrorBoxes::showSaveError(HWND owner, const std::string& text)
{
    showCentredMessageBox(owner, text, std::string(design::kSaveErrorCaption).c_str(), MB_OK | MB_ICONHAND);
}

void SystemErrorBoxes::showSaveError(HWND owner) { showSaveError(owner, std::string(design::kSaveErrorText)); }

void SystemErrorBoxes::showPlatformError(HWND owner, const std::string& text)
{
    showCentredMessageBox(owner, text, std::string(design::kApplicationTitle).c_str(), MB_OK | MB_ICONSTOP);
}

} // namespace linkstow
