/*
 * Clicks Quick Save and Save In in a shown window and checks the bytes on disk, the current folder
 * and the message box, if one came up. init() makes a folder, a settings file that names it as
 * DefaultFolder and a window, in that order, and cleanup() takes them down in reverse. The tests
 * on that window answer Save In through the harness's scripted dialog. The theRealSaveDialog tests
 * open a second window with Qt's own dialog and act in it from a timer, since the click does not
 * return while the dialog is open.
 */
#include "app/qt/application.h"
#include "app/qt/memo_box.h"
#include "tests/gui/window_harness.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>

namespace linkstow {

namespace {

// The date is part of the comparison, which works because the window of init() saves with this
// fixed time. Files saved from windows made inside a test are compared up to the date instead.
const QByteArray kQuickSaveBytes
    = ";Saved by LinkStow on 3/7/98 3:07:09 pm\r\n[InternetShortcut]\r\nURL=https://a.example/\r\n";
// Save In writes the name with a space, Quick Save without; the two must not be merged.
const QByteArray kSaveInBytes
    = ";Saved by Link Stow on 3/7/98 3:07:09 pm\r\n[InternetShortcut]\r\nURL=https://a.example/\r\n";

// A file that cannot be opened gives a marker, so that it cannot be mistaken for an empty one.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class SaveTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setUpApplication(); }

    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        QFile::setPermissions(m_folder->path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                  | QFileDevice::ReadOther | QFileDevice::ExeOther);
        // Has to be there before the window, which takes its current folder from DefaultFolder.
        m_settings
            = std::make_unique<SettingsBesideProgram>("[OPTIONS]\nDefaultFolder=" + m_folder->path().toUtf8() + "/\n");
        m_shown = std::make_unique<ShownWindow>();
        QVERIFY(m_shown->activated);
        // The starting point the tests build on: Quick Save would write this address as News.url.
        window().behaviour().setWholeText(Box::MemoURL, "https://a.example/");
        window().behaviour().setWholeText(Box::MemoFilename, "News");
    }

    void cleanup()
    {
        // Runs backwards through init(): the window goes before the settings and the folder it
        // works with.
        m_shown.reset();
        m_settings.reset();
        m_folder.reset();
    }

    void quickSaveWritesTheShortcutIntoTheCurrentFolder()
    {
        // Clicks inside the helper, as a message box would otherwise wait for an answer and stall
        // the run.
        const ClosedBox box = closeMessageBoxDuring([&] { QTest::mouseClick(window().ButtonSave, Qt::LeftButton); });
        QVERIFY(!box.shown);
        QCOMPARE(contents(path("News.url")), kQuickSaveBytes);
        QCOMPARE(window().behaviour().wholeText(Box::MemoURL), std::string("https://a.example/"));
        QCOMPARE(window().LabelFolder->text(), m_folder->path());
    }

    // The window's trash is the freedesktop trash, with the .trashinfo a file manager restores from;
    // here one in a home of the test's own, on the file system of the saved file.
    void quickSaveOverAnotherLinkPutsItIntoTheTrash_data()
    {
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<bool>("trashed");
        QTest::newRow("other address") << QByteArray("[InternetShortcut]\r\nURL=https://first.example/\r\n") << true;
        // The old file lacks the "Saved by" line and so differs in bytes, but its address is the
        // same: it is replaced without going to the trash.
        QTest::newRow("same address") << QByteArray("[InternetShortcut]\r\nURL=https://a.example/\r\n") << false;
    }
    void quickSaveOverAnotherLinkPutsItIntoTheTrash()
    {
        QFETCH(QByteArray, old);
        QFETCH(bool, trashed);
        const QString home = m_folder->filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(home + QStringLiteral("/.local/share")));
        const QByteArray keptHome = qgetenv("HOME");
        const QByteArray keptData = qgetenv("XDG_DATA_HOME");
        // Both variables are set: the trash lies under XDG_DATA_HOME, or under .local/share of
        // HOME when that one is empty.
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
        QFile file(path("News.url"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
        file.close();
        const ClosedBox box = closeMessageBoxDuring([&] { QTest::mouseClick(window().ButtonSave, Qt::LeftButton); });
        // Put back before the results are checked, because a failing check returns from the
        // function.
        qputenv("HOME", keptHome);
        qputenv("XDG_DATA_HOME", keptData);
        QVERIFY(!box.shown);
        QCOMPARE(contents(path("News.url")), kQuickSaveBytes);
        const QString trash = home + QStringLiteral("/.local/share/Trash");
        QCOMPARE(contents(trash + QStringLiteral("/files/News.url")), trashed ? old : QByteArray("<missing>"));
        if (trashed) {
            const QByteArray info = contents(trash + QStringLiteral("/info/News.url.trashinfo"));
            QVERIFY2(info.contains("[Trash Info]") && info.contains("Path=") && info.contains("News.url"), info);
        }
    }

    // The save error box as Qt shows it, the reason on its second line; the handlers' other
    // failures are the library's tests.
    void aFailedQuickSaveShowsTheDesignedErrorBox()
    {
        // The window keeps the folder as its current one while it vanishes from disk, which makes
        // the save fail.
        QVERIFY(QDir(m_folder->path()).removeRecursively());
        const ClosedBox box = closeMessageBoxDuring([&] { QTest::mouseClick(window().ButtonSave, Qt::LeftButton); });
        QVERIFY(box.shown);
        QCOMPARE(box.caption, QStringLiteral("Error"));
        QCOMPARE(box.text,
                 QStringLiteral("Invalid Filename or Folder Error - file not saved\nThe folder does not exist: ")
                     + path("News.url"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.format, Qt::PlainText);
        QCOMPARE(box.buttons, 1);
        QVERIFY(box.okIsDefaultAndEscape);
        QVERIFY(window().isVisible());
    }

    void saveInWritesTheFileAndMovesTheCurrentFolder()
    {
        QVERIFY(QDir(m_folder->path()).mkdir("other"));
        // The answer is set before the click, which asks for it. The name ends in .txt and stays
        // so: no .url is added to it here.
        m_shown->saveDialog->answer = path("other/notes.txt").toStdString();
        const ClosedBox box = closeMessageBoxDuring([&] { QTest::mouseClick(window().ButtonSaveIn, Qt::LeftButton); });
        QCOMPARE(m_shown->saveDialog->preset, std::string("News.url"));
        QCOMPARE(QString::fromStdString(m_shown->saveDialog->folder), m_folder->path());
        QVERIFY(!box.shown);
        QCOMPARE(contents(path("other/notes.txt")), kSaveInBytes);
        QCOMPARE(QString::fromStdString(window().currentFolder()), path("other"));
        QCOMPARE(window().LabelFolder->text(), path("other"));

        // Quick Save now writes into the new folder.
        QVERIFY(!closeMessageBoxDuring([&] { window().behaviour().ButtonSaveClick(); }).shown);
        // The name box still says News, so the same name lands in the other folder.
        QCOMPARE(contents(path("other/News.url")), kQuickSaveBytes);
    }

    // The dialog adds ".url" to a name without it: a preset cut through its extension came back
    // longer than a name may be.
    void theRealSaveDialogSavesTheLongestPresetAsProposed()
    {
        TLinkStowF1 real; // with Qt's own save dialog
        real.show();
        real.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&real));
        real.behaviour().setWholeText(Box::MemoURL, "https://a.example/");
        // A name may take 255 bytes on common Linux file systems, and .url needs 4, which leaves
        // 251. The 250 letters fit, but the e acute would take bytes 251 and 252, so it is dropped
        // whole and the proposal is 254 bytes long.
        real.behaviour().setWholeText(Box::MemoFilename,
                                      std::string(250, 'n') + "\xC3\xA9" + std::string(50, 'n')); // an e acute
        // The click below does not return while the dialog is open, so the answer is queued first
        // and runs in the dialog's event loop.
        QTimer::singleShot(200, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                QMetaObject::invokeMethod(dialog, "accept");
        });
        const ClosedBox box = closeMessageBoxDuring([&] { real.behaviour().ButtonSaveInClick(); });
        QVERIFY(!box.shown);
        const QString expected = QString(250, QLatin1Char('n')) + QStringLiteral(".url");
        QVERIFY2(contents(path(expected)).startsWith(";Saved by Link Stow on "),
                 qPrintable(QDir(m_folder->path()).entryList(QDir::Files).join(',')));
    }

    void theRealSaveDialogOpensInTheCurrentFolderWithThePresetName()
    {
        TLinkStowF1 real; // with Qt's own save dialog
        real.show();
        real.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&real));
        real.behaviour().setWholeText(Box::MemoURL, "https://a.example/");
        real.behaviour().setWholeText(Box::MemoFilename, "Typed");

        QString title;
        QString directory;
        QStringList preset;
        bool confirmsOverwrite = false;
        bool refusedMissingFolder = false;
        // Without a dialog the lambda leaves quietly, and the checks on title and folder fail on
        // their empty values.
        QTimer::singleShot(200, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            title = dialog->windowTitle();
            directory = dialog->directory().absolutePath();
            preset = dialog->selectedFiles();
            confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            auto* nameEdit = dialog->findChild<QLineEdit*>("fileNameEdit");
            nameEdit->setText("missing/chosen");
            QMetaObject::invokeMethod(dialog, "accept"); // its warning is closed by the poll around the click
            // Read between the two attempts: still visible means that the first one was turned
            // down.
            refusedMissingFolder = dialog->isVisible();
            nameEdit->setText("chosen"); // typed without an extension
            QMetaObject::invokeMethod(dialog, "accept");
        });
        closeMessageBoxDuring([&] { real.behaviour().ButtonSaveInClick(); }); // also closes the dialog's own warning

        QCOMPARE(title, QStringLiteral("Link Stow - Save In New Folder"));
        QCOMPARE(directory, m_folder->path());
        QCOMPARE(preset, QStringList(path("Typed.url")));
        QVERIFY(confirmsOverwrite);
        QVERIFY(refusedMissingFolder);
        QVERIFY2(contents(path("chosen.url")).startsWith(";Saved by Link Stow on "),
                 qPrintable(QDir(m_folder->path()).entryList(QDir::Files).join(',')));
        // The file went into the folder the dialog opened in, so the label stays as it was.
        QCOMPARE(real.LabelFolder->text(), m_folder->path());
    }

    // What the dialog showed is what is written: Qt's own reading would take `"…/zz" x.url` as
    // the file …/zz.url in another folder.
    void theRealSaveDialogTakesANameWithQuotesAsOneName()
    {
        QVERIFY(QDir(m_folder->path()).mkdir("elsewhere"));
        // Gives a name with quotes around a path into elsewhere, followed by an x. Taken as one
        // name, its slashes point into folders that do not exist; taken in Qt's way, it would be
        // the file zz.
        const std::string quoted = '"' + path("elsewhere/zz").toStdString() + "\" x";
        QString shownName;
        bool stayedOpen = false;
        const ClosedBox box = saveInThroughTheRealDialog(quoted, [&](QFileDialog* dialog, QLineEdit* nameEdit) {
            shownName = nameEdit->text();
            QMetaObject::invokeMethod(dialog, "accept");
            stayedOpen = dialog->isVisible();
            // Qt reads this form as two files, a and b. Here it has to become one file with the
            // quotes and the space in its name.
            nameEdit->setText("\"a\" \"b\"");
            QMetaObject::invokeMethod(dialog, "accept");
        });
        QCOMPARE(shownName, QString::fromStdString(quoted + ".url"));
        QVERIFY(stayedOpen);
        QVERIFY(box.shown); // the folder `"…` of the quoted name does not exist
        // An entry here would mean that the quoted part was used as a path.
        QCOMPARE(QDir(path("elsewhere")).entryList(QDir::Files), QStringList());
        QVERIFY(contents(path("\"a\" \"b\".url")).startsWith(";Saved by Link Stow on "));
        QCOMPARE(m_realFolder, m_folder->path().toStdString());
    }

    // A typed folder opens that folder, with or without its final slash; only a name is saved.
    void theRealSaveDialogOpensATypedFolder()
    {
        QVERIFY(QDir(m_folder->path()).mkpath("sub/deeper"));
        QString afterFolder;
        QString afterSlashedFolder;
        QString afterPickedFolder;
        const ClosedBox box = saveInThroughTheRealDialog("x", [&](QFileDialog* dialog, QLineEdit* nameEdit) {
            // A folder's name without a slash must open the folder, not save as sub.url.
            nameEdit->setText(path("sub"));
            QMetaObject::invokeMethod(dialog, "accept");
            afterFolder = dialog->directory().absolutePath();
            // Relative to sub, where the dialog is now. Read as a name it would give a file called
            // .url inside deeper.
            nameEdit->setText("deeper/");
            QMetaObject::invokeMethod(dialog, "accept");
            afterSlashedFolder = dialog->directory().absolutePath();
            // Back to the start, so that sub is in the list for the pick below.
            nameEdit->setText(m_folder->path());
            QMetaObject::invokeMethod(dialog, "accept");
            nameEdit->setText("kept");
            pickInList(dialog, "sub"); // the button reads "Open" now, the name stays
            QMetaObject::invokeMethod(dialog, "accept");
            afterPickedFolder = dialog->directory().absolutePath();
            nameEdit->setText("missing/");
            QMetaObject::invokeMethod(dialog, "accept"); // warns, and stays open
            nameEdit->setText("chosen");
            QMetaObject::invokeMethod(dialog, "accept");
        });
        QCOMPARE(afterFolder, path("sub"));
        QCOMPARE(afterSlashedFolder, path("sub/deeper"));
        QCOMPARE(afterPickedFolder, path("sub"));
        QVERIFY(box.shown);
        QVERIFY(!QFileInfo::exists(path("sub.url")));
        QVERIFY(!QFileInfo::exists(path("sub/deeper/.url")));
        QVERIFY(!QFileInfo::exists(path("kept.url")));
        QVERIFY(contents(path("sub/chosen.url")).startsWith(";Saved by Link Stow on "));
        QCOMPARE(m_realFolder, path("sub").toStdString());
    }

    void theRealSaveDialogShowsMarkupInNamesAsPlainText()
    {
        const QString oldName = "<u>old<hr>.url";
        QFile old(path(oldName));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        // The file exists, so accepting asks about overwriting. Once that box has been closed the
        // dialog is still open, and the helper cancels it.
        const ClosedBox question = saveInThroughTheRealDialog(
            "<u>old<hr>", [](QFileDialog* dialog, QLineEdit*) { QMetaObject::invokeMethod(dialog, "accept"); });
        const ClosedBox warning = saveInThroughTheRealDialog("x", [](QFileDialog* dialog, QLineEdit* nameEdit) {
            // The slashes make a path of it whose folder does not exist, which brings up the
            // warning.
            nameEdit->setText("<b>bold</b><hr><img src=\"x.png\">/x");
            QMetaObject::invokeMethod(dialog, "accept");
        });
        QVERIFY(question.shown);
        QCOMPARE(question.format, Qt::PlainText);
        QVERIFY2(question.text.startsWith(oldName + " already exists."), qPrintable(question.text));
        QCOMPARE(contents(path(oldName)), QByteArray("old")); // Enter answers the question with No
        QVERIFY(warning.shown);
        QCOMPARE(warning.format, Qt::PlainText);

        // Qt's own question before it deletes a file of the list shows the name as it is, too.
        const ClosedBox deleteQuestion = saveInThroughTheRealDialog("x", [&](QFileDialog* dialog, QLineEdit*) {
            // The delete action works on the selected entry.
            pickInList(dialog, oldName);
            // As the list's context menu does for a file the user may delete.
            auto* deleteAction = dialog->findChild<QAction*>(QStringLiteral("qt_delete_action"));
            QVERIFY(deleteAction != nullptr);
            // Triggering a disabled action does nothing, so it is enabled by hand.
            deleteAction->setEnabled(true);
            deleteAction->trigger();
        });
        QVERIFY(deleteQuestion.shown);
        QCOMPARE(deleteQuestion.format, Qt::PlainText);
        QVERIFY2(deleteQuestion.text.contains(oldName), qPrintable(deleteQuestion.text));
        QCOMPARE(contents(path(oldName)), QByteArray("old")); // Enter answers it with No
        QVERIFY2(warning.text.contains("<b>bold</b><hr><img src=\"x.png\">"), qPrintable(warning.text));
        QCOMPARE(m_realFolder, m_folder->path().toStdString()); // cancelled in the end
    }

private:
    // Picks an entry of the dialog's list as a click does: selected, the focus away from the name.
    static void pickInList(QFileDialog* dialog, const QString& name)
    {
        auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        QVERIFY(list != nullptr);
        QModelIndexList found;
        // The dialog's model reads the folder in the background, so an entry may take a moment to
        // appear. The search stops after one hit, and the wait ends when there is one.
        QTRY_VERIFY((found = list->model()->match(list->model()->index(0, 0, list->rootIndex()), Qt::DisplayRole, name,
                                                  1, Qt::MatchExactly))
                        .size()
                    == 1);
        // The list and the detail view share one selection; the one on show takes the focus.
        QAbstractItemView* shown = list;
        if (auto* details = dialog->findChild<QAbstractItemView*>(QStringLiteral("treeView")); !list->isVisible())
            shown = details;
        shown->setFocus();
        QTRY_VERIFY(shown->hasFocus());
        // The index belongs to the list's model; setting it here also reaches the detail view
        // through the shared selection.
        list->setCurrentIndex(found.first());
        list->selectionModel()->select(found.first(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // Runs Save In on a window with Qt's own dialog; `inDialog` acts in the dialog once it shows,
    // which is then cancelled if still open. Gives the last message box closed on the way.
    ClosedBox saveInThroughTheRealDialog(const std::string& nameBox,
                                         const std::function<void(QFileDialog*, QLineEdit*)>& inDialog)
    {
        TLinkStowF1 real;
        real.show();
        real.activateWindow();
        // A window that did not become active gives a default ClosedBox, and m_realFolder keeps
        // its earlier value.
        if (!QTest::qWaitForWindowActive(&real))
            return {};
        real.behaviour().setWholeText(Box::MemoURL, "https://a.example/");
        real.behaviour().setWholeText(Box::MemoFilename, nameBox);
        QTimer::singleShot(200, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            inDialog(dialog, dialog->findChild<QLineEdit*>("fileNameEdit"));
            // A dialog left open would keep the click below from returning, so whatever the caller
            // did not finish is cancelled.
            if (dialog->isVisible())
                dialog->reject();
        });
        const ClosedBox box = closeMessageBoxDuring([&] { real.behaviour().ButtonSaveInClick(); });
        // Read while the window still exists; it ends with this function.
        m_realFolder = real.currentFolder();
        return box;
    }

    TLinkStowF1& window() { return *m_shown->window; }
    QString path(const QString& name) const { return m_folder->path() + '/' + name; }

    // Declared in the order init() fills them, so that destruction also takes the window first.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<SettingsBesideProgram> m_settings;
    std::unique_ptr<ShownWindow> m_shown;
    // One test object serves the whole run, so the value stays until the helper runs again.
    std::string m_realFolder;
};

} // namespace linkstow

QTEST_MAIN(linkstow::SaveTest)
#include "save_test.moc"
