#pragma once

#include <optional>
#include <string>
#include <windows.h>
// The dialog's declarations need those of windows.h first.
#include <commdlg.h>

namespace linkstow {

// The Save In dialog, behind a seam so that window tests can stand in for the person.
class SaveDialog
{
public:
    virtual ~SaveDialog() = default;
    // The full path that the person confirmed; nothing on cancel or when the dialog fails.
    virtual std::optional<std::string> execute(HWND owner, const std::string& presetName,
                                               const std::string& initialFolder)
        = 0;
};

inline constexpr const char* kSaveInDialogTitle = "Link Stow - Save In New Folder";
// Room for the longest path the system has, so that the dialog never fails for want of it.
inline constexpr DWORD kSaveInNameBufferUnits = 32768;

// What GetSaveFileNameW is given, in UTF-16; the name buffer holds the preset on the way in.
struct SaveInDialogCall
{
    OPENFILENAMEW settings {};
    std::wstring name;
    std::wstring initialFolder;
};
void prepareSaveInDialog(SaveInDialogCall& call, HWND owner, const std::string& presetName,
                         const std::string& initialFolder);

// Where the dialog goes: centred across the screen, a third of the free height from the top.
POINT saveDialogPlace(SIZE dialog, SIZE screen);

class Win32SaveDialog final : public SaveDialog
{
public:
    std::optional<std::string> execute(HWND owner, const std::string& presetName,
                                       const std::string& initialFolder) override;
};

} // namespace linkstow
