#pragma once

#include <QString>

#include <memory>
#include <string>

#include "platform/passwordstore.h"
#include "sync/loadedsyncmodule.h"

// The desktop's keyring (KeychainPasswordStore) from the sync module, loaded
// with the first password read or written: QtKeychain is not loaded with the
// program. Without the module nothing is kept: a read finds no password and a
// write keeps none (place kNowhere), both with the reason as their problem.
class LoadedPasswordStore final : public PasswordStore {
public:
    // `service` names the program's entries in the keyring.
    explicit LoadedPasswordStore(QString service = QStringLiteral("Zorvane"),
                                 std::string folder = {},
                                 std::string fileName = LoadedSyncModule::kDefaultFile);
    ~LoadedPasswordStore() override;

    void Write(const QString& account, const QString& password, WriteHandler done) override;
    void Read(const QString& account, ReadHandler done) override;
    void Remove(const QString& account, RemoveHandler done) override;

    // Whether the module has been loaded.
    bool IsLoaded() const { return m_module.IsLoaded(); }

private:
    // The keyring's store; null, with why in `problem`, without the module.
    PasswordStore* Store(QString& problem);

    QString m_service;
    LoadedSyncModule m_module;
    std::unique_ptr<PasswordStore> m_store;
};
