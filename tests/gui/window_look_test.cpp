#include "app/qt/application.h"
#include "app/qt/design_frame.h"
#include "app/qt/memo_box.h"
#include "tests/gui/window_harness.h"
#include "window/design.h"

#include <QAccessible>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QStyleFactory>
#include <cmath>

namespace linkstow {

// How the window looks: its frames under every installed style and at two text sizes, the text
// boxes' edges and the window's place on the screen at the scale the test runs at
// (QT_SCALE_FACTOR, QT_FONT_DPI), the accessibility tree a screen reader reads, and the icon set.
class WindowLookTest : public QObject
{
    Q_OBJECT

private:
    // rect is in the widget's own coordinates. Only its corner is mapped and the size is kept;
    // window must be an ancestor of widget, as mapTo requires.
    QRect inWindow(QWidget* widget, const QRect& rect, QWidget* window)
    {
        return QRect(widget->mapTo(window, rect.topLeft()), rect.size());
    }

    // The colour of a grabbed image at a logical pixel: the device pixel that holds its centre.
    static QRgb pixelAt(const QImage& image, int x, int y)
    {
        const qreal ratio = image.devicePixelRatio();
        return image.pixel(static_cast<int>((x + 0.5) * ratio), static_cast<int>((y + 0.5) * ratio));
    }

    // The sides of a widget that show no edge: where the outermost logical pixel, in the middle
    // of that side, is as light as the window's background or lighter.
    static QStringList sidesWithoutEdge(QWidget* widget)
    {
        const QImage image = widget->grab().toImage();
        const int band = static_cast<int>(std::ceil(image.devicePixelRatio()));
        const int background = widget->window()->palette().color(QPalette::Window).lightness();
        const int w = image.width();
        const int h = image.height();
        const struct
        {
            const char* side;
            QPoint outermost;
            QPoint inwards;
        } sides[] = { { "left", { 0, h / 2 }, { 1, 0 } },
                      { "top", { w / 2, 0 }, { 0, 1 } },
                      { "right", { w - 1, h / 2 }, { -1, 0 } },
                      { "bottom", { w / 2, h - 1 }, { 0, -1 } } };
        QStringList missing;
        for (const auto& side : sides) {
            bool edge = false;
            for (int step = 0; step < band; ++step) {
                const QPoint at = side.outermost + side.inwards * step;
                edge = edge || QColor(image.pixel(at)).lightness() < background - 24;
            }
            if (!edge)
                missing.append(QString::fromLatin1(side.side));
        }
        return missing;
    }

private slots:
    void initTestCase() { setUpApplication(); }

    void textBoxesShowAllFourEdges()
    {
        SettingsBesideProgram noSettings;
        ShownWindow shown;
        for (QWidget* box :
             { static_cast<QWidget*>(shown.window->MemoURL), static_cast<QWidget*>(shown.window->MemoFilename) }) {
            const QStringList missing = sidesWithoutEdge(box);
            QVERIFY2(missing.isEmpty(),
                     qPrintable(box->objectName() + QStringLiteral(" lacks its edge: ")
                                + missing.join(QStringLiteral(", "))));
        }
    }

    // The whole window lies on the screen's free area: at the designed place where it fits,
    // else moved in just so far that it touches the area's edge on that side.
    void windowStaysOnTheScreen()
    {
        SettingsBesideProgram noSettings;
        ShownWindow shown;
        const QRect area = shown.window->screen()->availableGeometry();
        const QRect outer = shown.window->frameGeometry();
        const QPoint designed(design::kWindowPlace.x, design::kWindowPlace.y);
        const QString where = QStringLiteral("window %1,%2 %3x%4 on %5x%6")
                                  .arg(outer.x())
                                  .arg(outer.y())
                                  .arg(outer.width())
                                  .arg(outer.height())
                                  .arg(area.width())
                                  .arg(area.height());
        if (outer.width() <= area.width())
            QVERIFY2(outer.left() >= area.left() && outer.right() <= area.right(), qPrintable(where));
        else
            QVERIFY2(outer.left() == area.left(), qPrintable(where));
        if (outer.height() <= area.height())
            QVERIFY2(outer.top() >= area.top() && outer.bottom() <= area.bottom(), qPrintable(where));
        else
            QVERIFY2(outer.top() == area.top(), qPrintable(where));
        QVERIFY2(outer.left() == designed.x() || outer.right() == area.right() || outer.left() == area.left(),
                 qPrintable(where));
        QVERIFY2(outer.top() == designed.y() || outer.bottom() == area.bottom() || outer.top() == area.top(),
                 qPrintable(where));
    }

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
            QCOMPARE(pixelAt(image, 2, y), lineColour);
            QVERIFY2(pixelAt(image, frame->titleRect().left() + 1, y) != lineColour, where);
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
        // The path is 505 characters long. The label keeps all of them as its text; only its
        // geometry has to stay within the frame.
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
        // The closing slash in the file is dropped on the way to the label, so /tmp/Links/ is read
        // out as /tmp/Links.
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
        QCOMPARE(icon.pixmap(QSize(32, 32), 1.0).toImage().convertToFormat(QImage::Format_ARGB32), design);
        // Drawn at 16 pixels, not scaled down: the disk's outline is still there.
        const QImage small = icon.pixmap(QSize(16, 16), 1.0).toImage();
        QCOMPARE(small.size(), QSize(16, 16));
        QCOMPARE(small.pixel(1, 8), qRgb(0, 0, 0));
        // Rendered from the vector drawing at the large sizes: smoothed edges, not magnified
        // pixels of the few colours of the design.
        const QImage large = icon.pixmap(QSize(256, 256), 1.0).toImage();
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
