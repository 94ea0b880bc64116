#pragma once

#include "clipboard.h"
#include "clock.h"
#include "date_time_text.h"
#include "error_boxes.h"
#include "file_output.h"
#include "save_dialog.h"
#include "win32_handles.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <windows.h>

namespace linkstow {

// What the window reaches the world through; an empty one is replaced by the system's.
struct WindowTools
{
    std::unique_ptr<Clipboard> clipboard;
    std::unique_ptr<SaveDialog> saveDialog;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<ErrorBoxes> errorBoxes;
    std::function<std::unique_ptr<FileOutput>()> makeFile;
};

// Command numbers of the buttons and the menu items; none is IDOK or IDCANCEL, which the dialog
// keys Enter and Esc send.
enum CommandId : int
{
    kIdMemoURL = 100,
    kIdMemoFilename,
    kIdButtonParse,
    kIdButtonSaveIn,
    kIdButtonExit,
    kIdButtonSave,
    kIdGroupBox1,
    kIdGroupBox2,
    kIdGroupBox3,
    kIdLabelFolder,
    kIdAutomatic = 200,
    kIdBefore,
    kIdAfter,
    kIdSkipHTML,
};

// The program's only window. It owns all state: the two boxes, the Select menu marks, the name
// length limit and the current folder. Built hidden; show() puts it on the screen.
class TLinkStowF1 final
{
public:
    static constexpr const char* kClassName = "TLinkStowF1";

    explicit TLinkStowF1(HINSTANCE instance, WindowTools tools = {});
    ~TLinkStowF1();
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

    int32_t nameLengthLimit() const { return m_nameLengthLimit; }
    const std::string& currentFolder() const { return m_currentFolder; }
    const LocaleValues& localeValues() const { return m_localeValues; }
    HFONT font() const { return m_font.get(); }
    // The design's pixels at the text height of the window's font.
    int scaled(int designPixels) const;

    void ButtonParseClick();
    void ButtonSaveInClick();
    void ButtonSaveClick();
    void FormActivate();
    void FormClose();
    void ButtonExitClick();
    void BeforeClick();
    void AfterClick();
    void AutomaticClick();
    void SkipHTMLClick();

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void onActivate(WPARAM wParam);
    void onCommand(int id);
    void buildFont();
    void buildMenu();
    void buildControls();
    void buildToolTips();
    void sizeToDesign();
    void showCurrentFolder();
    void checkNameSide(int item);
    bool isChecked(int item) const;
    std::string wholeText(HWND box) const;
    template<typename Handler> void guarded(Handler handler);

    HINSTANCE m_instance;
    WindowTools m_tools;
    HWND m_hwnd = nullptr;
    UniqueWindow m_window;
    UniqueFont m_font;
    int m_textHeight = 13;
    int m_labelHeight = 13;
    HWND m_focusWhenInactive = nullptr;
    bool m_activated = false;
    int32_t m_nameLengthLimit = 255;
    std::string m_currentFolder;
    LocaleValues m_localeValues;
};

// Runs the message loop until the quit request; gives the request's exit code.
int runMessageLoop(TLinkStowF1& window);

} // namespace linkstow
