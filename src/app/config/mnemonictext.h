#pragma once

#include <QString>

// A label's text as a screen reader should say it: without the "&" that marks
// the mnemonic ("&&" stands for one "&").
inline QString WithoutMnemonic(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&') {
            if (i + 1 < text.size() && text.at(i + 1) == u'&') {
                plain += u'&';
                ++i;
            }
            continue;
        }
        plain += text.at(i);
    }
    return plain;
}
