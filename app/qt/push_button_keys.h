#pragma once

namespace linkstow {

// Makes Enter and the keypad's Enter press the focused push button of a window, as Space does
// and as they do on Windows. Qt presses a button by Enter only in a dialog, through the dialog's
// default button; a window has none, and a text box keeps Enter for its new line.
void pressFocusedButtonsWithEnter();

} // namespace linkstow
