/*
 * Reads the address out of shortcut files and hands it to the desktop, or tells the user why not.
 * Each path goes through the shortcut reader, whose verdict decides the way: an address marked
 * Open is parsed by QUrl, has its scheme checked again and is passed to the open callback, while
 * the other verdicts become a message for the refuse callback. A failed file thus yields one
 * message and a false result, which the batch call turns into an exit code.
 */
#include "app/qt/open/link_opener.h"

#include "storage/shortcut_reader.h"
#include "text/percent_encoding.h"
#include "version/linkstow_version.h"

#include <QDesktopServices>
#include <QFile>
#include <QMessageBox>
#include <QStringList>
#include <QUrl>

namespace linkstow {

namespace {

QString quoted(const QString& text) { return QStringLiteral("\u201C%1\u201D").arg(text); }

// A scheme or field as a box shows it: its first 64 characters, then "…" where it goes on. Only
// the bytes that can hold them are decoded, so a name of a megabyte costs no more than a short one.
QString shownName(std::string_view name)
{
    constexpr qsizetype kShown = 64;
    // UTF-8 needs at most four bytes for a character, so 256 bytes hold 64 of them. A character
    // cut at byte 256 of valid text comes after at least 253 whole bytes, which is 64 characters
    // or more, so its broken half is never shown.
    constexpr size_t kMostBytes = kShown * 4;
    const std::string_view head = name.substr(0, kMostBytes);
    QString decoded = QString::fromUtf8(head.data(), static_cast<qsizetype>(head.size()));
    qsizetype units = 0;
    // Counts a surrogate pair as one character but two units, so the cut below cannot split a
    // pair: 64 emoji give 128 units.
    for (qsizetype characters = 0; characters < kShown && units < decoded.size(); ++characters)
        units += decoded.at(units).isHighSurrogate() && units + 1 < decoded.size() ? 2 : 1;
    // Both tests are needed: the decoded head may fit while the name has bytes beyond it.
    if (units == decoded.size() && head.size() == name.size())
        return decoded;
    return decoded.left(units) + QStringLiteral("\u2026");
}

// "to, cc, … and in-reply-to": the fields that are handed on, as the reader knows them.
QString messageFieldList()
{
    QStringList fields;
    for (const std::string_view field : kMessageFields)
        fields << QString::fromLatin1(field.data(), static_cast<qsizetype>(field.size()));
    // Needs at least one field, since takeLast must not be called on an empty list.
    const QString last = fields.takeLast();
    return fields.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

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
        // Both values go into one arg call, which fills the places in a single pass. With chained
        // calls, a "%2" in a file name would be taken for a place to fill.
        return QStringLiteral("The address in %1 is a %2 address, so it was not opened. LinkStow opens only http, "
                              "https, ftp and mailto addresses.")
            .arg(name, quoted(shownName(address.scheme) + QLatin1Char(':')));
    case ShortcutVerdict::RefusedMailField:
        return QStringLiteral("The address in %1 asks the mail program for the field %2, so it was not opened. "
                              "LinkStow hands on only the fields %3.")
            .arg(name, quoted(shownName(address.field)), messageFieldList());
    case ShortcutVerdict::RefusedMailLineBreak:
        return QStringLiteral("The address in %1 puts a line break into the mail field %2, so it was not opened. "
                              "Only the body of a message may hold line breaks.")
            .arg(name, quoted(shownName(address.field)));
    // openFile gets here with this verdict only when the open callback returned false, hence the
    // message after the switch.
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
        // Bytes from 128 up go on as %XX, whether they are UTF-8 or not, never replaced.
        const QUrl url(QString::fromLatin1(asciiAddress(address.url)), QUrl::TolerantMode);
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
    // openFile stands left of the && so that it runs for each path; the other way round, the first
    // failure would skip the files after it.
    for (const std::string& path : paths)
        allOpened = openFile(path) && allOpened;
    return allOpened ? 0 : 1;
}

bool openWithDesktop(const QUrl& url) { return QDesktopServices::openUrl(url); }

void showRefusalBox(const QString& message)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral(LINKSTOW_NAME), message, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("RefusalBox"));
    // The message quotes file names and parts of addresses, which Qt's automatic format could show
    // as rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace linkstow
