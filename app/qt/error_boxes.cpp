/*
 * Shows the window's two modal error boxes, which one builder makes alike; they differ in the
 * caption and in how the text becomes a QString.
 */
#include "app/qt/error_boxes.h"

#include "app/qt/qt_text.h"
#include "window/design.h"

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
    // Runs an event loop of its own, so the caller goes on only once the box is closed.
    box.exec();
}

} // namespace

void showSaveError(QWidget* parent, const std::string& text)
{
    showErrorBox(parent, qtText(design::kSaveErrorCaption), qtText(text));
}

void showPlatformError(QWidget* parent, const std::string& text)
{
    showErrorBox(parent, qtText(design::kApplicationTitle), QString::fromStdString(text));
}

} // namespace linkstow
