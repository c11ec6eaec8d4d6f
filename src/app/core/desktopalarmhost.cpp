/*
 * Carries out the alarm engine's host calls, most of them by passing them straight to the parts
 * handed in at construction, and keeps a little state of its own. The alarm text window is made on
 * the first ShowAlarmText or ShowSoundFailure. It is placed from the stored position and moved off
 * the on-screen clock when shown. Its text joins the reminder's text and any note about the sound.
 * The tray is redrawn only when the day, colour, notes, language, calendar flag or sync line
 * differ from what was last drawn, and the error and after-action callbacks are skipped when
 * empty.
 */
#include "app/core/desktopalarmhost.h"

#include <QRect>
#include <QString>

#include "alarm/alarmprogram.h"
#include "app/appsettings.h"
#include "app/core/currentscreen.h"
#include "app/core/notifierlist.h"
#include "app/musiccontrol.h"
#include "app/osdsettings.h"
#include "app/screenpixelmap.h"
#include "app/tray/syncstatustext.h"
#include "app/tray/systemtray.h"
#include "app/tray/traytip.h"
#include "app/windowplacement.h"
#include "clock/textstatic.h"
#include "desktop/wallpaperchanger.h"
#include "model/clock.h"
#include "strings/stringtable.h"

namespace {
// The alarm text stays up this many tenths of a second per second of ShowTime;
// the alarm's own end hides it long before that.
constexpr uint32_t kTextCountdownPerShowSecond = 600;
constexpr int kTrayFrameMs = 100;
}  // namespace

// Parts is a bundle of references, so the settings, tray and other parts must outlive this host.
DesktopAlarmHost::DesktopAlarmHost(Parts parts, ErrorSink showError, AfterAction afterAction)
    : m_parts(parts), m_showError(std::move(showError)), m_afterAction(std::move(afterAction)) {}

DesktopAlarmHost::~DesktopAlarmHost() = default;

// Clearing m_alarmText too means AlarmWindowText is empty afterwards, and a later ShowAlarmText
// with empty text cannot bring back a stale reminder.
void DesktopAlarmHost::DestroyTextWindow() {
    m_text.reset();
    m_alarmText.clear();
}

bool DesktopAlarmHost::AlarmTextWindowExists() {
    return m_text != nullptr;
}

std::string DesktopAlarmHost::AlarmWindowText() {
    // The reminder's text alone: a note under it is not a different reminder.
    return m_text ? m_alarmText : std::string();
}

// The window must already exist. Example: reminder "Call" with a note gives "Call", a line break,
// then the note; with no reminder text the note stands alone, and with no note only the reminder's
// text shows.
void DesktopAlarmHost::ApplyText() {
    QString shown = QString::fromStdString(m_alarmText);
    if (!m_soundNote.isEmpty()) {
        shown = shown.isEmpty() ? m_soundNote : shown + u'\n' + m_soundNote;
    }
    m_text->SetText(shown);
}

void DesktopAlarmHost::ShowSoundFailure(const std::string& file) {
    m_soundNote = StringTable::Instance()
                      .Dialog(QStringLiteral("alarmSound"), QStringLiteral("couldNotPlay"))
                      .arg(QString::fromStdString(file));
    // While the window shows, only its text is redone: the reminder's text stays and the countdown
    // and tray animation are not started again.
    if (m_text && m_text->isVisible()) {
        ApplyText();
        return;
    }
    // A reminder without on-screen text still says why it is silent.
    m_alarmText.clear();
    // With the stored text cleared and an empty argument, ApplyText shows the note alone;
    // start=true also animates the tray.
    ShowAlarmText(std::string(), true);
}

// The stored position goes through ScreenPixelMap::ToLogical before WindowPlacement::ForText works
// out the window's rectangle from it and the primary screen's info.
void DesktopAlarmHost::CreateTextWindow() {
    const AppSettings& s = m_parts.settings;
    m_text = std::make_unique<CTextStatic>();
    m_text->SetAlign(3);
    ApplyOsdLook(*m_text, TextLookOf(s));
    const QPoint stored =
        ScreenPixelMap::Current().ToLogical(QPoint(s.TextPositionX, s.TextPositionY));
    const WindowPlacement at =
        WindowPlacement::ForText(stored.x(), stored.y(), CurrentScreenInfo());
    m_text->Create(nullptr, QStringLiteral("AlarmText"),
                   QRect(at.left, at.top, at.width, at.height));
}

// An empty text keeps the previous reminder text, so a repeated show repeats it.
void DesktopAlarmHost::ShowAlarmText(const std::string& text, bool start) {
    if (!m_text) {
        CreateTextWindow();
    }
    if (!text.empty()) {
        m_alarmText = text;
    }
    ApplyText();
    // A negative ShowTime is clamped to 0 so the unsigned multiply cannot wrap; ShowTime 5 gives a
    // countdown of 5 × 600 = 3000.
    const int showTime = m_parts.settings.ShowTime > 0 ? m_parts.settings.ShowTime : 0;
    m_text->SetDefaultCountdown(uint32_t(showTime) * kTextCountdownPerShowSecond);
    // With start=false the window is still created and given its text and countdown, but stays
    // hidden.
    if (start) {
        m_parts.tray.Animate(kTrayFrameMs, 0);
        m_text->Show(0);
        KeepTextClearOfClock();
    } else {
        m_text->Hide();
    }
}

// Returns at once when no clock-area callback is set, the clock rectangle is empty or the two do
// not overlap; otherwise only the vertical position changes, as WindowPlacement::TopClearing picks
// it against the screen height.
void DesktopAlarmHost::KeepTextClearOfClock() {
    const QRect clock = m_clockArea ? m_clockArea() : QRect();
    const QRect text = m_text->geometry();
    if (clock.isEmpty() || !text.intersects(clock)) {
        return;
    }
    const int top = WindowPlacement::TopClearing(text.top(), text.height(), clock.top(),
                                                 clock.bottom(), CurrentScreenInfo().height);
    m_text->move(text.left(), top);
}

void DesktopAlarmHost::HideAlarmText() {
    // The alarm is over, and with it what was said about its sound.
    m_soundNote.clear();
    // The window is only hidden, so AlarmTextWindowExists stays true and AlarmWindowText still
    // returns the last reminder's text.
    if (m_text) {
        m_text->Hide();
    }
}

void DesktopAlarmHost::RecreateTrayIfGone() {
    // Nothing to poll: the main window hears at once when a tray host comes
    // back (a restarted panel) and puts the icon back then.
}

void DesktopAlarmHost::StopTrayAnimation() {
    m_parts.tray.StopAnimation();
}

void DesktopAlarmHost::RefreshTray(const DateTime& today, uint32_t colour,
                                   const std::string& notes) {
    // The day is refreshed on every idle tick; the icon and the tip are made
    // again only when something they show has changed.
    TrayState state{
        today.GetDayNumber(),
        colour,
        notes,
        m_parts.settings.Language,
        m_parts.settings.CalendarInTray,
        m_parts.settings.SyncAccount.IsSet() ? SyncStatusText(m_syncStatus, today) : QString()};
    // m_lastTray starts empty, so the first call always draws; the sync line is empty while no
    // account is set, so setting or clearing an account alone redraws the tip.
    if (m_lastTray == state) {
        return;
    }
    m_parts.tray.SetDay(today.GetDay(), colour, state.calendarInTray);
    m_parts.tray.SetTooltipText(TrayTip(today, state.language, notes, state.syncLine));
    m_lastTray = std::move(state);
}

void DesktopAlarmHost::ShowNotification(const std::string& text, int32_t seconds,
                                        const std::string& notifier) {
    m_parts.notifiers.ShowNotification(text, seconds, notifier);
}

void DesktopAlarmHost::HideNotifications() {
    m_parts.notifiers.HideAll();
}

void DesktopAlarmHost::ApplyDayWallpaper() {
    m_parts.wallpaper.ApplyDayWallpaper();
}

void DesktopAlarmHost::SetReminderWallpaper(const std::string& picture) {
    m_parts.wallpaper.SetReminderWallpaper(picture);
}

int DesktopAlarmHost::CountStickerSkins(const std::string& name) {
    return m_parts.wallpaper.CountStickerSkins(name);
}

bool DesktopAlarmHost::ApplyStickers(const std::vector<ActiveSticker>& stickers) {
    return m_parts.wallpaper.ApplyStickers(stickers);
}

void DesktopAlarmHost::ChangeWallpaper(bool force) {
    m_parts.wallpaper.ChangeWallpaper(force);
}

void DesktopAlarmHost::PlayAlarmMusic(const std::string& file) {
    m_parts.music.PlayAlarmMusic(file);
}

void DesktopAlarmHost::StopAlarmMusic() {
    m_parts.music.StopAlarmMusic();
}

void DesktopAlarmHost::SayTime() {
    // The time and the user's say-time flag and range are read at each call, so a changed setting
    // counts from the next spoken time.
    m_spokenTime.SayTime(m_parts.clock.Now(), m_parts.settings.IsSayTime,
                         m_parts.settings.SayTimeRange, m_parts.speech);
}

bool DesktopAlarmHost::RunAlarmProgram(const std::string& command) {
    // The qualified name reaches the free function; the unqualified name would call this member
    // again.
    return ::RunAlarmProgram(command, m_parts.launcher);
}

void DesktopAlarmHost::ShowError(const std::string& message) {
    // An empty callback drops the message (and, below, the code) without a sound.
    if (m_showError) {
        m_showError(message);
    }
}

void DesktopAlarmHost::PerformAfterAction(int32_t code) {
    if (m_afterAction) {
        m_afterAction(code);
    }
}
