#include "linkstow_window.h"

#include "clock.h"
#include "error_boxes.h"
#include "file_output.h"
#include "folder.h"
#include "link_finder.h"
#include "locale_values_win32.h"
#include "name_derivation.h"
#include "save_dialog.h"
#include "saves.h"
#include "settings_place.h"
#include "settings_reader.h"
#include "start_settings.h"
#include "win32_clipboard.h"

#include <cmath>
#include <commctrl.h>
#include <exception>
#include <stdexcept>

namespace linkstow {

namespace {

// The layout is designed for a text height of 13 pixels and scales with the font.
constexpr int kDesignTextHeight = 13;
constexpr int kClientWidth = 427;
constexpr int kClientHeight = 254;
constexpr UINT_PTR kBoxSubclassId = 1;
constexpr const char* kMainIcon = "MAINICON";

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
constexpr DWORD kBoxStyle = kChild | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | ES_LEFT;
constexpr DWORD kButtonStyle = kChild | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kFrameStyle = kChild | BS_GROUPBOX;

// One control of the design. The table's order is the order of creation, which is also the tab
// order: the dialog keys visit the tab stops from the first created to the last.
struct ControlDesign
{
    HWND TLinkStowF1::*field;
    int id;
    const char* className;
    const char* text;
    DWORD style;
    DWORD extendedStyle;
    int left, top, width, height;
    const char* toolTip;
};

const ControlDesign kControls[] = {
    { &TLinkStowF1::MemoURL, kIdMemoURL, "EDIT", "MemoURL", kBoxStyle, WS_EX_CLIENTEDGE, 16, 16, 393, 41, nullptr },
    { &TLinkStowF1::MemoFilename, kIdMemoFilename, "EDIT", "MemoFilename", kBoxStyle, WS_EX_CLIENTEDGE, 16, 88, 393, 65,
      nullptr },
    { &TLinkStowF1::ButtonParse, kIdButtonParse, "BUTTON", "Find URL", kButtonStyle, 0, 8, 216, 73, 25,
      "Find a URL in Clipboard Text" },
    { &TLinkStowF1::ButtonSaveIn, kIdButtonSaveIn, "BUTTON", " Save In", kButtonStyle, 0, 232, 216, 73, 25,
      "Save in another folder" },
    { &TLinkStowF1::ButtonExit, kIdButtonExit, "BUTTON", "Exit", kButtonStyle, 0, 344, 216, 73, 25, nullptr },
    { &TLinkStowF1::ButtonSave, kIdButtonSave, "BUTTON", "Quick Save", kButtonStyle, 0, 120, 216, 73, 25,
      "Save in current folder" },
    // The frames lie below the boxes that they are drawn around.
    { &TLinkStowF1::GroupBox3, kIdGroupBox3, "BUTTON", " Current Folder", kFrameStyle, 0, 8, 168, 409, 33, nullptr },
    { &TLinkStowF1::GroupBox1, kIdGroupBox1, "BUTTON", " URL ", kFrameStyle, 0, 8, 0, 409, 65, nullptr },
    { &TLinkStowF1::GroupBox2, kIdGroupBox2, "BUTTON", " Filename ", kFrameStyle, 0, 8, 72, 409, 89, nullptr },
};

// LabelFolder is a child of its frame, on one line, cut where it does not fit.
constexpr int kLabelLeft = 12, kLabelTop = 14, kLabelWidth = 3, kLabelHeight = 13;

int scaleBy(int designPixels, int textHeight)
{
    return static_cast<int>(std::lround(static_cast<double>(designPixels) * textHeight / kDesignTextHeight));
}

// The boxes give Tab and Esc to the dialog keys, so that Tab leaves a box and Esc does nothing;
// Enter stays in the box as a new line. A box that Tab enters keeps its caret rather than having
// its text selected, which the next Enter would replace.
LRESULT CALLBACK boxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message == WM_GETDLGCODE) {
        LRESULT code = DefSubclassProc(box, message, wParam, lParam);
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        if (key != nullptr && (key->message == WM_KEYDOWN || key->message == WM_CHAR)
            && (key->wParam == VK_TAB || key->wParam == VK_ESCAPE))
            code &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTMESSAGE | DLGC_HASSETSEL);
        return code;
    }
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(box, boxProcedure, kBoxSubclassId);
    return DefSubclassProc(box, message, wParam, lParam);
}

void registerWindowClass(HINSTANCE instance, WNDPROC procedure)
{
    WNDCLASSEXA windowClass {};
    if (GetClassInfoExA(instance, TLinkStowF1::kClassName, &windowClass))
        return;
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = static_cast<HICON>(LoadImageA(instance, kMainIcon, IMAGE_ICON, 32, 32, 0));
    windowClass.hIconSm = static_cast<HICON>(
        LoadImageA(instance, kMainIcon, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = TLinkStowF1::kClassName;
    if (!RegisterClassExA(&windowClass))
        throw std::runtime_error("Cannot register the window class");
}

[[noreturn]] void failed(const char* what) { throw std::runtime_error(what); }

} // namespace

TLinkStowF1::TLinkStowF1(HINSTANCE instance, WindowTools tools)
    : m_instance(instance)
    , m_tools(std::move(tools))
    , m_localeValues(systemLocaleValues())
{
    registerWindowClass(instance, windowProcedure);
    buildFont();
    buildMenu();
    constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    // The window is tied to this object by its first message (WM_NCCREATE).
    const HWND window
        = CreateWindowExA(0, kClassName, "LinkStow ", style, 229, 109, 0, 0, nullptr, MainMenuSelect, instance, this);
    if (window == nullptr) {
        DestroyMenu(MainMenuSelect);
        failed("Cannot create the window");
    }
    m_window.reset(window);
    buildControls();
    buildToolTips();
    sizeToDesign();

    if (!m_tools.clipboard)
        m_tools.clipboard = std::make_unique<Win32Clipboard>(handle());
    if (!m_tools.saveDialog)
        m_tools.saveDialog = std::make_unique<Win32SaveDialog>();
    if (!m_tools.clock)
        m_tools.clock = std::make_unique<SystemClock>();
    if (!m_tools.errorBoxes)
        m_tools.errorBoxes = std::make_unique<SystemErrorBoxes>();
    if (!m_tools.makeFile)
        m_tools.makeFile = makeFileOutput;
}

// The window goes first, while the font and the tools that its controls use still exist.
TLinkStowF1::~TLinkStowF1() { m_window.reset(); }

int TLinkStowF1::scaled(int designPixels) const { return scaleBy(designPixels, m_textHeight); }

void TLinkStowF1::buildFont()
{
    const WindowDC dc(nullptr);
    const int pixelsPerInch = dc.get() != nullptr ? GetDeviceCaps(dc.get(), LOGPIXELSY) : 96;
    m_font.reset(CreateFontA(-MulDiv(8, pixelsPerInch, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                             "MS Sans Serif"));
    if (!m_font)
        failed("Cannot create the font");
    // The layout scales with the height of the font's text, 13 pixels at 96 dots per inch.
    const SelectedFont selected(dc.get(), m_font.get());
    TEXTMETRICA metrics {};
    if (dc.get() != nullptr && GetTextMetricsA(dc.get(), &metrics) && metrics.tmHeight > 0)
        m_textHeight = metrics.tmHeight;
}

void TLinkStowF1::buildMenu()
{
    MainMenuSelect = CreateMenu();
    Select = CreatePopupMenu();
    if (MainMenuSelect == nullptr || Select == nullptr)
        failed("Cannot create the menu");
    // Plain check marks: radio bullets would need MFT_RADIOCHECK.
    const bool built = AppendMenuA(Select, MF_STRING | MF_CHECKED, kIdAutomatic, "Automatic")
        && AppendMenuA(Select, MF_STRING | MF_UNCHECKED, kIdBefore, "Text before URL")
        && AppendMenuA(Select, MF_STRING | MF_UNCHECKED, kIdAfter, "Text after URL")
        && AppendMenuA(Select, MF_SEPARATOR, 0, nullptr)
        && AppendMenuA(Select, MF_STRING | MF_CHECKED, kIdSkipHTML, "Skip HTML")
        && AppendMenuA(MainMenuSelect, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(Select), "Select");
    if (!built)
        failed("Cannot build the menu");
}

void TLinkStowF1::buildControls()
{
    for (const ControlDesign& design : kControls) {
        const HWND control
            = CreateWindowExA(design.extendedStyle, design.className, design.text, design.style, scaled(design.left),
                              scaled(design.top), scaled(design.width), scaled(design.height), handle(),
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(design.id)), m_instance, nullptr);
        if (control == nullptr)
            failed("Cannot create a control");
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.get()), FALSE);
        this->*design.field = control;
    }
    for (HWND box : { MemoURL, MemoFilename }) {
        SendMessageA(box, EM_SETLIMITTEXT, 0, 0); // no limit of the program's own
        if (!SetWindowSubclass(box, boxProcedure, kBoxSubclassId, 0))
            failed("Cannot take over the keys of a text box");
    }
    m_labelHeight = scaled(kLabelHeight);
    LabelFolder = CreateWindowExA(0, "STATIC", "", kChild | SS_LEFTNOWORDWRAP | SS_NOPREFIX, scaled(kLabelLeft),
                                  scaled(kLabelTop), scaled(kLabelWidth), m_labelHeight, GroupBox3,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdLabelFolder)), m_instance, nullptr);
    if (LabelFolder == nullptr)
        failed("Cannot create a control");
    SendMessageA(LabelFolder, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.get()), FALSE);
}

void TLinkStowF1::buildToolTips()
{
    ToolTips = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, handle(), nullptr, m_instance, nullptr);
    if (ToolTips == nullptr)
        failed("Cannot create the tool tips");
    for (const ControlDesign& design : kControls) {
        if (design.toolTip == nullptr)
            continue;
        TOOLINFOA tool {};
        tool.cbSize = sizeof(tool);
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = handle();
        tool.uId = reinterpret_cast<UINT_PTR>(this->*design.field);
        tool.lpszText = const_cast<char*>(design.toolTip);
        if (!SendMessageA(ToolTips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)))
            failed("Cannot add a tool tip");
    }
    SendMessageA(ToolTips, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(500, 0));
    SendMessageA(ToolTips, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(2500, 0));
}

// The outer size follows from the client area; a menu bar that wraps is measured afterwards.
void TLinkStowF1::sizeToDesign()
{
    const int width = scaled(kClientWidth);
    const int height = scaled(kClientHeight);
    RECT outer { 0, 0, width, height };
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(handle(), GWL_STYLE));
    const DWORD extendedStyle = static_cast<DWORD>(GetWindowLongPtrA(handle(), GWL_EXSTYLE));
    if (!AdjustWindowRectEx(&outer, style, TRUE, extendedStyle))
        failed("Cannot size the window");
    SetWindowPos(handle(), nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client {};
    if (GetClientRect(handle(), &client) && (client.right != width || client.bottom != height))
        SetWindowPos(handle(), nullptr, 0, 0, outer.right - outer.left + width - client.right,
                     outer.bottom - outer.top + height - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TLinkStowF1::show(int showCommand)
{
    ShowWindow(handle(), showCommand);
    UpdateWindow(handle());
}

bool TLinkStowF1::translateDialogKeys(MSG& message) { return IsDialogMessageA(handle(), &message) != 0; }

LRESULT CALLBACK TLinkStowF1::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* created = static_cast<TLinkStowF1*>(reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams);
        created->m_hwnd = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto* self = reinterpret_cast<TLinkStowF1*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        if (self != nullptr)
            self->m_hwnd = nullptr;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    if (self == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    // No exception may cross the system's code that called us.
    try {
        return self->handleMessage(message, wParam, lParam);
    } catch (...) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT TLinkStowF1::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
        onActivate(wParam);
        return 0;
    case WM_COMMAND:
        onCommand(LOWORD(wParam));
        return 0;
    case WM_CLOSE:
        // Closing only asks the loop to end; the window goes when the program's objects do.
        guarded([this] { FormClose(); });
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_SETTINGCHANGE:
        m_localeValues = rereadLocaleValues(m_localeValues);
        break;
    default:
        break;
    }
    return DefWindowProcA(handle(), message, wParam, lParam);
}

// A plain window does not keep the focus of its controls when another window takes it, so it is
// kept here and given back. The first activation runs the activation step.
void TLinkStowF1::onActivate(WPARAM wParam)
{
    if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus != nullptr && IsChild(handle(), focus))
            m_focusWhenInactive = focus;
        return;
    }
    const bool minimized = HIWORD(wParam) != 0;
    if (!minimized) {
        const bool focusKnown = m_focusWhenInactive != nullptr && IsWindow(m_focusWhenInactive);
        SetFocus(focusKnown ? m_focusWhenInactive : MemoURL);
    }
    if (!m_activated) {
        m_activated = true;
        guarded([this] { FormActivate(); });
    }
}

void TLinkStowF1::onCommand(int id)
{
    switch (id) {
    case IDOK: {
        // Enter on a focused button clicks it, as Space does.
        const HWND focus = GetFocus();
        for (HWND button : { ButtonParse, ButtonSaveIn, ButtonExit, ButtonSave }) {
            if (focus == button)
                onCommand(GetDlgCtrlID(button));
        }
        break;
    }
    case kIdButtonParse:
        guarded([this] { ButtonParseClick(); });
        break;
    case kIdButtonSave:
        guarded([this] { ButtonSaveClick(); });
        break;
    case kIdButtonSaveIn:
        guarded([this] { ButtonSaveInClick(); });
        break;
    case kIdButtonExit:
        guarded([this] { ButtonExitClick(); });
        break;
    case kIdAutomatic:
        guarded([this] { AutomaticClick(); });
        break;
    case kIdBefore:
        guarded([this] { BeforeClick(); });
        break;
    case kIdAfter:
        guarded([this] { AfterClick(); });
        break;
    case kIdSkipHTML:
        guarded([this] { SkipHTMLClick(); });
        break;
    default:
        break;
    }
}

// An error that a handler does not handle is shown, and the program waits for the next event.
template<typename Handler> void TLinkStowF1::guarded(Handler handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        m_tools.errorBoxes->showHandlerError(handle(), error.what());
    } catch (...) {
        m_tools.errorBoxes->showHandlerError(handle(), "Unknown error");
    }
}

void TLinkStowF1::FormActivate()
{
    const StartSettings settings = readStartSettings(SettingsReader(settingsFileOfThisProgram()));
    m_currentFolder = normalizeFolder(settings.defaultFolder);
    m_nameLengthLimit = settings.nameLengthLimit;
    SetWindowTextA(MemoFilename, "");
    SetWindowTextA(MemoURL, "");
    showCurrentFolder();
}

void TLinkStowF1::FormClose() { PostQuitMessage(0); }

void TLinkStowF1::ButtonExitClick() { PostQuitMessage(0); }

void TLinkStowF1::ButtonParseClick()
{
    NameMarks marks;
    marks.before = isChecked(kIdBefore);
    marks.automatic = isChecked(kIdAutomatic);
    marks.skipHtml = isChecked(kIdSkipHTML);
    std::string url;
    std::string name;
    bool found = false;
    parse(*m_tools.clipboard, marks, m_nameLengthLimit, url, name, found);
    SetWindowTextA(MemoURL, url.c_str());
    SetWindowTextA(MemoFilename, name.c_str());
}

// The file output goes before the error box, so that a failed save leaves nothing behind while
// the box waits for the user.
void TLinkStowF1::ButtonSaveClick()
{
    std::unique_ptr<FileOutput> file = m_tools.makeFile();
    const bool saved = quickSave(m_currentFolder, wholeText(MemoFilename), wholeText(MemoURL),
                                 { *m_tools.clock, m_localeValues, *file });
    file.reset();
    if (!saved)
        m_tools.errorBoxes->showSaveError(handle());
}

void TLinkStowF1::ButtonSaveInClick()
{
    const std::optional<std::string> chosen
        = m_tools.saveDialog->execute(handle(), saveInPresetName(wholeText(MemoFilename)), m_currentFolder);
    if (!chosen)
        return;
    std::unique_ptr<FileOutput> file = m_tools.makeFile();
    const SaveInResult result = saveIn(*chosen, wholeText(MemoURL), { *m_tools.clock, m_localeValues, *file });
    file.reset();
    m_currentFolder = result.currentFolder;
    showCurrentFolder();
    if (!result.saved)
        m_tools.errorBoxes->showSaveError(handle());
}

void TLinkStowF1::AutomaticClick() { checkNameSide(kIdAutomatic); }
void TLinkStowF1::BeforeClick() { checkNameSide(kIdBefore); }
void TLinkStowF1::AfterClick() { checkNameSide(kIdAfter); }

void TLinkStowF1::SkipHTMLClick()
{
    CheckMenuItem(Select, kIdSkipHTML, MF_BYCOMMAND | (isChecked(kIdSkipHTML) ? MF_UNCHECKED : MF_CHECKED));
}

void TLinkStowF1::checkNameSide(int item)
{
    for (int side : { kIdAutomatic, kIdBefore, kIdAfter })
        CheckMenuItem(Select, static_cast<UINT>(side), MF_BYCOMMAND | (side == item ? MF_CHECKED : MF_UNCHECKED));
}

bool TLinkStowF1::isChecked(int item) const
{
    return (GetMenuState(Select, static_cast<UINT>(item), MF_BYCOMMAND) & MF_CHECKED) != 0;
}

std::string TLinkStowF1::wholeText(HWND box) const
{
    std::string text(static_cast<size_t>(GetWindowTextLengthA(box)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(box, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The label is as wide as its text; its frame cuts off what does not fit.
void TLinkStowF1::showCurrentFolder()
{
    SetWindowTextA(LabelFolder, m_currentFolder.c_str());
    int width = scaled(kLabelWidth);
    const WindowDC dc(LabelFolder);
    if (dc.get() != nullptr && !m_currentFolder.empty()) {
        const SelectedFont selected(dc.get(), m_font.get());
        SIZE extent {};
        if (GetTextExtentPoint32A(dc.get(), m_currentFolder.c_str(), static_cast<int>(m_currentFolder.size()), &extent))
            width = extent.cx;
    }
    SetWindowPos(LabelFolder, nullptr, 0, 0, width, m_labelHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int runMessageLoop(TLinkStowF1& window)
{
    MSG message {};
    for (;;) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0)
            return static_cast<int>(message.wParam);
        if (got == -1)
            return 1;
        if (!window.translateDialogKeys(message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}

} // namespace linkstow
