#pragma once

#include <QString>

class CAlarmLine;

// The time column of the reminder list.
class ListTexts {
public:
    // dailyLabel and timerLabel are the words before the time ("Daily:",
    // "Timer:") in the interface language. Daily: "<label> HH:MM"; timer:
    // "<label> " and the hours right-aligned in two places, ":" and the
    // minutes unpadded; one-time: "dd/mm/yyyy-HH:MM". Daily wins when both
    // flags are set.
    static QString AlarmTime(const CAlarmLine& line, const QString& dailyLabel,
                             const QString& timerLabel);
};
