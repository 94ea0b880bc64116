#include "application.h"

#include <QGuiApplication>
#include <QIcon>

namespace linkstow {

void setUpApplication()
{
    QGuiApplication::setApplicationName(QStringLiteral("LinkStow"));
    QGuiApplication::setDesktopFileName(QStringLiteral("linkstow"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/mainicon.xpm")));
}

} // namespace linkstow
