#include "app/qt/application.h"
#include "app/qt/design_frame.h"
#include "app/qt/memo_box.h"
#include "tests/gui/window_harness.h"

#include <QAccessible>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSet>
#include <QStyle>
#include <QStyleFactory>

namespace linkstow {

// How the window looks: its frames under every installed style and at two text sizes, the
// accessibility tree a screen reader reads, and the icon set.
class WindowLookTest : public QObject
{
    Q_OBJECT

private:
    QRect inWindow(QWidget* widget, const QRect& rect, QWidget* window)
    {
        return QRect(widget->mapTo(window, rect.topLeft()), rect.size());
    }

private slots:
    void initTestCase() { setUpApplication(); }

    void framesHoldTheirContents_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("fontScale");
        for (const QString& style : QStyleFactory::keys()) {
            QTest::newRow(qPrintable(style + QStringLiteral(" 100 %"))) << style << 1;
            QTest::newRow(qPrintable(style + QStringLiteral(" 200 %"))) << style << 2;
        }
    }
    void framesHoldTheirContents()
    {
        QFETCH(QString, style);
        QFETCH(int, fontScale);
        const QFont original = QApplication::font();
        QFont font = original;
        font.setPixelSize(QFontMetrics(original).height() * fontScale * 10 / 12);
        QApplication::setFont(font);
        QApplication::setStyle(QStyleFactory::create(style));
        SettingsBesideProgram settings("[OPTIONS]\nDefaultFolder=/tmp/Links\n");
        ShownWindow shown;
        TLinkStowF1& w = *shown.window;
        QWidget* client = w.centralWidget();
        const std::pair<QGroupBox*, QWidget*> frames[]
            = { { w.GroupBox1, w.MemoURL }, { w.GroupBox2, w.MemoFilename }, { w.GroupBox3, w.LabelFolder } };
        QList<QRect> taken;
        for (const auto& [box, contents] : frames) {
            auto* frame = dynamic_cast<DesignFrame*>(box);
            QVERIFY(frame != nullptr);
            const QRect line = inWindow(frame, frame->frameRect(), client);
            const QRect title = inWindow(frame, frame->titleRect(), client);
            const QRect inside = inWindow(contents->parentWidget(), contents->geometry(), client);
            const QByteArray where = frame->objectName().toLatin1();
            // The title sits on the frame line; the contents lie wholly inside the line, below the title.
            QVERIFY2(title.top() < line.top() && line.top() < title.bottom(), where);
            QVERIFY2(line.adjusted(2, 2, -2, -2).contains(inside), where);
            QVERIFY2(inside.top() > title.bottom(), where);
            QVERIFY2(inside.left() >= title.left() - 1, where);
            for (const QRect& other : taken)
                QVERIFY2(!other.intersects(frame->geometry()), where);
            taken.append(frame->geometry());

            // Drawn so: the line left of the title, broken by the title's leading blank.
            const QImage image = frame->grab().toImage();
            const QRgb lineColour = frame->palette().color(QPalette::Dark).rgb();
            const int y = frame->frameRect().top();
            QCOMPARE(image.pixel(2, y), lineColour);
            QVERIFY2(image.pixel(frame->titleRect().left() + 1, y) != lineColour, where);
        }
        for (QWidget* button : { static_cast<QWidget*>(w.ButtonParse), static_cast<QWidget*>(w.ButtonSave),
                                 static_cast<QWidget*>(w.ButtonSaveIn), static_cast<QWidget*>(w.ButtonExit) }) {
            for (const QRect& frame : taken)
                QVERIFY(!frame.intersects(button->geometry()));
        }
        QApplication::setFont(original);
    }

    void aLongFolderIsCutInsideItsFrame()
    {
        const QByteArray folder = "/tmp/" + QByteArray(500, 'f');
        SettingsBesideProgram settings("[OPTIONS]\nDefaultFolder=" + folder + "\n");
        ShownWindow shown;
        TLinkStowF1& w = *shown.window;
        QCOMPARE(w.LabelFolder->text(), QString::fromLatin1(folder));
        auto* frame = static_cast<DesignFrame*>(w.GroupBox3);
        QVERIFY(frame->frameRect().adjusted(1, 1, -1, -1).contains(w.LabelFolder->geometry()));
    }

    void screenReaderHearsTheGroupAndThePath()
    {
        SettingsBesideProgram settings("[OPTIONS]\nDefaultFolder=/tmp/Links/\n");
        ShownWindow shown;
        QAccessibleInterface* label = QAccessible::queryAccessibleInterface(shown.window->LabelFolder);
        QVERIFY(label != nullptr);
        QCOMPARE(label->role(), QAccessible::StaticText);
        QCOMPARE(label->text(QAccessible::Name), QStringLiteral("/tmp/Links"));
        QAccessibleInterface* group = label->parent();
        QVERIFY(group != nullptr);
        QCOMPARE(group->role(), QAccessible::Grouping);
        QCOMPARE(group->text(QAccessible::Name), QStringLiteral("Current Folder"));
        QCOMPARE(group->indexOfChild(label), 0);
    }

    void windowHasTheWholeIconSet()
    {
        SettingsBesideProgram noSettings;
        ShownWindow shown;
        const QIcon icon = shown.window->windowIcon();
        QList<QSize> sizes;
        for (const int size : { 16, 22, 24, 32, 48, 64, 128, 256 })
            sizes.append(QSize(size, size));
        for (const QSize& size : sizes)
            QVERIFY2(icon.availableSizes().contains(size), qPrintable(QString::number(size.width())));
        const QImage design = QImage(QStringLiteral(":/icons/mainicon.xpm")).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32), design);
        // Drawn at 16 pixels, not scaled down: the disk's outline is still there.
        const QImage small = icon.pixmap(QSize(16, 16)).toImage();
        QCOMPARE(small.size(), QSize(16, 16));
        QCOMPARE(small.pixel(1, 8), qRgb(0, 0, 0));
        // Rendered from the vector drawing at the large sizes: smoothed edges, not magnified
        // pixels of the few colours of the design.
        const QImage large = icon.pixmap(QSize(256, 256)).toImage();
        QSet<QRgb> shades;
        for (int y = 0; y < large.height(); ++y) {
            for (int x = 0; x < large.width(); ++x)
                shades.insert(large.pixel(x, y));
        }
        QVERIFY2(shades.size() > 20, qPrintable(QString::number(shades.size())));
        QCOMPARE(QApplication::windowIcon().availableSizes(), icon.availableSizes());
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.linkstow.LinkStow"));
    }
};

} // namespace linkstow

QTEST_MAIN(linkstow::WindowLookTest)
#include "window_look_test.moc"
