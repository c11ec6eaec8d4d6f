#pragma once

#include <QRegion>

class QWidget;

// Gives the top-level window `window` the shape `devicePixels`, in the pixels
// of its native window, on an X server with the SHAPE extension. Qt's own
// masks count in the program's logical pixels, which at a scale of 2 would
// cut the shape in 2 x 2 blocks; this one follows every device pixel. An
// empty region leaves nothing of the window visible. False, with nothing
// done, where it cannot be done: another platform, a window without a native
// window yet, or a server without SHAPE.
bool SetNativeShape(QWidget* window, const QRegion& devicePixels);

// Whether SetNativeShape can work for windows of this program: it runs on an
// X server that has SHAPE.
bool HasNativeShape();
