#pragma once

#include "ShortcutPreset.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <qqmlintegration.h>

#include <memory>
#include <optional>

class CaptureManager;
class PortalGlobalShortcuts;
class X11KeyGrabber;

// The global capture shortcut: holds the key grab for the stored preset and reports whether
// the shortcut is ready. Posts "vorlaGlobalShortcutReadinessChanged" whenever its registration
// state changes. A press of the shortcut starts a region capture ("hotkey") once the event
// that carried it has been handled.
//
// On X11 the preset's keys are grabbed on the root windows; a combination another client
// holds is refused with X11KeyGrabber::badAccess. A Wayland session lets no client grab keys
// for the whole desktop: there the shortcut is bound through the desktop portal's global
// shortcuts, where the desktop offers them. registerHotKey() then answers 0 at once and the
// binding reports its outcome through updateRegistrationStatus() when the desktop answers:
// ready, unavailableStatus, or keysNeededStatus when the desktop took the shortcut but leaves
// its keys to the user (KDE Plasma): it becomes ready once the user assigns them in the
// desktop's settings. Where neither way exists, the shortcut is unavailable and
// `unavailableText` tells the user how to make one in the desktop's own settings.
class HotkeyManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application creates the hot-key manager at its setup")
    Q_PROPERTY(bool isGlobalShortcutReady READ isGlobalShortcutReady NOTIFY registrationChanged)
    Q_PROPERTY(QString unavailableText READ unavailableText NOTIFY registrationChanged)

public:
    static constexpr auto readinessChangedNotification = "vorlaGlobalShortcutReadinessChanged";
    // The status of a registration that this desktop cannot make (yet).
    static constexpr int unavailableStatus = -1;
    // The status of a shortcut the desktop took without keys: the user assigns them in the
    // desktop's settings.
    static constexpr int keysNeededStatus = -2;
    // The shortcut's id at the desktop portal.
    static constexpr auto portalShortcutId = "capture";

    explicit HotkeyManager(CaptureManager *captureManager, QObject *parent = nullptr);
    ~HotkeyManager() override;

    CaptureManager *captureManager() const;
    bool hasHotKey() const { return m_hasHotKey; }
    bool isGlobalShortcutReady() const { return m_isGlobalShortcutReady; }
    std::optional<int> registrationError() const { return m_registrationError; }
    // While the shortcut is unavailable: how to make one in the desktop's settings that runs
    // "vorla --capture", or where to give the desktop's shortcut its keys; else empty.
    QString unavailableText() const;
    static QString unavailableSentence(ShortcutPreset preset);
    static QString keysNeededSentence(ShortcutPreset preset);

    // Grabs the keys of `preset` for the whole desktop, releasing another preset's keys first.
    // 0 on success, else the failing status; after a failure no keys are held.
    int registerHotKey(ShortcutPreset preset);
    // Records the status of the last registration step and posts the readiness notification.
    void updateRegistrationStatus(int status);
    // Drops the key grab; not ready, no error; posts the readiness notification.
    void unregister();

    // Grabs through `grabber` instead of the running application's connection (tests).
    void setKeyGrabber(std::unique_ptr<X11KeyGrabber> grabber);
    // Binds through `shortcuts` (a Wayland session's portal) instead of grabbing keys.
    void setPortalShortcuts(std::unique_ptr<PortalGlobalShortcuts> shortcuts);
    // Starts a capture as a press of the shortcut does, after the current event.
    void handleHotKeyEvent();

Q_SIGNALS:
    void registrationChanged();

private:
    X11KeyGrabber *keyGrabber();
    PortalGlobalShortcuts *portalShortcuts();
    static QCoro::Task<> bindThroughPortal(QPointer<HotkeyManager> self, ShortcutPreset preset, quint64 binding);
    void portalKeysChanged(const QString &id, bool hasKeys, const QString &triggerDescription);

    QPointer<CaptureManager> m_captureManager;
    std::unique_ptr<X11KeyGrabber> m_grabber;
    std::unique_ptr<PortalGlobalShortcuts> m_portalShortcuts;
    quint64 m_binding = 0; // the portal binding under way; a newer one or unregister() replaces it
    std::optional<ShortcutPreset> m_requested; // the preset last asked for
    std::optional<ShortcutPreset> m_preset; // the preset whose keys are held
    bool m_hasHotKey = false;
    bool m_isGlobalShortcutReady = false;
    std::optional<int> m_registrationError;
};
