#include "clock/analogclockaccessible.h"

#include <QAccessibleEvent>

#include "clock/roundclockstatic.h"
#include "platform/interfaceformat.h"
#include "strings/stringtable.h"

AnalogClockAccessible::AnalogClockAccessible(CRoundClockStatic* clock)
    // A text to screen readers: the clock role is unknown to the Linux
    // accessibility bus, and a reader skips what it cannot place.
    : QAccessibleWidget(clock, QAccessible::StaticText) {}

CRoundClockStatic* AnalogClockAccessible::Clock() const {
    return static_cast<CRoundClockStatic*>(widget());
}

std::int64_t AnalogClockAccessible::CurrentMinute() const {
    const DateTime now = Clock()->TimeSource().Now();
    return now.GetDayNumber() * 24 * 60 + now.GetHour() * 60 + now.GetMinute();
}

QString AnalogClockAccessible::text(QAccessible::Text t) const {
    switch (t) {
        case QAccessible::Name:
        case QAccessible::Value: {
            const InterfaceFormat format(StringTable::Instance().Language());
            return format.Time(Clock()->TimeSource().Now());
        }
        case QAccessible::Description:
            return StringTable::Instance().Dialog(QStringLiteral("accessibility"),
                                                  QStringLiteral("analogClock"));
        default:
            return QAccessibleWidget::text(t);
    }
}

bool AnalogClockAccessible::OnTick() {
    const std::int64_t minute = CurrentMinute();
    if (minute == m_toldMinute) {
        return false;
    }
    // The first tick only notes the minute the name was first read in.
    const bool first = m_toldMinute < 0;
    m_toldMinute = minute;
    if (first) {
        return false;
    }
    QAccessibleEvent event(Clock(), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
    return true;
}
