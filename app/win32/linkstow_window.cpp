#include "app/win32/linkstow_window.h"

#include "app/win32/locale_values_win32.h"
#include "app/win32/save_dialog.h"
#include "app/win32/win32_clipboard.h"
#include "text/unicode_text.h"
#include "window/placement.h"

#include <algorithm>
#include <commctrl.h>
#include <exception>
#include <stdexcept>

namespace linkstow {

namespace {

using design::Control;
using design::ControlDesign;
using design::MenuItem;

constexpr UINT_PTR kBoxSubclassId = 1;

std::wstring wide(std::string_view text) { return unicode::toUtf16<wchar_t>(text); }

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;

// The window class, styles and extended styles of a kind of control.
struct ControlClass
{
    const wchar_t* className;
    DWORD style;
    DWORD extendedStyle;
};

ControlClass classOf(design::ControlKind kind)
{
    switch (kind) {
    case design::ControlKind::Frame:
        return { L"BUTTON", kChild | BS_GROUPBOX, 0 };
    case design::ControlKind::TextBox:
        return { L"EDIT", kChild | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | ES_LEFT, WS_EX_CLIENTEDGE };
    case design::ControlKind::Label:
        return { L"STATIC", kChild | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0 };
    case design::ControlKind::Button:
        return { L"BUTTON", kChild | BS_PUSHBUTTON, 0 };
    }
    return { L"STATIC", kChild, 0 };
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
    WNDCLASSEXW windowClass {};
    if (GetClassInfoExW(instance, TLinkStowF1::kClassName, &windowClass))
        return;
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    const std::wstring icon = wide(design::kIconResource);
    windowClass.hIcon = static_cast<HICON>(
        LoadImageW(instance, icon.c_str(), IMAGE_ICON, design::kIconSize, design::kIconSize, LR_SHARED));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(
        instance, icon.c_str(), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = TLinkStowF1::kClassName;
    if (!RegisterClassExW(&windowClass))
        throw std::runtime_error("Cannot register the window class");
}

[[noreturn]] void failed(const char* what) { throw std::runtime_error(what); }

std::wstring wideWindowText(HWND window)
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The screen's pixels per inch where the window is. GetDpiForWindow came with Windows 10 (1607);
// before it, a program that is DPI aware sees the system's DPI on its screen's device context.
int pixelsPerInchOf(HWND window)
{
    using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowCall>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow != nullptr && window != nullptr) {
        if (const UINT dpi = getDpiForWindow(window); dpi > 0)
            return static_cast<int>(dpi);
    }
    const WindowDC dc(nullptr);
    const int dpi = dc.get() != nullptr ? GetDeviceCaps(dc.get(), LOGPIXELSY) : 0;
    return dpi > 0 ? dpi : design::kDesignPixelsPerInch;
}

ShellSeams win32Seams(HWND owner)
{
    return { [owner] { return std::make_unique<Win32Clipboard>(owner); }, systemLocaleValues };
}

// The designed place, moved in as far as the work area of the window's monitor (the screen less
// the task bar) needs to hold the whole window at the monitor's scale.
void placeOnScreen(HWND window)
{
    RECT outer {};
    MONITORINFO monitor {};
    monitor.cbSize = sizeof(monitor);
    if (!GetWindowRect(window, &outer)
        || !GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const RECT& work = monitor.rcWork;
    const design::Point place
        = placeInside(design::kWindowPlace, { outer.right - outer.left, outer.bottom - outer.top },
                      { work.left, work.top, work.right - work.left, work.bottom - work.top });
    SetWindowPos(window, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

TLinkStowF1::TLinkStowF1(HINSTANCE instance, WindowSeams seams, std::unique_ptr<SaveDialog> saveDialog,
                         std::unique_ptr<ErrorBoxes> errorBoxes)
    : m_instance(instance)
    , m_shownTexts { wide(design::designOf(Control::MemoURL).text), wide(design::designOf(Control::MemoFilename).text) }
    , m_saveDialog(std::move(saveDialog))
    , m_errorBoxes(errorBoxes ? std::move(errorBoxes) : std::make_unique<SystemErrorBoxes>())
{
    registerWindowClass(instance, windowProcedure);
    buildMenu();
    constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    // The window is tied to this object by its first message (WM_NCCREATE).
    const HWND window
        = CreateWindowExW(0, kClassName, wide(design::kWindowCaption).c_str(), style, design::kWindowPlace.x,
                          design::kWindowPlace.y, 0, 0, nullptr, MainMenuSelect, instance, this);
    if (window == nullptr) {
        DestroyMenu(MainMenuSelect);
        failed("Cannot create the window");
    }
    m_window.reset(window);
    // The design's pixels are those of a screen of 96 dots per inch; the window's screen may
    // have more (or fewer), and the layout, its font and its icons follow it there.
    m_pixelsPerInch = pixelsPerInchOf(handle());
    m_scale = design::scaleForPixelsPerInch(m_pixelsPerInch);
    buildFont();
    showIcons();
    buildControls();
    buildToolTips();
    sizeToDesign();
    placeOnScreen(handle());

    if (!m_saveDialog)
        m_saveDialog = std::make_unique<Win32SaveDialog>(handle());
    m_behaviour
        = std::make_unique<WindowBehaviour>(static_cast<WindowView&>(*this), std::move(seams), win32Seams(handle()));
    showMarks(m_behaviour->marks());
}

// The window goes first, while the font and the seams that its controls use still exist.
TLinkStowF1::~TLinkStowF1() { m_window.reset(); }

// The design's font in points at the screen's pixels per inch. The layout does not follow the
// font: a font that the system substitutes, with a text height of its own, keeps the design's size.
void TLinkStowF1::buildFont()
{
    UniqueFont font(CreateFontW(-MulDiv(design::kFontPoints, m_pixelsPerInch, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                                FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_DONTCARE, wide(design::kFontName).c_str()));
    if (!font)
        failed("Cannot create the font");
    m_font = std::move(font);
}

// MAINICON at the sizes of the window's screen: the caption's small icon and the task bar's.
void TLinkStowF1::showIcons()
{
    const auto load = [this](int designPixels) {
        const int size = m_scale(designPixels);
        return UniqueIcon(
            static_cast<HICON>(LoadImageW(m_instance, wide(design::kIconResource).c_str(), IMAGE_ICON, size, size, 0)));
    };
    UniqueIcon big = load(GetSystemMetrics(SM_CXICON));
    UniqueIcon small = load(GetSystemMetrics(SM_CXSMICON));
    if (big)
        SendMessageW(handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.get()));
    if (small)
        SendMessageW(handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.get()));
    // The window no longer uses the icons it had, so they may go now.
    m_bigIcon = std::move(big);
    m_smallIcon = std::move(small);
}

// Plain check marks: radio bullets would need MFT_RADIOCHECK.
void TLinkStowF1::buildMenu()
{
    MainMenuSelect = CreateMenu();
    Select = CreatePopupMenu();
    if (MainMenuSelect == nullptr || Select == nullptr)
        failed("Cannot create the menu");
    for (const design::MenuItemDesign& item : design::kMenuItems) {
        const bool appended = item.separator
            ? AppendMenuW(Select, MF_SEPARATOR, 0, nullptr)
            : AppendMenuW(Select, MF_STRING, static_cast<UINT_PTR>(commandOf(item.item)), wide(item.caption).c_str());
        if (!appended)
            failed("Cannot build the menu");
    }
    if (!AppendMenuW(MainMenuSelect, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(Select),
                     wide(design::kMenuCaption).c_str()))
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
        SendMessageW(box, EM_SETLIMITTEXT, 0, 0); // no limit of the program's own
        if (!SetWindowSubclass(box, boxProcedure, kBoxSubclassId, 0))
            failed("Cannot take over the keys of a text box");
    }
}

void TLinkStowF1::buildControl(const ControlDesign& design)
{
    const ControlClass kind = classOf(design.kind);
    const DWORD style = kind.style | (design.tabStop ? WS_TABSTOP : 0);
    const HWND parent = design.parent ? control(*design.parent) : handle();
    const design::Geometry& place = design.geometry;
    const HWND made = CreateWindowExW(
        kind.extendedStyle, kind.className, wide(design.text).c_str(), style, m_scale(place.left), m_scale(place.top),
        m_scale(place.width), m_scale(place.height), parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(commandOf(design.control))), m_instance, nullptr);
    if (made == nullptr)
        failed("Cannot create a control");
    SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.get()), FALSE);
    m_controls.at(static_cast<size_t>(design.control)) = made;
}

void TLinkStowF1::buildToolTips()
{
    ToolTips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, handle(), nullptr, m_instance, nullptr);
    if (ToolTips == nullptr)
        failed("Cannot create the tool tips");
    for (const ControlDesign& design : design::kControls) {
        if (design.toolTip.empty())
            continue;
        std::wstring tip = wide(design.toolTip);
        TOOLINFOW tool {};
        tool.cbSize = sizeof(tool);
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = handle();
        tool.uId = reinterpret_cast<UINT_PTR>(control(design.control));
        tool.lpszText = tip.data();
        if (!SendMessageW(ToolTips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)))
            failed("Cannot add a tool tip");
    }
    SendMessageW(ToolTips, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(design::kToolTipShowDelayMs, 0));
    SendMessageW(ToolTips, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(design::kToolTipHideDelayMs, 0));
}

// The outer size follows from the client area; a menu bar that wraps is measured afterwards.
void TLinkStowF1::sizeToDesign()
{
    const int width = m_scale(design::kClientSize.width);
    const int height = m_scale(design::kClientSize.height);
    RECT outer { 0, 0, width, height };
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(handle(), GWL_STYLE));
    const DWORD extendedStyle = static_cast<DWORD>(GetWindowLongPtrW(handle(), GWL_EXSTYLE));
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

bool TLinkStowF1::translateDialogKeys(MSG& message) { return IsDialogMessageW(handle(), &message) != 0; }

LRESULT CALLBACK TLinkStowF1::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* created = static_cast<TLinkStowF1*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        created->m_hwnd = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto* self = reinterpret_cast<TLinkStowF1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        if (self != nullptr)
            self->m_hwnd = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // Until the behaviour exists, the window is still being built and handles nothing itself.
    if (self == nullptr || !self->m_behaviour)
        return DefWindowProcW(window, message, wParam, lParam);
    // No exception may cross the system's code that called us.
    try {
        return self->handleMessage(message, wParam, lParam);
    } catch (...) {
        return DefWindowProcW(window, message, wParam, lParam);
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
        m_behaviour->FormClose();
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_SETTINGCHANGE:
        m_behaviour->LocaleChange();
        break;
    case WM_DPICHANGED:
        onPixelsPerInchChange(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    default:
        break;
    }
    return DefWindowProcW(handle(), message, wParam, lParam);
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
    m_behaviour->FormActivate();
}

void TLinkStowF1::onCommand(int id)
{
    // Enter on a focused button clicks it, as Space does.
    const HWND focus = GetFocus();
    for (const ControlDesign& design : design::kControls) {
        const bool entered = id == IDOK && design::pressedByEnter(design.kind) && focus == control(design.control);
        if (entered || id == commandOf(design.control))
            run(handlerOf(design.control));
    }
    for (const design::MenuItemDesign& design : design::kMenuItems) {
        if (id == commandOf(design.item))
            run(handlerOf(design.item));
    }
}

void TLinkStowF1::run(Handler handler)
{
    if (handler != nullptr)
        (m_behaviour.get()->*handler)();
}

void TLinkStowF1::showText(Box box, const std::string& text, bool readOnly)
{
    std::wstring& shown = m_shownTexts.at(static_cast<size_t>(box));
    shown = wide(text);
    SetWindowTextW(boxWindow(box), shown.c_str());
    SendMessageW(boxWindow(box), EM_SETREADONLY, readOnly, 0);
}

std::string TLinkStowF1::shownText(Box box)
{
    return unicode::toUtf8(std::wstring_view(wideWindowText(boxWindow(box))));
}

// A box changed since, by the person or by another program, shows another text than it was given.
bool TLinkStowF1::edited(Box box)
{
    return wideWindowText(boxWindow(box)) != m_shownTexts.at(static_cast<size_t>(box));
}

// The label is as wide as its text, but no wider than its frame leaves room for: the frame's
// edge stays visible, and the rest of a long folder is cut off.
void TLinkStowF1::showFolder(const std::string& folder)
{
    const std::wstring text = wide(folder);
    SetWindowTextW(LabelFolder, text.c_str());
    const design::Geometry& designed = design::designOf(Control::LabelFolder).geometry;
    int width = m_scale(designed.width);
    const WindowDC dc(LabelFolder);
    if (dc.get() != nullptr && !text.empty()) {
        const SelectedFont selected(dc.get(), m_font.get());
        SIZE extent {};
        if (GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &extent))
            width = extent.cx;
    }
    width = std::min(width, design::folderLabelWidthLimit(m_scale));
    SetWindowPos(LabelFolder, nullptr, 0, 0, width, m_scale(designed.height),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window moved to a screen of another scale (or the scale changed): the font, every
// control's place, the window's size and its icons follow, in the place the system suggests.
void TLinkStowF1::onPixelsPerInchChange(int pixelsPerInch, const RECT& suggested)
{
    m_pixelsPerInch = pixelsPerInch;
    m_scale = design::scaleForPixelsPerInch(pixelsPerInch);
    // The controls keep the old font until each has the new one.
    const UniqueFont oldFont = std::move(m_font);
    buildFont();
    for (const ControlDesign& design : design::kControls) {
        const HWND made = control(design.control);
        const design::Geometry& place = design.geometry;
        SetWindowPos(made, nullptr, m_scale(place.left), m_scale(place.top), m_scale(place.width),
                     m_scale(place.height), SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.get()), TRUE);
    }
    showFolder(m_behaviour->currentFolder());
    SetWindowPos(handle(), nullptr, suggested.left, suggested.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    sizeToDesign();
    showIcons();
}

void TLinkStowF1::showMarks(const NameMarks& marks)
{
    for (const design::MenuItemDesign& item : design::kMenuItems) {
        if (!item.separator)
            CheckMenuItem(Select, static_cast<UINT>(commandOf(item.item)),
                          MF_BYCOMMAND | (isChecked(marks, item.item) ? MF_CHECKED : MF_UNCHECKED));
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
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0)
            return static_cast<int>(message.wParam);
        if (got == -1)
            return 1;
        if (!window.translateDialogKeys(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

} // namespace linkstow
