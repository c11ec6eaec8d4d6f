#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

#include "platform/wallclocktimer.h"

// The program's one regular wake-up: the alarm engine's tick and the
// on-screen clock share it, so the program wakes once a second instead of
// once for each of them. The wake-ups fall just after each whole second of
// the wall clock, when "now" (which counts whole seconds) has just moved on,
// so the clock shows a new second at once and never a second late. When the
// clock shows something that changes between our seconds (the music
// player's elapsed time runs on the player's own seconds), it also wakes at
// each half second.
//
// When the owner knows that nothing can change for a while (no alarm, no
// window opening, a clock that shows no seconds) it lets the pulse rest:
// the next wake-up then falls that many whole seconds on, however far, and
// it waits on the wall clock itself, so a clock that is set or a machine
// that slept ends the rest at once.
class SecondPulse : public QObject {
    Q_OBJECT

public:
    // Milliseconds since the epoch, as the wall clock says.
    using MsClock = std::function<std::int64_t()>;

    // How far after the whole (or half) second the wake-up falls: timers
    // may come a little early or late, and "now" must have moved on.
    static constexpr int kAfterMs = 2;

    // Milliseconds from `nowMs` to the next wake-up: kAfterMs past the next
    // whole second, or past the next half second when `halfSeconds`. Always
    // at least 1, at most a whole (or half) second.
    static int DelayToNextMs(std::int64_t nowMs, bool halfSeconds);
    // Whether the wake-up at `nowMs` is the one of a whole second (not a
    // half second's).
    static bool IsWholeSecond(std::int64_t nowMs);

    // `msClock` is the wall clock read for each wake-up; the system's when
    // not given.
    explicit SecondPulse(MsClock msClock = {}, QObject* parent = nullptr);

    void Start();
    void Stop();
    bool IsActive() const { return m_timer.isActive() || m_wallTimer.IsActive(); }
    // Wake at the half seconds too, from the next wake-up on.
    void SetHalfSeconds(bool on);
    bool HalfSeconds() const { return m_halfSeconds; }
    // The wait until the next wake-up, as armed; -1 when stopped or resting.
    int ArmedDelayMs() const { return m_timer.isActive() ? m_timer.interval() : -1; }

    // The wake-up that ends a rest of `seconds` whole seconds begun at
    // `nowMs`: kAfterMs past the whole second that many seconds after the
    // current one.
    static std::int64_t RestEndMs(std::int64_t nowMs, std::int64_t seconds);
    // Called from the pulse's work: the next wake-up may wait `seconds` whole
    // seconds (see RestEndMs); 1 or less changes nothing. Ignored while the
    // pulse wakes at half seconds, or when the system has no wall-clock timer.
    // Returns the whole seconds to the next wake-up as now armed (1 when not
    // resting).
    std::int64_t Rest(std::int64_t seconds);
    // Something changed that the next wake-up must see: a rest ends, and the
    // pulse wakes at the next whole second again.
    void Wake();
    bool IsResting() const { return m_wallTimer.IsActive(); }
    // The moment the rest ends (milliseconds since the epoch); -1 when not resting.
    std::int64_t RestEndsAtMs() const { return IsResting() ? m_restEndMs : -1; }
    // The wake-up's work, public so tests can step it: arms the next one and
    // emits pulse().
    void Step();

signals:
    // `wholeSecond`: the wake-up of a whole second (the alarm engine ticks on
    // those only); false at a half second.
    void pulse(bool wholeSecond);

private:
    void Arm();

    MsClock m_msClock;
    QTimer m_timer;
    WallClockTimer m_wallTimer;
    std::int64_t m_restEndMs = -1;
    bool m_halfSeconds = false;
};
