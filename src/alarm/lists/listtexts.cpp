#include "alarm/lists/listtexts.h"

#include "model/alarmline.h"
#include "platform/interfaceformat.h"

QString ListTexts::AlarmTime(const CAlarmLine& line, const QString& dailyLabel,
                             const QString& timerLabel, const InterfaceFormat& format) {
    if (line.m_bDaily) {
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
    rang = line.m_dtRang.IsValid() && line.m_dtTime.IsValid() && !(line.m_dtRang < line.m_dtTime);
    return rang ? line.m_dtRang : line.m_dtTime;
}
