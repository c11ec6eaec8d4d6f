#include "app/core/calendarexchange.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QThread>

#include <algorithm>
#include <memory>
#include <set>

#include "model/alarmdoc.h"
#include "strings/stringtable.h"
#include "sync/recordbinding.h"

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

CalendarExchange::CalendarExchange(CAlarmDoc& doc, QObject* parent)
    : CalendarExchange(doc, SyncStateStore(), parent) {}

CalendarExchange::CalendarExchange(CAlarmDoc& doc, SyncStateStore identities, QObject* parent)
    : QObject(parent), m_doc(doc), m_identities(std::move(identities)) {}

std::optional<ItemUids> CalendarExchange::Identities(const QString& documentPath,
                                                     const ItemUids* preferred,
                                                     const std::vector<Replaced>& replaced) {
    if (documentPath.isEmpty()) {
        return std::nullopt;
    }
    SyncState state;
    if (!m_identities.Load(documentPath, state, nullptr)) {
        return std::nullopt;  // a damaged state is the sync's to report
    }
    // A record an import replaced is that item still, changed: a sync sends
    // it as such.
    for (const Replaced& r : replaced) {
        if (SyncItem* item = state.ItemByUid(r.uid)) {
            item->index = r.index;
            item->local = r.reminder ? RecordBinding::Fingerprint(*m_doc.AlarmAt(r.index))
                                     : RecordBinding::Fingerprint(*m_doc.DayAt(r.index));
            if (!item->href.empty()) {
                state.Enqueue({r.uid, SyncQueueEntry::Op::Put, ""});
            }
        }
    }
    ItemUids uids = RecordBinding::Remember(m_doc, state, preferred);
    if (!m_identities.Save(documentPath, state, nullptr)) {
        return std::nullopt;  // UIDs not kept would change with the next export
    }
    return uids;
}

void CalendarExchange::OnImport(const QString& documentPath) {
    const QString folder =
        documentPath.isEmpty() ? QDir::homePath() : QFileInfo(documentPath).absolutePath();
    const QString path = ChooseFile(false, folder);
    if (!path.isEmpty()) {
        Import(path, documentPath);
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
    Export(path, documentPath);
}

bool CalendarExchange::Import(const QString& path, const QString& documentPath) {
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
    // An item a record already is replaces it; the others are added, and
    // keep their UIDs for the next export.
    const std::optional<ItemUids> known = Identities(documentPath);
    ItemUids added;
    std::vector<Replaced> replacedRecords;
    size_t replacedReminders = 0;
    // A record is replaced once: an item that gave several records (several
    // alarms, several days) replaces with its first, and adds the others.
    std::set<std::pair<bool, size_t>> replaced;
    const auto place = [&](bool reminders, const std::string& uid) -> std::optional<size_t> {
        if (!known || uid.empty()) {
            return std::nullopt;
        }
        const std::vector<std::string>& list = reminders ? known->reminders : known->notes;
        const auto it = std::find(list.begin(), list.end(), uid);
        const size_t at = static_cast<size_t>(it - list.begin());
        if (it == list.end() || !replaced.insert({reminders, at}).second) {
            return std::nullopt;
        }
        return at;
    };
    for (size_t i = 0; i < read.GetAlarmCount(); ++i) {
        const std::string& uid = ItemUids::At(r.addedUids.reminders, i);
        if (const auto at = place(true, uid)) {
            m_doc.SetAlarm(*read.GetAlarm(i), *at);
            replacedRecords.push_back({uid, true, *at});
            ++replacedReminders;
        } else {
            m_doc.AddAlarm(*read.GetAlarm(i));
            added.reminders.resize(m_doc.GetAlarmCount());
            added.reminders.back() = uid;
        }
    }
    for (size_t i = 0; i < read.GetDayCount(); ++i) {
        const std::string& uid = ItemUids::At(r.addedUids.notes, i);
        if (const auto at = place(false, uid)) {
            m_doc.SetDay(*read.GetDay(i), *at);
            replacedRecords.push_back({uid, false, *at});
        } else {
            m_doc.AddDay(*read.GetDay(i));
            added.notes.resize(m_doc.GetDayCount());
            added.notes.back() = uid;
        }
    }
    if (known) {
        Identities(documentPath, &added, replacedRecords);
    }
    // The summary counts what was added.
    r.reminders -= replacedReminders;
    r.dayNotes -= replacedRecords.size() - replacedReminders;
    if (read.GetAlarmCount() + read.GetDayCount() > 0) {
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

bool CalendarExchange::Export(const QString& path, const QString& documentPath) {
    std::string error;
    const std::optional<ItemUids> uids = Identities(documentPath);
    if (!m_interchange.WriteFile(QFileInfo(path).absoluteFilePath().toStdString(), m_doc,
                                 m_doc.clock().Now(), &error, uids ? &*uids : nullptr)) {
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
