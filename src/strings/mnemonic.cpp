/*
 * Strips mnemonic markers: a lone "&" is dropped and "&&" becomes one "&", so "Save && &Quit"
 * reads "Save & Quit".
 */
#include "strings/mnemonic.h"

QString WithoutMnemonic(const QString& text) {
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
