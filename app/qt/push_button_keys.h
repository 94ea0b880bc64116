#pragma once

class QWidget;

namespace linkstow {

// Makes Enter and the keypad's Enter press the button while it has the focus, as Space does and
// as they do on Windows. Qt presses a button by Enter only in a dialog, through the dialog's
// default button; a window has none, and a text box keeps Enter for its new line. The window
// calls it for each control whose kind design::pressedByEnter names.
void pressWithEnter(QWidget& button);

} // namespace linkstow
