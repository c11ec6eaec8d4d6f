#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include "platform/passwordstore.h"

// The password store on a Linux desktop: the Secret Service (gnome-keyring,
// KWallet's Secret Service, KeePassXC) through QtKeychain, asked without
// waiting. Where no keyring takes the password (none runs, none is unlocked,
// the user declined), it is kept in this object's memory until the program
// ends. QtKeychain's own plain-text fallback is never used.
//
// A password handed to Write() is kept in memory at once and dropped from
// memory when the keyring has taken it, so a Read() meanwhile finds it.
class KeychainPasswordStore final : public QObject, public PasswordStore {
    Q_OBJECT

public:
    // `service` names the program's entries in the keyring.
    explicit KeychainPasswordStore(QString service = QStringLiteral("Zorvane"),
                                   QObject* parent = nullptr);

    void Write(const QString& account, const QString& password, WriteHandler done) override;
    void Read(const QString& account, ReadHandler done) override;
    void Remove(const QString& account, RemoveHandler done) override;

private:
    QString m_service;
    // This session's passwords, by account.
    QHash<QString, QString> m_session;
    // Writes not yet answered, by account: a later write of the same account
    // must not have its memory copy dropped by an earlier one's answer.
    QHash<QString, int> m_writesPending;
};
