#pragma once

#include <QImage>
#include <QRegion>
#include <QSize>

class QPainter;

// A black RGB32 image over `logical` pixels (at least one each way) at the
// device pixel ratio `ratio`, so what is drawn on it meets a window's pixels
// one for one: the on-screen windows' masks, layers and pictures.
QImage BlackDeviceImage(QSize logical, qreal ratio);

// Qt blends one drawing call that covers more than about 96 device rows
// through a clip, a composition other than a plain copy or a scale in threads
// of its own: the clock, redrawn every minute, would start threads each time,
// and each sleeps and ends again later. Drawn in bands of at most this many
// logical rows (64 device rows at the painter's ratio `ratio`), every part is
// blended on the calling thread.
int UnthreadedRows(qreal ratio);

// Draws `image` (logical size and position as a window's, from 0,0) over the
// pixels of `region` (logical), a band of UnthreadedRows at a time, each
// within one rectangle of the region.
void DrawImageInBands(QPainter& painter, const QImage& image, const QRegion& region);

// Draws `image`, made for the whole of a widget, at its top left with
// `painter` open on the widget. A shaped window paints through a clip of many
// rectangles (the paint engine's system clip): it is drawn a band at a time
// within each of them, so the pixels are the same as one call would give.
void DrawOnWidget(QPainter& painter, const QImage& image);
