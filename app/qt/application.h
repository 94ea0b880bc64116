#pragma once

#include "cli/command_line.h"

#include <memory>

class QApplication;
class QIcon;

namespace linkstow {

// Names the program to the desktop. No application display name is set: Qt would append it to
// every caption, and the captions are exact.
void setUpApplication();
// The same for the link opener, which has a desktop entry of its own.
void setUpOpener();

// The program's icon at every size it is drawn in: the 32 x 32 design and the theme's sizes.
QIcon programIcon();

// The application object. Where Qt finds no display to show on, which it ends with an abort and
// lines of its own, the program ends instead with the one line `<program>: <noDisplay>` on
// standard error and exit code 1. Qt's other messages of its start are passed on once it stands.
std::unique_ptr<QApplication> startApplication(int& argc, char* argv[], const CommandLineHelp& help,
                                               const char* noDisplay);

} // namespace linkstow
