// A clipboard owner that offers text it renders only when asked, and then does not answer.
//   silent_clipboard_owner READY RELEASE [TEXT]
// Takes the clipboard with CF_UNICODETEXT on offer but not rendered, sets the named
// event READY and writes "ready", and handles no message until the named event RELEASE is set
// (or a minute has passed); each event is made when no other program has made it. Then it renders TEXT (default "late")
// for whoever asked, and ends a second after.
#include <cstdio>
#include <cstring>
#include <string>
#include <windows.h>
// CommandLineToArgvW needs the declarations of windows.h first.
#include <shellapi.h>

namespace {

std::wstring g_text = L"late";

void render(UINT format)
{
    const size_t bytes = (g_text.size() + 1) * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr)
        return;
    std::memcpy(GlobalLock(memory), g_text.c_str(), bytes);
    GlobalUnlock(memory);
    if (SetClipboardData(format, memory) == nullptr)
        GlobalFree(memory);
}

LRESULT CALLBACK ownerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_RENDERFORMAT && wParam == CF_UNICODETEXT)
        render(CF_UNICODETEXT);
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc < 3)
        return 2;
    if (argc > 3)
        g_text = argv[3];
    const HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, argv[1]);
    const HANDLE release = CreateEventW(nullptr, TRUE, FALSE, argv[2]);
    WNDCLASSW windowClass {};
    windowClass.lpfnWndProc = ownerProcedure;
    windowClass.lpszClassName = L"SilentClipboardOwner";
    RegisterClassW(&windowClass);
    const HWND window
        = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (ready == nullptr || release == nullptr || window == nullptr || !OpenClipboard(window))
        return 1;
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, nullptr);
    CloseClipboard();
    SetEvent(ready);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    WaitForSingleObject(release, 60000);
    const ULONGLONG end = GetTickCount64() + 1000;
    MSG message {};
    while (GetTickCount64() < end) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    return 0;
}
