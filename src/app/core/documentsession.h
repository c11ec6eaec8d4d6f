#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

#include "app/core/documentfilewatch.h"

class CAlarmDoc;
class QSettings;

// The open document as the user handles it: its file, the New, Open, Save
// and Save As commands with their questions and messages, and the list of
// recently used files kept in the settings.
class DocumentSession : public QObject {
    Q_OBJECT

public:
    static constexpr int kRecentFiles = 4;
    static constexpr const char* kRecentSection = "Recent File List";

    // `codePage` is the Windows code page of the document's strings on disk.
    DocumentSession(CAlarmDoc& doc, int codePage);

    void SetCodePage(int codePage) { m_codePage = codePage; }

    // Where question and message boxes are centred.
    void SetDialogParent(QWidget* parent) { m_dialogParent = parent; }

    const QString& Path() const { return m_path; }
    // The name shown to the user: the file's name, or "Zorvane" for a new one.
    QString DisplayName() const;

    // Opens `path` into the document; on failure says why in a message box and
    // keeps the document as it was.
    bool Open(const QString& path);
    // A new, empty document.
    void New();
    // Reads the document's file again, replacing what is open.
    bool Reload();
    // Opens the reminders of `path` as a new document that was never saved
    // (a recovery file): no file, and changed.
    bool OpenUnsaved(const QString& path);
    // Writes the document to its own file without a question or a box:
    // false, with the reason in `error`, when it could not be written.
    bool WriteInPlace(QString* error);
    // Saves to the document's file, or asks for one when it has none. False when
    // nothing was saved (cancelled, or the message box said why).
    bool Save();
    bool SaveAs();
    // Before the document is replaced or the program closes: asks whether to
    // save changes. False when the user cancelled. Changes the user chose not
    // to save are announced (changesDiscarded).
    bool SaveModified();

    // The commands, each with its question and file dialog.
    void OnFileNew();
    void OnFileOpen();
    // Opens the recent document at `index` (0 the most recent) after the
    // question to save changes. One that cannot be opened (gone, damaged) is
    // reported and leaves the list. False when nothing was opened.
    bool OpenRecent(int index);

    // The recent-file list: most recent first.
    const QStringList& RecentFiles() const { return m_recent; }
    void LoadRecentFiles(QSettings& settings);
    void SaveRecentFiles(QSettings& settings) const;
    void AddToRecentFiles(const QString& path);
    void RemoveFromRecentFiles(const QString& path);

    // How question boxes are answered; a real box unless replaced (tests).
    enum class Answer { Yes, No, Cancel };
    using Asker = std::function<Answer(const QString& question)>;
    // A question with Yes, No and Cancel, centred on the dialog parent.
    Answer Ask(const QString& question) const;
    void SetAsker(Asker asker) { m_asker = std::move(asker); }
    using Reporter = std::function<void(const QString& message)>;
    void SetReporter(Reporter reporter) { m_reporter = std::move(reporter); }
    using FileChooser = std::function<QString(bool save, const QString& suggested)>;
    void SetFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }

    // The document's file as this program last read or wrote it.
    DocumentFileWatch& FileWatch() { return m_watch; }

signals:
    // The document's file or contents were replaced.
    void documentChanged();
    // The document was written to its file.
    void written();
    // The user chose not to save the document's changes.
    void changesDiscarded();

private:
    bool SaveTo(const QString& path);
    // Before a save over `path`: a read-only file, or one another program
    // changed, is replaced only when the user agrees.
    bool MayReplace(const QString& path);
    void Report(const QString& message) const;
    QString ChooseFile(bool save) const;

    CAlarmDoc& m_doc;
    int m_codePage;
    QString m_path;
    QStringList m_recent;
    QPointer<QWidget> m_dialogParent;
    Asker m_asker;
    Reporter m_reporter;
    FileChooser m_chooser;
    DocumentFileWatch m_watch;
};
