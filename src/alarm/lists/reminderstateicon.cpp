/*
 * Draws the reminder state mark from one resource picture. WithDoubleSize pairs that picture with
 * its "@2x" file, Pixmap renders it normal or disabled at a pixel ratio, and Icon gathers the 1x
 * and 2x renderings.
 */
#include "alarm/lists/reminderstateicon.h"

QIcon ReminderStateIcon::WithDoubleSize(const QString& file) {
    QIcon icon(file);
    QString large = file;
    large.replace(QStringLiteral(".png"), QStringLiteral("@2x.png"));
    QPixmap pixmap(large);
    if (!pixmap.isNull()) {
        // Ratio 2 lets the 32-pixel file stand for 16 logical pixels.
        pixmap.setDevicePixelRatio(2.0);
        icon.addPixmap(pixmap);
    }
    return icon;
}

QPixmap ReminderStateIcon::Pixmap(bool active, qreal ratio) {
    const QIcon clock = WithDoubleSize(QStringLiteral(":/lists/zorvane16.png"));
    return clock.pixmap(QSize(kSize, kSize), ratio, active ? QIcon::Normal : QIcon::Disabled);
}

QIcon ReminderStateIcon::Icon(bool active) {
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0}) {
        icon.addPixmap(Pixmap(active, ratio));
    }
    return icon;
}
