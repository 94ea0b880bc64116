// The plain program that scripts/measure-windows.sh sets a press of Find URL beside: it reads
// the clipboard's Unicode text once, as any program would, and prints how long that took and how
// many UTF-16 units came.
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <windows.h>

int main()
{
    const auto started = std::chrono::steady_clock::now();
    size_t units = 0;
    if (OpenClipboard(nullptr)) {
        if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
                units = std::wcslen(text);
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
    }
    const auto elapsed
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    std::printf("%lld ms %zu units\n", static_cast<long long>(elapsed.count()), units);
    return units > 0 ? 0 : 1;
}
