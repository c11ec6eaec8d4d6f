#include "clock/onscreenwindows.h"

#include <QApplication>
#include <QByteArrayList>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>

#include "clock/stackingorder.h"
#include "clock/x11stackingwatch.h"
#include "clock/x11windowstate.h"

namespace {

// Off the task list and the pager: panels that list windows read these.
const QByteArrayList kSkipStates = {QByteArrayLiteral("_NET_WM_STATE_SKIP_TASKBAR"),
                                    QByteArrayLiteral("_NET_WM_STATE_SKIP_PAGER")};

// The clock stays a utility window: window managers move docks only
// themselves, so a clock of that type could no longer be dragged.
Qt::WidgetAttribute TypeAttribute(OnScreenWindows::Role role) {
    return role == OnScreenWindows::Role::Clock ? Qt::WA_X11NetWmWindowTypeUtility
                                                : Qt::WA_X11NetWmWindowTypeNotification;
}

}  // namespace

OnScreenWindows::OnScreenWindows(QObject* parent)
    : QObject(parent), m_stacking(new X11StackingWatch([] { RaiseCovered(); }, this)) {}

OnScreenWindows* OnScreenWindows::Instance() {
    static QPointer<OnScreenWindows> instance;
    if (instance == nullptr && QCoreApplication::instance() != nullptr) {
        instance = new OnScreenWindows(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(instance);
    }
    return instance;
}

void OnScreenWindows::Add(QWidget* window, Role role) {
    OnScreenWindows* self = Instance();
    if (self == nullptr || window == nullptr) {
        return;
    }
    auto& windows = self->m_windows;
    windows.erase(std::remove_if(windows.begin(), windows.end(),
                                 [window](const Entry& e) {
                                     return e.window == nullptr || e.window == window;
                                 }),
                  windows.end());
    windows.push_back({window, role});
    if (window->isVisible()) {
        self->PrepareToMap(windows.back());
    }
}

void OnScreenWindows::Raise(QWidget* window) {
    const OnScreenWindows* self = Instance();
    if (self != nullptr && self->m_held && self->Find(window) != nullptr) {
        return;
    }
    window->raise();
}

int OnScreenWindows::RaiseCovered() {
    const OnScreenWindows* self = Instance();
    if (self == nullptr || self->m_held) {
        return 0;
    }
    std::vector<QWidget*> shown;
    std::vector<std::uint32_t> ours;
    for (const Entry& entry : self->m_windows) {
        if (entry.window != nullptr && entry.window->isVisible()) {
            shown.push_back(entry.window);
            ours.push_back(X11StackingWatch::TopLevelOf(entry.window->windowHandle()));
        }
    }
    if (shown.empty()) {
        return 0;
    }
    const std::vector<StackedWindow> stack = X11StackingWatch::Stack();
    int raised = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (IsCoveredInStack(stack, ours[i], ours)) {
            shown[i]->raise();
            ++raised;
        }
    }
    return raised;
}

bool OnScreenWindows::HeldBelowDialogs() {
    const OnScreenWindows* self = Instance();
    return self != nullptr && self->m_held;
}

const OnScreenWindows::Entry* OnScreenWindows::Find(const QWidget* window) const {
    const auto it = std::find_if(m_windows.begin(), m_windows.end(),
                                 [window](const Entry& e) { return e.window == window; });
    return it != m_windows.end() ? &*it : nullptr;
}

bool OnScreenWindows::eventFilter(QObject* watched, QEvent* event) {
    // Every event of the program passes here: only a window shown or hidden
    // is looked at.
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Hide) || !watched->isWidgetType()) {
        return false;
    }
    const auto* widget = static_cast<QWidget*>(watched);
    if (!widget->isWindow()) {
        return false;
    }
    if (const Entry* entry = Find(widget)) {
        if (type == QEvent::Show) {
            PrepareToMap(*entry);
        }
    } else if (widget->windowModality() != Qt::NonModal) {
        UpdateHold();
    }
    return false;
}

void OnScreenWindows::PrepareToMap(const Entry& entry) {
    QWidget* window = entry.window;
    // The show event comes before the window is mapped, and its native
    // window exists by then.
    if (window == nullptr || window->windowHandle() == nullptr) {
        return;
    }
    window->setAttribute(TypeAttribute(entry.role));
    ApplyPlace(entry);
    // The window manager forgets a window's states when it is hidden: they
    // are asked for again at every show, before the mapping, and once more
    // after it (a window shown again at once may be mapped before the window
    // manager has dropped the old states).
    X11WindowState::Add(window->windowHandle(), kSkipStates);
    QTimer::singleShot(0, window, [this, window] {
        if (window->isVisible()) {
            X11WindowState::Add(window->windowHandle(), kSkipStates);
            // A window mapped while a dialog is open comes up on top of it
            // where no window manager keeps order: the dialog goes back over it.
            if (m_held) {
                if (QWidget* dialog = QApplication::activeModalWidget()) {
                    dialog->raise();
                }
            }
        }
    });
}

void OnScreenWindows::UpdateHold() {
    bool held = false;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowModality() != Qt::NonModal &&
            Find(window) == nullptr) {
            held = true;
            break;
        }
    }
    if (held == m_held) {
        return;
    }
    m_held = held;
    for (const Entry& entry : m_windows) {
        ApplyPlace(entry);
        if (!m_held && entry.window != nullptr && entry.window->isVisible()) {
            entry.window->raise();
        }
    }
}

void OnScreenWindows::ApplyPlace(const Entry& entry) const {
    QWidget* window = entry.window;
    QWindow* handle = window != nullptr ? window->windowHandle() : nullptr;
    if (handle == nullptr) {
        // Made later with the widget's own flags; its show puts it in place.
        return;
    }
    // Only the native window lets go of "above", so the widget keeps what it
    // asks for and takes it back when the dialogs are gone.
    const bool above = window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && !m_held;
    handle->setFlag(Qt::WindowStaysOnTopHint, above);
}
