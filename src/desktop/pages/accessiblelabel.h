#pragma once

#include <QString>

// A control's text as its accessible name: the "&" that marks the mnemonic
// left out ("&&" stands for one "&").
inline QString AccessibleLabel(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
                result += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        result += text[i];
    }
    return result;
}
