#include "X11KeyGrabber.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>

namespace {

// Key symbols of the modifier keys.
constexpr quint32 superL = 0xffeb;
constexpr quint32 superR = 0xffec;
constexpr quint32 altL = 0xffe9;
constexpr quint32 altR = 0xffea;
constexpr quint32 metaL = 0xffe7;
constexpr quint32 numLockSymbol = 0xff7f;

template<typename Reply>
struct FreeReply
{
    void operator()(Reply *reply) const { std::free(reply); }
};
template<typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply<Reply>>;

} // namespace

std::unique_ptr<X11KeyGrabber> X11KeyGrabber::forApplication()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return nullptr;
    auto *x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return nullptr;
    return std::make_unique<X11KeyGrabber>(x11->connection());
}

X11KeyGrabber::X11KeyGrabber(xcb_connection_t *connection, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
{
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem; xcb_screen_next(&it))
        m_roots.append(it.data->root);
}

X11KeyGrabber::~X11KeyGrabber()
{
    ungrab();
}

QList<quint16> X11KeyGrabber::lockVariants(quint16 modifiers, quint16 numLock)
{
    QList<quint16> states{modifiers, quint16(modifiers | XCB_MOD_MASK_LOCK)};
    if (numLock != 0 && (modifiers & numLock) == 0)
        states << quint16(modifiers | numLock) << quint16(modifiers | numLock | XCB_MOD_MASK_LOCK);
    return states;
}

quint32 X11KeyGrabber::keySymbol(Qt::Key key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return quint32('a' + (key - Qt::Key_A));
    if (key >= Qt::Key_Space && key <= 0xff)
        return quint32(key);
    return 0;
}

int X11KeyGrabber::grab(QKeyCombination keys)
{
    ungrab();
    const quint8 keyCode = keyCodeFor(keySymbol(keys.key()));
    if (keyCode == 0)
        return noKeyCode;
    const ModifierMasks masks = readModifierMasks();
    const quint16 modifiers = modifierState(keys.keyboardModifiers(), masks);
    const QList<quint16> states = lockVariants(modifiers, masks.numLock);

    QList<xcb_void_cookie_t> cookies;
    for (const quint32 root : std::as_const(m_roots)) {
        for (const quint16 state : states)
            cookies << xcb_grab_key_checked(m_connection, 0, root, state, keyCode, XCB_GRAB_MODE_ASYNC,
                                            XCB_GRAB_MODE_ASYNC);
    }
    int status = 0;
    for (const xcb_void_cookie_t cookie : std::as_const(cookies)) {
        ReplyPtr<xcb_generic_error_t> error(xcb_request_check(m_connection, cookie));
        if (error && status == 0)
            status = error->error_code;
    }
    if (status != 0) {
        // Another client holds some of the states: give back those that were ours.
        ungrabKeys(keyCode, states);
        return status;
    }
    m_keyCode = keyCode;
    m_modifiers = modifiers;
    m_ignoredModifiers = XCB_MOD_MASK_LOCK | masks.numLock;
    m_states = states;
    setFilterInstalled(true);
    return 0;
}

void X11KeyGrabber::ungrab()
{
    setFilterInstalled(false);
    if (m_keyCode == 0)
        return;
    ungrabKeys(m_keyCode, m_states);
    m_keyCode = 0;
    m_states.clear();
}

void X11KeyGrabber::ungrabKeys(quint8 keyCode, const QList<quint16> &states)
{
    // Releases only this client's grabs; another client's grab of the same keys stays.
    for (const quint32 root : std::as_const(m_roots)) {
        for (const quint16 state : states)
            xcb_ungrab_key(m_connection, keyCode, root, state);
    }
    // A round trip: once this returns, another client's grab of the keys succeeds.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

bool X11KeyGrabber::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (m_keyCode == 0 || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto *press = reinterpret_cast<const xcb_key_press_event_t *>(event);
    if (press->detail != m_keyCode || !m_roots.contains(press->event))
        return false;
    constexpr quint16 keyboardModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_CONTROL
                                          | XCB_MOD_MASK_1 | XCB_MOD_MASK_2 | XCB_MOD_MASK_3 | XCB_MOD_MASK_4
                                          | XCB_MOD_MASK_5;
    if ((press->state & keyboardModifiers & ~m_ignoredModifiers) != m_modifiers)
        return false;
    Q_EMIT activated();
    return true;
}

X11KeyGrabber::ModifierMasks X11KeyGrabber::readModifierMasks() const
{
    // The usual assignment, for a keyboard whose map says otherwise nothing.
    ModifierMasks masks{XCB_MOD_MASK_4, XCB_MOD_MASK_1, XCB_MOD_MASK_2};
    ReplyPtr<xcb_get_modifier_mapping_reply_t> modifierMap(
        xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection), nullptr));
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    const int firstCode = setup->min_keycode;
    const int codeCount = setup->max_keycode - setup->min_keycode + 1;
    ReplyPtr<xcb_get_keyboard_mapping_reply_t> keyMap(xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, quint8(codeCount)), nullptr));
    if (!modifierMap || !keyMap)
        return masks;
    const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(modifierMap.get());
    const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(keyMap.get());
    const int perCode = keyMap->keysyms_per_keycode;
    const int perModifier = modifierMap->keycodes_per_modifier;
    ModifierMasks found;
    // Mod1 to Mod5 (Shift, Lock and Control are fixed).
    for (int modifier = 3; modifier < 8; ++modifier) {
        for (int k = 0; k < perModifier; ++k) {
            const int code = codes[modifier * perModifier + k];
            if (code < firstCode || code >= firstCode + codeCount)
                continue;
            for (int s = 0; s < perCode; ++s) {
                const quint32 symbol = symbols[(code - firstCode) * perCode + s];
                const auto bit = quint16(1 << modifier);
                if ((symbol == superL || symbol == superR) && !found.super)
                    found.super = bit;
                else if ((symbol == altL || symbol == altR || symbol == metaL) && !found.alt)
                    found.alt = bit;
                else if (symbol == numLockSymbol && !found.numLock)
                    found.numLock = bit;
            }
        }
    }
    if (found.super)
        masks.super = found.super;
    if (found.alt)
        masks.alt = found.alt;
    if (found.numLock)
        masks.numLock = found.numLock;
    return masks;
}

quint8 X11KeyGrabber::keyCodeFor(quint32 keySymbol) const
{
    if (keySymbol == 0)
        return 0;
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    const int codeCount = setup->max_keycode - setup->min_keycode + 1;
    ReplyPtr<xcb_get_keyboard_mapping_reply_t> keyMap(xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, quint8(codeCount)), nullptr));
    if (!keyMap)
        return 0;
    const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(keyMap.get());
    const int perCode = keyMap->keysyms_per_keycode;
    // The key's first symbol decides, so that a key that only shifts to the symbol elsewhere
    // does not win over the key printed with it.
    for (int s = 0; s < perCode; ++s) {
        for (int c = 0; c < codeCount; ++c) {
            if (symbols[c * perCode + s] == keySymbol)
                return quint8(setup->min_keycode + c);
        }
    }
    return 0;
}

quint16 X11KeyGrabber::modifierState(Qt::KeyboardModifiers modifiers, const ModifierMasks &masks) const
{
    quint16 state = 0;
    if (modifiers & Qt::ShiftModifier)
        state |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        state |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier)
        state |= masks.alt;
    if (modifiers & Qt::MetaModifier)
        state |= masks.super;
    return state;
}

void X11KeyGrabber::setFilterInstalled(bool installed)
{
    if (installed == m_filterInstalled || !QCoreApplication::instance())
        return;
    if (installed)
        QCoreApplication::instance()->installNativeEventFilter(this);
    else
        QCoreApplication::instance()->removeNativeEventFilter(this);
    m_filterInstalled = installed;
}
