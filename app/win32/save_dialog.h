#pragma once

#include "window_view.h"

#include <array>
#include <optional>
#include <string>
#include <windows.h>
// The dialog's declarations need those of windows.h first.
#include <commdlg.h>

namespace linkstow {

inline constexpr DWORD kSaveInNameBufferSize = 260; // so a confirmed path has at most 259 characters

// What GetSaveFileNameA is given; the name buffer holds the preset on the way in.
struct SaveInDialogCall
{
    OPENFILENAMEA settings {};
    std::array<char, kSaveInNameBufferSize + 1> name {};
};
void prepareSaveInDialog(SaveInDialogCall& call, HWND owner, const std::string& presetName,
                         const std::string& initialFolder);

// Where the dialog goes: centred across the screen, a third of the free height from the top.
POINT saveDialogPlace(SIZE dialog, SIZE screen);

// GetSaveFileNameA, owned by the given window.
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
