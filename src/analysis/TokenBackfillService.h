#pragma once

#include <QObject>
#include <QPointer>

class CloudSyncService;

// Fills in the design tokens of samples saved without them, through the cloud sync service.
// One instance serves the process.
//
// The backfill runs arrive with the analysis work; until then the service keeps its link to
// cloud sync and its generation, which reset() moves on.
class TokenBackfillService : public QObject
{
    Q_OBJECT

public:
    static TokenBackfillService &shared();

    // Held weakly; the application sets it once at its setup.
    CloudSyncService *cloudSyncService() const;
    void setCloudSyncService(CloudSyncService *service);

    bool isRunning() const { return m_isRunning; }
    quint64 generation() const { return m_generation; }

    // After sign-out: a new generation, nothing running, nothing attempted, no pause.
    void reset();

private:
    TokenBackfillService() = default;

    QPointer<CloudSyncService> m_cloudSyncService;
    bool m_isRunning = false;
    quint64 m_generation = 0;
};
