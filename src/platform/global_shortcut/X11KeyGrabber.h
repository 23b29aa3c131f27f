#pragma once

#include <QAbstractNativeEventFilter>
#include <QKeyCombination>
#include <QList>
#include <QObject>

#include <memory>

struct xcb_connection_t;

// A key combination grabbed for the whole X11 desktop: its presses reach this application
// whichever window has the keyboard. The grab covers the combination with Caps Lock and Num
// Lock on and off. Qt::MetaModifier is the Super key.
//
// Presses arrive through the application's native event filter (installed while a
// combination is grabbed) and are announced by `activated`. GUI thread only.
class X11KeyGrabber : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    // The X error of a grab of keys another client holds already.
    static constexpr int badAccess = 10;
    // The key has no key code on this keyboard.
    static constexpr int noKeyCode = -2;

    // The grabber of the running application; nullptr unless it runs on X11.
    static std::unique_ptr<X11KeyGrabber> forApplication();
    // Grabs on every screen of `connection`, which must outlive the grabber.
    explicit X11KeyGrabber(xcb_connection_t *connection, QObject *parent = nullptr);
    ~X11KeyGrabber() override;

    // Grabs `keys`, first releasing what was grabbed before. 0 on success; otherwise the X
    // error of the refused grab (badAccess when another client holds the keys) or noKeyCode,
    // and then nothing stays grabbed.
    int grab(QKeyCombination keys);
    // Releases the grab; nothing when none is held.
    void ungrab();
    bool isGrabbed() const { return m_keyCode != 0; }
    // The grabbed key and its modifier states (one per Lock variant); 0 and none when idle.
    quint8 keyCode() const { return m_keyCode; }
    const QList<quint16> &grabbedStates() const { return m_states; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // The modifier states grabbed for `modifiers`: with and without Caps Lock and `numLock`.
    static QList<quint16> lockVariants(quint16 modifiers, quint16 numLock);
    // The X key symbol of a key: letters in lower case, Latin-1 characters as they are; 0 for
    // any other key.
    static quint32 keySymbol(Qt::Key key);

Q_SIGNALS:
    // The grabbed combination was pressed.
    void activated();

private:
    struct ModifierMasks
    {
        quint16 super = 0;
        quint16 alt = 0;
        quint16 numLock = 0;
    };

    ModifierMasks readModifierMasks() const;
    quint8 keyCodeFor(quint32 keySymbol) const;
    quint16 modifierState(Qt::KeyboardModifiers modifiers, const ModifierMasks &masks) const;
    void setFilterInstalled(bool installed);
    void ungrabKeys(quint8 keyCode, const QList<quint16> &states);

    xcb_connection_t *m_connection;
    QList<quint32> m_roots;
    quint8 m_keyCode = 0;
    quint16 m_modifiers = 0;
    quint16 m_ignoredModifiers = 0;
    QList<quint16> m_states;
    bool m_filterInstalled = false;
};
