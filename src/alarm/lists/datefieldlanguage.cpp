#include "alarm/lists/datefieldlanguage.h"

#include <QCalendarWidget>
#include <QDateEdit>

#include "platform/interfaceformat.h"

void DateFieldLanguage::Apply(QDateEdit* field, int language) {
    const InterfaceFormat format(language);
    field->setLocale(format.Locale());
    field->setDisplayFormat(format.DateFormat());
    field->setCalendarPopup(true);
    // The pop-up calendar is a window of its own: it takes the locale only
    // when told.
    QCalendarWidget* calendar = field->calendarWidget();
    calendar->setLocale(format.Locale());
    calendar->setFirstDayOfWeek(format.FirstDayOfWeek());
}
