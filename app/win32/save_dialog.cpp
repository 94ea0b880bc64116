#include "app/win32/save_dialog.h"

#include "app/win32/error_boxes.h"
#include "storage/file_output_win32.h"
#include "storage/folder.h"
#include "text/unicode_text.h"

#include <algorithm>
#include <commctrl.h>
#include <cwchar>
#include <dlgs.h>
#include <memory>
#include <objbase.h>
#include <shobjidl.h>

namespace linkstow {

namespace {

constexpr UINT_PTR kGuardSubclassId = 1;

void placeAtDesignedPlace(HWND dialog)
{
    RECT bounds {};
    if (!GetWindowRect(dialog, &bounds))
        return;
    const POINT place = saveDialogPlace({ bounds.right - bounds.left, bounds.bottom - bounds.top },
                                        { GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) });
    SetWindowPos(dialog, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string utf8(std::wstring_view text) { return unicode::toUtf8(text); }
std::wstring utf16(std::string_view text) { return unicode::toUtf16<wchar_t>(text); }

// Quick Save's rule, and the colon of a drive that starts a whole path (C:\).
bool hasForbiddenTypedCharacter(const std::string& typed)
{
    const bool drive = typed.size() >= 3 && typed[1] == ':' && typed[2] == '\\'
        && ((typed[0] >= 'A' && typed[0] <= 'Z') || (typed[0] >= 'a' && typed[0] <= 'z'));
    return !isAllowedTypedName(drive ? typed.substr(2) : typed);
}

bool isExistingFolder(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Where a name is given to the dialog: its folder and the name box's text, as the person sees them.
class ShownName
{
public:
    virtual ~ShownName() = default;
    virtual std::wstring folder(HWND dialog) = 0;
    virtual std::wstring typedName(HWND dialog) = 0;
    virtual void showTypedName(HWND dialog, const std::wstring& name) = 0;
};

// The typed name with the shortcut's extension, where the program's rule adds it: the dialog is
// given no extension of its own, whose rule differs between systems (Wine adds ".url" to
// EXISTS.URL). Nothing for a name that opens a folder.
std::optional<std::wstring> typedNameWithExtension(const std::wstring& folder, const std::wstring& typed)
{
    if (typed.empty() || isExistingFolder(utf16(pathOfTypedName(utf8(folder), utf8(typed), {}))))
        return std::nullopt;
    const std::wstring named = utf16(withShortcutExtension(utf8(typed)));
    return named == typed ? std::nullopt : std::optional<std::wstring>(named);
}

// Save (the button, or Enter in the name box) reaches the dialog as IDOK. A name the program could
// not save under exactly as shown is stopped here, before the dialog reads it: it would split a
// name with quotes into others, and it faults on a path beyond its buffers.
LRESULT CALLBACK guardedDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR data)
{
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        auto& shown = *reinterpret_cast<ShownName*>(data);
        const std::wstring folder = shown.folder(dialog);
        const std::wstring typed = shown.typedName(dialog);
        if (refusesTypedName(folder, typed)) {
            SystemErrorBoxes().showSaveError(dialog);
            return 0;
        }
        if (const std::optional<std::wstring> named = typedNameWithExtension(folder, typed))
            shown.showTypedName(dialog, *named);
    }
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(dialog, guardedDialogProcedure, kGuardSubclassId);
    return DefSubclassProc(dialog, message, wParam, lParam);
}

void guard(HWND dialog, ShownName& shown)
{
    SetWindowSubclass(dialog, guardedDialogProcedure, kGuardSubclassId, reinterpret_cast<DWORD_PTR>(&shown));
}

// ---- The classic dialog

std::wstring classicDialogText(HWND dialog, UINT message)
{
    std::wstring text(kSaveInNameBufferUnits, L'\0');
    const LRESULT length = SendMessageW(dialog, message, text.size(), reinterpret_cast<LPARAM>(text.data()));
    if (length <= 0 || static_cast<size_t>(length) > text.size())
        return {};
    text.resize(wcslen(text.c_str()));
    return text;
}

class ClassicShownName final : public ShownName
{
public:
    std::wstring folder(HWND dialog) override { return classicDialogText(dialog, CDM_GETFOLDERPATH); }
    std::wstring typedName(HWND dialog) override { return classicDialogText(dialog, CDM_GETSPEC); }
    // The name box is a combo box from Windows 2000 on, an edit box before.
    void showTypedName(HWND dialog, const std::wstring& name) override
    {
        if (!SetDlgItemTextW(dialog, cmb13, name.c_str()))
            SetDlgItemTextW(dialog, edt1, name.c_str());
    }
};

ShownName& classicShownName()
{
    static ClassicShownName shown;
    return shown;
}

// A typed drive-relative name (C:name) comes back as a path without a backslash, which Windows'
// dialog never returns. What comes back is checked once more while the dialog is still up.
bool refusedWhileUp(HWND hook, const OFNOTIFYW& notice)
{
    const wchar_t* path = notice.lpOFN != nullptr ? notice.lpOFN->lpstrFile : nullptr;
    if (path == nullptr || (wcschr(path, L'\\') != nullptr && !refusesChosenPath(path)))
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
    if (code == CDN_INITDONE) {
        placeAtDesignedPlace(GetParent(hook));
        guard(GetParent(hook), classicShownName());
    } else if (message == WM_INITDIALOG && (GetWindowLongPtrW(hook, GWL_STYLE) & WS_CHILD) == 0) {
        placeAtDesignedPlace(hook);
        guard(hook, classicShownName());
    }
    return 0;
}

bool explorerStyleAvailable() { return LOBYTE(LOWORD(GetVersion())) >= 4; }

// ---- The common item dialog

struct ComReleaser
{
    void operator()(IUnknown* object) const { object->Release(); }
};
template<typename Interface> using ComPointer = std::unique_ptr<Interface, ComReleaser>;

struct TaskMemoryFreer
{
    void operator()(wchar_t* text) const { CoTaskMemFree(text); }
};
using TaskText = std::unique_ptr<wchar_t, TaskMemoryFreer>;

// The apartment the dialog needs on this thread, for the time of one question.
class ComApartment
{
public:
    ComApartment()
        : m_result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))
    {}
    ~ComApartment()
    {
        if (SUCCEEDED(m_result))
            CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    bool ready() const { return SUCCEEDED(m_result); }

private:
    HRESULT m_result;
};

std::wstring fileSystemPath(IShellItem* item)
{
    wchar_t* raw = nullptr;
    if (item == nullptr || FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &raw)) || raw == nullptr)
        return {};
    const TaskText path(raw);
    return path.get();
}

HWND windowOf(IFileDialog* dialog)
{
    IOleWindow* raw = nullptr;
    if (dialog == nullptr || FAILED(dialog->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&raw))))
        return nullptr;
    const ComPointer<IOleWindow> window(raw);
    HWND handle = nullptr;
    return SUCCEEDED(window->GetWindow(&handle)) ? handle : nullptr;
}

// Lives on the stack of one question, longer than the dialog that holds it: its count of
// references is kept for the form's sake and never frees it.
class ItemDialogEvents final : public IFileDialogEvents, public ShownName
{
public:
    explicit ItemDialogEvents(IFileDialog& dialog)
        : m_dialog(dialog)
    {}
    ItemDialogEvents(const ItemDialogEvents&) = delete;
    ItemDialogEvents& operator=(const ItemDialogEvents&) = delete;
    ~ItemDialogEvents() override = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        if (id != IID_IUnknown && id != IID_IFileDialogEvents) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IFileDialogEvents*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_references; }

    // The dialog's own window exists from its first folder on, before it is shown.
    HRESULT STDMETHODCALLTYPE OnFolderChange(IFileDialog* dialog) override
    {
        const HWND window = windowOf(dialog);
        if (window != nullptr && !m_guarded) {
            m_guarded = true;
            placeAtDesignedPlace(window);
            guard(window, *this);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnFileOk(IFileDialog* dialog) override
    {
        IShellItem* raw = nullptr;
        if (dialog == nullptr || FAILED(dialog->GetResult(&raw)))
            return S_OK;
        const ComPointer<IShellItem> chosen(raw);
        if (!refusesChosenPath(fileSystemPath(chosen.get())))
            return S_OK;
        SystemErrorBoxes().showSaveError(windowOf(dialog));
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE OnFolderChanging(IFileDialog*, IShellItem*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnSelectionChange(IFileDialog*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShareViolation(IFileDialog*, IShellItem*, FDE_SHAREVIOLATION_RESPONSE*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE OnTypeChange(IFileDialog*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnOverwrite(IFileDialog*, IShellItem*, FDE_OVERWRITE_RESPONSE*) override
    {
        return E_NOTIMPL; // the dialog's own question
    }

    std::wstring folder(HWND) override
    {
        IShellItem* raw = nullptr;
        if (FAILED(m_dialog.GetFolder(&raw)))
            return {};
        const ComPointer<IShellItem> shown(raw);
        return fileSystemPath(shown.get());
    }
    std::wstring typedName(HWND) override
    {
        wchar_t* raw = nullptr;
        if (FAILED(m_dialog.GetFileName(&raw)) || raw == nullptr)
            return {};
        const TaskText name(raw);
        return name.get();
    }
    void showTypedName(HWND, const std::wstring& name) override { m_dialog.SetFileName(name.c_str()); }

private:
    IFileDialog& m_dialog;
    ULONG m_references = 1;
    bool m_guarded = false;
};

bool configure(IFileSaveDialog& dialog, const std::string& presetName, const std::string& initialFolder)
{
    FILEOPENDIALOGOPTIONS options = 0;
    if (FAILED(dialog.GetOptions(&options)))
        return false;
    options |= FOS_OVERWRITEPROMPT | FOS_PATHMUSTEXIST | FOS_NOCHANGEDIR | FOS_FORCEFILESYSTEM;
    if (FAILED(dialog.SetOptions(options))
        || FAILED(dialog.SetTitle(unicode::toUtf16<wchar_t>(design::kSaveInDialogTitle).c_str()))
        || FAILED(dialog.SetFileName(unicode::toUtf16<wchar_t>(presetName).c_str())))
        return false;
    IShellItem* raw = nullptr;
    if (!initialFolder.empty()
        && SUCCEEDED(SHCreateItemFromParsingName(unicode::toUtf16<wchar_t>(initialFolder).c_str(), nullptr,
                                                 IID_IShellItem, reinterpret_cast<void**>(&raw)))) {
        const ComPointer<IShellItem> folder(raw);
        dialog.SetFolder(folder.get());
    }
    return true;
}

} // namespace

POINT saveDialogPlace(SIZE dialog, SIZE screen)
{
    return { (screen.cx - dialog.cx) / 2, std::max<LONG>(0, (screen.cy - dialog.cy) / 3) };
}

bool refusesChosenPath(std::wstring_view path)
{
    const std::string named = utf8(path);
    return path.size() > kLongestPathUnits || lastNameTooLongForWindows(named) || refusesName(named);
}

bool refusesTypedName(std::wstring_view folder, std::wstring_view typed)
{
    if (typed.empty())
        return false;
    if (hasForbiddenTypedCharacter(utf8(typed)))
        return true;
    const std::string path = pathOfTypedName(utf8(folder), utf8(typed), {});
    if (utf16(path).size() > kLongestPathUnits)
        return true;
    if (isExistingFolder(utf16(path)))
        return false;
    return refusesChosenPath(utf16(withShortcutExtension(path)));
}

void prepareSaveInDialog(SaveInDialogCall& call, HWND owner, const std::string& presetName,
                         const std::string& initialFolder)
{
    // The preset is cut to fit the system's path limit before it comes here; the buffer is larger.
    call.name = unicode::toUtf16<wchar_t>(presetName).substr(0, kSaveInNameBufferUnits - 1);
    call.name.resize(kSaveInNameBufferUnits, L'\0');
    call.initialFolder = unicode::toUtf16<wchar_t>(initialFolder);
    call.title = unicode::toUtf16<wchar_t>(design::kSaveInDialogTitle);

    OPENFILENAMEW& settings = call.settings;
    settings = {};
    settings.lStructSize = sizeof(settings);
    settings.hwndOwner = owner;
    settings.lpstrFile = call.name.data();
    settings.nMaxFile = kSaveInNameBufferUnits;
    settings.lpstrInitialDir = call.initialFolder.c_str();
    settings.lpstrTitle = call.title.c_str();
    settings.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_ENABLEHOOK;
    if (explorerStyleAvailable())
        settings.Flags |= OFN_EXPLORER;
    settings.lpfnHook = saveInHook;
}

std::optional<std::string> Win32SaveDialog::execute(const std::string& presetName, const std::string& initialFolder)
{
    if (m_kind == SaveDialogKind::Classic)
        return executeClassic(presetName, initialFolder);
    const ComApartment apartment;
    IFileSaveDialog* raw = nullptr;
    if (!apartment.ready()
        || FAILED(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileSaveDialog,
                                   reinterpret_cast<void**>(&raw))))
        return executeClassic(presetName, initialFolder);
    const ComPointer<IFileSaveDialog> dialog(raw);
    ItemDialogEvents events(*dialog);
    DWORD cookie = 0;
    if (!configure(*dialog, presetName, initialFolder) || FAILED(dialog->Advise(&events, &cookie)))
        return executeClassic(presetName, initialFolder);
    const HRESULT shown = dialog->Show(m_owner);
    dialog->Unadvise(cookie);
    IShellItem* chosenRaw = nullptr;
    if (FAILED(shown) || FAILED(dialog->GetResult(&chosenRaw)))
        return std::nullopt;
    const ComPointer<IShellItem> chosen(chosenRaw);
    const std::wstring path = fileSystemPath(chosen.get());
    if (path.empty())
        return std::nullopt;
    return unicode::toUtf8(std::wstring_view(path));
}

std::optional<std::string> Win32SaveDialog::executeClassic(const std::string& presetName,
                                                           const std::string& initialFolder)
{
    SaveInDialogCall call;
    prepareSaveInDialog(call, m_owner, presetName, initialFolder);
    if (!GetSaveFileNameW(&call.settings))
        return std::nullopt;
    return unicode::toUtf8(std::wstring_view(call.name.c_str()));
}

} // namespace linkstow
