#include "alarm/lists/listtexts.h"

#include "model/alarmline.h"

QString ListTexts::AlarmTime(const CAlarmLine& line, const QString& dailyLabel,
                             const QString& timerLabel) {
    if (line.m_bDaily) {
        return dailyLabel + u' ' + QString::fromStdString(line.m_dtTime.Format("%H:%M"));
    }
    if (line.m_bTimer) {
        return QStringLiteral("%1 %2:%3")
            .arg(timerLabel)
            .arg(line.m_nTimerMinutes / 60, 2)
            .arg(line.m_nTimerMinutes % 60);
    }
    return QString::fromStdString(line.m_dtTime.Format("%d/%m/%Y-%H:%M"));
}
