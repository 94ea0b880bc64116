#include "save_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace linkstow {

namespace {

// Qt's own dialog lets a name lead into a folder that does not exist; this one stays open then.
class ExistingFolderFileDialog final : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (!files.isEmpty() && !QFileInfo(files.first()).absoluteDir().exists()) {
            QMessageBox::warning(this, windowTitle(),
                                 tr("The folder of %1 does not exist.").arg(QDir::toNativeSeparators(files.first())));
            return;
        }
        QFileDialog::accept();
    }
};

} // namespace

std::optional<std::string> QtSaveDialog::execute(const std::string& presetName, const std::string& initialFolder)
{
    ExistingFolderFileDialog dialog(m_parent, QString::fromUtf8(kSaveInDialogTitle));
    dialog.setObjectName("SaveInDialog");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix("url");
    if (!initialFolder.empty())
        dialog.setDirectory(QString::fromStdString(initialFolder));
    dialog.selectFile(QString::fromStdString(presetName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

} // namespace linkstow
