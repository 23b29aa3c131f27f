#pragma once

#include "CancelToken.h"
#include "Sample.h"
#include "TaskHandle.h"

#include <QCoroTask>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QUuid>

#include <chrono>
#include <functional>
#include <optional>

class Clock;
class CloudSyncService;

// Fills in the design tokens of samples saved without them. After each library fetch, cloud
// sync hands over the fresh samples; up to three recent ones without colours get their
// screenshot analysed and the tokens saved to their rows, one after another, in the
// background and without any message to the user. Each sample is tried once per sign-in.
//
// The user signed in when a run starts is the only account its tokens are saved for, and a
// reset (sign-out) stops the run: a step still under way when it happens saves nothing.
// Who is signed in is read from the cloud sync service's backend client, which also carries
// the extraction and the save. One instance serves the process; it lives on the GUI thread.
class TokenBackfillService : public QObject
{
    Q_OBJECT

public:
    // What the service reads from the rest of the app; tests replace it.
    struct Environment
    {
        Clock *clock = nullptr; // null: the computer's clock
        // The full screenshot of a sample, or none.
        std::function<QCoro::Task<std::optional<QImage>>(QUuid, std::optional<QString>)> screenshot;
        QUrl openAIBaseURL;
    };

    static constexpr auto maxAge = std::chrono::seconds(45 * 24 * 3600);
    static constexpr int maxSamplesPerRun = 3;

    // The computer's clock, the shared screenshot cache, the configured OpenAI address.
    static Environment defaultEnvironment();

    explicit TokenBackfillService(Environment environment, QObject *parent = nullptr);
    ~TokenBackfillService() override;

    static TokenBackfillService &shared();

    // Held weakly; the application sets it once at its setup.
    CloudSyncService *cloudSyncService() const;
    void setCloudSyncService(CloudSyncService *service);

    bool isRunning() const { return m_isRunning; }
    quint64 generation() const { return m_generation; }
    const QSet<QUuid> &attemptedIDs() const { return m_attemptedIDs; }

    // The samples a run would take, in the given order: not archived, with a screenshot, created
    // after `now` minus 45 days, without colours in their tokens (tokens that do not read count
    // as none), not deferred, not tried before; at most three.
    QList<Sample> eligibleSamples(const QList<Sample> &samples, const QDateTime &now) const;

    // After a library fetch: starts a run over the eligible samples for the signed-in user, or
    // does nothing (a run is under way, nothing is eligible, nobody is signed in).
    void startIfNeeded(const QList<Sample> &samples);

    // After sign-out: a new generation, the run stopped, nothing running, nothing attempted.
    void reset();

    // One sample of a run for `userId`: screenshot, extraction, save, then the
    // "extraction_completed" event. True when the tokens were saved.
    QCoro::Task<bool> processSample(Sample sample, QUuid userId, quint64 generation, CancelToken cancel);

Q_SIGNALS:
    // A run ended by itself (not after a reset).
    void runFinished();

private:
    QCoro::Task<> run(QList<Sample> samples, QUuid userId, quint64 generation, CancelToken cancel);
    std::optional<QUuid> signedInUserId() const;
    bool isCurrent(quint64 generation, const CancelToken &cancel) const;

    Environment m_environment;
    QPointer<CloudSyncService> m_cloudSyncService;
    bool m_isRunning = false;
    QSet<QUuid> m_attemptedIDs;
    TaskHandle m_task;
    quint64 m_generation = 0;
};
