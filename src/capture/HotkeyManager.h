#pragma once

#include "ShortcutPreset.h"

#include <QObject>
#include <QPointer>
#include <qqmlintegration.h>

#include <optional>

class CaptureManager;

// The global capture shortcut: holds the key grab for the stored preset and reports whether
// the shortcut is ready. Posts "vorlaGlobalShortcutReadinessChanged" whenever its registration
// state changes.
//
// The desktop key grab itself arrives with the capture work; until then registerHotKey()
// answers unavailableStatus and the shortcut is reported as not ready.
class HotkeyManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application creates the hot-key manager at its setup")
    Q_PROPERTY(bool isGlobalShortcutReady READ isGlobalShortcutReady NOTIFY registrationChanged)

public:
    static constexpr auto readinessChangedNotification = "vorlaGlobalShortcutReadinessChanged";
    // The status of a registration that this desktop cannot make (yet).
    static constexpr int unavailableStatus = -1;

    explicit HotkeyManager(CaptureManager *captureManager, QObject *parent = nullptr);
    ~HotkeyManager() override;

    CaptureManager *captureManager() const;
    bool hasHotKey() const { return m_hasHotKey; }
    bool isGlobalShortcutReady() const { return m_isGlobalShortcutReady; }
    std::optional<int> registrationError() const { return m_registrationError; }

    // Grabs the keys of `preset` for the whole desktop. 0 on success, else the failing status.
    int registerHotKey(ShortcutPreset preset);
    // Records the status of the last registration step and posts the readiness notification.
    void updateRegistrationStatus(int status);
    // Drops the key grab; not ready, no error; posts the readiness notification.
    void unregister();

Q_SIGNALS:
    void registrationChanged();

private:
    QPointer<CaptureManager> m_captureManager;
    bool m_hasHotKey = false;
    bool m_isGlobalShortcutReady = false;
    std::optional<int> m_registrationError;
};
