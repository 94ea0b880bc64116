/*
 * Turns the design tables into Win32 objects: the window class, font, icons, menu, controls and
 * tool tips. Lengths in the tables are design units, which a design::Scale turns into pixels, so a
 * new DPI calls for a new font and for placing the controls and sizing the window again. The
 * control handles sit in one array indexed by the Control value: buildDesignControls fills it, and
 * the placing and tool tip functions read it. A window, font or menu that cannot be created throws
 * std::runtime_error.
 */
#include "app/win32/design_controls.h"

#include "text/unicode_text.h"
#include "window/placement.h"

#include <algorithm>
#include <commctrl.h>
#include <stdexcept>
#include <string>

namespace linkstow {

namespace {

using design::Control;
using design::ControlDesign;

std::wstring wide(std::string_view text) { return unicode::toUtf16<wchar_t>(text); }

[[noreturn]] void failed(const char* what) { throw std::runtime_error(what); }

// WS_CLIPSIBLINGS keeps a control from painting over siblings that overlap it from above, such as
// the boxes drawn inside a frame.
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
        // ES_WANTRETURN lets Enter start a new line where dialog keys would otherwise press the
        // default button. Without ES_AUTOHSCROLL a long line wraps at the box's edge.
        return { L"EDIT", kChild | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | ES_LEFT, WS_EX_CLIENTEDGE };
    case design::ControlKind::Label:
        // SS_NOPREFIX shows an '&' in a folder's name as it is. Text wider than the label is
        // clipped and not wrapped, which sizeFolderLabel relies on.
        return { L"STATIC", kChild | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0 };
    case design::ControlKind::Button:
        return { L"BUTTON", kChild | BS_PUSHBUTTON, 0 };
    }
    // Reached only by a value outside the cases above. With no default label there, a compiler can
    // warn about a kind that was left out.
    return { L"STATIC", kChild, 0 };
}

HWND buildControl(const ControlDesign& design, HWND parent, HINSTANCE instance, design::Scale scale, HFONT font)
{
    const ControlClass kind = classOf(design.kind);
    const DWORD style = kind.style | (design.tabStop ? WS_TABSTOP : 0);
    const design::Geometry& place = design.geometry;
    // For a child window the menu argument is its identifier, which comes back in WM_COMMAND; the
    // step through INT_PTR widens it to pointer size first.
    const HWND made
        = CreateWindowExW(kind.extendedStyle, kind.className, wide(design.text).c_str(), style, scale(place.left),
                          scale(place.top), scale(place.width), scale(place.height), parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(commandOf(design.control))), instance, nullptr);
    if (made == nullptr)
        failed("Cannot create a control");
    // The control only borrows the font, so the caller must keep it alive for as long as the
    // control uses it.
    SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return made;
}

} // namespace

// GetDpiForWindow came with Windows 10 (1607); before it, a program that is DPI aware sees the
// system's DPI on its screen's device context.
int pixelsPerInchOf(HWND window)
{
    using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
    // Looked up once at run time, because a direct import would keep the program from starting on
    // a Windows without the function.
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowCall>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow != nullptr && window != nullptr) {
        if (const UINT dpi = getDpiForWindow(window); dpi > 0)
            return static_cast<int>(dpi);
    }
    const WindowDC dc(nullptr);
    const int dpi = dc.get() != nullptr ? GetDeviceCaps(dc.get(), LOGPIXELSY) : 0;
    // Falls back to the design's own resolution, so that callers never scale by zero.
    return dpi > 0 ? dpi : design::kDesignPixelsPerInch;
}

void registerWindowClass(HINSTANCE instance, const wchar_t* className, WNDPROC procedure)
{
    WNDCLASSEXW windowClass {};
    if (GetClassInfoExW(instance, className, &windowClass))
        return;
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    const std::wstring icon = wide(design::kIconResource);
    // LR_SHARED leaves both class icons to the system; nobody here may destroy them.
    windowClass.hIcon = static_cast<HICON>(
        LoadImageW(instance, icon.c_str(), IMAGE_ICON, design::kIconSize, design::kIconSize, LR_SHARED));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(
        instance, icon.c_str(), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour stands in for a brush as its index plus one, so that index 0 is not taken
    // for a null brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = className;
    if (!RegisterClassExW(&windowClass))
        failed("Cannot register the window class");
}

UniqueFont makeDesignFont(int pixelsPerInch)
{
    // A point is 1/72 inch, and the minus sign asks for the height of the characters without the
    // internal leading: 9 points at 96 pixels per inch give -12.
    UniqueFont font(CreateFontW(-MulDiv(design::kFontPoints, pixelsPerInch, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                                FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_DONTCARE, wide(design::kFontName).c_str()));
    if (!font)
        failed("Cannot create the font");
    return font;
}

WindowIcons loadWindowIcons(HINSTANCE instance, design::Scale scale)
{
    const auto load = [instance, scale](int designPixels) {
        const int size = scale(designPixels);
        // Loaded without LR_SHARED, so each icon belongs to its UniqueIcon and must outlive its
        // use by the window. A failed load gives an empty icon and does not throw.
        return UniqueIcon(
            static_cast<HICON>(LoadImageW(instance, wide(design::kIconResource).c_str(), IMAGE_ICON, size, size, 0)));
    };
    return { load(GetSystemMetrics(SM_CXICON)), load(GetSystemMetrics(SM_CXSMICON)) };
}

// Plain check marks: radio bullets would need MFT_RADIOCHECK.
DesignMenu buildDesignMenu()
{
    const DesignMenu menu { CreateMenu(), CreatePopupMenu() };
    if (menu.bar == nullptr || menu.select == nullptr)
        failed("Cannot create the menu");
    for (const design::MenuItemDesign& item : design::kMenuItems) {
        const bool appended = item.separator
            ? AppendMenuW(menu.select, MF_SEPARATOR, 0, nullptr)
            : AppendMenuW(menu.select, MF_STRING, static_cast<UINT_PTR>(commandOf(item.item)),
                          wide(item.caption).c_str());
        if (!appended)
            failed("Cannot build the menu");
    }
    // With MF_POPUP the identifier argument carries the submenu's handle. From here on the bar
    // owns the submenu and destroys it along with itself.
    if (!AppendMenuW(menu.bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(menu.select),
                     wide(design::kMenuCaption).c_str()))
        failed("Cannot build the menu");
    return menu;
}

// The dialog keys visit the tab stops in the order of creation, which is also the stacking from
// top to bottom: the controls are made in the design's tab order, so that the frames, whose tab
// positions come after the boxes', lie below the boxes drawn inside them.
DesignControls buildDesignControls(HWND window, HINSTANCE instance, design::Scale scale, HFONT font)
{
    DesignControls controls {};
    const auto build = [&](const ControlDesign& design) {
        // A parent must be built before its children: until then its entry is null, and creating a
        // child window without a parent fails.
        const HWND parent = design.parent ? controls.at(static_cast<size_t>(*design.parent)) : window;
        controls.at(static_cast<size_t>(design.control)) = buildControl(design, parent, instance, scale, font);
    };
    for (const Control control : design::inTabOrder())
        build(design::designOf(control));
    // Controls without a tab position come last, and so lie below their siblings from the first
    // pass.
    for (const ControlDesign& design : design::kControls) {
        if (!design.tabOrder)
            build(design);
    }
    return controls;
}

// SWP_NOZORDER preserves the stacking, and with it the tab order, set at creation. The folder
// label returns to its design width too, so sizeFolderLabel has to run again afterwards. The
// previous font may be deleted only once each control has the new one.
void placeDesignControls(const DesignControls& controls, design::Scale scale, HFONT font)
{
    for (const ControlDesign& design : design::kControls) {
        const HWND made = controls.at(static_cast<size_t>(design.control));
        const design::Geometry& place = design.geometry;
        SetWindowPos(made, nullptr, scale(place.left), scale(place.top), scale(place.width), scale(place.height),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
}

HWND buildToolTips(HWND window, HINSTANCE instance, const DesignControls& controls)
{
    const HWND tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX, CW_USEDEFAULT,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr, instance, nullptr);
    if (tips == nullptr)
        failed("Cannot create the tool tips");
    for (const ControlDesign& design : design::kControls) {
        if (design.toolTip.empty())
            continue;
        // A named string, because lpszText takes a writable pointer that must stay valid during
        // the message.
        std::wstring tip = wide(design.toolTip);
        TOOLINFOW tool {};
        tool.cbSize = sizeof(tool);
        // uId holds a control's handle and not a number, and the tool tip window watches that
        // control's mouse messages itself, so the message loop need not relay them.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = window;
        tool.uId = reinterpret_cast<UINT_PTR>(controls.at(static_cast<size_t>(design.control)));
        tool.lpszText = tip.data();
        if (!SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)))
            failed("Cannot add a tool tip");
    }
    // The delay travels in the low word, so it must fit in 16 bits.
    SendMessageW(tips, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(design::kToolTipShowDelayMs, 0));
    SendMessageW(tips, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(design::kToolTipHideDelayMs, 0));
    return tips;
}

// The outer size follows from the client area; a menu bar that wraps is measured afterwards.
void sizeToDesign(HWND window, design::Scale scale)
{
    const int width = scale(design::kClientSize.width);
    const int height = scale(design::kClientSize.height);
    RECT outer { 0, 0, width, height };
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const DWORD extendedStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    // TRUE allows for a menu bar of one line only. The rectangle grows to negative left and top
    // values, hence the subtractions below.
    if (!AdjustWindowRectEx(&outer, style, TRUE, extendedStyle))
        failed("Cannot size the window");
    SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client {};
    // Adds what the client area lacks. If 300 pixels of height are wanted and a second menu line
    // leaves 280, the outer height grows by 20.
    if (GetClientRect(window, &client) && (client.right != width || client.bottom != height))
        SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left + width - client.right,
                     outer.bottom - outer.top + height - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Needs the window's final size, so it belongs after sizeToDesign. If the window or its monitor
// cannot be measured, the window stays where it is.
void placeOnScreen(HWND window)
{
    RECT outer {};
    MONITORINFO monitor {};
    monitor.cbSize = sizeof(monitor);
    if (!GetWindowRect(window, &outer)
        || !GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const RECT& work = monitor.rcWork;
    // The work area leaves out the taskbar, and its left and top may be other than zero, even
    // negative, on a second monitor.
    const design::Point place
        = placeInside(design::kWindowPlace, { outer.right - outer.left, outer.bottom - outer.top },
                      { work.left, work.top, work.right - work.left, work.bottom - work.top });
    SetWindowPos(window, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The frame's edge stays visible, and the rest of a long folder is cut off.
void sizeFolderLabel(HWND label, HFONT font, std::wstring_view text, design::Scale scale)
{
    const design::Geometry& designed = design::designOf(Control::LabelFolder).geometry;
    // The design width stays in use for an empty text or a failed measurement.
    int width = scale(designed.width);
    const WindowDC dc(label);
    if (dc.get() != nullptr && !text.empty()) {
        // A device context does not take over the control's font, so the text would otherwise be
        // measured in another one.
        const SelectedFont selected(dc.get(), font);
        SIZE extent {};
        if (GetTextExtentPoint32W(dc.get(), text.data(), static_cast<int>(text.size()), &extent))
            width = extent.cx;
    }
    // With a limit of 300, a text of 420 pixels gets 300 and one of 120 gets 120, even if the
    // design width is larger.
    width = std::min(width, design::folderLabelWidthLimit(scale));
    SetWindowPos(label, nullptr, 0, 0, width, scale(designed.height), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace linkstow
