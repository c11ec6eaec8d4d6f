#pragma once

#include <QDBusAbstractInterface>
#include <QDBusConnection>
#include <QObject>

// The part of systemd-logind's manager object the program listens to. Its
// signal is a Qt signal: connecting to it makes QtDBus add the match rule,
// so no slot is named by string.
class LoginManagerProxy : public QDBusAbstractInterface {
    Q_OBJECT

public:
    static constexpr const char* kService = "org.freedesktop.login1";
    static constexpr const char* kPath = "/org/freedesktop/login1";
    static constexpr const char* kInterface = "org.freedesktop.login1.Manager";

    explicit LoginManagerProxy(const QDBusConnection& bus, QObject* parent = nullptr);

signals:
    // True just before the machine sleeps, false after it woke.
    void PrepareForSleep(bool start);
};
