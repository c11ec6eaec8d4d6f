/*
 * Builds the key an account's password is kept under from its user and address.
 */
#include "app/calendaraccount.h"

QString CalendarAccount::PasswordKey() const {
    return QStringLiteral("caldav:%1@%2")
        .arg(QString::fromStdString(user), QString::fromStdString(address));
}
