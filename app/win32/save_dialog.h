#pragma once

#include "window/window_view.h"

#include <optional>
#include <string>
#include <windows.h>
// The dialog's declarations need those of windows.h first.
#include <commdlg.h>

namespace linkstow {

// Room for the longest path the system has, so that the dialog never fails for want of it.
inline constexpr DWORD kSaveInNameBufferUnits = 32768;

// What GetSaveFileNameW is given, in UTF-16; the name buffer holds the preset on the way in.
struct SaveInDialogCall
{
    OPENFILENAMEW settings {};
    std::wstring name;
    std::wstring initialFolder;
    std::wstring title;
    std::wstring defaultExtension;
};
void prepareSaveInDialog(SaveInDialogCall& call, HWND owner, const std::string& presetName,
                         const std::string& initialFolder);

// Where the dialog goes: centred across the screen, a third of the free height from the top.
POINT saveDialogPlace(SIZE dialog, SIZE screen);

// GetSaveFileNameW, owned by the given window.
class Win32SaveDialog final : public SaveDialog
{
public:
    explicit Win32SaveDialog(HWND owner)
        : m_owner(owner)
    {}
    std::optional<std::string> execute(const std::string& presetName, const std::string& initialFolder) override;

private:
    HWND m_owner;
};

} // namespace linkstow
