/*
 * Supplies the real file and skin pickers behind EditorChoosers. Dialogs wraps a modal file-open
 * dialog, set up by ConfigureFileDialog, and the skin selection dialog in functions. These hold
 * the parent through a QPointer, so a parent destroyed before a call becomes a null parent rather
 * than a dangling one. Each picker turns a cancel into an empty path or nullopt.
 */
#include "alarm/lists/editorchoosers.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

#include "alarm/lists/selectskindlg.h"

namespace {

QString ChooseFile(QWidget* parent, EditorFileFilters::Kind kind, const QString& current) {
    QFileDialog dialog(parent);
    EditorChoosers::ConfigureFileDialog(dialog, kind, current);
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    // value(0) gives an empty string if the accepted dialog reports no file.
    return dialog.selectedFiles().value(0);
}

std::optional<QString> ChooseSkin(QWidget* parent, const QStringList& names) {
    CSelectSkinDlg dialog(names, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // Accepting with "N/A" gives an empty string, which stays distinct from nullopt for a cancel.
    return dialog.IsNoneSelected() ? QString() : dialog.Selected();
}

}  // namespace

void EditorChoosers::ConfigureFileDialog(QFileDialog& dialog, EditorFileFilters::Kind kind,
                                         const QString& current) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QStringList filters = EditorFileFilters::NameFilters(kind);
    if (kind == EditorFileFilters::Kind::Program) {
        // Qt's own dialog lists files by their execute permission; the
        // desktop's chooser, used where the session offers one, lists every
        // file under the same filter names.
        QFileDialog* shown = &dialog;
        // The lambda holds the dialog pointer and its own copy of the filters, and resets the
        // listing whenever the user picks a filter. Index 0 (executables) adds QDir::Executable,
        // while index 1 (all files) lists every file.
        const auto applyFilter = [shown, kind, filters](const QString& chosen) {
            QDir::Filters listed = QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot;
            if (EditorFileFilters::ExecutablesOnly(kind, filters.indexOf(chosen))) {
                listed |= QDir::Executable;
            }
            shown->setFilter(listed);
        };
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, applyFilter);
        dialog.setNameFilters(filters);
        // The first filter's listing is set before the dialog shows, so it does not wait for a
        // filterSelected.
        applyFilter(filters.value(0));
    } else {
        dialog.setNameFilters(filters);
    }
    // The dialog starts in `current`'s directory only when that directory exists, and selects the
    // file only if it exists too. An empty or stale path leaves the dialog's own starting place.
    if (!current.isEmpty()) {
        const QFileInfo info(current);
        if (info.dir().exists()) {
            dialog.setDirectory(info.absolutePath());
            if (info.exists()) {
                dialog.selectFile(info.fileName());
            }
        }
    }
}

EditorChoosers EditorChoosers::Dialogs(QWidget* parent) {
    QPointer<QWidget> owner(parent);
    EditorChoosers choosers;
    choosers.chooseFile = [owner](EditorFileFilters::Kind kind, const QString& current) {
        return ChooseFile(owner, kind, current);
    };
    choosers.chooseSkin = [owner](const QStringList& names) { return ChooseSkin(owner, names); };
    return choosers;
}
