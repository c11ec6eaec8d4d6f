#include "alarm/lists/numberspinbox.h"

#include <QKeyEvent>
#include <QLineEdit>

NumberSpinBox::NumberSpinBox(int minimum, int maximum, bool twoDigits, QWidget* parent)
    : QSpinBox(parent), m_twoDigits(twoDigits) {
    setRange(minimum, maximum);
    // Typed digits count at once, so OK reads what the field shows.
    setKeyboardTracking(true);
}

QString NumberSpinBox::Text() const {
    return IsEmpty() ? QString() : QString::number(value());
}

void NumberSpinBox::SetText(const QString& text) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    setValue(ok ? number : minimum());
    if (lineEdit()->text().isEmpty()) {
        // The value was the same, and a cleared field is not refilled by it.
        lineEdit()->setText(textFromValue(value()));
    }
}

QString NumberSpinBox::textFromValue(int value) const {
    return m_twoDigits ? QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'))
                       : QString::number(value);
}

bool NumberSpinBox::IsEmpty() const {
    return cleanText().trimmed().isEmpty();
}

void NumberSpinBox::KeepEmpty() {
    if (!lineEdit()->text().isEmpty()) {
        lineEdit()->clear();
    }
}

void NumberSpinBox::focusOutEvent(QFocusEvent* event) {
    const bool empty = IsEmpty();
    QSpinBox::focusOutEvent(event);
    if (empty) {
        KeepEmpty();
    }
}

void NumberSpinBox::keyPressEvent(QKeyEvent* event) {
    // Enter also reaches the dialog's OK, which must see the field as it was.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool empty = enter && IsEmpty();
    QSpinBox::keyPressEvent(event);
    if (empty) {
        KeepEmpty();
    }
}
