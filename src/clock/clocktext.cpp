#include "clock/clocktext.h"

QString CutToCharacters(const QString& text, int limit) {
    int characters = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (characters == limit) {
            return text.left(i);
        }
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        }
        ++characters;
    }
    return text;
}

QString FormatClockText(const std::string& expandedFormat, const DateTime& now) {
    return CutToCharacters(QString::fromStdString(now.Format(expandedFormat)), kClockTextLimit);
}

bool IsUsableClockFormat(const std::string& format, const DateTime& now) {
    if (format.empty()) {
        return true;
    }
    const QString trial = QString::fromStdString(now.Format(format));
    if (trial.isEmpty()) {
        return false;
    }
    return CutToCharacters(trial, kClockTextLimit).size() == trial.size();
}

bool ChangesBetweenSeconds(const std::string& format) {
    return format.find("%V") != std::string::npos;
}
