#include "application.h"

#include <QGuiApplication>
#include <QIcon>

namespace linkstow {

void setUpApplication()
{
    QGuiApplication::setApplicationName(QStringLiteral("LinkStow"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.linkstow.LinkStow"));
    QGuiApplication::setWindowIcon(programIcon());
}

void setUpOpener()
{
    QGuiApplication::setApplicationName(QStringLiteral("LinkStow"));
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
