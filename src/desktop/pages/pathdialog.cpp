/*
 * A non-native folder dialog whose OK goes through TryAccept. The folder comes from the dialog's
 * line edit (or else the first selection) and is resolved against the shown folder and the home
 * folder. It is then checked before the dialog may close. A missing folder is offered through the
 * asker, which can be replaced, and then created level by level. Failures open a warning box and
 * leave the dialog open. The constructor moves the dialog's grid down one row to fit a title
 * label, and language changes reload the labels.
 */
#include "desktop/pages/pathdialog.h"

#include <algorithm>
#include <vector>

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include "desktop/pages/folderpathrules.h"
#include "strings/mnemonic.h"
#include "strings/stringtable.h"

namespace {

QString Text(const char* key) {
    return StringTable::Instance().Dialog(QStringLiteral("pathDialog"), QString::fromLatin1(key));
}

}  // namespace

CPathDialog::CPathDialog(const QString& caption, const QString& title, const QString& initialFolder,
                         QWidget* parent)
    : QFileDialog(parent) {
    setObjectName(QStringLiteral("PathDialog"));
    setOption(QFileDialog::DontUseNativeDialog, true);
    setOption(QFileDialog::ShowDirsOnly, true);
    setFileMode(QFileDialog::Directory);
    setAcceptMode(QFileDialog::AcceptOpen);
    setWindowTitle(caption);
    setDirectory(initialFolder.isEmpty() ? QDir::currentPath() : initialFolder);
    // AddTitle must come before ReloadTexts, which reads m_title.
    AddTitle(title);
    SetAsker(nullptr);
    ReloadTexts();
    connect(&StringTable::Instance(), &StringTable::languageChanged, this,
            &CPathDialog::ReloadTexts);
}

int CPathDialog::DoModal() {
    // Rejecting or closing the dialog gives -1.
    return exec() == QDialog::Accepted ? 1 : -1;
}

void CPathDialog::SetAsker(Asker asker) {
    if (asker) {
        m_asker = std::move(asker);
        return;
    }
    m_asker = [this](const QString& question) {
        return QMessageBox::question(this, windowTitle(), question,
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes) == QMessageBox::Yes;
    };
}

QString CPathDialog::ChosenFolder() const {
    // The edit is looked up by its object name inside Qt's own dialog; without it, the first
    // selected entry is used.
    const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QString typed;
    if (edit != nullptr) {
        typed = edit->text();
    } else if (!selectedFiles().isEmpty()) {
        typed = selectedFiles().first();
    }
    // With the shown folder "/tmp", typing "a" gives "/tmp/a"; typing nothing gives "/tmp" itself.
    return ResolveTypedFolder(typed, directory().absolutePath(), QDir::homePath());
}

void CPathDialog::accept() {
    TryAccept(ChosenFolder());
}

bool CPathDialog::TryAccept(const QString& path) {
    switch (CheckFolder(path)) {
        case FolderCheck::Invalid:
            ShowWarning("InvalidFolderBox", FillFolderMessage(Text("invalid"), path));
            return false;
        case FolderCheck::NotFolder:
            // A file already stands where the folder would go: no folder can be made.
            ShowWarning("CannotCreateBox", FillFolderMessage(Text("cannotCreate"), path));
            return false;
        case FolderCheck::Missing:
            // Declining leaves the dialog open with nothing created.
            if (!m_asker(FillFolderMessage(Text("notExist"), path))) {
                return false;
            }
            if (!CreateFolderLevels(path)) {
                ShowWarning("CannotCreateBox", FillFolderMessage(Text("cannotCreate"), path));
                return false;
            }
            break;
        case FolderCheck::Exists:
            break;
    }
    // A valid path never ends in "/" except the root, so GetPath returns it without a final slash.
    m_strPath = path;
    // Closes through QDialog directly, bypassing QFileDialog's own handling of its selection.
    QDialog::accept();
    return true;
}

void CPathDialog::AddTitle(const QString& title) {
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("pathTitle"));
    m_title->setWordWrap(true);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setVisible(!title.isEmpty());
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (grid == nullptr) {
        return;
    }
    // The folder dialog's own rows move one down to make room on top.
    struct Placed {
        QLayoutItem* item;
        int row, column, rowSpan, columnSpan;
    };
    std::vector<Placed> placed;
    // Positions are read for every item first; items are then taken from the back, so each takeAt
    // leaves the indices still to come unchanged.
    for (int i = 0; i < grid->count(); ++i) {
        Placed p{nullptr, 0, 0, 1, 1};
        grid->getItemPosition(i, &p.row, &p.column, &p.rowSpan, &p.columnSpan);
        placed.push_back(p);
    }
    for (int i = grid->count() - 1; i >= 0; --i) {
        placed[static_cast<std::size_t>(i)].item = grid->takeAt(i);
    }
    // Stretches are copied downward starting from the last row, so none is overwritten before it
    // is read; row 0 then gets none for the title.
    for (int row = grid->rowCount() - 1; row >= 0; --row) {
        grid->setRowStretch(row + 1, grid->rowStretch(row));
    }
    grid->setRowStretch(0, 0);
    for (const Placed& p : placed) {
        grid->addItem(p.item, p.row + 1, p.column, p.rowSpan, p.columnSpan);
    }
    // The title spans every column of the grid, and at least one.
    grid->addWidget(m_title, 0, 0, 1, std::max(1, grid->columnCount()));
}

void CPathDialog::ReloadTexts() {
    setLabelText(QFileDialog::LookIn, Text("lookIn"));
    setLabelText(QFileDialog::FileName, Text("folder"));
    setLabelText(QFileDialog::Accept, Text("ok"));
    setLabelText(QFileDialog::Reject, Text("cancel"));
    m_title->setAccessibleName(m_title->text());
    if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        // The edit's accessible name is the folder label without its mnemonic marker.
        edit->setAccessibleName(WithoutMnemonic(Text("folder")));
    }
}

void CPathDialog::ShowWarning(const char* objectName, const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open() does not block; WA_DeleteOnClose frees the box once it is dismissed.
    box->open();
}
