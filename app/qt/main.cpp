#include "application.h"
#include "linkstow_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    linkstow::setUpApplication();

    linkstow::TLinkStowF1 window;
    window.show();
    // Without a window manager nothing would give the window the focus that starts it up.
    window.activateWindow();
    return QApplication::exec();
}
