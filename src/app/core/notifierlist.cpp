/*
 * Keeps one taskbar popup per notifier skin in a vector it owns, built lazily by the first
 * CreateNotifiers or ShowNotification call. Each popup's click and close-box signals are passed on
 * as this list's own signals. ShowNotification picks a popup by name, HideAll hides every popup
 * and DestroyAll deletes them all.
 */
#include "app/core/notifierlist.h"

#include <QString>

#include "desktop/desktopskins.h"
#include "desktop/notifier/taskbarnotifier.h"

namespace {
constexpr int kSlideMs = 500;
}

NotifierList::NotifierList(const DesktopSkins& skins) : m_skins(skins) {}

NotifierList::~NotifierList() = default;

void NotifierList::CreateNotifiers() {
    // The list is empty again after DestroyAll, so a later call builds the popups anew from the
    // current skins.
    if (!m_notifiers.empty()) {
        return;
    }
    for (const auto& skin : m_skins.NotifierSkins()) {
        // Without a Qt parent: the popups show while the main window is hidden,
        // and this list alone decides when they go.
        auto notifier = std::make_unique<CTaskbarNotifier>();
        notifier->SetSkin(*skin);
        connect(notifier.get(), &CTaskbarNotifier::clicked, this, &NotifierList::turnOffRequested);
        connect(notifier.get(), &CTaskbarNotifier::closeBoxClicked, this,
                &NotifierList::dismissRequested);
        m_notifiers.push_back(std::move(notifier));
    }
}

void NotifierList::ShowNotification(const std::string& text, int seconds, const std::string& name) {
    CreateNotifiers();
    CTaskbarNotifier* target = nullptr;
    if (name.empty()) {
        target = m_notifiers.empty() ? nullptr : m_notifiers.front().get();
    } else {
        for (const auto& notifier : m_notifiers) {
            if (notifier->Name() == name) {
                target = notifier.get();
                break;
            }
        }
    }
    if (target != nullptr) {
        // Seconds become milliseconds (5 gives 5000), and kSlideMs is passed on both sides of that
        // time.
        target->Show(QString::fromStdString(text), kSlideMs, seconds * 1000, kSlideMs);
    }
}

void NotifierList::HideAll() {
    for (const auto& notifier : m_notifiers) {
        notifier->Hide();
    }
}

void NotifierList::DestroyAll() {
    m_notifiers.clear();
}
