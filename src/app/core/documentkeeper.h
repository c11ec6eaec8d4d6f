#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <set>

class CAlarmDoc;
class DocumentSession;
class QMessageBox;

// Keeps what the user told the program on disk at once. A change to a
// document that has a file is written to it within a moment, the safe way
// (a whole new file renamed over the old one); a document that has none yet
// is kept in a recovery file in the program's data folder, which the next
// start offers back. Nothing is written over a file that is read-only or
// that another program changed meanwhile: the user is asked instead. A
// logout, a signal or a crash loses nothing older than that moment.
class DocumentKeeper : public QObject {
    Q_OBJECT

public:
    // How long a change waits for the ones that come with it.
    static constexpr int kDelayMs = 250;
    // Object names of the boxes it opens.
    static constexpr const char* kConflictBoxName = "DocumentChangedOnDisk";
    static constexpr const char* kNoticeBoxName = "DocumentNotWritten";

    // `recoveryFile`: where a document without a file is kept; empty: nowhere.
    DocumentKeeper(CAlarmDoc& doc, DocumentSession& session, QString recoveryFile,
                   QObject* parent = nullptr);
    ~DocumentKeeper() override;

    // Where boxes are centred.
    void SetDialogParent(QWidget* parent) { m_dialogParent = parent; }
    // Writes what waits now: the program is ending, or the machine going to sleep.
    void Flush();
    // Values kept in the document that are not an edit of it changed: they
    // go to its file now.
    void KeepValues();
    // Writes a change that did not come from the user (a calendar sync) to
    // the document's file now. False, with the reason in `error`, when the
    // file does not hold it: read-only, changed by another program, or not
    // written.
    bool WriteNow(QString* error);
    // A change not yet written.
    bool IsWaiting() const { return m_timer.isActive(); }
    const QString& RecoveryFile() const { return m_recoveryFile; }
    // The box open now about the file (changed by another program, not
    // written), or null.
    QMessageBox* OpenBox() const { return m_box.data(); }

signals:
    // The document was changed (by the user, an alarm or an import).
    void modified();

private:
    void OnModified();
    void OnDocumentReplaced();
    void OnDiscarded();
    void OnChangedOnDisk();
    void Write();
    bool WriteToFile(QString* error);
    void WriteRecovery();
    void RemoveRecovery();
    // One non-modal box with `text` (once for each text until a write works).
    void Tell(const QString& text);
    void AskAboutConflict();

    CAlarmDoc& m_doc;
    DocumentSession& m_session;
    QString m_recoveryFile;
    QTimer m_timer;
    QPointer<QWidget> m_dialogParent;
    QPointer<QMessageBox> m_box;
    std::set<QString> m_told;
    // The user chose not to save the document's changes: they are not kept.
    bool m_discarded = false;
    // Waiting for the user's answer about the file another program changed.
    bool m_inConflict = false;
    // The recovery file holds this run's document.
    bool m_ownsRecovery = false;
};
