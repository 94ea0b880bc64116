#pragma once

#include "extract/name_derivation.h"
#include "window/design.h"

#include <optional>
#include <string>

namespace linkstow {

// The two boxes whose whole texts the handlers read and replace.
enum class Box
{
    MemoURL,
    MemoFilename
};

// The Select menu's item of a name side.
constexpr design::MenuItem menuItemOf(NameSide side)
{
    switch (side) {
    case NameSide::Before:
        return design::MenuItem::Before;
    case NameSide::After:
        return design::MenuItem::After;
    case NameSide::Automatic:
        break;
    }
    return design::MenuItem::Automatic;
}

// Whether a Select menu item shows its check mark under the marks: exactly one name side is
// checked, Skip HTML as it is set, the separator never.
constexpr bool isChecked(const NameMarks& marks, design::MenuItem item)
{
    if (item == design::MenuItem::N1)
        return false;
    return item == design::MenuItem::SkipHTML ? marks.skipHtml : item == menuItemOf(nameSide(marks));
}

// The question where a shortcut goes. The full path the person confirmed, or nothing when they
// cancelled or the dialog failed. The dialog opens in the initial folder (the system's choice when
// it is empty) with the preset name and the design's title, adds the default extension to a name
// given without one, asks before an existing file is replaced and accepts only a file in an
// existing folder.
class SaveDialog
{
public:
    virtual ~SaveDialog() = default;
    virtual std::optional<std::string> execute(const std::string& presetName, const std::string& initialFolder) = 0;
};

// What the window's behaviour needs of a shell: its widgets and its boxes. A box's text is its
// lines joined by CR LF; which text a box shows, and whether it is read-only, is the behaviour's.
//
// A view is attached when a WindowBehaviour is made over it, once its widgets exist: the behaviour
// then shows its whole state (both boxes, the folder, the marks), and after that only what
// changes. What a face forwards to the behaviour, each in one line:
// - FormActivate whenever the window takes the keyboard focus (the step runs the first time only);
// - FormClose when the window is closed (its close box, the system menu, Alt+F4), not on Exit;
// - LocaleChange when the system announces changed date and time settings;
// - a click, Space, or Enter on a focused control whose kind design::pressedByEnter names, to the
//   handler that handlerOf gives for the control or menu item;
// - a paste or a drop into a box, to takesInsertedText first.
// The activation step reads linkstow.ini beside the running program (settingsFileOfThisProgram):
// a face's program is made by linkstow_add_face_program (cmake/face.cmake), which puts a copy
// of the settings there in the build folder.
class WindowView
{
public:
    virtual ~WindowView() = default;
    // The box shows the text, read-only or not; from now on it is not edited.
    virtual void showText(Box box, const std::string& text, bool readOnly) = 0;
    virtual std::string shownText(Box box) = 0;
    // Whether the box's text was changed since showText, by the person or by another program.
    virtual bool edited(Box box) = 0;
    // LabelFolder shows the current folder as stored.
    virtual void showFolder(const std::string& folder) = 0;
    virtual void showMarks(const NameMarks& marks) = 0;
    virtual std::optional<std::string> askSavePath(const std::string& presetName, const std::string& initialFolder) = 0;
    // The error box of a failed save, with the design's caption and the given text
    // (saveErrorText); returns once it is closed.
    virtual void showSaveError(const std::string& text) = 0;
    // The platform's error box: caption kApplicationTitle, the stop icon, one OK button.
    virtual void showPlatformError(const std::string& text) = 0;
    // Asks the message loop to end; the window goes when the program's objects do.
    virtual void quit() = 0;
};

} // namespace linkstow
