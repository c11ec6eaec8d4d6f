/*
 * Mirrors a showing alarm as a desktop notification with "turn off" and "postpone" buttons.
 * OnAlarmShowing sends the texts of the reminders showing now and keeps those reminders in
 * m_notified. The constructor routes actionInvoked to OnAction, which hands m_notified to m_stop
 * with 0 or 300 seconds and then closes the notification.
 */
#include "app/core/alarmnotificationrelay.h"

#include <QStringList>

#include "platform/desktopnotifications.h"
#include "strings/stringtable.h"

AlarmNotificationRelay::AlarmNotificationRelay(DesktopNotifications& notifications,
                                               ShowingReminders showing, StopAlarms stop,
                                               QObject* parent)
    : QObject(parent),
      m_notifications(notifications),
      m_showing(std::move(showing)),
      m_stop(std::move(stop)) {
    connect(&m_notifications, &DesktopNotifications::actionInvoked, this,
            &AlarmNotificationRelay::OnAction);
}

void AlarmNotificationRelay::OnAlarmShowing(bool showing, bool enabled) {
    if (!showing) {
        // m_notified is cleared too, so a button pressed after this point passes an empty list to
        // m_stop.
        m_notifications.Close();
        m_notified.clear();
        return;
    }
    if (!enabled) {
        // Nothing is sent, and m_notified keeps its earlier contents.
        return;
    }
    // The reminders are captured when the notification is shown, so its buttons act on these and
    // not on reminders that begin later.
    m_notified = m_showing();
    QStringList texts;
    for (const ShowingReminder& reminder : m_notified) {
        texts << QString::fromStdString(reminder.text);
    }
    const StringTable& strings = StringTable::Instance();
    const QString dialog = QStringLiteral("desktopNotification");
    m_notifications.Show(
        QStringLiteral("Zorvane"), strings.Dialog(dialog, QStringLiteral("summary")),
        texts.join(u'\n'),
        {{QString::fromLatin1(kTurnOff), strings.Dialog(dialog, QStringLiteral("turnOff"))},
         {QString::fromLatin1(kPostpone), strings.Dialog(dialog, QStringLiteral("postpone"))}});
}

void AlarmNotificationRelay::OnAction(const QString& key) {
    // Like the turn-off dialog's choices: turned off without the exit
    // action, or put off by five minutes.
    if (key == QLatin1String(kTurnOff)) {
        m_stop(m_notified, 0);
    } else if (key == QLatin1String(kPostpone)) {
        m_stop(m_notified, kPostponeSeconds);
    } else {
        // An unknown key leaves the notification open.
        return;
    }
    m_notifications.Close();
}
