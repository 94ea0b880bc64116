#include "error_boxes.h"

#include <QMessageBox>

namespace linkstow {

namespace {

void showErrorBox(QWidget* parent, const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setTextFormat(Qt::PlainText); // a message may quote a name, which is never markup
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}

} // namespace

void showSaveError(QWidget* parent)
{
    showErrorBox(parent, QStringLiteral("Error"), QStringLiteral("Invalid Filename or Folder Error - file not saved"));
}

void showHandlerError(QWidget* parent, const char* message)
{
    showErrorBox(parent, QStringLiteral("LinkStow"), QString::fromUtf8(message) + QLatin1Char('.'));
}

} // namespace linkstow
