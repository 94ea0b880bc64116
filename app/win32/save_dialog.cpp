#include "app/win32/save_dialog.h"

#include "app/win32/error_boxes.h"
#include "text/unicode_text.h"

#include <algorithm>
#include <commdlg.h>
#include <cwchar>

namespace linkstow {

namespace {

void placeOnScreen(HWND dialog)
{
    RECT bounds {};
    if (!GetWindowRect(dialog, &bounds))
        return;
    const POINT place = saveDialogPlace({ bounds.right - bounds.left, bounds.bottom - bounds.top },
                                        { GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) });
    SetWindowPos(dialog, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A typed drive-relative name (C:name) comes back as a path without a backslash, which Windows'
// dialog never returns and after which Wine's dialog faults as it closes. Such a name gets the
// error box while the dialog is still up, so that the person can give another.
bool refusedWhileUp(HWND hook, const OFNOTIFYW& notice)
{
    if (notice.lpOFN == nullptr || notice.lpOFN->lpstrFile == nullptr || wcschr(notice.lpOFN->lpstrFile, L'\\'))
        return false;
    SystemErrorBoxes().showSaveError(GetParent(hook));
    SetWindowLongPtrW(hook, DWLP_MSGRESULT, 1);
    return true;
}

// An Explorer-style dialog hands its hook a child of the real dialog, and is laid out only
// when it reports that its set-up is done.
UINT_PTR CALLBACK saveInHook(HWND hook, UINT message, WPARAM, LPARAM lParam)
{
    const UINT code = message == WM_NOTIFY ? reinterpret_cast<const NMHDR*>(lParam)->code : 0;
    if (code == CDN_FILEOK)
        return refusedWhileUp(hook, *reinterpret_cast<const OFNOTIFYW*>(lParam)) ? 1 : 0;
    if (code == CDN_INITDONE)
        placeOnScreen(GetParent(hook));
    else if (message == WM_INITDIALOG && (GetWindowLongPtrW(hook, GWL_STYLE) & WS_CHILD) == 0)
        placeOnScreen(hook);
    return 0;
}

bool explorerStyleAvailable() { return LOBYTE(LOWORD(GetVersion())) >= 4; }

} // namespace

POINT saveDialogPlace(SIZE dialog, SIZE screen)
{
    return { (screen.cx - dialog.cx) / 2, std::max<LONG>(0, (screen.cy - dialog.cy) / 3) };
}

void prepareSaveInDialog(SaveInDialogCall& call, HWND owner, const std::string& presetName,
                         const std::string& initialFolder)
{
    // The preset is cut to fit the system's path limit before it comes here; the buffer is larger.
    call.name = unicode::toUtf16<wchar_t>(presetName).substr(0, kSaveInNameBufferUnits - 1);
    call.name.resize(kSaveInNameBufferUnits, L'\0');
    call.initialFolder = unicode::toUtf16<wchar_t>(initialFolder);
    call.title = unicode::toUtf16<wchar_t>(design::kSaveInDialogTitle);
    call.defaultExtension = unicode::toUtf16<wchar_t>(design::kSaveInDefaultExtension);

    OPENFILENAMEW& settings = call.settings;
    settings = {};
    settings.lStructSize = sizeof(settings);
    settings.hwndOwner = owner;
    settings.lpstrFile = call.name.data();
    settings.nMaxFile = kSaveInNameBufferUnits;
    settings.lpstrInitialDir = call.initialFolder.c_str();
    settings.lpstrTitle = call.title.c_str();
    settings.lpstrDefExt = call.defaultExtension.c_str();
    settings.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_ENABLEHOOK;
    if (explorerStyleAvailable())
        settings.Flags |= OFN_EXPLORER;
    settings.lpfnHook = saveInHook;
}

std::optional<std::string> Win32SaveDialog::execute(const std::string& presetName, const std::string& initialFolder)
{
    SaveInDialogCall call;
    prepareSaveInDialog(call, m_owner, presetName, initialFolder);
    if (!GetSaveFileNameW(&call.settings))
        return std::nullopt;
    return unicode::toUtf8(std::wstring_view(call.name.c_str()));
}

} // namespace linkstow
