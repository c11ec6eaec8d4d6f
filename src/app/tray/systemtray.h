#pragma once

#include "model/datetime.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class Clock;
class QAction;
class QMenu;

// The program's icon in the notification area: today's day number or a fixed
// icon, the tip, the tray menu with its default command, and the bell that
// swings while an alarm shows. The main frame owns one and decides what it
// shows; the menu's commands come back through commandTriggered().
//
// The icon itself is made only once a tray host is there (see TrayHostWatch):
// until then the tray keeps what it would show and shows it when the host
// comes.
class CSystemTray : public QObject {
    Q_OBJECT

public:
    // Draws the day number at one pixel size (see DrawDayIcon).
    using SizeDrawer = std::function<QImage(int day, uint32_t colour, int size)>;
    // Takes the day's pictures, one for each of kTrayDayIconSizes (the first
    // null when drawing failed, none at all when no picture came).
    using DayPictures = std::function<void(const QList<QImage>& pictures)>;
    // Draws the day's pictures and hands them to `done`, at once or later
    // (see DayIconProcess, which draws them in a process of its own).
    using DayDrawer = std::function<void(int day, uint32_t colour, DayPictures done)>;
    // A drawer that draws every size here and now with `draw`.
    static DayDrawer DrawnHere(SizeDrawer draw);

    // `clock` times the animation; it must outlive the tray.
    explicit CSystemTray(const Clock& clock, QObject* parent = nullptr);
    ~CSystemTray() override;

    // The icon is shown only between ShowIcon and HideIcon/RemoveIcon, and
    // only while a tray host is there.
    void ShowIcon();
    void HideIcon();
    void RemoveIcon();
    bool IsHidden() const { return m_hidden; }
    bool IsVisible() const;
    // The icon was made (a tray host was there while it was to be shown).
    bool HasIcon() const { return m_icon != nullptr; }
    bool IsHostAvailable() const { return m_hostAvailable; }

    void SetIcon(const QIcon& icon);
    QIcon Icon() const;
    void SetTooltipText(const QString& text);
    QString TooltipText() const;

    // Today's icon: the drawn day number in `colour` (0x00BBGGRR), the stored
    // day icon when drawing fails, or the calendar-off icon when the calendar
    // is not wanted in the tray. The drawn icon holds a picture for each of
    // kTrayDayIconSizes, so a panel at double scale shows 32 sharp pixels.
    // A drawer that answers later leaves the icon as it is until then; only
    // the pictures of the last day asked for are shown.
    void SetDay(int day, uint32_t colour, bool calendarInTray);
    // Replaces how the day number is drawn; DrawnHere(DrawDayIcon) unless set.
    void SetDayDrawer(DayDrawer drawer);
    // A day's pictures were asked for and have not come yet.
    bool IsDrawingDay() const { return m_dayPending; }

    // The animation frames; the six bell frames unless replaced.
    void SetIconList(const QList<QIcon>& icons);
    int AnimationFrameCount() const { return int(m_animIcons.size()); }
    // Starts the animation: a frame every `periodMs`, for `seconds` seconds,
    // or until StopAnimation when `seconds` is not more than 0.
    void Animate(int periodMs, int seconds);
    void StepAnimation();
    void StopAnimation();
    bool IsAnimating() const { return m_animTimer.isActive(); }
    int AnimationIndex() const { return m_animIndex; }
    // The animation timer's work: stop when the time is up, else step.
    void OnAnimationTimer();

    // While an alarm shows, "Turn off" is enabled and the default item;
    // otherwise it is greyed and the default is the stored item.
    void SetAlarmDefault(bool alarmShowing);
    void SetMenuDefaultItem(int position);
    QMenu* Menu() const { return m_menu.get(); }
    int DefaultCommand() const;

    // What the icon does for a click of the tray host.
    void OnActivated(QSystemTrayIcon::ActivationReason reason);
    // Panels that show status notifier items send a single activation and
    // never a double click; older trays send a click before every double click.
    void SetSingleClickActivates(bool on) { m_singleClickActivates = on; }

    // Reminders wait in "Missed reminders" for the user's answer: the icon
    // carries a badge and the tip says `note` first, until `count` is 0.
    void SetWaiting(int count, const QString& note);
    int Waiting() const { return m_waiting; }
    // The icon as the tray host gets it: with the badge while something waits.
    QIcon ShownIcon() const { return Badged(m_shownIcon); }

    // Puts the icon back after the tray host restarted.
    void Recreate();
    // Feeds the host's availability (true unless told otherwise); shows the
    // icon when a host comes while it is to be shown. Returns whether it did.
    bool OnHostAvailability(bool available);

signals:
    void commandTriggered(int id);
    // The tip took a new text (already cut to the tip's size).
    void tooltipChanged(const QString& text);

private:
    void BuildMenu();
    void MakeIcon();
    // Shows the day's icon and keeps it as the one the day shows.
    void ShowDayIcon(const QIcon& icon);
    void UpdateMenu();
    QIcon Badged(const QIcon& icon) const;
    // The tip with the note on what waits first.
    QString FullTip() const;

    const Clock& m_clock;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_icon;
    QIcon m_shownIcon;  // what the icon shows, or will show once made
    QString m_tip;
    QList<QAction*> m_actions;
    bool m_hidden = true;
    bool m_alarmDefault = false;
    bool m_menuUpToDate = false;
    int m_defaultItem = 1;
    bool m_hostAvailable = true;
    bool m_singleClickActivates = false;
    int m_waiting = 0;
    QString m_waitingNote;
    DayDrawer m_drawDay;
    struct DayKey {
        int day = 0;
        uint32_t colour = 0;
        bool calendarInTray = false;
        bool operator==(const DayKey&) const = default;
    };
    std::optional<DayKey> m_dayKey;
    QIcon m_dayIcon;
    bool m_dayPending = false;
    // Counts the days asked for: pictures of an earlier one are let go.
    quint64 m_dayRequest = 0;

    QList<QIcon> m_animIcons;
    int m_animIndex = 0;
    DateTime m_animStart;
    int m_animSeconds = 0;
    QIcon m_savedIcon;
    QTimer m_animTimer;
};
