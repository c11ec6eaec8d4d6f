#pragma once

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>
#include <QStringList>

#include <cstdint>

struct xcb_connection_t;

// The seven process-wide hotkeys (all Ctrl+Shift): grabbed on the X11 root
// window and delivered as `hotkeyPressed(id)` from Qt's native event filter.
class GlobalHotkeys : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    static constexpr int kShowClock = 10001;
    static constexpr int kQuickPaste1 = 10002;
    static constexpr int kQuickPaste2 = 10003;
    static constexpr int kQuickPaste3 = 10004;
    static constexpr int kTurnOff = 10010;
    static constexpr int kShowHide = 10011;
    static constexpr int kChangeWallpaper = 10012;

    // The error code given when the desktop has no X11 connection at all.
    static constexpr int kNoDesktopError = 0;

    explicit GlobalHotkeys(QObject* parent = nullptr);
    ~GlobalHotkeys() override;

    // Grabs the seven hotkeys in table order, the first time in this process
    // only. Gives one "RegisterHotKey failed with error %d: %s" message per
    // hotkey that could not be had; such a hotkey then does nothing.
    // `format` is the message in the interface language, "%s failed with error
    // %d: %s" when empty.
    QStringList RegisterAll(const QString& format = QString());

    // Releases what RegisterAll grabbed.
    void UnregisterAll();

    // Whether RegisterAll already ran in this process.
    static bool HotkeysRegistered();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void hotkeyPressed(int id);

private:
    struct Grab {
        int id;
        uint8_t keycode;
        uint16_t modifiers;
    };

    xcb_connection_t* m_connection = nullptr;  // Qt's own, not ours to close
    uint32_t m_root = 0;
    uint16_t m_lockMask = 0;  // CapsLock and NumLock bits, ignored on a press
    QList<Grab> m_grabs;
    bool m_filtering = false;
    bool m_registered = false;  // this object made the one registration
};
