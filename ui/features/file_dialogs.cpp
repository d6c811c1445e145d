/*
 * Opens Qt's widget-based file dialog for opening or saving and returns the chosen path, or an
 * empty string when the user cancels. Both public choosers go through Chosen, which differs
 * between them only in accept mode and file mode. A proxy model between the dialog and its file
 * system model rewrites the text of two columns and passes the rest through.
 */
#include "file_dialogs.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace stemning::ui {
namespace {

// The dialog's list as its own model has it, but for the size and date columns, written by the
// program's locale instead of the machine's.
class DanishDatesModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override {
        // The cast gives null when the source is no file system model, and the proxy then passes
        // its data on unchanged.
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || files == nullptr || !index.isValid()) {
            return QIdentityProxyModel::data(index, role);
        }
        // The index belongs to the proxy, and QFileSystemModel understands only its own, hence the
        // mapping.
        const QFileInfo info = files->fileInfo(mapToSource(index));
        // Folders fall through to the model's own text, as a size is written for files only.
        if (index.column() == SizeColumn && info.isFile()) {
            return QLocale().formattedDataSize(info.size());
        }
        if (index.column() == DateColumn) {
            return QLocale().toString(info.lastModified(), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    // QFileSystemModel's columns: name, size, type, date modified.
    static constexpr int SizeColumn = 1;
    static constexpr int DateColumn = 3;
};

QString Chosen(QWidget *parent, const QString &caption, const QString &path, const QString &filter,
               QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, caption, path, filter);
    // Set before the other properties, as Qt asks; a native dialog would not use the proxy model
    // added below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    // Opening accepts only a file that exists, while saving must also accept a name that does not
    // exist yet.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    ShowDatesInDanish(dialog);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                     : QString();
}

} // namespace

void GiveKeyboardBack(QWidget *control) {
    if (control == nullptr) {
        return;
    }
    // The window is activated first, because focus set in an inactive window takes effect only
    // once that window becomes active.
    control->window()->activateWindow();
    control->setFocus(Qt::OtherFocusReason);
}

// The dialog is the model's parent and deletes it, so callers have nothing to free.
void ShowDatesInDanish(QFileDialog &dialog) { dialog.setProxyModel(new DanishDatesModel(&dialog)); }

QString ChooseFileToOpen(QWidget *parent, const QString &caption, const QString &folder, const QString &filter) {
    return Chosen(parent, caption, folder, filter, QFileDialog::AcceptOpen);
}

QString ChooseFileToSave(QWidget *parent, const QString &caption, const QString &suggestedPath, const QString &filter) {
    return Chosen(parent, caption, suggestedPath, filter, QFileDialog::AcceptSave);
}

} // namespace stemning::ui
