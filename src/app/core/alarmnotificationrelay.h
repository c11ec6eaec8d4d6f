#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include "alarm/showingreminder.h"

class DesktopNotifications;

// An alarm told to the desktop's notifications as well, with the buttons
// "turn off" and "postpone" (five minutes): shown when an alarm begins,
// closed when nothing shows any more. A button acts on the reminders the
// notification named, never on later ones.
class AlarmNotificationRelay : public QObject {
    Q_OBJECT

public:
    using ShowingReminders = std::function<std::vector<ShowingReminder>()>;
    // Turns off (0) or puts off by `postponeSeconds` those of `which` still
    // showing, without their exit action.
    using StopAlarms =
        std::function<bool(const std::vector<ShowingReminder>& which, int32_t postponeSeconds)>;

    // The action keys of the notification's buttons.
    static constexpr char kTurnOff[] = "turnoff";
    static constexpr char kPostpone[] = "postpone5";
    static constexpr int kPostponeSeconds = 5 * 60;

    AlarmNotificationRelay(DesktopNotifications& notifications, ShowingReminders showing,
                           StopAlarms stop, QObject* parent = nullptr);

    // An alarm began (`enabled`: the user wants the notification) or
    // nothing shows any more.
    void OnAlarmShowing(bool showing, bool enabled);
    // A button of the notification was pressed.
    void OnAction(const QString& key);

private:
    DesktopNotifications& m_notifications;
    ShowingReminders m_showing;
    StopAlarms m_stop;
    // The reminders the notification was sent for.
    std::vector<ShowingReminder> m_notified;
};
