#pragma once

#include "app/win32/design_controls.h"
#include "app/win32/error_boxes.h"
#include "app/win32/memo_box.h"
#include "win32/win32_handles.h"
#include "window/design.h"
#include "window/handler_wiring.h"
#include "window/window_behaviour.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <windows.h>

namespace linkstow {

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
    void showSaveError(const std::string& text) override;
    void showPlatformError(const std::string& text) override;
    void quit() override;

    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void showErrorOfMessage() noexcept;
    void onActivate(WPARAM wParam);
    void onCommand(int id);
    void run(Handler handler);
    void onPixelsPerInchChange(int pixelsPerInch, const RECT& suggested);
    void showIcons();
    Win32MemoBox& box(Box box) { return m_boxes.at(static_cast<size_t>(box)); }

    HINSTANCE m_instance;
    HWND m_hwnd = nullptr;
    UniqueWindow m_window;
    UniqueFont m_font;
    UniqueIcon m_bigIcon;
    UniqueIcon m_smallIcon;
    design::Scale m_scale;
    HWND m_focusWhenInactive = nullptr;
    DesignControls m_controls {};
    std::array<Win32MemoBox, 2> m_boxes;
    std::unique_ptr<SaveDialog> m_saveDialog;
    std::unique_ptr<ErrorBoxes> m_errorBoxes;
    std::unique_ptr<WindowBehaviour> m_behaviour;
};

// Runs the message loop until the quit request; gives the request's exit code.
int runMessageLoop(TLinkStowF1& window);

} // namespace linkstow
