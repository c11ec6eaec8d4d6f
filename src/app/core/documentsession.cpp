/*
 * Carries the open document through its file's life: opening, rereading, writing in place, saving
 * under a name, and keeping the recent-file list. Every load and write goes through DocumentFile
 * with the session's code page, falling back to the default page when the number is unknown. Open
 * and SaveTo make the path absolute, then re-track it in the file watch so a later save can tell
 * whether another program changed the file. Listeners learn of a replaced file or contents through
 * documentChanged and of a finished write through written. Questions, messages and file choices go
 * through replaceable callbacks, with Qt boxes when none is set.
 */
#include "app/core/documentsession.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

#include "model/alarmdoc.h"
#include "model/codepage.h"
#include "model/documentfile.h"
#include "strings/stringtable.h"

namespace {

QString DocumentText(const char* key) {
    return StringTable::Instance().Dialog(QStringLiteral("document"), QString::fromLatin1(key));
}

// An unknown code page number falls back to CodePage::kDefault instead of failing the load or
// save.
const CodePage& DocumentCodePage(int number) {
    const CodePage* page = CodePage::Get(number);
    return page != nullptr ? *page : *CodePage::Get(CodePage::kDefault);
}

}  // namespace

DocumentSession::DocumentSession(CAlarmDoc& doc, int codePage) : m_doc(doc), m_codePage(codePage) {}

QString DocumentSession::DisplayName() const {
    return m_path.isEmpty() ? DocumentText("untitled") : QFileInfo(m_path).fileName();
}

bool DocumentSession::Open(const QString& path) {
    // With an absolute path, one file reached by different relative paths gives a single m_path
    // and a single recent entry; "a.alr" opened from /home/u becomes /home/u/a.alr.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const DocumentFile::Result result =
        DocumentFile::Load(absolute.toStdString(), DocumentCodePage(m_codePage), m_doc);
    if (!result.ok) {
        Report(QString::fromStdString(result.message));
        return false;
    }
    m_path = absolute;
    // Records the file as this program read it, so MayReplace can later tell whether another
    // program changed it.
    m_watch.Track(absolute);
    AddToRecentFiles(absolute);
    m_doc.UpdateAllViews();
    emit documentChanged();
    return true;
}

bool DocumentSession::Reload() {
    // Without a file there is nothing to reread, so this returns false and shows no box.
    return !m_path.isEmpty() && Open(m_path);
}

bool DocumentSession::OpenUnsaved(const QString& path) {
    const DocumentFile::Result result =
        DocumentFile::Load(path.toStdString(), DocumentCodePage(m_codePage), m_doc);
    if (!result.ok) {
        Report(QString::fromStdString(result.message));
        return false;
    }
    // Clearing the path keeps a save from going back over the loaded file, and the modified flag
    // makes SaveModified ask before these contents are lost.
    m_path.clear();
    m_watch.Track(QString());
    m_doc.SetModifiedFlag();
    m_doc.UpdateAllViews();
    emit documentChanged();
    return true;
}

void DocumentSession::New() {
    m_doc.OnNewDocument();
    m_path.clear();
    m_watch.Track(QString());
    emit documentChanged();
}

bool DocumentSession::WriteInPlace(QString* error) {
    // Unlike SaveTo, this asks nothing about read-only or changed files; `error` must point
    // somewhere, since it is written on failure.
    const DocumentFile::Result result = DocumentFile::WriteAtomically(
        m_path.toStdString(), DocumentFile::ToBytes(m_doc, DocumentCodePage(m_codePage)));
    if (!result.ok) {
        *error = QString::fromStdString(result.message);
        return false;
    }
    m_doc.SetModifiedFlag(false);
    // Re-tracking after the write keeps the next MayReplace from taking this program's own write
    // for another program's change.
    m_watch.Track(m_path);
    emit written();
    return true;
}

bool DocumentSession::MayReplace(const QString& path) {
    const QFileInfo file(path);
    if (!file.exists()) {
        return true;
    }
    if (DocumentFileWatch::IsReadOnly(path)) {
        return Ask(DocumentText("replaceReadOnly").arg(file.fileName())) == Answer::Yes;
    }
    // Only the document's own file is checked for outside changes; another existing file is
    // replaced without a question unless it is read-only.
    if (path == m_path && !m_watch.IsAsLeft()) {
        return Ask(DocumentText("replaceChanged").arg(file.fileName())) == Answer::Yes;
    }
    return true;
}

bool DocumentSession::SaveTo(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!MayReplace(absolute)) {
        return false;
    }
    const DocumentFile::Result result =
        DocumentFile::Save(absolute.toStdString(), DocumentCodePage(m_codePage), m_doc);
    if (!result.ok) {
        Report(QString::fromStdString(result.message));
        return false;
    }
    // Computed before m_path is overwritten, so a plain Save to the same file emits only written,
    // not documentChanged.
    const bool renamed = absolute != m_path;
    m_path = absolute;
    m_watch.Track(absolute);
    AddToRecentFiles(absolute);
    emit written();
    if (renamed) {
        emit documentChanged();
    }
    return true;
}

bool DocumentSession::Save() {
    return m_path.isEmpty() ? SaveAs() : SaveTo(m_path);
}

bool DocumentSession::SaveAs() {
    QString path = ChooseFile(true);
    if (path.isEmpty()) {
        return false;
    }
    // A name without an extension gets ".alr": "notes" becomes "notes.alr", while "notes.txt"
    // stays as it is.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".alr");
    }
    return SaveTo(path);
}

bool DocumentSession::SaveModified() {
    if (!m_doc.IsModified()) {
        return true;
    }
    // Save can itself return false (dialog cancelled, write failed), which cancels the caller's
    // action just as Cancel does.
    switch (Ask(DocumentText("askToSave").arg(DisplayName()))) {
        case Answer::Yes:
            return Save();
        case Answer::No:
            emit changesDiscarded();
            return true;
        case Answer::Cancel:
            break;
    }
    return false;
}

void DocumentSession::OnFileNew() {
    if (SaveModified()) {
        New();
    }
}

void DocumentSession::OnFileOpen() {
    if (!SaveModified()) {
        return;
    }
    const QString path = ChooseFile(false);
    if (!path.isEmpty()) {
        Open(path);
    }
}

bool DocumentSession::OpenRecent(int index) {
    // An index out of range, which is every index when the list is empty, opens nothing.
    if (index < 0 || index >= m_recent.size()) {
        return false;
    }
    // Taken now: saving the changes first may reorder the list.
    const QString path = m_recent[index];
    if (!SaveModified()) {
        return false;
    }
    if (Open(path)) {
        return true;
    }
    // Open has already reported why it failed, so the entry just leaves the list.
    RemoveFromRecentFiles(path);
    return false;
}

void DocumentSession::LoadRecentFiles(QSettings& settings) {
    m_recent.clear();
    settings.beginGroup(QString::fromLatin1(kRecentSection));
    // Reads keys File1 to File4, skipping empty values and repeats, so the list may come out
    // shorter than kRecentFiles.
    for (int i = 1; i <= kRecentFiles; ++i) {
        const QString file = settings.value(QStringLiteral("File%1").arg(i)).toString();
        if (!file.isEmpty() && !m_recent.contains(file)) {
            m_recent.append(file);
        }
    }
    settings.endGroup();
}

void DocumentSession::SaveRecentFiles(QSettings& settings) const {
    settings.beginGroup(QString::fromLatin1(kRecentSection));
    for (int i = 1; i <= kRecentFiles; ++i) {
        const QString key = QStringLiteral("File%1").arg(i);
        // Keys past the list's length are removed so that a shorter list leaves no stale entries
        // from an earlier run.
        if (i <= m_recent.size()) {
            settings.setValue(key, m_recent[i - 1]);
        } else {
            settings.remove(key);
        }
    }
    settings.endGroup();
    settings.sync();
}

void DocumentSession::AddToRecentFiles(const QString& path) {
    // An existing entry moves to the front instead of appearing twice; entries beyond kRecentFiles
    // drop off the oldest end.
    m_recent.removeAll(path);
    m_recent.prepend(path);
    while (m_recent.size() > kRecentFiles) {
        m_recent.removeLast();
    }
}

void DocumentSession::RemoveFromRecentFiles(const QString& path) {
    m_recent.removeAll(path);
}

DocumentSession::Answer DocumentSession::Ask(const QString& question) const {
    if (m_asker) {
        return m_asker(question);
    }
    const auto button = QMessageBox::question(
        m_dialogParent, DocumentText("caption"), question,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    // Any button other than Yes or No, such as the box closed with Escape, counts as Cancel.
    return button == QMessageBox::Yes  ? Answer::Yes
           : button == QMessageBox::No ? Answer::No
                                       : Answer::Cancel;
}

void DocumentSession::Report(const QString& message) const {
    if (m_reporter) {
        m_reporter(message);
        return;
    }
    QMessageBox::warning(m_dialogParent, DocumentText("caption"), message);
}

QString DocumentSession::ChooseFile(bool save) const {
    // Offers the current file, or the home folder for a document that has none.
    const QString suggested = m_path.isEmpty() ? QDir::homePath() : m_path;
    if (m_chooser) {
        return m_chooser(save, suggested);
    }
    const QString filter = DocumentText("filter") + QStringLiteral(";;") + DocumentText("allFiles");
    return save ? QFileDialog::getSaveFileName(m_dialogParent, QString(), suggested, filter)
                : QFileDialog::getOpenFileName(m_dialogParent, QString(), suggested, filter);
}
