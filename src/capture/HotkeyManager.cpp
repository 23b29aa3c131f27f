#include "HotkeyManager.h"

#include "CaptureAccess.h"
#include "CaptureManager.h"
#include "NotificationCenter.h"
#include "PortalGlobalShortcuts.h"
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

void HotkeyManager::setPortalShortcuts(std::unique_ptr<PortalGlobalShortcuts> shortcuts)
{
    ++m_binding;
    m_portalShortcuts = std::move(shortcuts);
    m_hasHotKey = false;
    m_preset.reset();
    if (m_portalShortcuts) {
        connect(m_portalShortcuts.get(), &PortalGlobalShortcuts::activated, this, [this](const QString &id) {
            if (id == QLatin1String(portalShortcutId))
                handleHotKeyEvent();
        });
        connect(m_portalShortcuts.get(), &PortalGlobalShortcuts::keysChanged, this, &HotkeyManager::portalKeysChanged);
    }
}

PortalGlobalShortcuts *HotkeyManager::portalShortcuts()
{
    if (!m_portalShortcuts && CaptureAccess::current().isWaylandSession())
        setPortalShortcuts(std::make_unique<PortalGlobalShortcuts>());
    return m_portalShortcuts.get();
}

QString HotkeyManager::unavailableSentence(ShortcutPreset preset)
{
    return QStringLiteral("This desktop doesn’t let apps take a shortcut for the whole desktop. In your desktop’s "
                          "keyboard settings, add a custom shortcut (such as %1) that runs: vorla --capture")
        .arg(ShortcutPresets::keySequenceText(preset));
}

QString HotkeyManager::keysNeededSentence(ShortcutPreset preset)
{
    return QStringLiteral("Your desktop added Vorla’s shortcut “Capture a screenshot” without keys. Give it keys "
                          "(such as %1) in your desktop’s shortcut settings (on KDE Plasma: System Settings › "
                          "Shortcuts); Vorla uses them as soon as you do.")
        .arg(ShortcutPresets::keySequenceText(preset));
}

QString HotkeyManager::unavailableText() const
{
    const ShortcutPreset preset = m_requested.value_or(ShortcutPresets::current());
    if (m_registrationError == unavailableStatus)
        return unavailableSentence(preset);
    if (m_registrationError == keysNeededStatus)
        return keysNeededSentence(preset);
    return {};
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
    m_requested = preset;
    const QString keys = ShortcutPresets::keySequenceText(preset);
    if (PortalGlobalShortcuts *portal = portalShortcuts()) {
        Q_UNUSED(portal)
        m_hasHotKey = false;
        m_preset.reset();
        // The desktop answers later (it may ask the user first): not ready until then.
        bindThroughPortal(QPointer<HotkeyManager>(this), preset, ++m_binding); // runs on by itself
        return 0;
    }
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

QCoro::Task<> HotkeyManager::bindThroughPortal(QPointer<HotkeyManager> self, ShortcutPreset preset, quint64 binding)
{
    const QString id = QLatin1String(portalShortcutId);
    const QString description = QStringLiteral("Capture a screenshot");
    const QString trigger = PortalGlobalShortcuts::triggerText(ShortcutPresets::keyCombination(preset));
    QCoro::Task<PortalGlobalShortcuts::Binding> asking = self->m_portalShortcuts->bind(id, description, trigger);
    const PortalGlobalShortcuts::Binding bound = co_await std::move(asking);
    if (!self || self->m_binding != binding)
        co_return;
    if (!bound.succeeded()) {
        qCInfo(lcHotkey, "The desktop bound no global shortcut: %s",
               qUtf8Printable(unavailableSentence(preset)));
        self->updateRegistrationStatus(unavailableStatus);
        co_return;
    }
    if (!bound.hasKeys) {
        qCInfo(lcHotkey, "The desktop took the global shortcut without keys: %s",
               qUtf8Printable(keysNeededSentence(preset)));
        self->updateRegistrationStatus(keysNeededStatus);
        co_return;
    }
    qCInfo(lcHotkey, "The desktop bound the global shortcut (%s).", qUtf8Printable(bound.triggerDescription));
    self->m_hasHotKey = true;
    self->m_preset = preset;
    self->updateRegistrationStatus(0);
}

void HotkeyManager::portalKeysChanged(const QString &id, bool hasKeys, const QString &triggerDescription)
{
    if (id != QLatin1String(portalShortcutId) || !m_requested)
        return;
    if (hasKeys) {
        qCInfo(lcHotkey, "The desktop bound the global shortcut (%s).", qUtf8Printable(triggerDescription));
        m_hasHotKey = true;
        m_preset = m_requested;
        updateRegistrationStatus(0);
    } else {
        m_hasHotKey = false;
        m_preset.reset();
        updateRegistrationStatus(keysNeededStatus);
    }
}

void HotkeyManager::unregister()
{
    ++m_binding;
    if (m_portalShortcuts)
        m_portalShortcuts->close();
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
