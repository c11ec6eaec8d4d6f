#pragma once

#include <QString>

class QMainWindow;
class QStatusBar;

// The main window's status bar, made when it is first needed: when the
// window first shows or the bar is asked for. Making it measures its line
// in the interface font, which a window waiting hidden in the tray has no
// use for. Until then the message is kept.
class FrameStatusBar {
public:
    explicit FrameStatusBar(QMainWindow& window) : m_window(window) {}

    // The message the bar shows.
    void SetText(const QString& text);
    // Makes the bar, hidden, with the message; nothing when it is made already.
    void Make();
    // Shows or hides the bar, making it first.
    void SetVisible(bool visible);
    // Whether the bar is made and on screen.
    bool IsVisible() const;

private:
    QMainWindow& m_window;
    QStatusBar* m_bar = nullptr;
    QString m_text;
};
