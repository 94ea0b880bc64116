#pragma once

class QIcon;

namespace linkstow {

// Names the program to the desktop. No application display name is set: Qt would append it to
// every caption, and the captions are exact.
void setUpApplication();
// The same for the link opener, which has a desktop entry of its own.
void setUpOpener();

// The program's icon at every size it is drawn in: the 32 x 32 design and the theme's sizes.
QIcon programIcon();

} // namespace linkstow
