#include "link_opener.h"

#include "shortcut_reader.h"

#include <QDesktopServices>
#include <QFile>
#include <QMessageBox>
#include <QUrl>

namespace linkstow {

namespace {

QString quoted(const QString& text) { return QStringLiteral("\u201C%1\u201D").arg(text); }

QString refusalText(const ShortcutAddress& address, const QString& file)
{
    const QString name = quoted(file);
    switch (address.verdict) {
    case ShortcutVerdict::Unreadable:
        return QStringLiteral("%1 cannot be read: it is missing, not a regular file, or not readable.").arg(name);
    case ShortcutVerdict::TooLarge:
        return QStringLiteral("%1 is larger than 1 MiB, too large for a shortcut file. Nothing was opened.").arg(name);
    case ShortcutVerdict::NoAddress:
        return QStringLiteral("%1 holds no address: it has no URL= line in an [InternetShortcut] section.").arg(name);
    case ShortcutVerdict::RefusedScheme:
        if (address.scheme.empty())
            return QStringLiteral("The address in %1 has no scheme such as https:, so it was not opened. LinkStow "
                                  "opens only http, https, ftp and mailto addresses.")
                .arg(name);
        return QStringLiteral("The address in %1 is a %2 address, so it was not opened. LinkStow opens only http, "
                              "https, ftp and mailto addresses.")
            .arg(name, quoted(QString::fromStdString(address.scheme) + QLatin1Char(':')));
    case ShortcutVerdict::RefusedAttachment:
        return QStringLiteral("The address in %1 asks the mail program to attach files, so it was not opened.")
            .arg(name);
    case ShortcutVerdict::Open:
        break;
    }
    return QStringLiteral("No program could open the address in %1.").arg(name);
}

} // namespace

LinkOpener::LinkOpener(OpenUrl openUrl, Refuse refuse)
    : m_openUrl(std::move(openUrl))
    , m_refuse(std::move(refuse))
{}

bool LinkOpener::openFile(const std::string& path)
{
    ShortcutAddress address = readShortcutFile(path);
    const QString shownPath = QFile::decodeName(QByteArray::fromStdString(path));
    if (address.verdict == ShortcutVerdict::Open) {
        const QUrl url(QString::fromUtf8(address.url.data(), static_cast<qsizetype>(address.url.size())),
                       QUrl::TolerantMode);
        // Checked again as Qt parsed it: only that form is handed on.
        if (!url.isValid() || !isOpenableScheme(url.scheme().toStdString())) {
            m_refuse(QStringLiteral("The address in %1 is not a valid address, so it was not opened.")
                         .arg(quoted(shownPath)));
            return false;
        }
        if (m_openUrl(url))
            return true;
    }
    m_refuse(refusalText(address, shownPath));
    return false;
}

int LinkOpener::openFiles(const std::vector<std::string>& paths)
{
    bool allOpened = true;
    for (const std::string& path : paths)
        allOpened = openFile(path) && allOpened;
    return allOpened ? 0 : 1;
}

bool openWithDesktop(const QUrl& url) { return QDesktopServices::openUrl(url); }

void showRefusalBox(const QString& message)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("LinkStow"), message, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("RefusalBox"));
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace linkstow
