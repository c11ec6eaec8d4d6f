#pragma once

#include <QSpinBox>

class QFocusEvent;
class QKeyEvent;

// The editors' number fields: a spin box over a range that refuses what lies
// outside it as it is typed. An hour or a minute shows two digits ("07").
//
// A field the user emptied stays empty (a plain spin box would quietly put
// its last number back when the keyboard leaves it or Enter is pressed), so
// OK can say which field needs a number; Text() is then "".
class NumberSpinBox : public QSpinBox {
    Q_OBJECT

public:
    NumberSpinBox(int minimum, int maximum, bool twoDigits, QWidget* parent = nullptr);

    // The number as typed, "" when the field is empty.
    QString Text() const;
    // Shows `text` when it is a whole number (clamped to the range), else the minimum.
    void SetText(const QString& text);

protected:
    QString textFromValue(int value) const override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool IsEmpty() const;
    // Empties the field again after the spin box refilled it.
    void KeepEmpty();

    bool m_twoDigits;
};
