#include "globalhotkeys.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include <array>
#include <cstdlib>
#include <memory>

namespace {

// Set once the hotkeys were registered, whatever the outcome, so that a
// second frame or activation never registers (and reports) them again while
// the first holds them.
bool g_hotkeysRegistered = false;

struct HotkeyKey {
    int id;
    xcb_keysym_t keysym;
};

// In the order they are registered and their failures reported.
constexpr std::array<HotkeyKey, 7> kHotkeys = {{
    {GlobalHotkeys::kShowClock, XK_q},
    {GlobalHotkeys::kQuickPaste1, XK_1},
    {GlobalHotkeys::kQuickPaste2, XK_2},
    {GlobalHotkeys::kQuickPaste3, XK_3},
    {GlobalHotkeys::kTurnOff, XK_minus},
    {GlobalHotkeys::kShowHide, XK_a},
    {GlobalHotkeys::kChangeWallpaper, XK_w},
}};

constexpr uint16_t kHotkeyModifiers = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT;

// The error code used when the keyboard has no key for a hotkey's symbol;
// X itself has no code for that, so it is the one for a bad argument.
constexpr int kNoKeyError = XCB_VALUE;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

// Fills a message of the form "%s failed with error %d: %s" (the two %s and
// the %d in this order, whatever the language puts around them).
QString Failure(const QString& format, int code, const QString& text) {
    QString message = format.isEmpty() ? QStringLiteral("%s failed with error %d: %s") : format;
    const QString values[] = {QStringLiteral("RegisterHotKey"), QString::number(code), text};
    const QString codes[] = {QStringLiteral("%s"), QStringLiteral("%d"), QStringLiteral("%s")};
    qsizetype from = 0;
    for (int i = 0; i < 3; ++i) {
        const qsizetype at = message.indexOf(codes[i], from);
        if (at < 0) {
            break;
        }
        message.replace(at, 2, values[i]);
        from = at + values[i].size();
    }
    return message;
}

// The texts of the core X protocol errors a grab can meet.
QString XErrorText(int code) {
    switch (code) {
        case XCB_REQUEST:
            return QStringLiteral("Bad request to the X server");
        case XCB_VALUE:
            return QStringLiteral("A value is out of range");
        case XCB_WINDOW:
            return QStringLiteral("The window does not exist");
        case XCB_ACCESS:
            return QStringLiteral("Access denied: another program holds this combination");
        case XCB_ALLOC:
            return QStringLiteral("The X server ran out of memory");
        case XCB_LENGTH:
            return QStringLiteral("Bad request length");
        case XCB_IMPLEMENTATION:
            return QStringLiteral("The X server does not implement this request");
        default:
            return QStringLiteral("X protocol error");
    }
}

// The keyboard's keysyms, keycode by keycode.
struct KeyboardMap {
    int min = 0;
    int count = 0;
    XcbReply<xcb_get_keyboard_mapping_reply_t> reply;
};

KeyboardMap ReadKeyboardMap(xcb_connection_t* c) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    KeyboardMap map;
    map.min = setup->min_keycode;
    map.count = setup->max_keycode - setup->min_keycode + 1;
    map.reply.reset(xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(map.count)), nullptr));
    return map;
}

// The first keycode carrying the symbol, preferring the unshifted one; 0 when
// no key has it.
uint8_t Keycode(const KeyboardMap& map, xcb_keysym_t keysym) {
    if (!map.reply || map.reply->keysyms_per_keycode == 0) {
        return 0;
    }
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.reply.get());
    const int per = map.reply->keysyms_per_keycode;
    for (int column = 0; column < per; ++column) {
        for (int i = 0; i < map.count; ++i) {
            if (syms[i * per + column] == keysym) {
                return uint8_t(map.min + i);
            }
        }
    }
    return 0;
}

// The modifier bit NumLock sets; Mod2 on nearly every keymap.
uint16_t NumLockMask(xcb_connection_t* c, const KeyboardMap& keys) {
    const uint8_t numLock = Keycode(keys, XK_Num_Lock);
    XcbReply<xcb_get_modifier_mapping_reply_t> reply(
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
    if (numLock != 0 && reply) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply.get());
        const int per = reply->keycodes_per_modifier;
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int i = 0; i < per; ++i) {
                if (codes[modifier * per + i] == numLock) {
                    return uint16_t(1u << modifier);
                }
            }
        }
    }
    return XCB_MOD_MASK_2;
}

// Qt's xcb connection while the application that owns it is alive; none on
// Wayland without XWayland or on the offscreen platform.
xcb_connection_t* LiveConnection() {
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

}  // namespace

GlobalHotkeys::GlobalHotkeys(QObject* parent) : QObject(parent) {}

GlobalHotkeys::~GlobalHotkeys() {
    UnregisterAll();
}

bool GlobalHotkeys::HotkeysRegistered() {
    return g_hotkeysRegistered;
}

QStringList GlobalHotkeys::RegisterAll(const QString& format) {
    QStringList failures;
    if (g_hotkeysRegistered) {
        return failures;
    }
    g_hotkeysRegistered = true;
    m_registered = true;

    xcb_connection_t* c = LiveConnection();
    if (!c || xcb_connection_has_error(c)) {
        for (size_t i = 0; i < kHotkeys.size(); ++i) {
            failures << Failure(format, kNoDesktopError,
                                QStringLiteral("The desktop offers no global hotkeys"));
        }
        return failures;
    }

    m_connection = c;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const KeyboardMap keys = ReadKeyboardMap(c);
    const uint16_t numLock = NumLockMask(c, keys);
    m_lockMask = uint16_t(XCB_MOD_MASK_LOCK | numLock);
    // Every state of CapsLock and NumLock, so the hotkeys work whatever the
    // lock keys say.
    const std::array<uint16_t, 4> variants = {0, XCB_MOD_MASK_LOCK, numLock,
                                              uint16_t(XCB_MOD_MASK_LOCK | numLock)};

    // The filter goes in before the grabs so no press is lost in between.
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_filtering = true;

    for (const HotkeyKey& hotkey : kHotkeys) {
        const uint8_t keycode = Keycode(keys, hotkey.keysym);
        if (keycode == 0) {
            failures << Failure(format, kNoKeyError,
                                QStringLiteral("The keyboard has no key for this combination"));
            continue;
        }
        QList<Grab> grabbed;
        int errorCode = 0;
        for (const uint16_t variant : variants) {
            const uint16_t modifiers = kHotkeyModifiers | variant;
            // Not owner_events: the press always comes reported on the root.
            XcbReply<xcb_generic_error_t> error(xcb_request_check(
                c, xcb_grab_key_checked(c, 0, m_root, modifiers, keycode, XCB_GRAB_MODE_ASYNC,
                                        XCB_GRAB_MODE_ASYNC)));
            if (error) {
                errorCode = error->error_code;
                break;
            }
            grabbed << Grab{hotkey.id, keycode, modifiers};
        }
        if (errorCode != 0) {
            // Half a hotkey would work only in some lock states: let go of it all.
            for (const Grab& grab : grabbed) {
                xcb_ungrab_key(c, grab.keycode, m_root, grab.modifiers);
            }
            failures << Failure(format, errorCode, XErrorText(errorCode));
        } else {
            m_grabs << grabbed;
        }
    }
    xcb_flush(c);
    return failures;
}

void GlobalHotkeys::UnregisterAll() {
    // The connection dies with the application; grabs die with the connection.
    if (m_connection && m_connection == LiveConnection()) {
        for (const Grab& grab : m_grabs) {
            xcb_ungrab_key(m_connection, grab.keycode, m_root, grab.modifiers);
        }
        xcb_flush(m_connection);
    }
    m_grabs.clear();
    if (m_filtering) {
        if (QCoreApplication* app = QCoreApplication::instance()) {
            app->removeNativeEventFilter(this);
        }
        m_filtering = false;
    }
    // Released: a later frame of this process may have them again.
    if (m_registered) {
        g_hotkeysRegistered = false;
        m_registered = false;
    }
}

bool GlobalHotkeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || m_grabs.isEmpty()) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS) {
        return false;
    }
    const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
    if (press->event != m_root) {
        return false;
    }
    // Only the modifier keys count; lock states and held buttons do not.
    const uint16_t modifiers = press->state & 0xff & ~m_lockMask;
    for (const Grab& grab : m_grabs) {
        if (grab.keycode == press->detail && grab.modifiers == modifiers) {
            emit hotkeyPressed(grab.id);
            return true;
        }
    }
    return false;
}
