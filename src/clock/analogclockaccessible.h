#pragma once

#include <QAccessibleWidget>

class CRoundClockStatic;

// The analog clock as a screen reader meets it: a text whose name is the
// time it shows, to the minute, in the interface language ("10:42 AM"). The
// hands move every second, but the clock tells of a new name only once a
// minute (CRoundClockStatic::AnnounceMinute).
class AnalogClockAccessible : public QAccessibleWidget {
public:
    explicit AnalogClockAccessible(CRoundClockStatic* clock);

    QString text(QAccessible::Text t) const override;

private:
    CRoundClockStatic* Clock() const;
};
