#include "HotkeyManager.h"

#include "CaptureAccess.h"
#include "CaptureManager.h"
#include "NotificationCenter.h"
#include "X11KeyGrabber.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcHotkey, "vorla.capture.hotkey")

HotkeyManager::HotkeyManager(CaptureManager *captureManager, QObject *parent)
    : QObject(parent)
    , m_captureManager(captureManager)
{
}

HotkeyManager::~HotkeyManager() = default;

CaptureManager *HotkeyManager::captureManager() const
{
    return m_captureManager;
}

void HotkeyManager::setKeyGrabber(std::unique_ptr<X11KeyGrabber> grabber)
{
    m_grabber = std::move(grabber);
    m_hasHotKey = false;
    m_preset.reset();
    if (m_grabber)
        connect(m_grabber.get(), &X11KeyGrabber::activated, this, &HotkeyManager::handleHotKeyEvent);
}

X11KeyGrabber *HotkeyManager::keyGrabber()
{
    if (!m_grabber && !CaptureAccess::current().isWaylandSession())
        setKeyGrabber(X11KeyGrabber::forApplication());
    return m_grabber.get();
}

int HotkeyManager::registerHotKey(ShortcutPreset preset)
{
    if (m_hasHotKey && m_preset == preset)
        return 0;
    const QString keys = ShortcutPresets::keySequenceText(preset);
    X11KeyGrabber *grabber = keyGrabber();
    if (!grabber) {
        qCInfo(lcHotkey, "This desktop lets no application take %s for the whole desktop.", qUtf8Printable(keys));
        return unavailableStatus;
    }
    // grab() releases the keys held before, whatever it answers.
    m_hasHotKey = false;
    m_preset.reset();
    const int status = grabber->grab(ShortcutPresets::keyCombination(preset));
    if (status != 0) {
        qCWarning(lcHotkey, "The global shortcut %s could not be taken (X error %d): %s", qUtf8Printable(keys), status,
                  status == X11KeyGrabber::badAccess ? "another application holds it" : "refused");
        return status;
    }
    m_hasHotKey = true;
    m_preset = preset;
    return 0;
}

void HotkeyManager::updateRegistrationStatus(int status)
{
    m_registrationError = status == 0 ? std::nullopt : std::optional<int>(status);
    m_isGlobalShortcutReady = status == 0 && m_hasHotKey;
    Q_EMIT registrationChanged();
    NotificationCenter::defaultCenter()->post(QLatin1String(readinessChangedNotification));
}

void HotkeyManager::unregister()
{
    if (m_grabber)
        m_grabber->ungrab();
    m_hasHotKey = false;
    m_preset.reset();
    m_isGlobalShortcutReady = false;
    m_registrationError.reset();
    Q_EMIT registrationChanged();
    NotificationCenter::defaultCenter()->post(QLatin1String(readinessChangedNotification));
}

void HotkeyManager::handleHotKeyEvent()
{
    // The capture starts once the key event has been handled: it freezes the screens and
    // shows its panels, which must not happen inside the event filter.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_captureManager)
                m_captureManager->startCapture(QStringLiteral("hotkey"));
        },
        Qt::QueuedConnection);
}
