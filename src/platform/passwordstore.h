#pragma once

#include <QString>

#include <functional>

// Where the passwords of the program's accounts are kept: the desktop's
// keyring where one is unlocked, otherwise only in this process's memory for
// as long as it runs, so the user is asked again the next time. A password is
// never written anywhere else. Every call answers through its handler, later
// or at once, and never waits for the keyring itself.
class PasswordStore {
public:
    // Where a password is, or went.
    enum class Place {
        kKeyring,  // the desktop's keyring
        kSession,  // this process's memory only
        kNowhere,  // not kept at all (not found, or removed)
    };

    struct Lookup {
        QString password;  // empty unless place is not kNowhere
        Place place = Place::kNowhere;
        // Why the keyring could not be asked, in the keyring's words; empty
        // when it answered (a password it does not hold is no problem).
        QString problem;
    };

    // `problem`: why the keyring did not take it (place is then kSession).
    using WriteHandler = std::function<void(Place place, const QString& problem)>;
    using ReadHandler = std::function<void(const Lookup& lookup)>;
    using RemoveHandler = std::function<void()>;

    virtual ~PasswordStore() = default;

    // Keeps `password` for `account` in place of what was kept before.
    virtual void Write(const QString& account, const QString& password, WriteHandler done) = 0;
    // The password kept for `account`: this session's own first, then the
    // keyring's.
    virtual void Read(const QString& account, ReadHandler done) = 0;
    // Forgets the password of `account` in memory and in the keyring.
    virtual void Remove(const QString& account, RemoveHandler done) = 0;
};
