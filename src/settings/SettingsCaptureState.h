#pragma once

#include "CaptureAccess.h"
#include "CaptureManager.h"
#include "ShortcutPreset.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <qqmlintegration.h>

#include <functional>

class HotkeyManager;

// The settings' capture page: the session's screen-capture check, the global shortcut's
// readiness (and why it is unavailable), the chosen preset and the test capture. The flags are
// read again when the application becomes active and when the shortcut's readiness changes,
// while the settings are open. The settings' view model owns one.
class SettingsCaptureState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The settings own their capture page's state")
    Q_PROPERTY(bool screenRecordingGranted READ screenRecordingGranted NOTIFY captureFlagsChanged)
    Q_PROPERTY(bool globalShortcutReady READ globalShortcutReady NOTIFY captureFlagsChanged)
    // How capture works in this session where it differs from reading the display server;
    // empty on X11.
    Q_PROPERTY(QString screenCaptureNote READ screenCaptureNote CONSTANT)
    // Why the shortcut is unavailable and what to do, shown while it is.
    Q_PROPERTY(QString shortcutExplanation READ shortcutExplanation NOTIFY captureFlagsChanged)
    Q_PROPERTY(QStringList presetLabels READ presetLabels CONSTANT)
    Q_PROPERTY(int selectedPreset READ selectedPreset WRITE setSelectedPreset NOTIFY selectedPresetChanged)
    Q_PROPERTY(QString shortcutSubtitle READ shortcutSubtitle NOTIFY selectedPresetChanged)
    Q_PROPERTY(CaptureManager *captureManager READ captureManager WRITE setCaptureManager NOTIFY captureManagerChanged)
    Q_PROPERTY(bool canTestCapture READ canTestCapture NOTIFY captureStateChanged)
    Q_PROPERTY(bool isCaptureBusy READ isCaptureBusy NOTIFY captureStateChanged)

public:
    // The application's hot-key manager, or none while it has not made one.
    using HotkeyManagerAccessor = std::function<HotkeyManager *()>;

    explicit SettingsCaptureState(CaptureAccess access, QObject *parent = nullptr);

    // Set once by the application at its setup.
    static void setHotkeyManagerAccessor(HotkeyManagerAccessor accessor);

    bool screenRecordingGranted() const { return m_screenRecordingGranted; }
    bool globalShortcutReady() const { return m_globalShortcutReady; }
    QString screenCaptureNote() const;
    QString shortcutExplanation() const { return m_shortcutExplanation; }
    QStringList presetLabels() const;
    int selectedPreset() const { return static_cast<int>(m_selectedPreset); }
    // Saves the preset, which re-registers the shortcut, only when it changes.
    void setSelectedPreset(int index);
    QString shortcutSubtitle() const;

    CaptureManager *captureManager() const { return m_captureManager; }
    void setCaptureManager(CaptureManager *manager);
    bool canTestCapture() const;
    bool isCaptureBusy() const;

    // Reads the screen-capture check and the shortcut's readiness again.
    Q_INVOKABLE void refreshCaptureFlags();
    // Registers the stored preset again (when the hot-key manager exists), then refreshes.
    Q_INVOKABLE void retryShortcut();
    // Starts a capture as the shortcut would, from the "settings" surface, then refreshes.
    Q_INVOKABLE void startTestCapture();

Q_SIGNALS:
    void captureFlagsChanged();
    void selectedPresetChanged();
    void captureManagerChanged();
    void captureStateChanged();

private:
    void observeOutside();
    QString explainShortcut(const HotkeyManager *hotkeys) const;
    void setCaptureFlags(bool granted, bool ready, const QString &explanation);

    CaptureAccess m_access;
    bool m_screenRecordingGranted = false;
    bool m_globalShortcutReady = false;
    QString m_shortcutExplanation;
    ShortcutPreset m_selectedPreset = ShortcutPreset::cmdShiftT;
    QPointer<CaptureManager> m_captureManager;
    QMetaObject::Connection m_captureStateConnection;
};
