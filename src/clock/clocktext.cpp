#include "clock/clocktext.h"

#include <cstring>
#include <string_view>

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

bool ChangesOnlyOnWholeMinutes(const std::string& format) {
    // Conversions that keep their value through a minute; "D" is the
    // program's day notes, the strftime date that it replaces would qualify
    // too. Every program code that counts seconds (the countdown "e f g k
    // E F G K", the player's "T L l V") is missing on purpose.
    static constexpr std::string_view kSteady = "aAbBCdDhHIjmMnpPRtuUwWxyYzZ%";
    static constexpr std::string_view kCyrillic[] = {"\xD0\xB4", "\xD0\xBC"};  // "д", "м"
    for (size_t i = format.find('%'); i != std::string::npos; i = format.find('%', i)) {
        ++i;
        // glibc's flags, width and the "O" modifier come before the conversion.
        while (i < format.size() && (std::strchr("-_0^#", format[i]) != nullptr ||
                                     (format[i] >= '0' && format[i] <= '9') || format[i] == 'O')) {
            ++i;
        }
        if (i >= format.size()) {
            return true;  // a lone "%" at the end is shown as it is
        }
        bool steady = kSteady.find(format[i]) != std::string_view::npos;
        for (std::string_view code : kCyrillic) {
            if (std::string_view(format).substr(i, code.size()) == code) {
                steady = true;
                i += code.size() - 1;
            }
        }
        if (!steady) {
            return false;
        }
        ++i;
    }
    return true;
}
