/*
 * Keeps the message in m_text so that a bar made later shows it at once. SetVisible makes the bar
 * on demand, and IsVisible reports false until the bar is made.
 */
#include "app/frame/framestatusbar.h"

#include <QMainWindow>
#include <QStatusBar>

void FrameStatusBar::SetText(const QString& text) {
    m_text = text;
    if (m_bar) {
        m_bar->showMessage(text);
    }
}

void FrameStatusBar::Make() {
    if (m_bar) {
        return;
    }
    m_bar = m_window.statusBar();
    m_bar->setObjectName(QStringLiteral("StatusBar"));
    m_bar->showMessage(m_text);
    m_bar->hide();
}

void FrameStatusBar::SetVisible(bool visible) {
    Make();
    m_bar->setVisible(visible);
}

bool FrameStatusBar::IsVisible() const {
    return m_bar && m_bar->isVisible();
}
