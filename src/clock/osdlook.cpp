/*
 * Hands every field of an OsdLook to a CTextStatic through its setters, turning the face into a
 * QString and the two shadow offsets into one QPoint.
 */
#include "clock/osdlook.h"

#include <QPoint>
#include <QString>

#include "clock/textstatic.h"

void ApplyOsdLook(CTextStatic& window, const OsdLook& look) {
    window.SetShadow(look.shadow);
    window.SetGradient(look.grad, look.vertGrad);
    window.SetTextColor(look.color);
    window.SetGradEndColor(look.gradColor);
    window.SetShadowColor(look.shadowColor);
    window.SetFontFace(look.size, look.weight, look.italic, QString::fromStdString(look.face));
    window.SetShadowOffset(QPoint(look.shadowX, look.shadowY));
}
