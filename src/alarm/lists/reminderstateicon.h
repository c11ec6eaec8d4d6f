#pragma once

#include <QIcon>
#include <QPixmap>

// The mark of a reminder's state, in the list and beside the editor's
// "Active" box: the program's alarm clock in colour while the reminder is
// active, greyed out while it is not.
class ReminderStateIcon {
public:
    static constexpr int kSize = 16;

    // With pictures for single and double scale.
    static QIcon Icon(bool active);
    // kSize logical pixels drawn at the device pixel ratio `ratio`.
    static QPixmap Pixmap(bool active, qreal ratio = 1.0);
    // The 16-pixel picture `file` (.png) with its "@2x" partner of 32 pixels
    // for double scale, when there is one.
    static QIcon WithDoubleSize(const QString& file);
};
