#pragma once

#include <QIcon>
#include <QPixmap>

// The mark of a reminder's state, in the list and beside the editor's
// "Active" box: the program's alarm clock in colour while the reminder is
// active, greyed out while it is not.
class ReminderStateIcon {
public:
    static constexpr int kSize = 16;

    static QIcon Icon(bool active);
    static QPixmap Pixmap(bool active);
};
