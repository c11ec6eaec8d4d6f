#pragma once

#include <QImage>
#include <QRgb>

// A skin bitmap as a window drawn at device pixel ratio `ratio` shows it:
// the skin's transparent colour made see-through, then scaled smoothly to
// the device pixels, with the ratio set on the result so it paints at the
// skin's own logical size. Scaled premultiplied, the see-through colour adds
// nothing to the edges it is blended with. At ratio 1 the bitmap comes back
// as it is: a window at single scale shows the skin's very pixels.
QImage ScaledSkin(const QImage& skin, QRgb transparent, qreal ratio);
