#pragma once

#include <QObject>
#include <qqmlintegration.h>

// Checks the update feed for a newer Vorla and offers it.
//
// The feed checker arrives with the updater work; until then no check can be made:
// canCheckForUpdates stays false, so "Check for Updates..." is disabled, and no update is ever
// reported as found.
class SoftwareUpdater : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application owns the software updater")
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)

public:
    explicit SoftwareUpdater(QObject *parent = nullptr);

    bool canCheckForUpdates() const { return m_canCheckForUpdates; }

    // The user asked for a check ("Check for Updates...").
    Q_INVOKABLE void checkForUpdates();

Q_SIGNALS:
    void canCheckForUpdatesChanged();

private:
    bool m_canCheckForUpdates = false;
};
