/*
 * Gives a MemoBox in a shown window something from the clipboard or a drop and compares the box's
 * whole text afterwards. holdings() is the table both ways share: it pairs an offer with the bytes
 * a box should take from it, an empty string meaning none. The paste tests put known text into the
 * box, wait for the focus, place the cursor and then send a user's gesture, while the drop test
 * sends its events to the viewport. A test makes its settings before its window, and as locals
 * they go away in reverse.
 */
#include "app/qt/application.h"
#include "app/qt/memo_box.h"
#include "tests/gui/window_harness.h"
#include "window/box_text.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <functional>

namespace linkstow {

namespace {

using Offer = std::function<QMimeData*()>;

// The clipboard takes ownership of the data set on it, while a drop leaves it with the sender.
// Callers therefore get a new object that they must pass on or free.
QMimeData* offered(const QString& format, const QByteArray& bytes)
{
    auto* data = new QMimeData;
    data->setData(format, bytes);
    return data;
}

// What a clipboard or a drag may hold: text in either form, or nothing a box can take.
struct Holding
{
    const char* name;
    // A function and not an object, since the data is used up by one paste and the table serves
    // many rows.
    Offer offer;
    std::string inserted;
};

std::vector<Holding> holdings()
{
    // The row with the NUL passes the length 5, as QByteArray would otherwise end the literal at
    // the NUL by itself; the full five bytes are offered and the box has to do the cutting.
    return {
        { "no formats at all", [] { return new QMimeData; }, "" },
        { "only a picture", [] { return offered(QStringLiteral("image/png"), "\x89PNG"); }, "" },
        { "a list of files",
          [] {
              auto* data = new QMimeData;
              data->setUrls({ QUrl(QStringLiteral("file:///tmp/x")) });
              return data;
          },
          "" },
        { "plain text", [] { return offered(QStringLiteral("text/plain"), "ftp://p.example/x"); },
          "ftp://p.example/x" },
        { "UTF-8 text with its charset named",
          [] { return offered(QStringLiteral("text/plain;charset=utf-8"), "ftp://p.example/\xC3\xA9"); },
          "ftp://p.example/\xC3\xA9" },
        { "text up to a NUL", [] { return offered(QStringLiteral("text/plain"), QByteArray("ab\0cd", 5)); }, "ab" },
        { "a copied page, its words beside its HTML",
          [] {
              auto* data = offered(QStringLiteral("text/plain"), "the guide");
              data->setData(QStringLiteral("text/html"), "<a href=\"https://h.example/\">the guide</a>");
              return data;
          },
          "the guide" },
    };
}

enum class Paste
{
    CtrlV,
    ShiftInsert,
    ContextMenu,
};

// Chooses the paste item of the box's context menu once it shows.
void pasteFromContextMenu(MemoBox& box)
{
    // Queued before the event is sent, as the menu may hold the handler in its own event loop
    // until it is closed.
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
        QVERIFY(paste != nullptr);
        QVERIFY(paste->isEnabled());
        paste->trigger();
        // Triggering the action does not close the menu as a click would.
        menu->close();
    });
    const QPoint inside = box.rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside, box.mapToGlobal(inside));
    QCoreApplication::sendEvent(box.viewport(), &event);
}

void paste(MemoBox& box, Paste how)
{
    switch (how) {
    case Paste::CtrlV:
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        break;
    case Paste::ShiftInsert:
        QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Paste::ContextMenu:
        pasteFromContextMenu(box);
        break;
    }
}

void dropOn(MemoBox& box, QPoint at, const QMimeData& data)
{
    // A text edit decides on the enter event whether it takes the drag, so this one goes ahead of
    // the drop as it would from a window system.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box.viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box.viewport(), &drop);
}

// Selects the box's text from one position to another; the cursor stands at the second.
void select(MemoBox& box, int from, int to)
{
    // textCursor() returns a copy; the box changes when it is set back below. Equal positions give
    // a cursor without a selection.
    QTextCursor cursor = box.textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    box.setTextCursor(cursor);
}

// Where the box shows the character at the position.
QPoint placeOf(MemoBox& box, int position)
{
    // A cursor of its own on the document, so asking for the place does not move the box's cursor.
    // The result is in viewport coordinates, which is what dropOn() sends.
    QTextCursor cursor(box.document());
    cursor.setPosition(position);
    return box.cursorRect(cursor).center();
}

} // namespace

class PasteTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setUpApplication(); }

    void aPasteInsertsTextAndNothingElse_data()
    {
        QTest::addColumn<Paste>("how");
        QTest::addColumn<Offer>("offer");
        QTest::addColumn<std::string>("inserted");
        const std::pair<const char*, Paste> ways[]
            = { { "Ctrl+V", Paste::CtrlV }, { "Shift+Insert", Paste::ShiftInsert }, { "menu", Paste::ContextMenu } };
        for (const auto& [way, how] : ways) {
            for (const Holding& holding : holdings())
                QTest::addRow("%s, %s", way, holding.name) << how << holding.offer << holding.inserted;
            // An Offer that holds no function stands for clear(), which is not the same as setting
            // data without formats.
            QTest::addRow("%s, an empty clipboard", way) << how << Offer() << std::string();
        }
    }

    void aPasteInsertsTextAndNothingElse()
    {
        QFETCH(Paste, how);
        QFETCH(Offer, offer);
        QFETCH(std::string, inserted);
        SettingsBesideProgram noSettings;
        ShownWindow shown;
        MemoBox& box = *shown.window->MemoURL;
        if (offer)
            QGuiApplication::clipboard()->setMimeData(offer());
        else
            QGuiApplication::clipboard()->clear();
        // With the cursor between the two marks, the result shows both what went in and that it
        // went in at the cursor.
        shown.window->behaviour().setWholeText(Box::MemoURL, "<>");
        box.setFocus();
        QTRY_VERIFY(box.hasFocus());
        select(box, 1, 1);
        paste(box, how);
        QCOMPARE(shown.window->behaviour().wholeText(Box::MemoURL), "<" + inserted + ">");
    }

    // Nothing to insert leaves the selection as it was, and the box unedited.
    void aPasteOfNoTextKeepsTheSelection_data()
    {
        QTest::addColumn<Paste>("how");
        QTest::addColumn<Offer>("offer");
        const std::pair<const char*, Paste> ways[]
            = { { "Ctrl+V", Paste::CtrlV }, { "Shift+Insert", Paste::ShiftInsert }, { "menu", Paste::ContextMenu } };
        for (const auto& [way, how] : ways) {
            // The text format is there but has no bytes, unlike the picture, where it is missing.
            QTest::addRow("%s, an empty text", way)
                << how << Offer([] { return offered(QStringLiteral("text/plain"), QByteArray()); });
            QTest::addRow("%s, only a picture", way)
                << how << Offer([] { return offered(QStringLiteral("image/png"), "\x89PNG"); });
        }
    }

    void aPasteOfNoTextKeepsTheSelection()
    {
        QFETCH(Paste, how);
        QFETCH(Offer, offer);
        SettingsBesideProgram noSettings;
        ShownWindow shown;
        MemoBox& box = *shown.window->MemoURL;
        QGuiApplication::clipboard()->setMimeData(offer());
        shown.window->behaviour().setWholeText(Box::MemoURL, "<x>");
        box.setFocus();
        QTRY_VERIFY(box.hasFocus());
        // Selects the x. Inserting an empty text over it would delete it and leave the two marks
        // alone.
        select(box, 1, 2);
        paste(box, how);
        QCOMPARE(shown.window->behaviour().wholeText(Box::MemoURL), std::string("<x>"));
        QCOMPARE(box.textCursor().selectedText(), QStringLiteral("x"));
        QVERIFY(!box.edited());
    }

    void aDropInsertsTextWhereItFalls_data()
    {
        QTest::addColumn<Offer>("offer");
        QTest::addColumn<std::string>("inserted");
        for (const Holding& holding : holdings())
            QTest::addRow("%s", holding.name) << holding.offer << holding.inserted;
    }

    void aDropInsertsTextWhereItFalls()
    {
        QFETCH(Offer, offer);
        QFETCH(std::string, inserted);
        SettingsBesideProgram noSettings;
        ShownWindow shown;
        MemoBox& box = *shown.window->MemoURL;
        shown.window->behaviour().setWholeText(Box::MemoURL, "<>");
        const std::unique_ptr<QMimeData> data(offer());
        // Position 1 is between the two marks. The test does not place the cursor there
        // beforehand, so the place has to come from the drop point.
        dropOn(box, placeOf(box, 1), *data);
        QCOMPARE(shown.window->behaviour().wholeText(Box::MemoURL), "<" + inserted + ">");
    }

    // The characters that QTextDocument makes a new line of come out as they went in, beside the
    // ones the box held already; one undo takes the paste back.
    void aPasteKeepsItsLineBreaksAndIsOneEdit()
    {
        SettingsBesideProgram noSettings;
        ShownWindow shown;
        MemoBox& box = *shown.window->MemoFilename;
        // U+2029 is written as three bytes, and the literal ends there because the b after it is a
        // hex digit.
        const std::string given = "a\xE2\x80\xA9"
                                  "bc";
        // Holds U+2028, a CR LF pair, U+FDD0 and U+2029. The document's plain text alone would
        // give the same line feed for several of them, so the box has to know which stood where.
        const std::string pasted = "1\xE2\x80\xA8"
                                   "2\r\n3\xEF\xB7\x90"
                                   "4\xE2\x80\xA9"
                                   "5";
        QGuiApplication::clipboard()->setMimeData(
            offered(QStringLiteral("text/plain;charset=utf-8"), QByteArray::fromStdString(pasted)));
        shown.window->behaviour().setWholeText(Box::MemoFilename, given);
        box.setFocus();
        QTRY_VERIFY(box.hasFocus());
        // Positions count characters and not bytes: a, the separator and b are three, though they
        // take five bytes.
        select(box, 3, 3); // between b and c
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(shown.window->behaviour().wholeText(Box::MemoFilename),
                 "a\xE2\x80\xA9"
                 "b" + pasted
                     + "c");
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shown.window->behaviour().wholeText(Box::MemoFilename), given);
    }

    // A paste that makes the text longer than a box lays out gives the box the whole result, as
    // Find URL would: its beginning shown, read-only, every byte kept; a paste into such a box
    // changes nothing.
    void aLongPasteFollowsTheLongTextRule()
    {
        SettingsBesideProgram noSettings;
        ShownWindow shown;
        MemoBox& box = *shown.window->MemoURL;
        // With the byte 0xE9 and the two marks the result is three bytes over kShownLimit. That
        // byte is not UTF-8 here, so it also shows that the bytes are kept and not re-encoded.
        const std::string pasted(BoxText::kShownLimit, 'x');
        QGuiApplication::clipboard()->setMimeData(
            offered(QStringLiteral("text/plain"), QByteArray::fromStdString(pasted + "\xE9")));
        shown.window->behaviour().setWholeText(Box::MemoURL, "<>");
        box.setFocus();
        QTRY_VERIFY(box.hasFocus());
        select(box, 1, 1);
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(box.isReadOnly());
        QCOMPARE(shown.window->behaviour().wholeText(Box::MemoURL), "<" + pasted + "\xE9>");
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(shown.window->behaviour().wholeText(Box::MemoURL), "<" + pasted + "\xE9>");
    }
};

} // namespace linkstow

QTEST_MAIN(linkstow::PasteTest)
#include "paste_test.moc"
