#include "alarm/lists/reminderstateicon.h"

QPixmap ReminderStateIcon::Pixmap(bool active) {
    const QIcon clock(QStringLiteral(":/lists/zorvane16.png"));
    return clock.pixmap(kSize, kSize, active ? QIcon::Normal : QIcon::Disabled);
}

QIcon ReminderStateIcon::Icon(bool active) {
    return QIcon(Pixmap(active));
}
