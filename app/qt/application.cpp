#include "application.h"

#include "design.h"
#include "qt_text.h"

#include <QGuiApplication>
#include <QIcon>
#include <QTimer>

namespace linkstow {

void setUpApplication()
{
    QGuiApplication::setApplicationName(qtText(design::kApplicationTitle));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.linkstow.LinkStow"));
    // Once the event loop runs: the window would otherwise turn the icon into pixels before it shows.
    QTimer::singleShot(0, qApp, [] { QGuiApplication::setWindowIcon(programIcon()); });
}

void setUpOpener()
{
    QGuiApplication::setApplicationName(qtText(design::kApplicationTitle));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.linkstow.LinkStow.Open"));
    QGuiApplication::setWindowIcon(programIcon());
}

QIcon programIcon()
{
    QIcon icon(QStringLiteral(":/icons/mainicon.xpm"));
    for (const int size : { 16, 22, 24, 48, 64, 128, 256 })
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace linkstow
