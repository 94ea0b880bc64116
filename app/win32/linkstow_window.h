#pragma once

#include "app/win32/error_boxes.h"
#include "app/win32/win32_handles.h"
#include "window/design.h"
#include "window/handler_wiring.h"
#include "window/window_behaviour.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <windows.h>

namespace linkstow {

// Command numbers of the controls and the menu items, in the order of the design's tables; none
// is IDOK or IDCANCEL, which the dialog keys Enter and Esc send.
constexpr int commandOf(design::Control control) { return 100 + static_cast<int>(control); }
constexpr int commandOf(design::MenuItem item) { return 200 + static_cast<int>(item); }

// The program's only window, made with the Windows API from the design's tables. What it does is
// WindowBehaviour's; the window shows the boxes, the folder and the marks that it is given.
// Built hidden; show() puts it on the screen.
class TLinkStowF1 final : private WindowView
{
public:
    static constexpr const wchar_t* kClassName = L"TLinkStowF1";

    // An empty seam, dialog or box is replaced by the system's.
    explicit TLinkStowF1(HINSTANCE instance, WindowSeams seams = {}, std::unique_ptr<SaveDialog> saveDialog = nullptr,
                         std::unique_ptr<ErrorBoxes> errorBoxes = nullptr);
    ~TLinkStowF1() override;
    TLinkStowF1(const TLinkStowF1&) = delete;
    TLinkStowF1& operator=(const TLinkStowF1&) = delete;

    HWND handle() const { return m_hwnd; }
    void show(int showCommand);
    // Keyboard navigation among the controls; true when the message was handled.
    bool translateDialogKeys(MSG& message);

    HWND MemoURL = nullptr;
    HWND MemoFilename = nullptr;
    HWND ButtonParse = nullptr;
    HWND ButtonSaveIn = nullptr;
    HWND GroupBox1 = nullptr;
    HWND GroupBox2 = nullptr;
    HWND GroupBox3 = nullptr;
    HWND LabelFolder = nullptr;
    HWND ButtonExit = nullptr;
    HWND ButtonSave = nullptr;
    HMENU MainMenuSelect = nullptr;
    HMENU Select = nullptr;
    HWND ToolTips = nullptr;

    WindowBehaviour& behaviour() { return *m_behaviour; }
    int32_t nameLengthLimit() const { return m_behaviour->nameLengthLimit(); }
    const std::string& currentFolder() const { return m_behaviour->currentFolder(); }
    const LocaleValues& localeValues() const { return m_behaviour->localeValues(); }
    // The control built from a row of the design's table.
    HWND control(design::Control control) const { return m_controls.at(static_cast<size_t>(control)); }
    HFONT font() const { return m_font.get(); }
    design::Scale scale() const { return m_scale; }

private:
    void showText(Box box, const std::string& text, bool readOnly) override;
    std::string shownText(Box box) override;
    bool edited(Box box) override;
    void showFolder(const std::string& folder) override;
    void showMarks(const NameMarks& marks) override;
    std::optional<std::string> askSavePath(const std::string& presetName, const std::string& initialFolder) override;
    void showSaveError() override;
    void showPlatformError(const std::string& text) override;
    void quit() override;

    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void onActivate(WPARAM wParam);
    void onCommand(int id);
    void run(Handler handler);
    void buildFont();
    void showIcons();
    void onPixelsPerInchChange(int pixelsPerInch, const RECT& suggested);
    void buildMenu();
    void buildControls();
    void buildControl(const design::ControlDesign& design);
    void buildToolTips();
    void sizeToDesign();
    HWND boxWindow(Box box) const { return box == Box::MemoURL ? MemoURL : MemoFilename; }

    HINSTANCE m_instance;
    HWND m_hwnd = nullptr;
    UniqueWindow m_window;
    UniqueFont m_font;
    UniqueIcon m_bigIcon;
    UniqueIcon m_smallIcon;
    int m_pixelsPerInch = design::kDesignPixelsPerInch;
    design::Scale m_scale;
    HWND m_focusWhenInactive = nullptr;
    std::array<HWND, design::kControls.size()> m_controls {};
    // What each box was last given to show.
    std::array<std::wstring, 2> m_shownTexts;
    std::unique_ptr<SaveDialog> m_saveDialog;
    std::unique_ptr<ErrorBoxes> m_errorBoxes;
    std::unique_ptr<WindowBehaviour> m_behaviour;
};

// Runs the message loop until the quit request; gives the request's exit code.
int runMessageLoop(TLinkStowF1& window);

} // namespace linkstow
