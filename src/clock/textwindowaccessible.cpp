/*
 * Presents an on-screen text window to screen readers: the constructor fixes its role by desktop
 * role, the name is the window's current text cleaned by SpokenWindowText, and the description is
 * a string-table entry chosen the same way.
 */
#include "clock/textwindowaccessible.h"

#include "clock/textstatic.h"
#include "strings/stringtable.h"

TextWindowAccessible::TextWindowAccessible(CTextStatic* window)
    : QAccessibleWidget(window, window->DesktopRole() == OnScreenWindows::Role::Clock
                                    ? QAccessible::Window
                                    : QAccessible::AlertMessage) {}

CTextStatic* TextWindowAccessible::Window() const {
    // The widget is the CTextStatic the constructor was given.
    return static_cast<CTextStatic*>(widget());
}

bool TextWindowAccessible::IsClock() const {
    return Window()->DesktopRole() == OnScreenWindows::Role::Clock;
}

QString TextWindowAccessible::text(QAccessible::Text t) const {
    switch (t) {
        case QAccessible::Name:
            return SpokenWindowText(Window()->Text());
        case QAccessible::Description:
            return StringTable::Instance().Dialog(
                QStringLiteral("accessibility"),
                IsClock() ? QStringLiteral("onScreenClock") : QStringLiteral("alarmText"));
        default:
            return QAccessibleWidget::text(t);
    }
}

QString SpokenWindowText(const QString& text) {
    QString spoken;
    spoken.reserve(text.size());
    for (const QChar c : text) {
        // Font marks are dropped, so "12" U+0081 "30" reads "1230".
        if (c.unicode() >= 0x80 && c.unicode() <= 0x82) {
            continue;
        }
        spoken.append(c == QLatin1Char('\n') ? QLatin1Char(' ') : c);
    }
    // Trims the ends and collapses runs of blanks: "a\n\nb" becomes "a b".
    return spoken.simplified();
}
