#include "app/core/calendarexchange.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "model/alarmdoc.h"
#include "strings/stringtable.h"

namespace {

QString Text(const QString& key) {
    return StringTable::Instance().Dialog(QStringLiteral("calendarFile"), key);
}

QString Text(const char* key) {
    return Text(QString::fromLatin1(key));
}

// The summary in the interface language; the items keep the file's words.
QString SummaryText(const ImportSummary& summary) {
    ImportSummary::Texts texts;
    texts.issue = [](ImportSummary::Issue issue) {
        return Text(ImportSummary::Key(issue)).toStdString();
    };
    texts.more = Text("more").toStdString();
    return QString::fromStdString(summary.ToText(texts));
}

}  // namespace

CalendarExchange::CalendarExchange(CAlarmDoc& doc, QObject* parent) : QObject(parent), m_doc(doc) {}

void CalendarExchange::OnImport(const QString& documentPath) {
    const QString folder =
        documentPath.isEmpty() ? QDir::homePath() : QFileInfo(documentPath).absolutePath();
    const QString path = ChooseFile(false, folder);
    if (!path.isEmpty()) {
        Import(path);
    }
}

void CalendarExchange::OnExport(const QString& documentPath) {
    // Beside the document and named after it, or in the home folder.
    const QString suggested =
        documentPath.isEmpty()
            ? QDir::home().filePath(QStringLiteral("Zorvane.ics"))
            : QFileInfo(documentPath)
                  .absoluteDir()
                  .filePath(QFileInfo(documentPath).completeBaseName() + QStringLiteral(".ics"));
    QString path = ChooseFile(true, suggested);
    if (path.isEmpty()) {
        return;
    }
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".ics");
    }
    Export(path);
}

bool CalendarExchange::Import(const QString& path) {
    CalendarImport::Options options;
    options.now = m_doc.clock().Now();
    // The document the user has keeps its own quick-paste strings.
    options.takeDocumentValues = false;
    const CalendarImport::Result r =
        m_interchange.FromFile(QFileInfo(path).absoluteFilePath().toStdString(), m_doc, options);
    if (!r.ok) {
        ShowMessage(true, Text("importFailed").arg(QFileInfo(path).fileName()),
                    QString::fromStdString(r.error));
        return false;
    }
    if (r.reminders + r.dayNotes > 0) {
        // The lists and the calendar show what came in.
        m_doc.UpdateAllViews();
    }
    if (!r.summary.IsEmpty()) {
        ShowMessage(false,
                    Text("imported")
                            .arg(static_cast<qulonglong>(r.reminders))
                            .arg(static_cast<qulonglong>(r.dayNotes)) +
                        QLatin1Char('\n') + Text("notTaken"),
                    SummaryText(r.summary));
    }
    return true;
}

bool CalendarExchange::Export(const QString& path) {
    std::string error;
    if (!m_interchange.WriteFile(QFileInfo(path).absoluteFilePath().toStdString(), m_doc,
                                 m_doc.clock().Now(), &error)) {
        ShowMessage(true, Text("exportFailed").arg(QFileInfo(path).fileName()),
                    QString::fromStdString(error));
        return false;
    }
    return true;
}

QString CalendarExchange::ChooseFile(bool save, const QString& suggested) const {
    if (m_chooser) {
        return m_chooser(save, suggested);
    }
    const QString filter = Text("filter") + QStringLiteral(";;") + Text("allFiles");
    return save ? QFileDialog::getSaveFileName(m_dialogParent, Text("exportTitle"), suggested,
                                               filter)
                : QFileDialog::getOpenFileName(m_dialogParent, Text("importTitle"), suggested,
                                               filter);
}

void CalendarExchange::ShowMessage(bool error, const QString& text, const QString& details) {
    if (m_message) {
        m_message->close();
    }
    auto* box = new QMessageBox(error ? QMessageBox::Warning : QMessageBox::Information,
                                Text(error ? "errorTitle" : "importTitle"), text, QMessageBox::Ok,
                                m_dialogParent);
    box->setObjectName(QLatin1String(error ? kErrorBoxName : kSummaryBoxName));
    box->setInformativeText(details);
    box->setAttribute(Qt::WA_DeleteOnClose);
    m_message = box;
    // Only informs: the tick and the alarms go on while it is up.
    box->open();
}
