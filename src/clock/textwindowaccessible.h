#pragma once

#include <QAccessibleWidget>

class CTextStatic;

// An on-screen text window (the alarm text, the on-screen clock) as a screen
// reader meets it: its name is the text it shows, without the program's
// control characters, its description what the window is. The alarm text
// is an alert whose new text is announced; the on-screen clock is a window
// read on demand (its text changes every second).
class TextWindowAccessible : public QAccessibleWidget {
public:
    explicit TextWindowAccessible(CTextStatic* window);

    QString text(QAccessible::Text t) const override;

private:
    CTextStatic* Window() const;
    bool IsClock() const;
};

// `text` as it is read: the control characters U+0080 ... U+0082 that switch
// fonts are dropped, line breaks become blanks.
QString SpokenWindowText(const QString& text);
