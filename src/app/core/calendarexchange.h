#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <QWidget>

#include <atomic>
#include <functional>

#include "interchange/loadedcalendarinterchange.h"
#include "sync/syncstatestore.h"

class CAlarmDoc;

// File > Import... and File > Export...: the open document to and from
// iCalendar files. An import adds to the document (it is then modified and
// its views refreshed) and tells what could not be taken; an export writes
// the whole document. A calendar is read beside the interface, with its
// progress shown and a Cancel button, while the tick and the alarms go on.
// For a named document, each record keeps its UID between exports (in the
// document's sync state beside the settings), so a calendar that read an
// earlier export is updated, not doubled; an import of an item whose UID a
// record has replaces that record.
class CalendarExchange : public QObject {
    Q_OBJECT

public:
    // Object names of the message boxes it opens.
    static constexpr const char* kSummaryBoxName = "CalendarImportSummary";
    static constexpr const char* kErrorBoxName = "CalendarExchangeError";
    static constexpr const char* kProgressName = "CalendarImportProgress";

    explicit CalendarExchange(CAlarmDoc& doc, QObject* parent = nullptr);
    // UIDs kept in another folder (the tests').
    CalendarExchange(CAlarmDoc& doc, SyncStateStore identities, QObject* parent = nullptr);

    // Where the file dialog and the message boxes are centred.
    void SetDialogParent(QWidget* parent) { m_dialogParent = parent; }

    // How a file is chosen: for writing when `save`, starting at `suggested`;
    // an empty answer cancels. The desktop's file dialog unless replaced.
    using FileChooser = std::function<QString(bool save, const QString& suggested)>;
    void SetFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }

    // The commands: a file is chosen, then read or written.
    void OnImport(const QString& documentPath);
    void OnExport(const QString& documentPath);

    // Adds the calendar at `path` to the document. A file that cannot be
    // read leaves the document alone and says why; what could not be taken
    // is shown in one message. False when nothing could be read, or the
    // import was cancelled. The program's loop goes on while it reads; a
    // second import meanwhile is refused. `documentPath` names the document
    // whose UIDs count ("": none).
    bool Import(const QString& path, const QString& documentPath = {});
    bool IsImporting() const { return m_importing; }
    // The import's progress window while one runs (shown after a moment), or null.
    QProgressDialog* Progress() const { return m_progress.data(); }
    // Stops a running import; the document stays as it was.
    void CancelImport() { m_cancel = true; }
    // Writes the document to `path`; says why when it cannot.
    bool Export(const QString& path, const QString& documentPath = {});

    // The message box open now (the summary or an error), or null.
    QMessageBox* OpenMessage() const { return m_message.data(); }

private:
    QString ChooseFile(bool save, const QString& suggested) const;
    // The UIDs of the document's records, remembering those of records new
    // since (under `preferred`'s where it has them); none for an unnamed
    // document or a state that cannot be read or written. The records of
    // `replaced` were replaced by an import: a sync sends them as changed.
    struct Replaced {
        std::string uid;
        bool reminder;
        size_t index;
    };
    std::optional<ItemUids> Identities(const QString& documentPath,
                                       const ItemUids* preferred = nullptr,
                                       const std::vector<Replaced>& replaced = {});
    void ShowMessage(bool error, const QString& text, const QString& details);

    CAlarmDoc& m_doc;
    SyncStateStore m_identities;
    // libical comes with the first import or export, found by the program's
    // library search.
    LoadedCalendarInterchange m_interchange;
    QPointer<QWidget> m_dialogParent;
    FileChooser m_chooser;
    QPointer<QMessageBox> m_message;
    QPointer<QProgressDialog> m_progress;
    std::atomic<bool> m_cancel{false};
    bool m_importing = false;
};
