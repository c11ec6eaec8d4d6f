#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

#include "interchange/loadedcalendarinterchange.h"

class CAlarmDoc;

// File > Import... and File > Export...: the open document to and from
// iCalendar files. An import adds to the document (it is then modified and
// its views refreshed) and tells what could not be taken; an export writes
// the whole document.
class CalendarExchange : public QObject {
    Q_OBJECT

public:
    // Object names of the message boxes it opens.
    static constexpr const char* kSummaryBoxName = "CalendarImportSummary";
    static constexpr const char* kErrorBoxName = "CalendarExchangeError";

    explicit CalendarExchange(CAlarmDoc& doc, QObject* parent = nullptr);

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
    // is shown in one message. False when nothing could be read.
    bool Import(const QString& path);
    // Writes the document to `path`; says why when it cannot.
    bool Export(const QString& path);

    // The message box open now (the summary or an error), or null.
    QMessageBox* OpenMessage() const { return m_message.data(); }

private:
    QString ChooseFile(bool save, const QString& suggested) const;
    void ShowMessage(bool error, const QString& text, const QString& details);

    CAlarmDoc& m_doc;
    // libical comes with the first import or export, found by the program's
    // library search.
    LoadedCalendarInterchange m_interchange;
    QPointer<QWidget> m_dialogParent;
    FileChooser m_chooser;
    QPointer<QMessageBox> m_message;
};
