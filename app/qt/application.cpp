#include "application.h"

#include "linkstow_version.h"
#include "push_button_keys.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

namespace linkstow {

namespace {

// Qt's own words (the save dialog, the buttons of the boxes, the boxes' context menus) in the
// system's language, where Debian's translations are installed. The program's own captions and
// texts never pass through a translator and stay as they are.
void loadQtTranslations()
{
    auto* translator = new QTranslator(qApp);
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

void setUpApplication()
{
    QGuiApplication::setApplicationName(QStringLiteral(LINKSTOW_NAME));
    QGuiApplication::setApplicationVersion(QStringLiteral(LINKSTOW_VERSION_TEXT));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.linkstow.LinkStow"));
    loadQtTranslations();
    // The window is designed left to right; a translation for a right-to-left language would
    // otherwise mirror it and draw its captions from the right.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    pressFocusedButtonsWithEnter();
    // Once the event loop runs: the window would otherwise turn the icon into pixels before it shows.
    QTimer::singleShot(0, qApp, [] { QGuiApplication::setWindowIcon(programIcon()); });
}

void setUpOpener()
{
    QGuiApplication::setApplicationName(QStringLiteral(LINKSTOW_NAME));
    QGuiApplication::setApplicationVersion(QStringLiteral(LINKSTOW_VERSION_TEXT));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.linkstow.LinkStow.Open"));
    loadQtTranslations();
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
