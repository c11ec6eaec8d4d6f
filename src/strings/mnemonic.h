#pragma once

#include <QString>

// A label's text as a screen reader should say it: without the "&" that marks
// the mnemonic ("&&" stands for one "&").
QString WithoutMnemonic(const QString& text);
