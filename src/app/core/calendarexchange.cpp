#include "app/core/calendarexchange.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QThread>

#include <memory>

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
    if (m_importing) {
        return false;
    }
    m_importing = true;
    m_cancel = false;
    // Read into a document of its own: the open one is touched only here,
    // on this thread, once the calendar has been read whole.
    CAlarmDoc read(m_doc.clock());
    read.SetDefaultShowSeconds(m_doc.GetDefaultShowSeconds());
    read.m_strDateFormat = m_doc.m_strDateFormat;
    read.m_QuickStrings = m_doc.m_QuickStrings;
    read.m_dtCountdown = m_doc.m_dtCountdown;

    const QString name = QFileInfo(path).fileName();
    auto* progress =
        new QProgressDialog(Text("importing").arg(name), Text("cancel"), 0, 1000, m_dialogParent);
    progress->setObjectName(QLatin1String(kProgressName));
    progress->setWindowTitle(Text("importTitle"));
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(300);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    connect(progress, &QProgressDialog::canceled, this, [this] { m_cancel = true; });
    m_progress = progress;
    // The program is ending: the import ends with it.
    const QMetaObject::Connection quitting =
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { m_cancel = true; });

    CalendarImport::Options options;
    options.now = m_doc.clock().Now();
    // The document the user has keeps its own quick-paste strings.
    options.takeDocumentValues = false;
    options.cancel = &m_cancel;
    options.progress = [this](double done) {
        QMetaObject::invokeMethod(
            this,
            [this, done] {
                if (m_progress) {
                    m_progress->setValue(int(done * 1000));
                }
            },
            Qt::QueuedConnection);
    };
    const std::string file = QFileInfo(path).absoluteFilePath().toStdString();
    CalendarImport::Result r;
    QEventLoop loop;
    std::unique_ptr<QThread> worker(
        QThread::create([&] { r = m_interchange.FromFile(file, read, options); }));
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // The tick, the clock and the alarms go on meanwhile.
    loop.exec();
    if (!worker->isFinished()) {
        // The loop was ended from outside (the program is quitting).
        m_cancel = true;
        worker->wait();
    }
    disconnect(quitting);
    delete m_progress.data();
    m_importing = false;

    if (r.cancelled) {
        return false;
    }
    if (!r.ok) {
        ShowMessage(true, Text("importFailed").arg(name), QString::fromStdString(r.error));
        return false;
    }
    for (size_t i = 0; i < read.GetAlarmCount(); ++i) {
        m_doc.AddAlarm(*read.GetAlarm(i));
    }
    for (size_t i = 0; i < read.GetDayCount(); ++i) {
        m_doc.AddDay(*read.GetDay(i));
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
