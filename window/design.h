#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

// The window's design as data: every control, the window itself, the menu, the texts of the boxes
// and dialogs. Both shells build their widgets from these tables and scale them; the tests read them.
namespace linkstow::design {

// The application title: the task bar's text and the caption of the platform's error box.
inline constexpr std::string_view kApplicationTitle = "LinkStow";

// The window's caption carries a trailing blank; its outer top-left corner lies at kPlace.
inline constexpr std::string_view kWindowName = "LinkStowF1";
inline constexpr std::string_view kWindowCaption = "LinkStow ";
struct Point
{
    int x, y;
};
struct Size
{
    int width, height;
};
inline constexpr Point kWindowPlace { 229, 109 };
inline constexpr Size kClientSize { 427, 254 };

// The program's only icon, the resource MAINICON, drawn 32 x 32 pixels.
inline constexpr std::string_view kIconResource = "MAINICON";
inline constexpr int kIconSize = 32;

// The layout is drawn for this text height at this many pixels per inch, in the font below.
inline constexpr int kDesignTextHeight = 13;
inline constexpr int kDesignPixelsPerInch = 96;
inline constexpr std::string_view kFontName = "MS Sans Serif";
inline constexpr int kFontPoints = 8;
// A frame's caption starts this far in from its left edge.
inline constexpr int kFrameTitleIndent = 8;

// Tool tips show after 500 ms and hide after 2500 ms, the platform's default timing.
inline constexpr int kToolTipShowDelayMs = 500;
inline constexpr int kToolTipHideDelayMs = 2500;

enum class ControlKind
{
    Frame,
    TextBox,
    Label,
    Button
};

// The controls, named as the design names them.
enum class Control
{
    GroupBox2,
    GroupBox1,
    MemoURL,
    MemoFilename,
    ButtonParse,
    GroupBox3,
    LabelFolder,
    ButtonExit,
    ButtonSaveIn,
    ButtonSave
};

struct Geometry
{
    int left, top, width, height;
};

struct ControlDesign
{
    Control control;
    std::string_view name;
    ControlKind kind;
    std::optional<Control> parent; // none: the window's client area
    Geometry geometry; // in the parent's client area
    std::string_view text; // the caption, or a box's text when the window is built
    std::string_view toolTip; // empty: none
    std::optional<int> tabOrder; // the design's tab position; none for a label
    bool tabStop;
};

// From bottom to top of the stacking: the two text boxes lie over the frames drawn around them,
// while LabelFolder is a child of its frame.
inline constexpr std::array<ControlDesign, 10> kControls { {
    { Control::GroupBox2,
      "GroupBox2",
      ControlKind::Frame,
      std::nullopt,
      { 8, 72, 409, 89 },
      " Filename ",
      "",
      5,
      false },
    { Control::GroupBox1, "GroupBox1", ControlKind::Frame, std::nullopt, { 8, 0, 409, 65 }, " URL ", "", 4, false },
    { Control::MemoURL, "MemoURL", ControlKind::TextBox, std::nullopt, { 16, 16, 393, 41 }, "MemoURL", "", 0, true },
    { Control::MemoFilename,
      "MemoFilename",
      ControlKind::TextBox,
      std::nullopt,
      { 16, 88, 393, 65 },
      "MemoFilename",
      "",
      1,
      true },
    { Control::ButtonParse,
      "ButtonParse",
      ControlKind::Button,
      std::nullopt,
      { 8, 216, 73, 25 },
      "Find URL",
      "Find a URL in Clipboard Text",
      2,
      true },
    { Control::GroupBox3,
      "GroupBox3",
      ControlKind::Frame,
      std::nullopt,
      { 8, 168, 409, 33 },
      " Current Folder",
      "",
      6,
      false },
    // Sized to its text on one line; what does not fit the frame is cut off.
    { Control::LabelFolder,
      "LabelFolder",
      ControlKind::Label,
      Control::GroupBox3,
      { 12, 14, 3, 13 },
      "",
      "",
      std::nullopt,
      false },
    { Control::ButtonExit, "ButtonExit", ControlKind::Button, std::nullopt, { 344, 216, 73, 25 }, "Exit", "", 7, true },
    { Control::ButtonSaveIn,
      "ButtonSaveIn",
      ControlKind::Button,
      std::nullopt,
      { 232, 216, 73, 25 },
      " Save In",
      "Save in another folder",
      3,
      true },
    { Control::ButtonSave,
      "ButtonSave",
      ControlKind::Button,
      std::nullopt,
      { 120, 216, 73, 25 },
      "Quick Save",
      "Save in current folder",
      8,
      true },
} };

constexpr const ControlDesign& designOf(Control control)
{
    for (const ControlDesign& design : kControls) {
        if (design.control == control)
            return design;
    }
    return kControls.front(); // not reached: every control has its row
}

constexpr size_t tabPositionCount()
{
    size_t count = 0;
    for (const ControlDesign& design : kControls)
        count += design.tabOrder ? 1 : 0;
    return count;
}

// The controls that have a tab position, in that order: the tab stops and the frames between them.
constexpr std::array<Control, tabPositionCount()> inTabOrder()
{
    std::array<Control, tabPositionCount()> order {};
    for (const ControlDesign& design : kControls) {
        if (design.tabOrder)
            order.at(static_cast<size_t>(*design.tabOrder)) = design.control;
    }
    return order;
}

// Enter on a focused button presses it, as Space does; in a text box it is a new line.
constexpr bool pressedByEnter(ControlKind kind) { return kind == ControlKind::Button; }

// The frame drawn around a control: the frame of the same parent whose area holds it.
constexpr std::optional<Control> frameAround(Control control)
{
    const Geometry inner = designOf(control).geometry;
    for (const ControlDesign& frame : kControls) {
        const Geometry outer = frame.geometry;
        if (frame.kind == ControlKind::Frame && frame.control != control && frame.parent == designOf(control).parent
            && outer.left <= inner.left && outer.top <= inner.top
            && inner.left + inner.width <= outer.left + outer.width
            && inner.top + inner.height <= outer.top + outer.height)
            return frame.control;
    }
    return std::nullopt;
}

// The menu bar MainMenuSelect holds one menu, "Select".
inline constexpr std::string_view kMenuBarName = "MainMenuSelect";
inline constexpr std::string_view kMenuName = "Select";
inline constexpr std::string_view kMenuCaption = "Select";

enum class MenuItem
{
    Automatic,
    Before,
    After,
    N1,
    SkipHTML
};

// A plain check mark, never a radio bullet; no item has a shortcut key or a mnemonic letter.
struct MenuItemDesign
{
    MenuItem item;
    std::string_view name;
    std::string_view caption; // empty for the separator
    bool separator;
};

inline constexpr std::array<MenuItemDesign, 5> kMenuItems { {
    { MenuItem::Automatic, "Automatic", "Automatic", false },
    { MenuItem::Before, "Before", "Text before URL", false },
    { MenuItem::After, "After", "Text after URL", false },
    { MenuItem::N1, "N1", "", true },
    { MenuItem::SkipHTML, "SkipHTML", "Skip HTML", false },
} };

// The error box of a failed save: this caption and text, the error icon, one OK button that is
// the default and the cancel button.
inline constexpr std::string_view kSaveErrorCaption = "Error";
inline constexpr std::string_view kSaveErrorText = "Invalid Filename or Folder Error - file not saved";

// The save dialog and its title; the extension it adds is the shortcut's own
// (withShortcutExtension, storage/folder.h), by one rule in every face.
inline constexpr std::string_view kSaveInDialogName = "SaveInDialog";
inline constexpr std::string_view kSaveInDialogTitle = "Link Stow - Save In New Folder";

// The design's pixels in a shell's pixels: multiplied by actual / designed (the text heights, or
// the screen's pixels per inch against 96).
struct Scale
{
    int actual = kDesignTextHeight;
    int designed = kDesignTextHeight;
    // Whole pixels downwards, as Windows scales a layout by DPI (427 at 144 dpi: 640), rather
    // than to the nearest.
    bool roundsDown = false;

    int operator()(int designPixels) const
    {
        if (roundsDown)
            return designPixels * actual / designed;
        return static_cast<int>(std::lround(static_cast<double>(designPixels) * actual / designed));
    }
};

// A frame's etched line, a dark and a light pixel, is this wide whatever the scale.
inline constexpr int kFrameLineWidth = 2;

// The widest LabelFolder may be: from its left edge to the line at the right of its frame, where
// the rest of a long folder is cut off.
inline int folderLabelWidthLimit(Scale scale)
{
    const Geometry& label = designOf(Control::LabelFolder).geometry;
    return scale(designOf(Control::GroupBox3).geometry.width) - scale(label.left) - kFrameLineWidth;
}

// A layout in proportion to a font's text height against the design's 13 pixels.
constexpr Scale scaleForTextHeight(int textHeight) { return { textHeight, kDesignTextHeight }; }

// A layout in proportion to a screen's pixels per inch against the design's 96.
constexpr Scale scaleForPixelsPerInch(int pixelsPerInch) { return { pixelsPerInch, kDesignPixelsPerInch, true }; }

} // namespace linkstow::design
