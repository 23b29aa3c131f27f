#pragma once

#include "AlertPresenter.h"
#include "UpdateFeedChecker.h"

#include <QObject>
#include <QVariant>
#include <qqmlintegration.h>

#include <chrono>
#include <memory>
#include <optional>

class UpdaterDelegateBridge;

// The application's one contact with the update checker: starts it with a check every hour,
// mirrors whether a check may start now (canCheckForUpdates, so every "Check for Updates…"
// entry can enable itself), and keeps what the latest check found (updateAvailable and the
// release's latestVersion). adminSimulateUpdate makes the rail behave as if an update existed;
// it is never stored. The alerts of a check the user asked for appear on `alerts`, which the
// main window shows.
class SoftwareUpdater : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application owns the software updater")
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)
    Q_PROPERTY(bool updateAvailable READ updateAvailable NOTIFY updateAvailableChanged)
    // The found release's display version; undefined when none was found.
    Q_PROPERTY(QVariant latestVersion READ latestVersionForView NOTIFY latestVersionChanged)
    Q_PROPERTY(bool adminSimulateUpdate READ adminSimulateUpdate WRITE setAdminSimulateUpdate NOTIFY adminSimulateUpdateChanged)
    Q_PROPERTY(AlertPresenter *alerts READ alerts CONSTANT)

public:
    static constexpr std::chrono::seconds automaticCheckInterval{3600};

    using Environment = UpdateFeedChecker::Environment;

    // Empty entries of `environment` take the standard defaults, the system clock and the feed of
    // ServiceEndpoints::current().
    explicit SoftwareUpdater(QObject *parent = nullptr);
    explicit SoftwareUpdater(Environment environment, QObject *parent = nullptr);
    ~SoftwareUpdater() override;

    bool canCheckForUpdates() const { return m_canCheckForUpdates; }
    bool updateAvailable() const { return m_updateAvailable; }
    std::optional<QString> latestVersion() const { return m_latestVersion; }
    QVariant latestVersionForView() const;
    bool adminSimulateUpdate() const { return m_adminSimulateUpdate; }
    void setAdminSimulateUpdate(bool simulate);
    AlertPresenter *alerts() const { return m_alerts; }
    UpdateFeedChecker *updaterController() const { return m_updaterController; }
    UpdaterDelegateBridge *delegateBridge() const { return m_delegateBridge.get(); }

    // The user asked for a check ("Check for Updates…"): the controller's own check.
    Q_INVOKABLE void checkForUpdates();

Q_SIGNALS:
    void canCheckForUpdatesChanged();
    void updateAvailableChanged();
    void latestVersionChanged();
    void adminSimulateUpdateChanged();

private:
    void setCanCheckForUpdates(bool canCheck);
    void updateFound(const QString &version);
    void updateNotFound();

    AlertPresenter *m_alerts = nullptr;
    std::unique_ptr<UpdaterDelegateBridge> m_delegateBridge;
    UpdateFeedChecker *m_updaterController = nullptr;
    bool m_canCheckForUpdates = false;
    bool m_updateAvailable = false;
    std::optional<QString> m_latestVersion;
    bool m_adminSimulateUpdate = false;
};
