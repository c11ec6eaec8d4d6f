#include "view/calendaraccessibility.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QString>

#include "view/calendaraccessible.h"
#include "view/calwnd.h"

namespace {

QAccessibleInterface* CreateInterface(const QString& className, QObject* object) {
    if (className == QLatin1String(CCalWnd::staticMetaObject.className())) {
        if (auto* calendar = qobject_cast<CCalWnd*>(object)) {
            return new CalendarAccessible(calendar);
        }
    }
    return nullptr;
}

}  // namespace

void InstallCalendarAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&CreateInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

Q_COREAPP_STARTUP_FUNCTION(InstallCalendarAccessibility)

// Nothing calls into this unit, so the build asks the linker for this
// symbol: every program linked with the calendar then keeps the start-up
// function above (see CMakeLists.txt).
extern "C" const char zrv_calendar_accessibility_linked = 0;
