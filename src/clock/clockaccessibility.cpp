#include "clock/clockaccessibility.h"

#include <QAccessible>
#include <QAccessibleEvent>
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

bool NotifyAnalogClockTick(CRoundClockStatic* clock) {
    // Without a listener Qt drops the event; the check costs a lookup a second.
    if (auto* iface =
            dynamic_cast<AnalogClockAccessible*>(QAccessible::queryAccessibleInterface(clock))) {
        return iface->OnTick();
    }
    return false;
}

bool NotifyTextWindowChanged(CTextStatic* window) {
    if (window->DesktopRole() != OnScreenWindows::Role::Notification) {
        return false;
    }
    QAccessibleEvent event(window, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
    return true;
}

QString SpokenWindowText(const QString& text) {
    QString spoken;
    spoken.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() >= 0x80 && c.unicode() <= 0x82) {
            continue;
        }
        spoken.append(c == QLatin1Char('\n') ? QLatin1Char(' ') : c);
    }
    return spoken.simplified();
}
