#include "app/qt/save_dialog.h"

#include "app/qt/qt_text.h"
#include "storage/folder.h"
#include "window/design.h"

#include <QChildEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>

namespace linkstow {

namespace {

// Qt's own dialog reads a typed name with quotes as a list of files and lets a name lead into a
// folder that does not exist. Here the typed text is always one name, taken in the folder that
// the dialog shows, and the dialog stays open while that name's folder does not exist.
// Where the platform offers its own chooser, Qt shows that instead, which takes a name as one
// name and only existing folders itself.
class OneNameFileDialog final : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    // What the person confirmed, in Qt's dialog or in the platform's, with the shortcut's extension.
    QString chosenPath() const { return m_chosenPath.isEmpty() ? withExtension(typedInChooser()) : m_chosenPath; }

    // The platform's chooser asks before it replaces the name typed there; where the extension was
    // added after it closed, the name with it is asked about here.
    bool replaceAllowed(const QString& path)
    {
        return !m_chosenPath.isEmpty() || path == typedInChooser() || !standsThere(path) || replaceConfirmed(path);
    }

    void accept() override
    {
        auto* nameEdit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // A folder picked in the list, and not a name being typed, is opened: the button reads
        // "Open" then.
        const QString pickedFolder = folderPickedInList();
        if (!pickedFolder.isEmpty() && (nameEdit == nullptr || !nameEdit->hasFocus())) {
            setDirectory(pickedFolder);
            return;
        }
        if (nameEdit == nullptr || nameEdit->text().isEmpty()) {
            QFileDialog::accept();
            return;
        }
        // A typed folder opens that folder, as in every save dialog; a text ending in '/' names
        // only a folder.
        const QString typedPath = absolutePathOf(nameEdit->text());
        if (QFileInfo(typedPath).isDir()) {
            setDirectory(typedPath);
            nameEdit->clear();
            return;
        }
        if (nameEdit->text().endsWith(QLatin1Char('/'))) {
            warnOfMissingFolder(typedPath);
            return;
        }
        const QString path = withExtension(typedPath);
        if (!QFileInfo(path).absoluteDir().exists()) {
            warnOfMissingFolder(QFileInfo(path).absolutePath());
            return;
        }
        if (standsThere(path) && !replaceConfirmed(path))
            return;
        m_chosenPath = path;
        // Past QFileDialog::accept(), which would read the typed text again as a list of names and
        // ask its own overwrite question: the path is settled, the dialog only closes.
        QDialog::accept(); // NOLINT(bugprone-parent-virtual-call)
    }

protected:
    // Qt's own boxes of the dialog (the Delete and Rename questions of its file list) show file
    // names, which may hold markup: each box of the dialog shows its text as plain text.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ChildPolished) {
            if (auto* box = qobject_cast<QMessageBox*>(static_cast<QChildEvent*>(event)->child()))
                box->setTextFormat(Qt::PlainText);
        }
        return QFileDialog::event(event);
    }

private:
    QString folderPickedInList() const
    {
        const auto* list = findChild<QListView*>(QStringLiteral("listView"));
        if (list == nullptr || list->selectionModel() == nullptr)
            return {};
        const QModelIndexList picked = list->selectionModel()->selectedRows();
        if (picked.size() != 1)
            return {};
        const QString path = picked.first().data(QFileSystemModel::FilePathRole).toString();
        return QFileInfo(path).isDir() ? path : QString();
    }

    QString absolutePathOf(const QString& typed) const
    {
        return QString::fromStdString(pathOfTypedName(directory().absolutePath().toStdString(), typed.toStdString(),
                                                      QDir::homePath().toStdString()));
    }

    static QString withExtension(const QString& path)
    {
        return path.isEmpty() ? path : QString::fromStdString(withShortcutExtension(path.toStdString()));
    }

    QString typedInChooser() const { return selectedFiles().value(0); }

    static bool standsThere(const QString& path) { return QFileInfo(path).exists() || QFileInfo(path).isSymLink(); }

    // In the words of Qt's own dialog, which its translations know.
    void warnOfMissingFolder(const QString& folder)
    {
        ask(QMessageBox::Warning,
            tr("%1\nDirectory not found.\nPlease verify the correct directory name was given.")
                .arg(QDir::toNativeSeparators(folder)),
            QMessageBox::Ok, QMessageBox::Ok);
    }

    bool replaceConfirmed(const QString& path)
    {
        const QString question = tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName());
        return ask(QMessageBox::Warning, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    }

    int ask(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons,
            QMessageBox::StandardButton defaultButton)
    {
        // Over the platform's chooser, or over the window once the chooser has closed.
        QMessageBox box(icon, windowTitle(), text, buttons, isVisible() ? this : parentWidget());
        box.setTextFormat(Qt::PlainText); // names are shown as they are, never as markup
        box.setDefaultButton(defaultButton);
        return box.exec();
    }

    QString m_chosenPath;
};

// GTK's chooser reads a name that begins with "~" as a home folder and drops the blanks in front
// of a name, wherever the chooser stands; Qt's own dialog takes such a name as it is.
bool platformChooserWouldChange(const std::string& presetName)
{
    return !presetName.empty() && (presetName.front() == '~' || presetName.front() == ' ');
}

} // namespace

std::optional<std::string> QtSaveDialog::execute(const std::string& presetName, const std::string& initialFolder)
{
    OneNameFileDialog dialog(m_parent, qtText(design::kSaveInDialogTitle));
    dialog.setObjectName(qtText(design::kSaveInDialogName));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (platformChooserWouldChange(presetName))
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!initialFolder.empty())
        dialog.setDirectory(QString::fromStdString(initialFolder));
    dialog.selectFile(QString::fromStdString(presetName));
    while (dialog.exec() == QDialog::Accepted) {
        const QString path = dialog.chosenPath();
        if (path.isEmpty())
            break;
        if (dialog.replaceAllowed(path))
            return path.toStdString();
        // The platform's chooser opens again where the person was, with the whole name.
        dialog.setDirectory(QFileInfo(path).absolutePath());
        dialog.selectFile(QFileInfo(path).fileName());
    }
    return std::nullopt;
}

} // namespace linkstow
