/*
 * Copies the look of the clock and of the alarm text between the flat fields of AppSettings and an
 * OsdLook, in both directions. Both reads go through LookOf and both stores through FontOf, so a
 * field added to OsdLook needs a line in LookOf, in FontOf or both store functions, and in the
 * argument lists of the four callers.
 */
#include "app/osdsettings.h"

#include "app/appsettings.h"

namespace {

// Arguments come in the order of the fields they fill; the three colours and the three flags share
// types, so a swapped pair still compiles.
OsdLook LookOf(const FontSetting& font, uint32_t color, uint32_t gradColor, uint32_t shadowColor,
               bool vertGrad, bool grad, bool shadow, int shadowX, int shadowY) {
    OsdLook look;
    look.face = font.face;
    look.size = font.size;
    look.weight = font.weight;
    look.italic = font.italic;
    look.color = color;
    look.gradColor = gradColor;
    look.shadowColor = shadowColor;
    look.vertGrad = vertGrad;
    look.grad = grad;
    look.shadow = shadow;
    look.shadowX = shadowX;
    look.shadowY = shadowY;
    return look;
}

// Only the four font fields; colours, gradient and shadow are stored one by one by the callers.
FontSetting FontOf(const OsdLook& look) {
    return FontSetting{look.face, look.size, look.weight, look.italic};
}

}  // namespace

OsdLook ClockLookOf(const AppSettings& s) {
    return LookOf(s.ClockFont, s.ClockColor, s.ClockGradColor, s.ClockShadowColor,
                  s.IsClockVertGrad, s.IsClockGrad, s.IsClockShadow, s.ClockShadowX,
                  s.ClockShadowY);
}

OsdLook TextLookOf(const AppSettings& s) {
    return LookOf(s.TextFont, s.TextColor, s.TextGradColor, s.TextShadowColor, s.IsTextVertGrad,
                  s.IsTextGrad, s.IsTextShadow, s.TextShadowX, s.TextShadowY);
}

void StoreClockLook(const OsdLook& look, AppSettings& s) {
    s.ClockFont = FontOf(look);
    s.ClockColor = look.color;
    s.ClockGradColor = look.gradColor;
    s.ClockShadowColor = look.shadowColor;
    s.IsClockVertGrad = look.vertGrad;
    s.IsClockGrad = look.grad;
    s.IsClockShadow = look.shadow;
    s.ClockShadowX = look.shadowX;
    s.ClockShadowY = look.shadowY;
}

void StoreTextLook(const OsdLook& look, AppSettings& s) {
    s.TextFont = FontOf(look);
    s.TextColor = look.color;
    s.TextGradColor = look.gradColor;
    s.TextShadowColor = look.shadowColor;
    s.IsTextVertGrad = look.vertGrad;
    s.IsTextGrad = look.grad;
    s.IsTextShadow = look.shadow;
    s.TextShadowX = look.shadowX;
    s.TextShadowY = look.shadowY;
}
