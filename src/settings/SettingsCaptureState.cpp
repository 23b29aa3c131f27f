#include "SettingsCaptureState.h"

#include "HotkeyManager.h"
#include "NotificationCenter.h"

#include <QGuiApplication>

namespace {

SettingsCaptureState::HotkeyManagerAccessor &hotkeyManagerAccessor()
{
    static SettingsCaptureState::HotkeyManagerAccessor accessor;
    return accessor;
}

HotkeyManager *sharedHotkeyManager()
{
    const auto &accessor = hotkeyManagerAccessor();
    return accessor ? accessor() : nullptr;
}

} // namespace

SettingsCaptureState::SettingsCaptureState(CaptureAccess access, QObject *parent)
    : QObject(parent)
    , m_access(std::move(access))
    , m_selectedPreset(ShortcutPresets::current())
{
    m_shortcutExplanation = explainShortcut(nullptr);
    observeOutside();
}

void SettingsCaptureState::setHotkeyManagerAccessor(HotkeyManagerAccessor accessor)
{
    hotkeyManagerAccessor() = std::move(accessor);
}

void SettingsCaptureState::observeOutside()
{
    if (qGuiApp) {
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                refreshCaptureFlags();
        });
    }
    NotificationCenter::defaultCenter()->observe(QLatin1String(HotkeyManager::readinessChangedNotification), this,
                                                 [this](const QVariant &) { refreshCaptureFlags(); });
}

QString SettingsCaptureState::screenCaptureNote() const
{
    if (!m_access.isWaylandSession())
        return {};
    if (!m_access.usesDesktopPortal())
        return CaptureAccess::waylandRefusalMessage();
    return tr("In a Wayland session your desktop hands each screenshot and screen recording to Vorla and may ask "
              "you first: allow it when it asks.");
}

// On X11 a refused grab means another client holds the keys. Where the desktop binds no
// shortcut (a Wayland desktop without global shortcuts, or no display to grab on) the
// hot-key manager says how to make one in the desktop's settings; under Wayland the desktop
// answers later, and may ask the user first.
QString SettingsCaptureState::explainShortcut(const HotkeyManager *hotkeys) const
{
    if (hotkeys && !hotkeys->unavailableText().isEmpty())
        return hotkeys->unavailableText();
    if (!m_access.isWaylandSession())
        return tr("Another app may be using this shortcut. Choose a different combination, or close the other app and "
                  "try again.");
    if (hotkeys && !hotkeys->registrationError())
        return tr("Waiting for your desktop to set up the shortcut. It may ask you to confirm the keys.");
    return HotkeyManager::unavailableSentence(m_selectedPreset);
}

QStringList SettingsCaptureState::presetLabels() const
{
    QStringList labels;
    for (int i = 0; i <= static_cast<int>(ShortcutPreset::cmdShiftC); ++i)
        labels.append(ShortcutPresets::keySequenceText(static_cast<ShortcutPreset>(i)));
    return labels;
}

void SettingsCaptureState::setSelectedPreset(int index)
{
    if (index < 0 || index > static_cast<int>(ShortcutPreset::cmdShiftC))
        return;
    const auto preset = static_cast<ShortcutPreset>(index);
    if (preset == m_selectedPreset)
        return;
    m_selectedPreset = preset;
    Q_EMIT selectedPresetChanged();
    ShortcutPresets::save(preset);
    setCaptureFlags(m_screenRecordingGranted, m_globalShortcutReady, explainShortcut(sharedHotkeyManager()));
}

QString SettingsCaptureState::shortcutSubtitle() const
{
    return tr("Press %1 from any app to start a capture.").arg(ShortcutPresets::keySequenceText(m_selectedPreset));
}

void SettingsCaptureState::setCaptureManager(CaptureManager *manager)
{
    if (manager == m_captureManager)
        return;
    disconnect(m_captureStateConnection);
    m_captureManager = manager;
    if (manager) {
        m_captureStateConnection =
            connect(manager, &CaptureManager::stateChanged, this, &SettingsCaptureState::captureStateChanged);
    }
    Q_EMIT captureManagerChanged();
    Q_EMIT captureStateChanged();
}

bool SettingsCaptureState::canTestCapture() const
{
    return m_captureManager && m_captureManager->isIdle();
}

bool SettingsCaptureState::isCaptureBusy() const
{
    return m_captureManager && !m_captureManager->isIdle();
}

void SettingsCaptureState::refreshCaptureFlags()
{
    const HotkeyManager *hotkeys = sharedHotkeyManager();
    const bool ready = hotkeys && hotkeys->hasHotKey() && hotkeys->isGlobalShortcutReady();
    setCaptureFlags(m_access.preflight(), ready, explainShortcut(hotkeys));
}

void SettingsCaptureState::setCaptureFlags(bool granted, bool ready, const QString &explanation)
{
    if (granted == m_screenRecordingGranted && ready == m_globalShortcutReady && explanation == m_shortcutExplanation)
        return;
    m_screenRecordingGranted = granted;
    m_globalShortcutReady = ready;
    m_shortcutExplanation = explanation;
    Q_EMIT captureFlagsChanged();
}

void SettingsCaptureState::retryShortcut()
{
    if (HotkeyManager *hotkeys = sharedHotkeyManager()) {
        hotkeys->unregister();
        hotkeys->updateRegistrationStatus(hotkeys->registerHotKey(ShortcutPresets::current()));
    }
    refreshCaptureFlags();
}

void SettingsCaptureState::startTestCapture()
{
    if (m_captureManager)
        m_captureManager->startCapture(QStringLiteral("settings"));
    refreshCaptureFlags();
}
