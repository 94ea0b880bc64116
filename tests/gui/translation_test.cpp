// Run with the system's language German: Qt's own words speak it, the program's stay as designed.
#include "app/qt/application.h"
#include "app/qt/error_boxes.h"
#include "app/qt/qt_text.h"
#include "app/qt/save_dialog.h"
#include "tests/gui/window_harness.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTranslator>

namespace linkstow {

// Checks that Qt's German texts reach the save dialog, while the window, the error boxes and the
// layout direction keep to the design. The first two tests gather the same texts twice, once as
// the program runs and once through withoutTranslations, and want equal lists. The dialog test
// lets timers read and dismiss what opens while execute blocks. The slots share the application's
// installed translators, so code that changes that set restores it before anything is compared.
class TranslationTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The German button texts expected below hold only under this locale; a failure here keeps
        // the other tests from running.
        QCOMPARE(QLocale().language(), QLocale::German);
        setUpApplication();
        // With no translator under qApp, withoutTranslations would remove nothing and compare a
        // state with itself.
        QVERIFY(!qApp->findChildren<QTranslator*>().isEmpty());
    }

    void theWindowShowsItsDesignTextsUnchanged()
    {
        const QStringList translated = windowTexts();
        QCOMPARE(translated, withoutTranslations(windowTexts));
        // Two empty lists would be equal too, so one known caption, leading blank included, must
        // be present.
        QVERIFY2(translated.contains(QStringLiteral(" Save In")), qPrintable(translated.join('|')));
    }

    void theErrorBoxesShowTheirDesignTextsUnchanged_data()
    {
        QTest::addColumn<std::function<void()>>("show");
        QTest::newRow("save error") << std::function<void()>([] { showSaveError(nullptr, "x"); });
        // The message is built inside the lambda, so each of the two runs composes it anew under
        // its own set of translators.
        QTest::newRow("platform error") << std::function<void()>(
            [] { showPlatformError(nullptr, platformErrorText("Access denied")); });
    }

    void theErrorBoxesShowTheirDesignTextsUnchanged()
    {
        QFETCH(std::function<void()>, show);
        const auto seen = [&] {
            const ClosedBox box = closeMessageBoxDuring(show);
            return QStringList { box.caption, box.text };
        };
        QCOMPARE(seen(), withoutTranslations(seen));
    }

    // Qt's translation for a right-to-left language would turn the program right to left; the
    // window and its menu keep the design's places and draw their captions from the left.
    void theWindowStaysLeftToRightUnderARightToLeftLanguage()
    {
        QTranslator hebrew;
        QVERIFY(hebrew.load(QLocale(QLocale::Hebrew), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        // Proves that the loaded file really asks for right to left; otherwise the checks below
        // would pass without testing anything.
        QCOMPARE(hebrew.translate("QGuiApplication", "QT_LAYOUT_DIRECTION", kLayoutDirectionComment),
                 QStringLiteral("RTL"));
        QCoreApplication::installTranslator(&hebrew);
        // Directions are read into locals while Hebrew is installed and compared after its
        // removal, because a failing QCOMPARE leaves the function at once.
        const Qt::LayoutDirection programDirection = QGuiApplication::layoutDirection();
        TLinkStowF1 window;
        const Qt::LayoutDirection windowDirection = window.layoutDirection();
        const Qt::LayoutDirection menuDirection = window.Select->layoutDirection();
        QCoreApplication::removeTranslator(&hebrew);

        QCOMPARE(programDirection, Qt::LeftToRight);
        QCOMPARE(windowDirection, Qt::LeftToRight);
        QCOMPARE(menuDirection, Qt::LeftToRight);
    }

    // The dialog's buttons and its own questions; its title is the program's.
    void theSaveDialogSpeaksTheSystemLanguage()
    {
        QTemporaryDir folder;
        QFile existing(folder.filePath(QStringLiteral("old.url")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();

        QString title;
        QStringList buttons;
        // Set before execute, which blocks: the timer fires inside the dialog's own event loop.
        QTimer::singleShot(200, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            title = dialog->windowTitle();
            for (const QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons())
                buttons << button->text();
            // This call returns only after the question box is closed, which the poll timer below
            // does from the box's nested loop.
            QMetaObject::invokeMethod(dialog, "accept"); // asks before old.url is replaced
            // Without a Yes the file dialog stays open, and rejecting it lets execute return.
            if (dialog->isVisible())
                dialog->reject();
        });
        QString question;
        QStringList answers;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // While the file dialog is still on top the cast gives null, and the next tick tries
            // again.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            question = box->text();
            for (const QAbstractButton* button : box->buttons())
                answers << button->text();
            box->reject();
        });
        poll.start(10);
        QtSaveDialog(nullptr).execute("old.url", folder.path().toStdString());
        poll.stop();

        QCOMPARE(title, qtText(design::kSaveInDialogTitle));
        // Button order varies with platform and style, so both lists are sorted before comparing.
        buttons.sort();
        QCOMPARE(buttons, QStringList({ QStringLiteral("Abbrechen"), QStringLiteral("S&peichern") }));
        QCOMPARE(question, QStringLiteral("Die Datei old.url existiert bereits.\nSoll sie überschrieben werden?"));
        answers.sort();
        QCOMPARE(answers, QStringList({ QStringLiteral("&Ja"), QStringLiteral("&Nein") }));
    }

private:
    // The comment under which Qt's translations give the program's layout direction.
    static constexpr const char* kLayoutDirectionComment
        = "Translate this string to the string 'LTR' in left-to-right languages or to 'RTL' in right-to-left "
          "languages (such as Hebrew and Arabic) to get proper widget layout.";

    // Every text a fresh window shows: its caption, captions, tool tips, frames, label and menu.
    static QStringList windowTexts()
    {
        TLinkStowF1 window;
        QStringList texts { window.windowTitle() };
        // Lists are compared by position, which works because each fresh window creates its
        // children in the same order.
        for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
            texts << button->text() << button->toolTip();
        for (const QGroupBox* frame : window.findChildren<QGroupBox*>())
            texts << frame->title();
        for (const QLabel* label : window.findChildren<QLabel*>())
            texts << label->text();
        for (const QAction* item : window.menuBar()->actions()) {
            texts << item->text();
            if (item->menu() != nullptr) {
                for (const QAction* inner : item->menu()->actions())
                    texts << inner->text();
            }
        }
        return texts;
    }

    // What `what` gives while Qt's translations are set aside.
    static QStringList withoutTranslations(const std::function<QStringList()>& what)
    {
        // Finds only translators that have qApp as an ancestor; removing one neither deletes it
        // nor changes its parent, so these pointers stay good for reinstalling.
        const QList<QTranslator*> translators = qApp->findChildren<QTranslator*>();
        for (QTranslator* translator : translators)
            QCoreApplication::removeTranslator(translator);
        // The callback must build its window or box anew, since texts already set on a widget
        // would not show the change.
        const QStringList texts = what();
        // Qt asks the latest installed translator first, so the order of this loop decides which
        // one wins.
        for (QTranslator* translator : translators)
            QCoreApplication::installTranslator(translator);
        return texts;
    }
};

} // namespace linkstow

QTEST_MAIN(linkstow::TranslationTest)
#include "translation_test.moc"
