/*
 * Drives the real Qt window through Qt Test and checks what its boxes, menu marks, clipboard and
 * message boxes hold afterwards. A window test first puts a settings object in place and then
 * builds a shown window, which takes its settings as it starts, so the order of these two locals
 * matters. Input arrives as simulated clicks and keys or through the system clipboard. Results are
 * read back from the widgets and from the window's behaviour object, whose texts are bytes in
 * std::string, not QString. The clipboard and the environment outlast a single test, so a test
 * that depends on them sets them itself.
 */
#include "app/qt/application.h"
#include "app/qt/locale_values.h"
#include "app/qt/memo_box.h"
#include "app/qt/qt_text.h"
#include "tests/gui/window_harness.h"
#include "version/linkstow_version.h"
#include "window/box_text.h"

#include <QAction>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <stdexcept>

namespace linkstow {

namespace {

// Says it has text, so that a press of the parse button goes on to the read, which then throws out
// of the click handler.
class ThrowingClipboard final : public Clipboard
{
public:
    bool hasText() override { return true; }
    std::string readText() override { throw std::runtime_error("Cannot open clipboard"); }
    void writeText(const std::string&) override {}
};

// Reads through Qt's own clipboard rather than the window's Clipboard seam, so a check sees what
// the window has really put on the system clipboard.
QString clipboardText() { return QGuiApplication::clipboard()->text(); }

// Object names, as findChild looks them up. Their order is also the order of the numbers in
// ButtonPresses, where both lists are built from this array and compared place by place.
constexpr const char* kButtons[] = { "ButtonParse", "ButtonSave", "ButtonSaveIn", "ButtonExit" };

// Counts the clicks of each of the window's buttons.
class ButtonPresses
{
public:
    // Counting begins here, so build this after the window is set up and just before the input
    // under test.
    explicit ButtonPresses(TLinkStowF1& window)
    {
        for (const char* name : kButtons)
            m_spies.push_back(
                std::make_unique<QSignalSpy>(window.findChild<QPushButton*>(name), &QPushButton::clicked));
    }

    QList<int> counts() const
    {
        QList<int> counts;
        for (const auto& spy : m_spies)
            counts.append(static_cast<int>(spy->count()));
        return counts;
    }

    // The counts after one press of the named button, or of none.
    static QList<int> only(const QString& pressed)
    {
        // For "ButtonSave" this gives 0, 1, 0, 0. An empty name matches no button and gives four
        // zeros, the expectation for input that must press nothing.
        QList<int> counts;
        for (const char* name : kButtons)
            counts.append(pressed == QLatin1String(name) ? 1 : 0);
        return counts;
    }

private:
    // Held by pointer because a QSignalSpy is a QObject, which can be neither copied nor moved as
    // the vector grows.
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
};

} // namespace

// Qt Test runs the private slots as tests in the order they are declared. A slot whose name ends
// in _data is not a test: it fills the table for the slot of the same name, which then runs once
// per row.
class WindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, when QTEST_MAIN has already made the
    // application object.
    void initTestCase() { setUpApplication(); }

    void comesUpWithDefaultsWithoutSettings()
    {
        // Declared before the window so that it is in place while the window starts and, as locals
        // go in reverse order, is still there when the window is destroyed.
        SettingsBesideProgram noSettings;
        ShownWindow shown;
        QVERIFY(shown.activated);
        TLinkStowF1& w = *shown.window;
        QCOMPARE(w.behaviour().wholeText(Box::MemoURL), std::string());
        QCOMPARE(w.behaviour().wholeText(Box::MemoFilename), std::string());
        QCOMPARE(w.LabelFolder->text(), QString());
        QCOMPARE(w.currentFolder(), std::string());
        QCOMPARE(w.nameLengthLimit(), 40);
        QVERIFY(w.Automatic->isChecked() && w.SkipHTML->isChecked());
        QVERIFY(!w.Before->isChecked() && !w.After->isChecked());
        // The window title ends in a space and the application name does not; both are compared
        // exactly.
        QCOMPARE(w.windowTitle(), QStringLiteral("LinkStow "));
        QCOMPARE(QApplication::applicationName(), QStringLiteral("LinkStow"));
        QCOMPARE(QApplication::applicationVersion(), QStringLiteral(LINKSTOW_VERSION_TEXT));
        QVERIFY(!w.windowIcon().isNull());
    }

    void settingsBesideTheProgramWinThenTheUserFileThenTheDefaults()
    {
        QTemporaryDir config;
        // An unset variable comes back as an empty array and is put back as an empty value, which
        // the XDG rules treat like an unset one.
        const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        QDir(config.path()).mkpath("linkstow");
        QFile user(config.path() + "/linkstow/linkstow.ini");
        QVERIFY(user.open(QIODevice::WriteOnly));
        // The folder is written with a slash at its end and expected back without it, as
        // /from/user.
        user.write("[OPTIONS]\nNameLength=7\nDefaultFolder=/from/user/\n");
        // Closing flushes QFile's buffer, without which the window could read an empty file.
        user.close();

        // Builds a new window for each call, because a window that is already up keeps the folder
        // it started with. The folder is copied into a QString before that window goes.
        const auto folderAfterStart = [] {
            ShownWindow shown;
            return QString::fromStdString(shown.window->currentFolder());
        };
        {
            // The user file exists too and names another folder, so this result shows which of the
            // two wins. The block ends this object's life before the next one is made.
            SettingsBesideProgram beside("[OPTIONS]\nDefaultFolder=/from/beside\n");
            QCOMPARE(folderAfterStart(), QStringLiteral("/from/beside"));
        }
        {
            SettingsBesideProgram none;
            QCOMPARE(folderAfterStart(), QStringLiteral("/from/user"));
            // With neither file left, the folder falls back to its default, an empty text.
            user.remove();
            QCOMPARE(folderAfterStart(), QString());
        }
        qputenv("XDG_CONFIG_HOME", previous);
    }

    void activationRunsOnlyOnce()
    {
        SettingsBesideProgram settings("[OPTIONS]\nDefaultFolder=/first\n");
        ShownWindow shown;
        TLinkStowF1& w = *shown.window;
        QVERIFY(shown.activated);
        w.behaviour().setWholeText(Box::MemoURL, "typed url");
        w.behaviour().setWholeText(Box::MemoFilename, "typed name");
        // A second run of the start-up step would show below as emptied boxes or as the folder
        // /second.
        SettingsBesideProgram changed("[OPTIONS]\nDefaultFolder=/second\n");

        // The window loses and regains activation in two ways: to a message box on top of it here,
        // and by being hidden and shown again further down.
        const ClosedBox box = closeMessageBoxDuring([&] { QMessageBox::information(&w, "Other", "Other"); });
        QVERIFY(box.shown);
        w.activateWindow();
        // Activation comes from the window system some time after the request. Without the wait
        // the checks could pass before a second activation had been handled.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.hide();
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));

        QCOMPARE(w.behaviour().wholeText(Box::MemoURL), std::string("typed url"));
        QCOMPARE(w.behaviour().wholeText(Box::MemoFilename), std::string("typed name"));
        QCOMPARE(w.currentFolder(), std::string("/first"));
    }

    // Every row of the design's table, as a widget: its kind, parent, place at the font's scale,
    // text, tool tip, the name a screen reader says, and whether Tab stops there.
    void controlsAreBuiltFromTheDesignTable()
    {
        SettingsBesideProgram noSettings;
        ShownWindow shown;
        TLinkStowF1& w = *shown.window;
        // Worked out from the height of the window's own font, so the expected places follow
        // whatever font the machine has.
        const design::Scale scale = design::scaleForTextHeight(w.fontMetrics().height());
        QCOMPARE(w.scale()(427), scale(427));
        QWidget* client = w.centralWidget();
        // The previous control placed directly on the client area, kept for the stacking check at
        // the end of the loop.
        QWidget* below = nullptr;
        for (const design::ControlDesign& row : design::kControls) {
            // The name is copied with its length, as a view need not end in a zero byte, while the
            // QVERIFY2 messages below need a C string.
            const QByteArray name(row.name.data(), static_cast<qsizetype>(row.name.size()));
            QWidget* control = w.findChild<QWidget*>(QString::fromLatin1(name));
            // The lookup by object name and the lookup by the table's key must lead to the same
            // widget.
            QVERIFY2(control == w.control(row.control), name);
            QCOMPARE(control->parentWidget(), row.parent ? w.control(*row.parent) : client);
            const design::Geometry& g = row.geometry;
            // A label's width is compared with itself, so only its place and height are held to
            // the table.
            if (row.kind == design::ControlKind::Label)
                QCOMPARE(control->geometry(), QRect(scale(g.left), scale(g.top), control->width(), scale(g.height)));
            else
                QCOMPARE(control->geometry(), QRect(scale(g.left), scale(g.top), scale(g.width), scale(g.height)));
            QString text;
            // The expected name for buttons and frames; the text box and label cases below replace
            // it.
            QString accessible = qtText(row.text).trimmed();
            switch (row.kind) {
            case design::ControlKind::Button:
                text = qobject_cast<QPushButton*>(control)->text();
                // With neither flag set, a button does not offer itself as the one that Enter
                // presses from elsewhere.
                QVERIFY2(!qobject_cast<QPushButton*>(control)->isDefault(), name);
                QVERIFY2(!qobject_cast<QPushButton*>(control)->autoDefault(), name);
                break;
            case design::ControlKind::Frame:
                text = qobject_cast<QGroupBox*>(control)->title();
                break;
            case design::ControlKind::TextBox:
                // Takes the row's own text so that the shared comparison after the switch holds;
                // the box's real content is checked on the next line.
                text = qtText(row.text); // emptied by the activation step
                QCOMPARE(qobject_cast<MemoBox*>(control)->shownText(), std::string());
                // A box is read out by the caption of the frame around it. The result is
                // dereferenced at once, so a text box row in the table must have a frame.
                accessible = qtText(design::designOf(*design::frameAround(row.control)).text).trimmed();
                break;
            case design::ControlKind::Label:
                text = qobject_cast<QLabel*>(control)->text();
                accessible = QString();
                // Plain text keeps Qt from guessing the format and rendering a text that looks
                // like markup.
                QCOMPARE(qobject_cast<QLabel*>(control)->textFormat(), Qt::PlainText);
                break;
            }
            QCOMPARE(text, qtText(row.text));
            QCOMPARE(control->toolTip(), qtText(row.toolTip));
            QCOMPARE(control->accessibleName(), accessible);
            // Works both ways: a control without a tab stop must refuse focus altogether, by mouse
            // click as well.
            QCOMPARE(control->focusPolicy() != Qt::NoFocus, row.tabStop);
            // Siblings are stacked in the order of the table, from the bottom up.
            if (!row.parent) {
                // Qt keeps children in stacking order with later ones on top, so a growing index
                // means each control lies above the one before it.
                if (below != nullptr)
                    QVERIFY2(client->children().indexOf(below) < client->children().indexOf(control), name);
                below = control;
            }
        }
        // The design's client area is 427 by 254 units before scaling. Equal minimum and maximum
        // sizes then mean that the user cannot resize the window.
        QCOMPARE(client->size(), QSize(scale(427), scale(254)));
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QCOMPARE(w.objectName(), QStringLiteral("LinkStowF1"));
    }

    void tabVisitsBoxesAndButtonsInDesignOrder()
    {
        SettingsBesideProgram noSettings;
        ShownWindow shown;
        TLinkStowF1& w = *shown.window;
        // Focus arrives only once the window is active, so this is retried rather than checked
        // once.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.MemoURL));
        // Starts with the control after MemoURL, which has the focus already, and ends with
        // MemoURL to prove that the round closes. ButtonExit comes before ButtonSave.
        const QList<QWidget*> order { w.MemoFilename, w.ButtonParse, w.ButtonSaveIn,
                                      w.ButtonExit,   w.ButtonSave,  w.MemoURL };
        for (QWidget* next : order) {
            // Sent to whatever has the focus now. Two of the stops are text boxes, which must pass
            // Tab on instead of inserting it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.ButtonSave));
    }

    // A focused button is pressed by the mouse, by Space and by either Enter key, as on Windows.
    void aFocusedButtonIsPressedByMouseSpaceAndEnter_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("way");
        // Four buttons by four ways give sixteen rows, with names such as "ButtonParse by Space".
        for (const char* button : kButtons) {
            for (const char* way : { "mouse", "Space", "Return", "keypad Enter" })
                QTest::addRow("%s by %s", button, way) << QString::fromLatin1(button) << QString::fromLatin1(way);
        }
    }

    void aFocusedButtonIsPressedByMouseSpaceAndEnter()
    {
        QFETCH(QString, button);
        QFETCH(QString, way);
        // Declared first, so the folder is removed only after the window and the settings that
        // point to it are gone.
        QTemporaryDir folder; // where Quick Save writes
        SettingsBesideProgram settings("[OPTIONS]\nDefaultFolder=" + folder.path().toUtf8() + "\n");
        ShownWindow shown;
        auto* pressed = shown.window->findChild<QPushButton*>(button);
        QVERIFY(pressed != nullptr);
        pressed->setFocus();
        QTRY_VERIFY(pressed->hasFocus());
        const ButtonPresses presses(*shown.window);
        if (way == "mouse")
            QTest::mouseClick(pressed, Qt::LeftButton);
        else if (way == "Space")
            QTest::keyClick(pressed, Qt::Key_Space);
        else if (way == "Return")
            QTest::keyClick(pressed, Qt::Key_Return);
        else
            QTest::keyClick(pressed, Qt::Key_Enter, Qt::KeypadModifier);
        // Compares the counts of all four buttons, so a key handled twice, giving 2, fails just as
        // a press that reaches another button does.
        QCOMPARE(presses.counts(), ButtonPresses::only(button));
    }

    // Enter in a text box starts a new line there; no button is the default one that it presses.
    void enterInABoxStartsANewLineAndPressesNoButton_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<Qt::Key>("enter");
        for (const char* box : { "MemoURL", "MemoFilename" }) {
            // Return and the keypad's Enter are different key codes in Qt, so each box is tried
            // with both.
            QTest::addRow("%s, Return", box) << QString::fromLatin1(box) << Qt::Key_Return;
            QTest::addRow("%s, keypad Enter", box) << QString::fromLatin1(box) << Qt::Key_Enter;
        }
    }

    void enterInABoxStartsANewLineAndPressesNoButton()
    {
        QFETCH(QString, box);
        QFETCH(Qt::Key, enter);
        SettingsBesideProgram noSettings;
        ShownWindow shown;
        auto* typedIn = shown.window->findChild<MemoBox*>(box);
        QVERIFY(typedIn != nullptr);
        typedIn->setFocus();
        QTRY_VERIFY(typedIn->hasFocus());
        const ButtonPresses presses(*shown.window);
        QTest::keyClicks(typedIn, "first");
        QTest::keyClick(typedIn, enter, enter == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QTest::keyClicks(typedIn, "second");
        // The box reports a typed line break as CR LF whichever of the two keys made it.
        QCOMPARE(typedIn->shownText(), std::string("first\r\nsecond"));
        QVERIFY(typedIn->edited());
        QCOMPARE(presses.counts(), ButtonPresses::only(QString()));
    }

    void menuMarksAreSetByTheHandlers()
    {
        SettingsBesideProgram noSettings;
        ShownWindow shown;
        TLinkStowF1& w = *shown.window;
        const QStringList items { w.Automatic->text(), w.Before->text(), w.After->text(), w.SkipHTML->text() };
        QCOMPARE(items, QStringList({ "Automatic", "Text before URL", "Text after URL", "Skip HTML" }));
        QVERIFY(w.N1->isSeparator());
        QCOMPARE(w.Select->title(), QStringLiteral("Select"));

        const auto marks = [&] {
            return QList<bool> { w.Automatic->isChecked(), w.Before->isChecked(), w.After->isChecked() };
        };
        // Picked twice, because the second pick must leave the mark set and not toggle it off.
        w.Before->trigger();
        w.Before->trigger();
        QCOMPARE(marks(), QList<bool>({ false, true, false }));
        w.After->trigger();
        QCOMPARE(marks(), QList<bool>({ false, false, true }));
        w.Automatic->trigger();
        QCOMPARE(marks(), QList<bool>({ true, false, false }));
        // Unlike the three marks above, which exclude one another, this one is switched on and off
        // by itself.
        w.SkipHTML->trigger();
        QVERIFY(!w.SkipHTML->isChecked());
        w.SkipHTML->trigger();
        QVERIFY(w.SkipHTML->isChecked());
    }

    void findUrlWalksThroughTheSystemClipboard()
    {
        SettingsBesideProgram noSettings;
        ShownWindow shown;
        TLinkStowF1& w = *shown.window;
        QGuiApplication::clipboard()->setText("First ftp://a.b/x Second ftp://c.d/y Third");

        QTest::mouseClick(w.ButtonParse, Qt::LeftButton);
        QCOMPARE(w.behaviour().wholeText(Box::MemoURL), std::string("ftp://a.b/x"));
        QCOMPARE(w.behaviour().wholeText(Box::MemoFilename), std::string("Second ftpcdy Third"));
        QCOMPARE(clipboardText(), QStringLiteral("Second ftp://c.d/y Third"));

        w.behaviour().BeforeClick(); // a changed mark shows only at the next press
        QCOMPARE(w.behaviour().wholeText(Box::MemoFilename), std::string("Second ftpcdy Third"));
        QTest::mouseClick(w.ButtonParse, Qt::LeftButton);
        QCOMPARE(w.behaviour().wholeText(Box::MemoURL), std::string("ftp://c.d/y"));
        QCOMPARE(w.behaviour().wholeText(Box::MemoFilename), std::string("Second"));
        QCOMPARE(clipboardText(), QStringLiteral("Third"));

        // No address is left in "Third": the URL box is emptied, the whole text becomes the name
        // and the clipboard stays as it is.
        QTest::mouseClick(w.ButtonParse, Qt::LeftButton);
        QCOMPARE(w.behaviour().wholeText(Box::MemoURL), std::string());
        QCOMPARE(w.behaviour().wholeText(Box::MemoFilename), std::string("Third"));
        QCOMPARE(clipboardText(), QStringLiteral("Third"));
    }

    void findUrlLeavesAnEmptyTextOnTheClipboard()
    {
        SettingsBesideProgram noSettings;
        ShownWindow shown;
        QGuiApplication::clipboard()->setText("Title ftp://a.b/x");
        QTest::mouseClick(shown.window->ButtonParse, Qt::LeftButton);
        QCOMPARE(shown.window->behaviour().wholeText(Box::MemoFilename), std::string("Title"));
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        // An empty text must still be offered as text; a cleared clipboard would fail here.
        QVERIFY(data != nullptr && data->hasText());
        QCOMPARE(data->text(), QString());

        // An empty text is not the same as no text: both boxes end up empty, without the message
        // that a clipboard with no text brings.
        QTest::mouseClick(shown.window->ButtonParse, Qt::LeftButton);
        QCOMPARE(shown.window->behaviour().wholeText(Box::MemoURL), std::string());
        QCOMPARE(shown.window->behaviour().wholeText(Box::MemoFilename), std::string());
    }

    void findUrlKeepsBytesThatAreNotUtf8_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("plain text") << "text/plain";
        QTest::newRow("charset named") << "text/plain;charset=utf-8";
    }

    // Latin-1 bytes and a cut-off sequence reach the boxes and the clipboard unchanged.
    void findUrlKeepsBytesThatAreNotUtf8()
    {
        QFETCH(QString, form);
        SettingsBesideProgram noSettings;
        ShownWindow shown;
        TLinkStowF1& w = *shown.window;
        // Not deleted here, as setMimeData takes ownership.
        auto* offered = new QMimeData;
        // E9 and E8 are Latin-1 letters, and E2 82 is the start of a three-byte UTF-8 sequence.
        // Set as raw data, since setText would take a QString, which cannot carry such bytes
        // unchanged.
        offered->setData(form, QByteArray("Caf\xE9 cr\xE8me ftp://h.example/\xE9t\xE9 r\xE9sum\xE9 \xE2\x82"));
        QGuiApplication::clipboard()->setMimeData(offered);

        QTest::mouseClick(w.ButtonParse, Qt::LeftButton);
        QCOMPARE(w.behaviour().wholeText(Box::MemoURL), std::string("ftp://h.example/\xE9t\xE9"));
        QCOMPARE(w.behaviour().wholeText(Box::MemoFilename), std::string("Caf\xE9 cr\xE8me"));
        const QMimeData* left = QGuiApplication::clipboard()->mimeData();
        QVERIFY(left != nullptr && left->hasText());
        // Read as raw bytes, because text() would decode them and put replacement characters in
        // their place.
        QCOMPARE(left->data("text/plain"), QByteArray("r\xE9sum\xE9 \xE2\x82"));
    }

    void findUrlReadsTheCopiedHtml_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<QString>("addressForm");
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<QByteArray>("url");
        // The link is relative, so it needs the page's address: index.html is dropped from that
        // address and guide/caf%C3%A9.html is added after manual/. The percent escapes stay as
        // they are.
        const QByteArray html = "<p>Read <a href=\"guide/caf%C3%A9.html\">the guide</a> now</p>";
        const QByteArray page = "http://docs.example/manual/index.html";
        const QByteArray resolved = "http://docs.example/manual/guide/caf%C3%A9.html";
        QTest::newRow("UTF-8, Chromium's page address")
            << QByteArray("Read the guide now") << html << "chromium/x-source-url" << page << resolved;
        QString utf16 = QString::fromLatin1(html);
        // FF FE marks little-endian UTF-16, while utf16() gives the machine's own byte order, so
        // this row fits a little-endian machine.
        QByteArray html16("\xFF\xFE");
        // The length is passed because every second byte of this text is zero and would end a C
        // string. It is twice the number of UTF-16 units.
        html16.append(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2);
        // The address is followed by a line break and the page's title, and only the first line
        // may be used as the base. Unlike the HTML, this form carries no byte order mark.
        utf16 = QString::fromLatin1(page + "\nThe manual");
        const QByteArray page16(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2);
        QTest::newRow("UTF-16 with its mark, Firefox's page address in UTF-16")
            << QByteArray("Read the guide now") << html16 << "text/x-moz-url-priv" << page16 << resolved;
        // A complete link needs no base; the empty form name makes the test offer no page address
        // at all.
        QTest::newRow("no page address") << QByteArray("Read the guide now")
                                         << QByteArray("<a href=\"https://other.example/\">the guide</a>") << QString()
                                         << QByteArray() << QByteArray("https://other.example/");
        // The HTML is offered here as well, but the address in the plain text wins over it.
        QTest::newRow("a text with an address")
            << QByteArray("See ftp://text.example/a now") << html << "chromium/x-source-url" << page
            << QByteArray("ftp://text.example/a");
    }

    // Where the copied text holds no address, the press takes the first link of the HTML beside it.
    void findUrlReadsTheCopiedHtml()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, html);
        QFETCH(QString, addressForm);
        QFETCH(QByteArray, address);
        QFETCH(QByteArray, url);
        SettingsBesideProgram noSettings;
        ShownWindow shown;
        auto* offered = new QMimeData;
        offered->setData(QStringLiteral("text/plain"), text);
        offered->setData(QStringLiteral("text/html"), html);
        if (!addressForm.isEmpty())
            offered->setData(addressForm, address);
        QGuiApplication::clipboard()->setMimeData(offered);
        QTest::mouseClick(shown.window->ButtonParse, Qt::LeftButton);
        QCOMPARE(shown.window->behaviour().wholeText(Box::MemoURL), url.toStdString());
    }

    void findUrlWithoutTextOnTheClipboard()
    {
        SettingsBesideProgram noSettings;
        ShownWindow shown;
        // Leaves no text form at all, so the press puts its message in the name box.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(shown.window->ButtonParse, Qt::LeftButton);
        QCOMPARE(shown.window->behaviour().wholeText(Box::MemoURL), std::string());
        QCOMPARE(shown.window->behaviour().wholeText(Box::MemoFilename),
                 std::string("There is no text string on the clipboard"));
    }

    // The box's part of the window's box rule: what it shows of the bytes, special characters and
    // line breaks it is given, that it sees every edit, and the read-only state it is given.
    void boxesShowTheirTextsAndSeeEveryEdit()
    {
        SettingsBesideProgram noSettings;
        ShownWindow shown;
        MemoBox& box = *shown.window->MemoFilename;
        WindowBehaviour& window = shown.window->behaviour();
        // Holds a no-break space, a tab, a U+2028 line separator and a CR LF, which must all come
        // back unchanged. The literal is split because a b straight after \xA0 would be read as
        // part of the hex escape.
        const std::string special = "a\xC2\xA0"
                                    "b\tc \xE2\x80\xA8 d\r\ne";
        box.showText(special, false);
        QCOMPARE(box.shownText(), special);
        QVERIFY(!box.edited());

        const std::string notUtf8 = "Caf\xE9 \xE2\x82";
        window.setWholeText(Box::MemoFilename, notUtf8);
        // E9 is shown as one replacement character and the cut-off E2 82 as two. While the box is
        // unedited, the window still returns the original bytes.
        QCOMPARE(box.toPlainText(), QString::fromUtf8("Caf\uFFFD \uFFFD\uFFFD"));
        QVERIFY(!box.edited());
        QCOMPARE(window.wholeText(Box::MemoFilename), notUtf8);
        box.setFocus();
        box.moveCursor(QTextCursor::End);
        QTest::keyClicks(&box, "x");
        // From this edit on the box's shown text counts, so the original bytes give way to the
        // replacement characters.
        QVERIFY(box.edited());
        QCOMPARE(window.wholeText(Box::MemoFilename),
                 std::string("Caf\uFFFD \uFFFD\uFFFDx")); // what the user sees and edited
        box.showText("ab", false);
        QVERIFY(!box.edited());
        box.moveCursor(QTextCursor::End);
        // Shift+Return inserts a line separator in a Qt text box and Return a new paragraph. Both
        // are reported as CR LF when typed.
        QTest::keyClick(&box, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClick(&box, Qt::Key_Return);
        QTest::keyClicks(&box, "cd");
        QCOMPARE(box.shownText(), std::string("ab\r\n\r\ncd")); // both kinds of typed line break
        // An edit elsewhere in the box leaves the characters it shows as a new line as they were.
        for (const std::string newLine : { "\xE2\x80\xA8", "\xE2\x80\xA9", "\xEF\xB7\x90", "\xEF\xB7\x91" }) {
            // The four are U+2028, U+2029, U+FDD0 and U+FDD1, which Qt's text documents use as
            // separators or frame marks. They must come back as given, while breaks typed beside
            // them come back as CR LF.
            box.showText("a" + newLine + "bc", false);
            box.moveCursor(QTextCursor::End);
            QTest::keyClicks(&box, "x");
            QCOMPARE(box.shownText(), "a" + newLine + "bcx");
            // Two steps left from the end of "bcx" put the cursor between b and c, so Return gives
            // "b", CR LF, "cx".
            QTest::keyClick(&box, Qt::Key_Left);
            QTest::keyClick(&box, Qt::Key_Left);
            QTest::keyClick(&box, Qt::Key_Return);
            QCOMPARE(box.shownText(), "a" + newLine + "b\r\ncx");
            // A break at the very start moves all that follows, so a kept character must be found
            // again at its new position.
            box.moveCursor(QTextCursor::Start);
            QTest::keyClick(&box, Qt::Key_Return);
            QCOMPARE(box.shownText(), "\r\na" + newLine + "b\r\ncx");
        }

        // Far longer than the box will show. It shows kShownLimit characters and an ellipsis, and
        // is read-only so that the shortened text cannot be edited in place of the whole, which
        // the window still returns at full length.
        std::string huge(50 * 1000 * 1000, 'x');
        window.setWholeText(Box::MemoFilename, huge);
        QVERIFY(box.isReadOnly());
        QVERIFY(box.toPlainText().endsWith(QChar(0x2026)));
        QCOMPARE(box.toPlainText().size(), qsizetype(BoxText::kShownLimit + 1));
        QTest::keyClicks(&box, "typed");
        QVERIFY2(!box.edited(), "read-only");
        QCOMPARE(window.wholeText(Box::MemoFilename).size(), huge.size());
        // A text that fits lifts the read-only state again.
        window.setWholeText(Box::MemoFilename, "short");
        QVERIFY(!box.isReadOnly());
    }

    void unhandledErrorShowsTheErrorBoxAndTheWindowGoesOn()
    {
        SettingsBesideProgram noSettings;
        ShownWindow shown(std::make_unique<ThrowingClipboard>());
        shown.window->behaviour().setWholeText(Box::MemoURL, "kept");
        // The click does not return while the modal error box is open, so it runs inside the
        // helper that closes the box.
        const ClosedBox box
            = closeMessageBoxDuring([&] { QTest::mouseClick(shown.window->ButtonParse, Qt::LeftButton); });
        QVERIFY(box.shown);
        QCOMPARE(box.caption, QStringLiteral("LinkStow"));
        // The full stop is added by the error box; the exception's own text has none.
        QCOMPARE(box.text, QStringLiteral("Cannot open clipboard."));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, 1);
        QCOMPARE(shown.window->behaviour().wholeText(Box::MemoURL), std::string("kept"));
        QVERIFY(shown.window->isVisible());
    }

    void exitAndCloseEndTheLoopWithCodeZero_data()
    {
        QTest::addColumn<bool>("useCloseBox");
        QTest::newRow("Exit") << false;
        QTest::newRow("close box") << true;
    }

    void exitAndCloseEndTheLoopWithCodeZero()
    {
        QFETCH(bool, useCloseBox);
        SettingsBesideProgram noSettings;
        ShownWindow shown;
        // Text in a box must not hold up the exit with a question.
        shown.window->behaviour().setWholeText(Box::MemoURL, "unsaved");
        // Waits for the event loop, so the window closes only after exec() below has started. The
        // window is the timer's context, so the call is dropped if the window is gone.
        QTimer::singleShot(0, shown.window.get(), [&] {
            if (useCloseBox)
                shown.window->close();
            else
                QTest::mouseClick(shown.window->ButtonExit, Qt::LeftButton);
        });
        // Turns a loop that does not end into a failure: after five seconds exec() returns 1
        // instead of hanging the run.
        QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
    }

    void localeValuesComeFromQtLocales()
    {
        // 7 March 1998, 15:07:09. In twelve-hour form the hour becomes 3 while minutes and seconds
        // keep two digits; the C and US locales differ only in the case of "pm".
        const LocalTime t { 1998, 3, 7, 15, 7, 9, 0 };
        QCOMPARE(dateTimeText(t, localeValuesOf(QLocale::c())), std::string("3/7/98 3:07:09 pm"));
        QCOMPARE(dateTimeText(t, localeValuesOf(QLocale(QLocale::English, QLocale::UnitedStates))),
                 std::string("3/7/98 3:07:09 PM"));
        const LocaleValues german = localeValuesOf(QLocale(QLocale::German, QLocale::Germany));
        QVERIFY(!german.twelveHourClock);
        QCOMPARE(german.timeSeparator, ':');
        // Months count from 0, so index 2 is March, here with its umlaut in UTF-8.
        QCOMPARE(german.longMonthNames[2], std::string("M\xC3\xA4rz"));
        // Days start with Sunday at index 0, whereas Qt numbers Monday 1 and Sunday 7. Only two
        // letters are compared, so a dot after the short name does not matter.
        QCOMPARE(german.shortDayNames[0].substr(0, 2), std::string("So"));
    }
};

} // namespace linkstow

// Defines main, which makes the application object and runs the tests. The moc file is included
// after the class because Q_OBJECT stands in a .cpp file and the generated code needs the full
// class.
QTEST_MAIN(linkstow::WindowTest)
#include "window_test.moc"
