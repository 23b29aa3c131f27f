#include "HotkeyManager.h"

#include "CaptureManager.h"
#include "NotificationCenter.h"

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

int HotkeyManager::registerHotKey(ShortcutPreset preset)
{
    qCInfo(lcHotkey, "The global shortcut %s is not available on this desktop yet.",
           qUtf8Printable(ShortcutPresets::keySequenceText(preset)));
    return unavailableStatus;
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
    m_hasHotKey = false;
    m_isGlobalShortcutReady = false;
    m_registrationError.reset();
    Q_EMIT registrationChanged();
    NotificationCenter::defaultCenter()->post(QLatin1String(readinessChangedNotification));
}
