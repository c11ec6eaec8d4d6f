#pragma once

#include <QImage>
#include <QSize>

// A black RGB32 image over `logical` pixels (at least one each way) at the
// device pixel ratio `ratio`, so what is drawn on it meets a window's pixels
// one for one: the on-screen windows' masks, layers and pictures.
QImage BlackDeviceImage(QSize logical, qreal ratio);
