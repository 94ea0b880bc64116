#include "error_boxes.h"

#include "design.h"

namespace linkstow {

namespace {

// Windows places a message box itself; the hook moves it to the centre of the screen when it is
// first activated, before it is drawn.
thread_local HHOOK t_centringHook = nullptr;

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
    const HHOOK hook = t_centringHook;
    if (code == HCBT_ACTIVATE) {
        centreOnScreen(reinterpret_cast<HWND>(wParam));
        UnhookWindowsHookEx(hook);
        t_centringHook = nullptr;
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

} // namespace

int showCentredMessageBox(HWND owner, const std::string& text, const char* caption, UINT type)
{
    t_centringHook = SetWindowsHookExA(WH_CBT, centringHook, nullptr, GetCurrentThreadId());
    const int answer = MessageBoxA(owner, text.c_str(), caption, type);
    if (t_centringHook != nullptr) {
        UnhookWindowsHookEx(t_centringHook);
        t_centringHook = nullptr;
    }
    return answer;
}

void SystemErrorBoxes::showSaveError(HWND owner)
{
    showCentredMessageBox(owner, std::string(design::kSaveErrorText), std::string(design::kSaveErrorCaption).c_str(),
                          MB_OK | MB_ICONHAND);
}

void SystemErrorBoxes::showPlatformError(HWND owner, const std::string& text)
{
    showCentredMessageBox(owner, text, std::string(design::kApplicationTitle).c_str(), MB_OK | MB_ICONSTOP);
}

} // namespace linkstow
