/*
 * Writes .url files into a temporary folder, hands their paths to LinkOpener::openFiles and checks
 * what comes out on the other side: the address passed to the desktop, or the message of the
 * refusal. Two lambdas take the place of desktop and message box and append to m_opened and
 * m_refusals, which init() empties before a test or data row runs. openFiles answers with an exit
 * status, 0 when the files were opened and 1 when something was refused. The final test shows the
 * real message box instead.
 */
#include "app/qt/open/link_opener.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <fstream>
#include <sys/stat.h>

namespace linkstow {

// The link opener with stand-ins for the desktop and for the message box.
class OpenerTest : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole run and init() does not empty it. Rows that reuse a name such as
    // link.url rely on the file being truncated when it is written again.
    QTemporaryDir m_folder;
    QList<QUrl> m_opened;
    QStringList m_refusals;

    LinkOpener opener()
    {
        return LinkOpener(
            [this](const QUrl& url) {
                m_opened.append(url);
                // Reports the address as opened, so that a refusal in these tests comes from the
                // opener's own checks and not from the desktop.
                return true;
            },
            [this](const QString& message) { m_refusals.append(message); });
    }

    QString shortcut(const QString& name, const QByteArray& content)
    {
        const QString path = m_folder.filePath(name);
        // The local file object closes on return, so the bytes are on disk before the opener reads
        // the path.
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }
    QString withUrl(const QString& name, const QByteArray& url)
    {
        // The address goes in as raw bytes, without a QString between, so that a row can hold
        // bytes that are not UTF-8.
        return shortcut(name, ";Saved by LinkStow on 3/7/98 3:07:09 pm\r\n[InternetShortcut]\r\nURL=" + url + "\r\n");
    }
    // The paths as a command line gives them.
    static std::vector<std::string> bytesOf(const QStringList& paths)
    {
        std::vector<std::string> bytes;
        for (const QString& path : paths)
            bytes.push_back(QFile::encodeName(path).toStdString());
        return bytes;
    }

private slots:
    void init()
    {
        // Without this the size checks would also count what earlier rows left behind.
        m_opened.clear();
        m_refusals.clear();
    }

    // Quick Save keeps the bytes of a name that is not UTF-8 (a Latin-1 title): its file opens too.
    void opensAFileWhoseNameIsNotUtf8()
    {
        // The byte 0xE9 followed by a dot is not valid UTF-8. The name is therefore built as bytes
        // and skips shortcut() and bytesOf(), as a trip through QString would not keep it.
        const std::string name = m_folder.path().toStdString() + "/Caf\xE9.url";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is opened.
        std::ofstream(name, std::ios::binary) << "[InternetShortcut]\r\nURL=https://latin1.example/\r\n";
        QCOMPARE(opener().openFiles({ name }), 0);
        QCOMPARE(m_opened.value(0), QUrl(QStringLiteral("https://latin1.example/")));
        QVERIFY(m_refusals.isEmpty());
    }

    void handsOnExactlyTheAddress_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::newRow("report") << QByteArray("https://example.org/reports/2026.html?year=2026&part=a%20b#minutes");
        // These header fields pass in mixed case, as long as their values hold no line break;
        // refusesMailFields() has the other side.
        QTest::newRow("the fields of a message")
            << QByteArray("mailto:a@example.org?Subject=Hi&CC=b@example.org&bcc=c@example.org&body=x%20y"
                          "&to=d@example.org&In-Reply-To=%3Cid%40example.org%3E");
        // A body may run over several lines, so %0D%0A passes here though the same escape in a
        // subject is refused.
        QTest::newRow("line breaks in the body")
            << QByteArray("mailto:a@example.org?subject=Hi&body=line%201%0D%0Aline%202%0A");
    }
    void handsOnExactlyTheAddress()
    {
        QFETCH(QByteArray, address);
        QCOMPARE(opener().openFiles(bytesOf({ withUrl(QStringLiteral("link.url"), address) })), 0);
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.first().toEncoded(), address);
        QVERIFY(m_refusals.isEmpty());
    }

    void handsOnBytesFrom128UpAsPercentEncoding_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<QByteArray>("handedOn");
        // Each byte is escaped by itself with no charset assumed: 0xFF 0xFE becomes %FF%FE, and an
        // e acute becomes %E9 or %C3%A9 depending on how the file spelled it.
        QTest::newRow("not UTF-8") << QByteArray("https://example.com/\xFF\xFE")
                                   << QByteArray("https://example.com/%FF%FE");
        QTest::newRow("CJK") << QByteArray("https://ja.wikipedia.org/wiki/\xE6\x9D\xB1\xE4\xBA\xAC")
                             << QByteArray("https://ja.wikipedia.org/wiki/%E6%9D%B1%E4%BA%AC");
        QTest::newRow("Latin-1 query") << QByteArray("https://example.com/?q=caf\xE9&r=1")
                                       << QByteArray("https://example.com/?q=caf%E9&r=1");
        // Escapes that are there already stay single: %25 must not come out as %2525.
        QTest::newRow("encoded already") << QByteArray("https://example.com/%E6%9D%B1?q=%E9%25")
                                         << QByteArray("https://example.com/%E6%9D%B1?q=%E9%25");
        // The literal is split because the letter a after the byte 0xA9 is a hex digit and would
        // be read as part of the escape.
        QTest::newRow("mail") << QByteArray("mailto:b\xC3\xA9"
                                            "a@example.org?subject=caf\xC3\xA9")
                              << QByteArray("mailto:b%C3%A9a@example.org?subject=caf%C3%A9");
    }
    void handsOnBytesFrom128UpAsPercentEncoding()
    {
        QFETCH(QByteArray, address);
        QFETCH(QByteArray, handedOn);
        QCOMPARE(opener().openFiles(bytesOf({ withUrl(QStringLiteral("high.url"), address) })), 0);
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.first().toEncoded(), handedOn);
        QVERIFY(m_refusals.isEmpty());
    }

    // A field that carries no message, or a header field whose decoded value breaks its line (which
    // lets a naive mail program add headers of its own), is refused and named.
    void refusesMailFields_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("reason");
        // A null reason tells the test to check the field's name alone.
        const QString noMessage;
        const QString lineBreak = QStringLiteral("line break");
        QTest::newRow("plus") << QByteArray("mailto:a@example.org?subject=x&+attach=/etc/passwd")
                              << QStringLiteral("+attach") << noMessage;
        // The message has to quote the name as the address spells it, so %0B stays an escape and
        // is not decoded into a control character.
        QTest::newRow("encoded line feed")
            << QByteArray("mailto:a@example.org?%0Battach=/etc/passwd") << QStringLiteral("%0Battach") << noMessage;
        QTest::newRow("encoded NUL") << QByteArray("mailto:a@example.org?attach%00=/etc/passwd")
                                     << QStringLiteral("attach%00") << noMessage;
        QTest::newRow("attachments") << QByteArray("mailto:a@example.org?attachments=/etc/passwd")
                                     << QStringLiteral("attachments") << noMessage;
        QTest::newRow("insert") << QByteArray("mailto:a@example.org?body=x&insert=/etc/passwd")
                                << QStringLiteral("insert") << noMessage;
        QTest::newRow("subject") << QByteArray("mailto:a@example.org?subject=%0D%0ABcc:%20evil@x")
                                 << QStringLiteral("subject") << lineBreak;
        QTest::newRow("to") << QByteArray("mailto:?to=a@example.org%0ABcc:evil@x") << QStringLiteral("to") << lineBreak;
        // Recipients before the question mark have no field name of their own and are reported as
        // "to".
        QTest::newRow("recipients") << QByteArray("mailto:a@example.org%0D%0ABcc:evil@x") << QStringLiteral("to")
                                    << lineBreak;
        // A single carriage return at the very end of a value is enough; the next row does the
        // same with a line feed in lower-case hex.
        QTest::newRow("cc") << QByteArray("mailto:a@example.org?CC=b@example.org%0D") << QStringLiteral("CC")
                            << lineBreak;
        QTest::newRow("bcc") << QByteArray("mailto:a@example.org?body=ok&bcc=c%0a") << QStringLiteral("bcc")
                             << lineBreak;
        QTest::newRow("in-reply-to") << QByteArray("mailto:a@example.org?in-reply-to=%3Cid%3E%0AX-A:1")
                                     << QStringLiteral("in-reply-to") << lineBreak;
    }
    void refusesMailFields()
    {
        QFETCH(QByteArray, address);
        QFETCH(QString, field);
        QFETCH(QString, reason);
        QCOMPARE(opener().openFiles(bytesOf({ withUrl(QStringLiteral("mail.url"), address) })), 1);
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(m_refusals.size(), 1);
        QVERIFY2(reason.isEmpty() || m_refusals.first().contains(reason), qPrintable(m_refusals.first()));
        // The curly quotes belong to the match, so the name must be there whole and not as part of
        // a longer one.
        QVERIFY2(m_refusals.first().contains(QStringLiteral("\u201C%1\u201D").arg(field)),
                 qPrintable(m_refusals.first()));
    }

    // A box shows a scheme or field of any length in its first 64 characters, then "…".
    void showsTheBeginningOfALongSchemeOrField_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<QString>("shown");
        const QString a64(64, QLatin1Char('a'));
        const QString e64(64, QChar(0xE9));
        // The colon is not part of the cut: 64 letters are shown with their colon, 65 are shown as
        // the first 64, the ellipsis and then the colon.
        QTest::newRow("scheme of 64") << QByteArray(64, 'a') + ":x" << QStringLiteral("\u201C%1:\u201D").arg(a64);
        QTest::newRow("scheme of 65") << QByteArray(65, 'a') + ":x" << QStringLiteral("\u201C%1\u2026:\u201D").arg(a64);
        // A million characters keep the file below 1 MiB (1048576 bytes), so it is the scheme that
        // gets refused and not the size.
        QTest::newRow("scheme of 1000000")
            << QByteArray(1000000, 'a') + ":x" << QStringLiteral("\u201C%1\u2026:\u201D").arg(a64);
        QTest::newRow("field of 1000000")
            << "mailto:?" + QByteArray(1000000, 'a') + "=x" << QStringLiteral("\u201C%1\u2026\u201D").arg(a64);
        // The limit counts characters and not bytes. 64 times U+00E9 is 128 bytes of UTF-8 and
        // still appears without an ellipsis.
        QTest::newRow("field of 64 two-byte characters")
            << "mailto:?" + QString(e64).toUtf8() + "=x" << QStringLiteral("\u201C%1\u201D").arg(e64);
        QTest::newRow("field of 100 two-byte characters") << "mailto:?" + QString(100, QChar(0xE9)).toUtf8() + "=x"
                                                          << QStringLiteral("\u201C%1\u2026\u201D").arg(e64);
    }
    void showsTheBeginningOfALongSchemeOrField()
    {
        QFETCH(QByteArray, address);
        QFETCH(QString, shown);
        QCOMPARE(opener().openFiles(bytesOf({ withUrl(QStringLiteral("long.url"), address) })), 1);
        QCOMPARE(m_refusals.size(), 1);
        QVERIFY2(m_refusals.first().contains(shown), qPrintable(m_refusals.first().left(300)));
        QVERIFY(m_refusals.first().size() < 400);
    }

    void refusesOtherSchemesNamingSchemeAndFile_data()
    {
        QTest::addColumn<QByteArray>("url");
        QTest::addColumn<QString>("named");
        QTest::newRow("file") << QByteArray("file:///etc/passwd") << QStringLiteral("\u201Cfile:\u201D");
        QTest::newRow("javascript") << QByteArray("javascript:alert(1)") << QStringLiteral("\u201Cjavascript:\u201D");
        QTest::newRow("data") << QByteArray("data:text/html,<b>x</b>") << QStringLiteral("\u201Cdata:\u201D");
        QTest::newRow("smb") << QByteArray("smb://server/share") << QStringLiteral("\u201Csmb:\u201D");
        QTest::newRow("custom") << QByteArray("steam://run/440") << QStringLiteral("\u201Csteam:\u201D");
        QTest::newRow("none") << QByteArray("example.org/page") << QStringLiteral("no scheme");
        // The bracket of the IPv6 host is not closed, so parsing fails even though it begins like
        // a web address.
        QTest::newRow("not parsable") << QByteArray("http://[::1") << QStringLiteral("not a valid address");
    }
    void refusesOtherSchemesNamingSchemeAndFile()
    {
        QFETCH(QByteArray, url);
        QFETCH(QString, named);
        const QString path = withUrl(QStringLiteral("link.url"), url);
        QCOMPARE(opener().openFiles(bytesOf({ path })), 1);
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(m_refusals.size(), 1);
        QVERIFY2(m_refusals.first().contains(named), qPrintable(m_refusals.first()));
        QVERIFY2(m_refusals.first().contains(path), qPrintable(m_refusals.first()));
    }

    void refusesFilesThatAreNoShortcut_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("named");
        QTest::newRow("no address") << QByteArray("[InternetShortcut]\r\nIconIndex=0\r\n")
                                    << QStringLiteral("no address");
        // 1048577 bytes, one more than the limit the message names.
        QTest::newRow("too large") << QByteArray(1024 * 1024 + 1, ';') << QStringLiteral("larger than 1 MiB");
    }
    void refusesFilesThatAreNoShortcut()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, named);
        const QString path = shortcut(QStringLiteral("odd.url"), content);
        QCOMPARE(opener().openFiles(bytesOf({ path })), 1);
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(m_refusals.size(), 1);
        QVERIFY2(m_refusals.first().contains(named) && m_refusals.first().contains(path),
                 qPrintable(m_refusals.first()));
    }

    void refusesWhatCannotBeRead()
    {
        const QString missing = m_folder.filePath(QStringLiteral("missing.url"));
        const QString fifo = m_folder.filePath(QStringLiteral("fifo.url"));
        // Opening a FIFO that has no writer blocks a plain reader, so the test would hang if the
        // opener opened it like an ordinary file.
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
        // Missing file, folder, FIFO and a device without an end: four refusals still give status
        // 1, so the status is no count.
        QCOMPARE(opener().openFiles(bytesOf({ missing, m_folder.path(), fifo, QStringLiteral("/dev/zero") })), 1);
        QCOMPARE(m_refusals.size(), 4);
        for (const QString& refusal : m_refusals)
            QVERIFY2(refusal.contains(QStringLiteral("cannot be read")), qPrintable(refusal));
        QVERIFY(m_refusals.at(0).contains(QStringLiteral("cannot be read")) && m_refusals.at(0).contains(missing));
    }

    void goesOnAfterARefusal()
    {
        // The refused file comes first, so the second address shows that the opener went on; the
        // status stays 1 despite that success.
        const QString bad = withUrl(QStringLiteral("bad.url"), "file:///etc/passwd");
        const QString good = withUrl(QStringLiteral("good.url"), "mailto:someone@example.org");
        QCOMPARE(opener().openFiles(bytesOf({ bad, good })), 1);
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.first().toEncoded(), QByteArray("mailto:someone@example.org"));
        QCOMPARE(m_refusals.size(), 1);
    }

    void reportsAnAddressTheDesktopCouldNotOpen()
    {
        // The address is one the opener accepts and the desktop turns down, so the user still gets
        // a message and the status is 1.
        LinkOpener failing([](const QUrl&) { return false; },
                           [this](const QString& message) { m_refusals.append(message); });
        QCOMPARE(failing.openFiles(bytesOf({ withUrl(QStringLiteral("a.url"), "https://example.org/") })), 1);
        QCOMPARE(m_refusals.size(), 1);
        QVERIFY(m_refusals.first().contains(QStringLiteral("No program could open")));
    }

    void showsNamesAsPlainText()
    {
        const QString message = QStringLiteral("The address in \u201C/tmp/<b>x</b>.url\u201D was not opened.");
        QString shownText;
        // Starts as a value the box must not have, so the last check fails if the lambda never
        // read the label.
        Qt::TextFormat shownFormat = Qt::AutoText;
        // Queued before showRefusalBox() is called, because the box waits for an answer in its own
        // event loop and the lambda has to run in there.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            shownText = box->text();
            shownFormat = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->textFormat();
            QCOMPARE(box->windowTitle(), QStringLiteral("LinkStow"));
            box->accept();
        });
        showRefusalBox(message);
        QCOMPARE(shownText, message);
        QCOMPARE(shownFormat, Qt::PlainText);
    }
};

} // namespace linkstow

QTEST_MAIN(linkstow::OpenerTest)
#include "opener_test.moc"
