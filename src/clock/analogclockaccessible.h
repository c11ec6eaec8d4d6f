#pragma once

#include <cstdint>

#include <QAccessibleWidget>

class CRoundClockStatic;

// The analog clock as a screen reader meets it: a text whose name is the
// time it shows, to the minute, in the interface language ("10:42 AM"). The
// hands move every second, but the name changes (and is announced) only once
// a minute.
class AnalogClockAccessible : public QAccessibleWidget {
public:
    explicit AnalogClockAccessible(CRoundClockStatic* clock);

    QString text(QAccessible::Text t) const override;

    // Called on the clock's every tick: tells assistive technologies that
    // the name changed when a new minute began since the last tick; true
    // when it told.
    bool OnTick();

private:
    CRoundClockStatic* Clock() const;
    // Minutes since the calendar's start of the clock's time now.
    std::int64_t CurrentMinute() const;

    std::int64_t m_toldMinute = -1;
};
