/*
 * Drives one simulated computer in sync tests: an in-memory document on a clock the test sets, a
 * sync state, and a store that keeps that state in a temporary folder beside the document file.
 * Sync runs the program's engine with a session whose callbacks save the document and the state.
 * It pumps events until the engine reports finished, then saves the document once more. Restart
 * rebuilds the in-memory document and state from those files, so tests see only what was written.
 * The lookup helpers search reminders by text, and UidOf ties a reminder to its sync item through
 * the record's fingerprint.
 */
#include "syncmachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "model/codepage.h"
#include "model/documentfile.h"
#include "sync/recordbinding.h"
#include "testprocesses.h"

namespace {

// Every save and load here goes through this one code page, so a document saved by Sync reads back
// the same in Restart.
const CodePage& Page() {
    return *CodePage::Get(1251, nullptr);
}

}  // namespace

SyncMachine::SyncMachine(const DateTime& now)
    : m_clock(now), m_doc(std::make_unique<CAlarmDoc>(m_clock)), m_store(StateFolder()) {
    EnsureTestApplication();
}

SyncOutcome SyncMachine::Sync(const SyncEngine::Account& account, int timeoutMs) {
    SyncEngine engine(m_network, m_clock);
    engine.SetTimeout(timeoutMs);
    bool done = false;
    SyncOutcome outcome;
    QObject::connect(&engine, &SyncEngine::finished, [&](const SyncOutcome& o) {
        outcome = o;
        done = true;
    });
    SyncEngine::Session session;
    session.doc = m_doc.get();
    session.state = &m_state;
    const std::string path = DocumentPath().toStdString();
    // The callback puts the save's message into the error text even when the save succeeds.
    session.saveDocument = [this, path](QString* error) {
        const DocumentFile::Result r = DocumentFile::Save(path, Page(), *m_doc);
        *error = QString::fromStdString(r.message);
        return r.ok;
    };
    session.saveState = [this](QString* error) {
        return m_store.Save(DocumentPath(), m_state, error);
    };
    engine.Start(account, session);
    // The wait is three times the engine's own timeout: with the default 10000 ms, an engine that
    // never emits finished is reported as Unreachable after 30000 ms.
    if (!RunUntil([&] { return done; }, timeoutMs * 3)) {
        outcome.failure = {SyncFailure::Kind::Unreachable, QStringLiteral("the sync never ended")};
    }
    // The program saves its document whenever it changes; so does a test.
    QString ignored;
    // This runs whatever the outcome, so a failed sync still leaves its document changes on disk
    // for Restart.
    session.saveDocument(&ignored);
    return outcome;
}

void SyncMachine::Restart() {
    // The new empty document is loaded into directly, so with no document file yet the machine
    // restarts with no records.
    m_doc = std::make_unique<CAlarmDoc>(m_clock);
    if (QFile::exists(DocumentPath())) {
        const DocumentFile::Result r =
            DocumentFile::Load(DocumentPath().toStdString(), Page(), *m_doc);
        EXPECT_TRUE(r.ok) << r.message;
    }
    QString error;
    // The state is loaded even when no document file exists, and a failed load only fails the
    // expectation; the test goes on.
    EXPECT_TRUE(m_store.Load(DocumentPath(), m_state, &error)) << error.toStdString();
}

void SyncMachine::AddReminder(const std::string& text, const DateTime& time) {
    CAlarmLine a = m_doc->MakeAlarm();
    a.m_strText = text;
    a.m_dtTime = time;
    m_doc->AddAlarm(a);
}

void SyncMachine::AddNote(const std::string& text, const DateTime& date) {
    CDayInfo d = m_doc->MakeDay();
    d.m_strText = text;
    d.m_dtDate = date;
    m_doc->AddDay(d);
}

// Reminders are searched in document order, so with duplicate texts the first one is returned.
CAlarmLine* SyncMachine::Find(const std::string& text) {
    for (size_t i = 0; i < m_doc->GetAlarmCount(); ++i) {
        if (m_doc->AlarmAt(i)->m_strText == text) {
            return m_doc->AlarmAt(i);
        }
    }
    return nullptr;
}

CAlarmLine* SyncMachine::Reminder(const std::string& text) {
    CAlarmLine* a = Find(text);
    if (a == nullptr) {
        // Ends the test with this message rather than in a crash further on.
        throw std::runtime_error("no reminder \"" + text + "\" in this document");
    }
    return a;
}

std::vector<std::string> SyncMachine::Texts() const {
    std::vector<std::string> reminders, notes;
    for (size_t i = 0; i < m_doc->GetAlarmCount(); ++i) {
        reminders.push_back(m_doc->AlarmAt(i)->m_strText);
    }
    for (size_t i = 0; i < m_doc->GetDayCount(); ++i) {
        notes.push_back("note: " + m_doc->DayAt(i)->m_strText);
    }
    // Each list is sorted on its own before the two are joined: reminders "b", "a" and note "x"
    // give "a", "b", "note: x".
    std::sort(reminders.begin(), reminders.end());
    std::sort(notes.begin(), notes.end());
    reminders.insert(reminders.end(), notes.begin(), notes.end());
    return reminders;
}

std::string SyncMachine::UidOf(const std::string& text) {
    const CAlarmLine* a = Find(text);
    if (a == nullptr) {
        return {};
    }
    // The reminder is matched to a sync item by its current fingerprint, so a reminder with no
    // matching item gives an empty UID.
    const std::string print = RecordBinding::Fingerprint(*a);
    for (const SyncItem& item : m_state.items) {
        if (item.local == print) {
            return item.uid;
        }
    }
    return {};
}
