#include "app/core/documentkeeper.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "app/core/documentsession.h"
#include "model/alarmdoc.h"
#include "model/codepage.h"
#include "model/documentfile.h"
#include "strings/stringtable.h"

namespace {

QString KeeperText(const char* key) {
    return StringTable::Instance().Dialog(QStringLiteral("document"), QString::fromLatin1(key));
}

}  // namespace

DocumentKeeper::DocumentKeeper(CAlarmDoc& doc, DocumentSession& session, QString recoveryFile,
                               QObject* parent)
    : QObject(parent), m_doc(doc), m_session(session), m_recoveryFile(std::move(recoveryFile)) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &DocumentKeeper::Write);
    m_doc.SetModifiedListener([this] { OnModified(); });
    connect(&m_session, &DocumentSession::documentChanged, this,
            &DocumentKeeper::OnDocumentReplaced);
    connect(&m_session, &DocumentSession::changesDiscarded, this, &DocumentKeeper::OnDiscarded);
    connect(&m_session.FileWatch(), &DocumentFileWatch::changedOnDisk, this,
            &DocumentKeeper::OnChangedOnDisk);
}

DocumentKeeper::~DocumentKeeper() {
    m_doc.SetModifiedListener({});
}

void DocumentKeeper::OnModified() {
    m_discarded = false;
    if (!m_timer.isActive()) {
        m_timer.start();
    }
    emit modified();
}

void DocumentKeeper::OnDocumentReplaced() {
    // Another document, or this one given a file: what was kept for an
    // unsaved one is its no longer. (A recovered document is kept until saved.)
    if (!m_session.Path().isEmpty() || !m_doc.IsModified()) {
        RemoveRecovery();
    }
    m_inConflict = false;
    m_told.clear();
}

void DocumentKeeper::OnDiscarded() {
    m_timer.stop();
    m_discarded = true;
    if (m_session.Path().isEmpty()) {
        RemoveRecovery();
    }
}

void DocumentKeeper::Flush() {
    if (m_doc.IsModified() && !m_discarded) {
        Write();
    }
}

void DocumentKeeper::Write() {
    m_timer.stop();
    if (!m_doc.IsModified() || m_discarded || m_inConflict) {
        return;
    }
    WriteToFile(nullptr);
}

bool DocumentKeeper::WriteNow(QString* error) {
    if (m_session.Path().isEmpty() || m_discarded || m_inConflict) {
        *error = KeeperText("notWritten").arg(m_session.Path());
        return false;
    }
    return WriteToFile(error);
}

void DocumentKeeper::KeepValues() {
    // Values that travel with the document without being an edit of it (the
    // quick-paste strings, the date format, the countdown): the file has them
    // at once; a document without one keeps them when it is saved.
    if (!m_session.Path().isEmpty() && !m_discarded && !m_inConflict) {
        WriteToFile(nullptr);
    }
}

bool DocumentKeeper::WriteToFile(QString* error) {
    m_timer.stop();
    const QString path = m_session.Path();
    if (path.isEmpty()) {
        WriteRecovery();
        return false;
    }
    QString problem;
    if (DocumentFileWatch::IsReadOnly(path)) {
        // Replaced only when the user asks for it with File > Save.
        problem = KeeperText("readOnlyNotWritten").arg(QFileInfo(path).fileName());
        Tell(problem);
    } else if (!m_session.FileWatch().IsAsLeft()) {
        problem = KeeperText("changedOnDisk").arg(QFileInfo(path).fileName());
        OnChangedOnDisk();
    } else if (!m_session.WriteInPlace(&problem)) {
        problem = KeeperText("notWritten").arg(problem);
        Tell(problem);
    } else {
        m_told.clear();
        return true;
    }
    if (error != nullptr) {
        *error = problem;
    }
    return false;
}

void DocumentKeeper::WriteRecovery() {
    if (m_recoveryFile.isEmpty()) {
        return;
    }
    const CodePage* page = CodePage::Get(CodePage::kDefault);
    const DocumentFile::Result result = DocumentFile::WriteAtomically(
        m_recoveryFile.toStdString(), DocumentFile::ToBytes(m_doc, *page));
    if (!result.ok) {
        Tell(KeeperText("notWritten").arg(QString::fromStdString(result.message)));
        return;
    }
    m_ownsRecovery = true;
    m_told.clear();
}

void DocumentKeeper::RemoveRecovery() {
    // A file an earlier run left that the user has not answered for stays.
    if (m_ownsRecovery) {
        QFile::remove(m_recoveryFile);
        m_ownsRecovery = false;
    }
}

void DocumentKeeper::Tell(const QString& text) {
    if (m_box || !m_told.insert(text).second) {
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Warning, KeeperText("caption"), text, QMessageBox::Ok,
                                m_dialogParent.data());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QString::fromLatin1(kNoticeBoxName));
    m_box = box;
    // A notice: it holds up neither the window nor the tick.
    box->setWindowModality(Qt::NonModal);
    box->show();
}

void DocumentKeeper::OnChangedOnDisk() {
    if (m_inConflict) {
        return;
    }
    const QString path = m_session.Path();
    if (!QFileInfo::exists(path)) {
        // Kept open here; said when a change cannot be written to it, as
        // File > Save writes it again.
        if (m_doc.IsModified() && !m_discarded) {
            Tell(KeeperText("removedOnDisk").arg(QFileInfo(path).fileName()));
        }
        return;
    }
    if (!m_doc.IsModified() || m_discarded) {
        // Nothing of ours waits: the document follows its file.
        m_session.Reload();
        return;
    }
    m_inConflict = true;
    m_timer.stop();
    AskAboutConflict();
}

void DocumentKeeper::AskAboutConflict() {
    if (m_box) {
        m_box->close();
    }
    const QString name = QFileInfo(m_session.Path()).fileName();
    auto* box = new QMessageBox(QMessageBox::Question, KeeperText("caption"),
                                KeeperText("changedOnDisk").arg(name), QMessageBox::NoButton,
                                m_dialogParent.data());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QString::fromLatin1(kConflictBoxName));
    QPushButton* reload = box->addButton(KeeperText("reloadTheirs"), QMessageBox::DestructiveRole);
    QPushButton* keep = box->addButton(KeeperText("keepMine"), QMessageBox::AcceptRole);
    QPushButton* saveAs = box->addButton(KeeperText("saveMineAs"), QMessageBox::ActionRole);
    reload->setObjectName(QStringLiteral("reloadTheirs"));
    keep->setObjectName(QStringLiteral("keepMine"));
    saveAs->setObjectName(QStringLiteral("saveMineAs"));
    box->setDefaultButton(saveAs);
    connect(box, &QMessageBox::buttonClicked, this, [this, reload, keep](QAbstractButton* button) {
        m_inConflict = false;
        if (button == reload) {
            m_session.Reload();
        } else if (button == keep) {
            // What the other program wrote is seen and overwritten.
            m_session.FileWatch().Accept();
            Write();
        } else if (!m_session.SaveAs()) {
            // Not saved elsewhere either: asked again once this box is gone.
            QTimer::singleShot(0, this, &DocumentKeeper::OnChangedOnDisk);
        }
    });
    connect(box, &QDialog::finished, this, [this, box] {
        // Closed without an answer: asked again at the next change.
        if (m_box == box) {
            m_inConflict = false;
        }
    });
    m_box = box;
    box->open();
}
