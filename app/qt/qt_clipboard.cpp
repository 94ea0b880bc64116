#include "app/qt/qt_clipboard.h"

#include "x11/huge_pages.h"
#include "x11/x11_clipboard_reader.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>

namespace linkstow {

namespace {

const QString kPlainText = QStringLiteral("text/plain");
const QString kUtf8Text = QStringLiteral("text/plain;charset=utf-8");
// Qt counts a list of files or links as text too.
const QString kUriList = QStringLiteral("text/uri-list");

std::string upToFirstNul(std::string text)
{
    const size_t nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);
    return text;
}

// Qt hands out "text/plain" as it decoded it, so the form with the charset named comes first.
std::string bytesOf(const QMimeData& data)
{
    const QByteArray bytes = data.data(data.hasFormat(kUtf8Text) ? kUtf8Text : kPlainText);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace

QtClipboard::QtClipboard() = default;

QtClipboard::~QtClipboard() = default;

bool QtClipboard::hasText()
{
    if (X11ClipboardReader* reader = foreignX11Owner())
        return reader->hasText();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (data == nullptr)
        return false;
    // One question to the owner: each hasFormat() asks an owner that does not answer again, and
    // waits for it again. An owner that offers only the form with the charset named offers text too.
    const QStringList formats = data->formats();
    return formats.contains(kPlainText) || formats.contains(kUtf8Text) || formats.contains(kUriList);
}

std::string QtClipboard::readText()
{
    if (X11ClipboardReader* reader = foreignX11Owner())
        return upToFirstNul(reader->readText());
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data == nullptr ? std::string() : upToFirstNul(bytesOf(*data));
}

void QtClipboard::writeText(const std::string& text)
{
    QByteArray bytes(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    adviseHugePages(bytes.data(), text.size());
    std::copy(text.begin(), text.end(), bytes.begin());
    auto* data = new QMimeData;
    data->setData(kPlainText, bytes);
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

// Connected at the first read, so that starting the program does not wait for it. What this
// program put on the clipboard itself is its own mime data, bytes as they were written.
X11ClipboardReader* QtClipboard::foreignX11Owner()
{
    if (!m_x11ReaderTried) {
        m_x11ReaderTried = true;
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            m_x11Reader = X11ClipboardReader::connect();
    }
    if (!m_x11Reader || QGuiApplication::clipboard()->ownsClipboard())
        return nullptr;
    return m_x11Reader.get();
}

} // namespace linkstow
