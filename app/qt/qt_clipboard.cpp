#include "qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace linkstow {

bool QtClipboard::hasText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data != nullptr && data->hasText();
}

std::string QtClipboard::readText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (data == nullptr)
        return {};
    const QByteArray utf8 = data->text().toUtf8();
    const qsizetype nul = utf8.indexOf('\0');
    return std::string(utf8.constData(), static_cast<size_t>(nul < 0 ? utf8.size() : nul));
}

void QtClipboard::writeText(const std::string& text)
{
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

} // namespace linkstow
