#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <memory>
#include <string>

#include "platform/sleepwatch.h"

class LoginManagerProxy;
class QDBusPendingCallWatcher;

// Going to sleep and waking through systemd-logind on the system bus: its
// PrepareForSleep signal, and a "sleep" inhibitor in delay mode, which is a
// file descriptor logind hands out and that is let go by closing it.
class LogindSleepWatch final : public QObject, public SleepWatch {
    Q_OBJECT

public:
    // On a connection of its own to the system bus (DBUS_SYSTEM_BUS_ADDRESS
    // when set), so that a bus that is missing now is not remembered as
    // missing for the rest of the process, nor its address fixed for the
    // program's other system bus calls.
    LogindSleepWatch();
    // On a bus the caller connected.
    explicit LogindSleepWatch(const QDBusConnection& bus);
    ~LogindSleepWatch() override;

    void SetSleepHandler(SleepHandler handler) override { m_onSleep = std::move(handler); }
    void SetErrorHandler(ErrorHandler handler) override { m_onError = std::move(handler); }
    void HoldSleepDelay(const std::string& why) override;
    void ReleaseSleepDelay() override;
    bool HoldsSleepDelay() const override {
        return m_lock >= 0 || (m_pending != nullptr && !m_releaseOnArrival);
    }

    // The bus reached; false when there is none (nothing will be heard then).
    bool IsConnected() const { return m_bus.isConnected(); }
    // A lock granted and not let go yet.
    bool HoldsGrantedLock() const { return m_lock >= 0; }

private:
    void Listen();
    void OnInhibitReply(QDBusPendingCallWatcher* call);
    void Report(const QString& message) const;

    QDBusConnection m_bus;
    bool m_ownConnection = false;
    std::unique_ptr<LoginManagerProxy> m_manager;
    QDBusPendingCallWatcher* m_pending = nullptr;
    bool m_releaseOnArrival = false;
    int m_lock = -1;
    SleepHandler m_onSleep;
    ErrorHandler m_onError;
};
