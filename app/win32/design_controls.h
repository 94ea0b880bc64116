#pragma once

#include "win32/win32_handles.h"
#include "window/design.h"

#include <array>
#include <string_view>
#include <windows.h>

// The design's window built with the Windows API: its class, font, icons, menu, controls, tool
// tips and sizes, each from the design's tables and scaled by one factor.
namespace linkstow {

// Command numbers of the controls and the menu items, in the order of the design's tables; none
// is IDOK or IDCANCEL, which the dialog keys Enter and Esc send.
constexpr int commandOf(design::Control control) { return 100 + static_cast<int>(control); }
constexpr int commandOf(design::MenuItem item) { return 200 + static_cast<int>(item); }

// The screen's pixels per inch where the window is.
int pixelsPerInchOf(HWND window);

// The window class of the given name with the program's icon, registered once.
void registerWindowClass(HINSTANCE instance, const wchar_t* className, WNDPROC procedure);

// The design's font in points at the pixels per inch. The layout does not follow the font: a font
// that the system substitutes, with a text height of its own, keeps the design's size.
UniqueFont makeDesignFont(int pixelsPerInch);

// MAINICON at the sizes of a screen of the scale: the task bar's and the caption's.
struct WindowIcons
{
    UniqueIcon big;
    UniqueIcon small;
};
WindowIcons loadWindowIcons(HINSTANCE instance, design::Scale scale);

// The menu bar and its one menu, with plain check marks.
struct DesignMenu
{
    HMENU bar = nullptr;
    HMENU select = nullptr;
};
DesignMenu buildDesignMenu();

// Every control of the design's table, by its row, as a child of the window, in the font.
using DesignControls = std::array<HWND, design::kControls.size()>;
DesignControls buildDesignControls(HWND window, HINSTANCE instance, design::Scale scale, HFONT font);
// Puts every control at its place at the scale, in the font.
void placeDesignControls(const DesignControls& controls, design::Scale scale, HFONT font);

// The tool tips of the controls that the design gives one, on one tool tip window.
HWND buildToolTips(HWND window, HINSTANCE instance, const DesignControls& controls);

// The window's outer size for the design's client area at the scale.
void sizeToDesign(HWND window, design::Scale scale);

// The designed place, moved in as far as the work area of the window's monitor (the screen less
// the task bar) needs to hold the whole window at the monitor's scale.
void placeOnScreen(HWND window);

// LabelFolder as wide as its text in the font, but no wider than its frame leaves room for.
void sizeFolderLabel(HWND label, HFONT font, std::wstring_view text, design::Scale scale);

} // namespace linkstow
