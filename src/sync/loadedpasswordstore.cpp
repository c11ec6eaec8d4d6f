/*
 * Passes each password request on to the keyring store that the sync module makes. That store is
 * created on the first request and kept for later ones. When the module cannot be loaded, the
 * request is answered at once with the load error and no stored value.
 */
#include "sync/loadedpasswordstore.h"

#include <utility>

#include "sync/syncmodule.h"

LoadedPasswordStore::LoadedPasswordStore(QString service, std::string folder, std::string fileName)
    : m_service(std::move(service)), m_module(std::move(folder), std::move(fileName)) {}

LoadedPasswordStore::~LoadedPasswordStore() = default;

PasswordStore* LoadedPasswordStore::Store(QString& problem) {
    // The store is made only once. A failed load leaves it null, so the next request asks the
    // module again.
    if (!m_store) {
        std::string error;
        const SyncModuleEntries* entries = m_module.Entries(error);
        if (entries == nullptr) {
            problem = QString::fromStdString(error);
            return nullptr;
        }
        m_store = entries->makePasswordStore(m_service);
    }
    return m_store.get();
}

void LoadedPasswordStore::Write(const QString& account, const QString& password,
                                WriteHandler done) {
    QString problem;
    if (PasswordStore* store = Store(problem)) {
        store->Write(account, password, std::move(done));
        return;
    }
    // The password is kept nowhere, and the module's load error goes to the handler as the
    // problem.
    done(Place::kNowhere, problem);
}

void LoadedPasswordStore::Read(const QString& account, ReadHandler done) {
    QString problem;
    if (PasswordStore* store = Store(problem)) {
        store->Read(account, std::move(done));
        return;
    }
    done({{}, Place::kNowhere, problem});
}

void LoadedPasswordStore::Remove(const QString& account, RemoveHandler done) {
    QString problem;
    if (PasswordStore* store = Store(problem)) {
        store->Remove(account, std::move(done));
        return;
    }
    // A removal reports no problem, so the handler is called with nothing, whether or not the
    // module loaded.
    done();
}
