#include "app/qt/application.h"

#include "version/linkstow_version.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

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

namespace {

struct HeldMessage
{
    QtMsgType type;
    std::string category;
    QString text;
};

// Kept while the application object is being made; Qt's messages may come from any thread.
struct StartWatch
{
    std::mutex lock;
    std::string noDisplayLine;
    std::vector<HeldMessage> held;
    QtMessageHandler passOn = nullptr;
};
StartWatch* startWatch = nullptr;

// Qt's only fatal message while it starts is that no platform could be set up.
void holdStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        static_cast<void>(std::fputs(startWatch->noDisplayLine.c_str(), stderr));
        static_cast<void>(std::fflush(stderr));
        std::_Exit(1);
    }
    const std::lock_guard<std::mutex> hold(startWatch->lock);
    startWatch->held.push_back({ type, context.category != nullptr ? context.category : "", text });
}

} // namespace

std::unique_ptr<QApplication> startApplication(int& argc, char* argv[], const CommandLineHelp& help,
                                               const char* noDisplay)
{
    StartWatch watch;
    watch.noDisplayLine = std::string(help.program) + ": " + noDisplay + '\n';
    startWatch = &watch;
    watch.passOn = qInstallMessageHandler(holdStartMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(watch.passOn);
    startWatch = nullptr;
    for (const HeldMessage& message : watch.held)
        watch.passOn(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category.c_str()), message.text);
    return application;
}

} // namespace linkstow
