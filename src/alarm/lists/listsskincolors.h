#pragma once

#include <QColor>
#include <QPalette>

#include <cstdint>

class CProfile;

// The colours of the lists window, from the skin's Lists section.
class ListsSkinColors {
public:
    QColor dialogBackground;
    QColor listBackground;
    QColor highlightBackground;
    QColor text;
    QColor highlightText;

    // Keys the skin lacks take the system colours of `system`: button face
    // for the three backgrounds, window text and highlighted text.
    static ListsSkinColors Read(CProfile& store, const QPalette& system);
    // A 0x00BBGGRR value and back.
    static QColor FromColorRef(uint32_t value);
    static uint32_t ToColorRef(const QColor& color);
};
