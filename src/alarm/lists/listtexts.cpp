/*
 * Builds the time column text of a reminder and the moment shown for a finished one, using
 * InterfaceFormat for the language's times, dates and week order; WeekDayNames also serves the
 * quick-add description.
 */
#include "alarm/lists/listtexts.h"

#include <QStringList>

#include "model/alarmline.h"
#include "platform/interfaceformat.h"

QString ListTexts::AlarmTime(const CAlarmLine& line, const QString& dailyLabel,
                             const QString& timerLabel, const InterfaceFormat& format) {
    if (line.m_bDaily) {
        // Bits outside the seven weekdays are ignored, and a mask of every day or of none gets the
        // plain daily label.
        const int32_t days = line.m_nWeekDays & CAlarmLine::kAllWeekDays;
        if (days != CAlarmLine::kAllWeekDays && days != 0) {
            return WeekDayNames(days, format) + u' ' + format.Time(line.m_dtTime);
        }
        return dailyLabel + u' ' + format.Time(line.m_dtTime);
    }
    if (line.m_bTimer) {
        return timerLabel + u' ' + InterfaceFormat::Span(int64_t(line.m_nTimerMinutes) * 60);
    }
    return format.DateAndTime(line.m_dtTime);
}

DateTime ListTexts::FinishMoment(const CAlarmLine& line, bool& rang) {
    // A ring before the reminder's time was in an earlier window: its time
    // was changed or postponed since.
    const DateTime rangAt = line.GetRang();
    // Example: due 9:00 and rang 9:02 gives rang true and 9:02; rang 8:55 gives the due time 9:00.
    rang = rangAt.IsValid() && line.m_dtTime.IsValid() && !(rangAt < line.m_dtTime);
    return rang ? rangAt : line.m_dtTime;
}

QString ListTexts::WeekDayNames(int32_t mask, const InterfaceFormat& format) {
    QStringList names;
    const int first = int(format.FirstDayOfWeek());  // Monday 1 ... Sunday 7
    for (int i = 0; i < 7; ++i) {
        // Turns the i-th day of the language's week into Qt's numbering: with first 7 (Sunday), i
        // 0 gives 7 and i 1 gives 1. qtDay % 7 then turns Sunday's 7 into bit 0 of the mask.
        const int qtDay = (first - 1 + i) % 7 + 1;
        if (mask & (1 << (qtDay % 7))) {
            names << format.Locale().dayName(qtDay, QLocale::ShortFormat);
        }
    }
    return names.join(QStringLiteral(", "));
}
