#include "linkstow_window.h"

#include "locale_values_win32.h"
#include "save_dialog.h"
#include "win32_clipboard.h"

#include <commctrl.h>
#include <exception>
#include <stdexcept>

namespace linkstow {

namespace {

using design::Control;
using design::ControlDesign;
using design::MenuItem;

constexpr UINT_PTR kBoxSubclassId = 1;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;

// The window class, styles and extended styles of a kind of control.
struct ControlClass
{
    const char* className;
    DWORD style;
    DWORD extendedStyle;
};

ControlClass classOf(design::ControlKind kind)
{
    switch (kind) {
    case design::ControlKind::Frame:
        return { "BUTTON", kChild | BS_GROUPBOX, 0 };
    case design::ControlKind::TextBox:
        return { "EDIT", kChild | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | ES_LEFT, WS_EX_CLIENTEDGE };
    case design::ControlKind::Label:
        return { "STATIC", kChild | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0 };
    case design::ControlKind::Button:
        return { "BUTTON", kChild | BS_PUSHBUTTON, 0 };
    }
    return { "STATIC", kChild, 0 };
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
    const std::string icon(design::kIconResource);
    windowClass.hIcon
        = static_cast<HICON>(LoadImageA(instance, icon.c_str(), IMAGE_ICON, design::kIconSize, design::kIconSize, 0));
    windowClass.hIconSm = static_cast<HICON>(LoadImageA(
        instance, icon.c_str(), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = TLinkStowF1::kClassName;
    if (!RegisterClassExA(&windowClass))
        throw std::runtime_error("Cannot register the window class");
}

[[noreturn]] void failed(const char* what) { throw std::runtime_error(what); }

std::string windowText(HWND window)
{
    std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

WindowSeams withWin32Seams(WindowSeams seams, HWND owner)
{
    if (!seams.clipboard)
        seams.clipboard = std::make_unique<Win32Clipboard>(owner);
    if (!seams.localeValues)
        seams.localeValues = systemLocaleValues;
    return seams;
}

// The design-named handlers of the controls and the menu items that have one.
struct Handler
{
    int command;
    void (TLinkStowF1::*handler)();
};
const Handler kHandlers[] = {
    { commandOf(Control::ButtonParse), &TLinkStowF1::ButtonParseClick },
    { commandOf(Control::ButtonSave), &TLinkStowF1::ButtonSaveClick },
    { commandOf(Control::ButtonSaveIn), &TLinkStowF1::ButtonSaveInClick },
    { commandOf(Control::ButtonExit), &TLinkStowF1::ButtonExitClick },
    { commandOf(MenuItem::Automatic), &TLinkStowF1::AutomaticClick },
    { commandOf(MenuItem::Before), &TLinkStowF1::BeforeClick },
    { commandOf(MenuItem::After), &TLinkStowF1::AfterClick },
    { commandOf(MenuItem::SkipHTML), &TLinkStowF1::SkipHTMLClick },
};

} // namespace

TLinkStowF1::TLinkStowF1(HINSTANCE instance, WindowSeams seams, std::unique_ptr<SaveDialog> saveDialog,
                         std::unique_ptr<ErrorBoxes> errorBoxes)
    : m_instance(instance)
    , m_boxTexts { BoxText(std::string(design::designOf(Control::MemoURL).text)),
                   BoxText(std::string(design::designOf(Control::MemoFilename).text)) }
    , m_saveDialog(std::move(saveDialog))
    , m_errorBoxes(errorBoxes ? std::move(errorBoxes) : std::make_unique<SystemErrorBoxes>())
{
    registerWindowClass(instance, windowProcedure);
    buildFont();
    buildMenu();
    constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    const std::string caption(design::kWindowCaption);
    // The window is tied to this object by its first message (WM_NCCREATE).
    const HWND window = CreateWindowExA(0, kClassName, caption.c_str(), style, design::kWindowPlace.x,
                                        design::kWindowPlace.y, 0, 0, nullptr, MainMenuSelect, instance, this);
    if (window == nullptr) {
        DestroyMenu(MainMenuSelect);
        failed("Cannot create the window");
    }
    m_window.reset(window);
    buildControls();
    buildToolTips();
    sizeToDesign();

    if (!m_saveDialog)
        m_saveDialog = std::make_unique<Win32SaveDialog>(handle());
    m_behaviour = std::make_unique<WindowBehaviour>(static_cast<WindowView&>(*this),
                                                    withWin32Seams(std::move(seams), handle()));
    showMarks(m_behaviour->marks());
}

// The window goes first, while the font and the seams that its controls use still exist.
TLinkStowF1::~TLinkStowF1() { m_window.reset(); }

void TLinkStowF1::buildFont()
{
    const WindowDC dc(nullptr);
    const int pixelsPerInch = dc.get() != nullptr ? GetDeviceCaps(dc.get(), LOGPIXELSY) : design::kDesignPixelsPerInch;
    const std::string face(design::kFontName);
    m_font.reset(CreateFontA(-MulDiv(design::kFontPoints, pixelsPerInch, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, face.c_str()));
    if (!m_font)
        failed("Cannot create the font");
    // The layout scales with the height of the font's text.
    const SelectedFont selected(dc.get(), m_font.get());
    TEXTMETRICA metrics {};
    if (dc.get() != nullptr && GetTextMetricsA(dc.get(), &metrics) && metrics.tmHeight > 0)
        m_scale = design::scaleForTextHeight(metrics.tmHeight);
}

// Plain check marks: radio bullets would need MFT_RADIOCHECK.
void TLinkStowF1::buildMenu()
{
    MainMenuSelect = CreateMenu();
    Select = CreatePopupMenu();
    if (MainMenuSelect == nullptr || Select == nullptr)
        failed("Cannot create the menu");
    for (const design::MenuItemDesign& item : design::kMenuItems) {
        const std::string caption(item.caption);
        const bool appended = item.separator
            ? AppendMenuA(Select, MF_SEPARATOR, 0, nullptr)
            : AppendMenuA(Select, MF_STRING, static_cast<UINT_PTR>(commandOf(item.item)), caption.c_str());
        if (!appended)
            failed("Cannot build the menu");
    }
    const std::string caption(design::kMenuCaption);
    if (!AppendMenuA(MainMenuSelect, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(Select), caption.c_str()))
        failed("Cannot build the menu");
}

// The dialog keys visit the tab stops in the order of creation, which is also the stacking from
// top to bottom: the controls are made in the design's tab order, so that the frames, whose tab
// positions come after the boxes', lie below the boxes drawn inside them.
void TLinkStowF1::buildControls()
{
    for (const Control control : design::inTabOrder())
        buildControl(design::designOf(control));
    for (const ControlDesign& design : design::kControls) {
        if (!design.tabOrder)
            buildControl(design);
    }
    MemoURL = control(Control::MemoURL);
    MemoFilename = control(Control::MemoFilename);
    ButtonParse = control(Control::ButtonParse);
    ButtonSaveIn = control(Control::ButtonSaveIn);
    GroupBox1 = control(Control::GroupBox1);
    GroupBox2 = control(Control::GroupBox2);
    GroupBox3 = control(Control::GroupBox3);
    LabelFolder = control(Control::LabelFolder);
    ButtonExit = control(Control::ButtonExit);
    ButtonSave = control(Control::ButtonSave);
    for (HWND box : { MemoURL, MemoFilename }) {
        SendMessageA(box, EM_SETLIMITTEXT, 0, 0); // no limit of the program's own
        if (!SetWindowSubclass(box, boxProcedure, kBoxSubclassId, 0))
            failed("Cannot take over the keys of a text box");
    }
}

void TLinkStowF1::buildControl(const ControlDesign& design)
{
    const ControlClass kind = classOf(design.kind);
    const DWORD style = kind.style | (design.tabStop ? WS_TABSTOP : 0);
    const HWND parent = design.parent ? control(*design.parent) : handle();
    const std::string text(design.text);
    const design::Geometry& place = design.geometry;
    const HWND made = CreateWindowExA(kind.extendedStyle, kind.className, text.c_str(), style, m_scale(place.left),
                                      m_scale(place.top), m_scale(place.width), m_scale(place.height), parent,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(commandOf(design.control))),
                                      m_instance, nullptr);
    if (made == nullptr)
        failed("Cannot create a control");
    SendMessageA(made, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.get()), FALSE);
    m_controls.at(static_cast<size_t>(design.control)) = made;
}

void TLinkStowF1::buildToolTips()
{
    ToolTips = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, handle(), nullptr, m_instance, nullptr);
    if (ToolTips == nullptr)
        failed("Cannot create the tool tips");
    for (const ControlDesign& design : design::kControls) {
        if (design.toolTip.empty())
            continue;
        std::string tip(design.toolTip);
        TOOLINFOA tool {};
        tool.cbSize = sizeof(tool);
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = handle();
        tool.uId = reinterpret_cast<UINT_PTR>(control(design.control));
        tool.lpszText = tip.data();
        if (!SendMessageA(ToolTips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)))
            failed("Cannot add a tool tip");
    }
    SendMessageA(ToolTips, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(design::kToolTipShowDelayMs, 0));
    SendMessageA(ToolTips, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(design::kToolTipHideDelayMs, 0));
}

// The outer size follows from the client area; a menu bar that wraps is measured afterwards.
void TLinkStowF1::sizeToDesign()
{
    const int width = m_scale(design::kClientSize.width);
    const int height = m_scale(design::kClientSize.height);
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
    // Until the behaviour exists, the window is still being built and handles nothing itself.
    if (self == nullptr || !self->m_behaviour)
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
        FormClose();
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_SETTINGCHANGE:
        m_behaviour->LocaleChange();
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
    FormActivate();
}

void TLinkStowF1::onCommand(int id)
{
    if (id == IDOK) {
        // Enter on a focused button clicks it, as Space does.
        const HWND focus = GetFocus();
        for (HWND button : { ButtonParse, ButtonSaveIn, ButtonExit, ButtonSave }) {
            if (focus == button)
                onCommand(GetDlgCtrlID(button));
        }
        return;
    }
    for (const Handler& handler : kHandlers) {
        if (handler.command == id)
            (this->*handler.handler)();
    }
}

// The box holds the bytes it was given for as long as it shows what it was given; a box changed
// since, by the person or by another program, holds what it shows.
std::string TLinkStowF1::wholeText(Box box)
{
    BoxText& text = boxText(box);
    std::string shown = windowText(boxWindow(box));
    if (text.keeps() && shown == BoxText::shownPart(text.kept()))
        return text.kept();
    text.forget();
    SendMessageA(boxWindow(box), EM_SETREADONLY, FALSE, 0);
    return shown;
}

void TLinkStowF1::setWholeText(Box box, const std::string& text)
{
    SetWindowTextA(boxWindow(box), BoxText::shownPart(text).c_str());
    boxText(box).keep(text);
    SendMessageA(boxWindow(box), EM_SETREADONLY, boxText(box).holdsMoreThanShown(), 0);
}

// The label is as wide as its text; its frame cuts off what does not fit.
void TLinkStowF1::showFolder(const std::string& folder)
{
    SetWindowTextA(LabelFolder, folder.c_str());
    const design::Geometry& designed = design::designOf(Control::LabelFolder).geometry;
    int width = m_scale(designed.width);
    const WindowDC dc(LabelFolder);
    if (dc.get() != nullptr && !folder.empty()) {
        const SelectedFont selected(dc.get(), m_font.get());
        SIZE extent {};
        if (GetTextExtentPoint32A(dc.get(), folder.c_str(), static_cast<int>(folder.size()), &extent))
            width = extent.cx;
    }
    SetWindowPos(LabelFolder, nullptr, 0, 0, width, m_scale(designed.height),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TLinkStowF1::showMarks(const WindowMarks& marks)
{
    for (const design::MenuItemDesign& item : design::kMenuItems) {
        if (!item.separator)
            CheckMenuItem(Select, static_cast<UINT>(commandOf(item.item)),
                          MF_BYCOMMAND | (marks.checked(item.item) ? MF_CHECKED : MF_UNCHECKED));
    }
}

std::optional<std::string> TLinkStowF1::askSavePath(const std::string& presetName, const std::string& initialFolder)
{
    return m_saveDialog->execute(presetName, initialFolder);
}

void TLinkStowF1::showSaveError() { m_errorBoxes->showSaveError(handle()); }

void TLinkStowF1::showPlatformError(const std::string& text) { m_errorBoxes->showPlatformError(handle(), text); }

void TLinkStowF1::quit() { PostQuitMessage(0); }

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
