/*
 * Keeps passwords in the desktop keyring through QtKeychain jobs that answer asynchronously, with
 * a per-account copy in memory as the fallback. Write puts the password in memory first and drops
 * that copy only when the last pending write for the account succeeds. Read serves the memory copy
 * before asking the keyring, and Remove clears both places. Each job is parented to the store and
 * deletes itself after its finished signal. That signal's handler is connected with the store as
 * context, so it is not run once the store is gone.
 */
#include "platform/keychainpasswordstore.h"

#include <qt6keychain/keychain.h>

#include <utility>

namespace {

// Jobs answer once and delete themselves; none ever writes plain text.
template <typename Job>
Job* MakeJob(const QString& service, const QString& account, QObject* parent) {
    auto* job = new Job(service, parent);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(account);
    return job;
}

}  // namespace

KeychainPasswordStore::KeychainPasswordStore(QString service, QObject* parent)
    : QObject(parent), m_service(std::move(service)) {}

void KeychainPasswordStore::Write(const QString& account, const QString& password,
                                  WriteHandler done) {
    // Stored before the job starts, so a Read issued while the write is in flight returns this
    // password.
    m_session.insert(account, password);
    ++m_writesPending[account];
    auto* job = MakeJob<QKeychain::WritePasswordJob>(m_service, account, this);
    job->setTextData(password);
    connect(job, &QKeychain::Job::finished, this,
            [this, account, done = std::move(done)](QKeychain::Job* finished) {
                // The count goes down on failure and on success alike. Example: two writes of one
                // account leave 2, and the first answer brings it to 1, so that answer's success
                // keeps the memory copy the second write put there.
                const bool last = --m_writesPending[account] == 0;
                if (last) {
                    m_writesPending.remove(account);
                }
                // On failure the memory copy stays, so the password can still be read for the rest
                // of the session, and the caller learns that it lives only there.
                if (finished->error() != QKeychain::NoError) {
                    done(Place::kSession, finished->errorString());
                    return;
                }
                if (last) {
                    m_session.remove(account);
                }
                done(Place::kKeyring, QString());
            });
    job->start();
}

void KeychainPasswordStore::Read(const QString& account, ReadHandler done) {
    // A memory copy is answered first, so a password whose keyring write failed or has not
    // finished is still found.
    if (const auto kept = m_session.constFind(account); kept != m_session.cend()) {
        done({*kept, Place::kSession, QString()});
        return;
    }
    auto* job = MakeJob<QKeychain::ReadPasswordJob>(m_service, account, this);
    connect(job, &QKeychain::Job::finished, this,
            [done = std::move(done)](QKeychain::Job* finished) {
                const auto* read = static_cast<QKeychain::ReadPasswordJob*>(finished);
                switch (read->error()) {
                    case QKeychain::NoError:
                        done({read->textData(), Place::kKeyring, QString()});
                        break;
                    // A missing entry is not reported as an error: it gives kNowhere with empty
                    // error text.
                    case QKeychain::EntryNotFound:
                        done({QString(), Place::kNowhere, QString()});
                        break;
                    default:
                        done({QString(), Place::kNowhere, read->errorString()});
                        break;
                }
            });
    job->start();
}

void KeychainPasswordStore::Remove(const QString& account, RemoveHandler done) {
    // The memory copy goes at once, and the handler is called whatever the job's outcome, with no
    // error passed on.
    m_session.remove(account);
    auto* job = MakeJob<QKeychain::DeletePasswordJob>(m_service, account, this);
    connect(job, &QKeychain::Job::finished, this,
            [done = std::move(done)](QKeychain::Job*) { done(); });
    job->start();
}
