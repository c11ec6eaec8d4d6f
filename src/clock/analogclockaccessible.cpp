#include "clock/analogclockaccessible.h"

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
