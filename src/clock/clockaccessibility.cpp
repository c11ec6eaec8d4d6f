#include "clock/clockaccessibility.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QString>

#include "clock/analogclockaccessible.h"
#include "clock/roundclockstatic.h"
#include "clock/textstatic.h"
#include "clock/textwindowaccessible.h"

namespace {

QAccessibleInterface* CreateInterface(const QString& className, QObject* object) {
    if (className == QLatin1String(CRoundClockStatic::staticMetaObject.className())) {
        if (auto* clock = qobject_cast<CRoundClockStatic*>(object)) {
            return new AnalogClockAccessible(clock);
        }
    }
    // Asked for the most derived class first, so the on-screen clock comes
    // here under the name of the text window it is.
    if (className == QLatin1String(CTextStatic::staticMetaObject.className())) {
        if (auto* window = qobject_cast<CTextStatic*>(object)) {
            return new TextWindowAccessible(window);
        }
    }
    return nullptr;
}

}  // namespace

void InstallClockAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&CreateInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

Q_COREAPP_STARTUP_FUNCTION(InstallClockAccessibility)

// Nothing calls into this unit, so the build asks the linker for this
// symbol: every program linked with the clock windows then keeps the
// start-up function above (see CMakeLists.txt).
extern "C" const char zrv_clock_accessibility_linked = 0;
