#pragma once

#include "window/window_view.h"

#include <optional>
#include <string>
#include <string_view>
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
};
void prepareSaveInDialog(SaveInDialogCall& call, HWND owner, const std::string& presetName,
                         const std::string& initialFolder);

// Where the dialog goes: centred across the screen, a third of the free height from the top.
POINT saveDialogPlace(SIZE dialog, SIZE screen);

// True for a path that the program cannot save a shortcut under exactly as it is written: one of
// MAX_PATH units or more with its NUL, a last name of more than 255 units, a character Windows
// forbids in a name, a device's name.
bool refusesChosenPath(std::wstring_view path);

// True for a name typed into the save dialog, in the folder it shows, that the dialog must not be
// given: a forbidden character (a colon only after the drive letter of a whole path, C:\), or a
// path that, with the extension the program adds (withShortcutExtension), it could not save under. A
// name that leads to an existing folder is left to the dialog, which opens it, when it fits.
bool refusesTypedName(std::wstring_view folder, std::wstring_view typed);

// Which of the system's save dialogs asks: the common item dialog (IFileSaveDialog), or the
// classic GetSaveFileNameW, which is also taken where the other is missing.
enum class SaveDialogKind
{
    Modern,
    Classic
};

// The save dialog, owned by the given window. The name the person gives is checked while the
// dialog is up: a refused one gets the error box, and the dialog stays for another.
class Win32SaveDialog final : public SaveDialog
{
public:
    explicit Win32SaveDialog(HWND owner, SaveDialogKind kind = SaveDialogKind::Modern)
        : m_owner(owner)
        , m_kind(kind)
    {}
    std::optional<std::string> execute(const std::string& presetName, const std::string& initialFolder) override;

private:
    std::optional<std::string> executeClassic(const std::string& presetName, const std::string& initialFolder);

    HWND m_owner;
    SaveDialogKind m_kind;
};

} // namespace linkstow
