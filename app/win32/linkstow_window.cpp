#include "app/win32/linkstow_window.h"

#include "app/win32/save_dialog.h"
#include "text/unicode_text.h"
#include "win32/locale_values_win32.h"
#include "win32/trash_win32.h"
#include "win32/win32_clipboard.h"

#include <stdexcept>
#include <utility>

namespace linkstow {

namespace {

using design::Control;
using design::ControlDesign;

std::wstring wide(std::string_view text) { return unicode::toUtf16<wchar_t>(text); }

ShellSeams win32Seams(HWND owner)
{
    return { [owner] { return std::make_unique<Win32Clipboard>(owner); }, systemLocaleValues, moveToRecycleBin };
}

} // namespace

TLinkStowF1::TLinkStowF1(HINSTANCE instance, WindowSeams seams, std::unique_ptr<SaveDialog> saveDialog,
                         std::unique_ptr<ErrorBoxes> errorBoxes)
    : m_instance(instance)
    , m_saveDialog(std::move(saveDialog))
    , m_errorBoxes(errorBoxes ? std::move(errorBoxes) : std::make_unique<SystemErrorBoxes>())
{
    registerWindowClass(instance, kClassName, windowProcedure);
    const DesignMenu menu = buildDesignMenu();
    MainMenuSelect = menu.bar;
    Select = menu.select;
    constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    // The window is tied to this object by its first message (WM_NCCREATE).
    const HWND window
        = CreateWindowExW(0, kClassName, wide(design::kWindowCaption).c_str(), style, design::kWindowPlace.x,
                          design::kWindowPlace.y, 0, 0, nullptr, MainMenuSelect, instance, this);
    if (window == nullptr) {
        DestroyMenu(MainMenuSelect);
        throw std::runtime_error("Cannot create the window");
    }
    m_window.reset(window);
    // The design's pixels are those of a screen of 96 dots per inch; the window's screen may
    // have more (or fewer), and the layout, its font and its icons follow it there.
    const int pixelsPerInch = pixelsPerInchOf(handle());
    m_scale = design::scaleForPixelsPerInch(pixelsPerInch);
    m_font = makeDesignFont(pixelsPerInch);
    showIcons();
    m_controls = buildDesignControls(handle(), instance, m_scale, m_font.get());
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
    box(Box::MemoURL).takeOver(MemoURL);
    box(Box::MemoFilename).takeOver(MemoFilename);
    ToolTips = buildToolTips(handle(), instance, m_controls);
    sizeToDesign(handle(), m_scale);
    placeOnScreen(handle());

    if (!m_saveDialog)
        m_saveDialog = std::make_unique<Win32SaveDialog>(handle());
    m_behaviour
        = std::make_unique<WindowBehaviour>(static_cast<WindowView&>(*this), std::move(seams), win32Seams(handle()));
}

// The window goes first, while the font and the seams that its controls use still exist.
TLinkStowF1::~TLinkStowF1() { m_window.reset(); }

// The window no longer uses the icons it had once it has the new ones, so they may go then.
void TLinkStowF1::showIcons()
{
    WindowIcons icons = loadWindowIcons(m_instance, m_scale);
    if (icons.big)
        SendMessageW(handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icons.big.get()));
    if (icons.small)
        SendMessageW(handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icons.small.get()));
    m_bigIcon = std::move(icons.big);
    m_smallIcon = std::move(icons.small);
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
    // No exception may cross the system's code that called us: it is shown as the behaviour shows
    // the errors of its handlers, and the window goes on.
    try {
        return self->handleMessage(message, wParam, lParam);
    } catch (...) {
        self->showErrorOfMessage();
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Within a catch block. Nothing is left to show an error of the error box itself.
void TLinkStowF1::showErrorOfMessage() noexcept
{
    try {
        showPlatformError(platformErrorTextOfCurrentError());
    } catch (...) { // NOLINT(bugprone-empty-catch)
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

void TLinkStowF1::showText(Box which, const std::string& text, bool readOnly) { box(which).showText(text, readOnly); }

std::string TLinkStowF1::shownText(Box which) { return box(which).shownText(); }

bool TLinkStowF1::edited(Box which) { return box(which).edited(); }

void TLinkStowF1::showFolder(const std::string& folder)
{
    const std::wstring text = wide(folder);
    SetWindowTextW(LabelFolder, text.c_str());
    sizeFolderLabel(LabelFolder, m_font.get(), text, m_scale);
}

// The window moved to a screen of another scale (or the scale changed): the font, every
// control's place, the window's size and its icons follow, in the place the system suggests. The
// new font is made first: where that fails, the window keeps its font and its scale.
void TLinkStowF1::onPixelsPerInchChange(int pixelsPerInch, const RECT& suggested)
{
    UniqueFont font = makeDesignFont(pixelsPerInch);
    m_scale = design::scaleForPixelsPerInch(pixelsPerInch);
    // The controls keep the old font until each has the new one.
    const UniqueFont oldFont = std::exchange(m_font, std::move(font));
    placeDesignControls(m_controls, m_scale, m_font.get());
    showFolder(m_behaviour->currentFolder());
    SetWindowPos(handle(), nullptr, suggested.left, suggested.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    sizeToDesign(handle(), m_scale);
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

void TLinkStowF1::showSaveError(const std::string& text) { m_errorBoxes->showSaveError(handle(), text); }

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
