// Copies as a Windows browser does: puts the words of a passage on the clipboard as its text and
// the passage's HTML as "HTML Format" (tests/support/browser_copy.h), then ends.
//   html_clipboard_owner FRAGMENT_FILE WORDS PAGE_ADDRESS [lying]
// FRAGMENT_FILE holds the copied HTML in UTF-8. With "lying", EndFragment points past the end.
#include "tests/support/browser_copy.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <windows.h>
// CommandLineToArgvW needs the declarations of windows.h first.
#include <shellapi.h>

namespace {

std::string utf8(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size > 0 ? size - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

bool put(UINT format, const void* bytes, size_t size)
{
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (memory == nullptr)
        return false;
    std::memcpy(GlobalLock(memory), bytes, size);
    GlobalUnlock(memory);
    if (SetClipboardData(format, memory) != nullptr)
        return true;
    GlobalFree(memory);
    return false;
}

} // namespace

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc < 4)
        return 2;
    std::ifstream file(argv[1], std::ios::binary);
    if (!file.is_open())
        return 1;
    const std::string fragment((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::wstring words = argv[2];
    linkstow::BrowserCopy copy;
    copy.fragment = fragment;
    copy.pageAddress = utf8(argv[3]);
    const std::string html = copy.data(argc > 4 && std::wstring(argv[4]) == L"lying");
    if (!OpenClipboard(nullptr))
        return 1;
    EmptyClipboard();
    const bool offered = put(CF_UNICODETEXT, words.c_str(), (words.size() + 1) * sizeof(wchar_t))
        && put(RegisterClipboardFormatW(L"HTML Format"), html.c_str(), html.size() + 1);
    CloseClipboard();
    return offered ? 0 : 1;
}
