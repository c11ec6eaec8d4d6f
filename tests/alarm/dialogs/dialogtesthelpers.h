#pragma once

// Finding and working the controls of the "Turn off alarm" dialog the way a
// user would: by mouse on the widgets themselves.
#include <QAbstractButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

template <typename T>
T* Control(QWidget* dialog, const char* name) {
    T* control = dialog->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// Clicks where the button reacts: the indicator and text, not the empty space a
// layout may add to its right.
inline void ClickButton(QAbstractButton* button) {
    QPoint at = button->rect().center();
    if (button->inherits("QRadioButton") || button->inherits("QCheckBox")) {
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect indicator = button->style()->subElementRect(
            button->inherits("QRadioButton") ? QStyle::SE_RadioButtonIndicator
                                             : QStyle::SE_CheckBoxIndicator,
            &option, button);
        if (indicator.isValid()) {
            at = indicator.center();
        }
    }
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
}
