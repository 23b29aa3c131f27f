#include "TokenBackfillService.h"

#include "Analytics.h"
#include "BackendClient.h"
#include "Clock.h"
#include "CloudSyncService.h"
#include "KeychainStore.h"
#include "LibraryPaging.h"
#include "ScreenshotCacheService.h"
#include "VisionService.h"

TokenBackfillService::Environment TokenBackfillService::defaultEnvironment()
{
    Environment environment;
    environment.clock = Clock::system();
    environment.screenshot = [](QUuid sampleId, std::optional<QString> path) {
        return ScreenshotCacheService::shared().image(sampleId, std::move(path));
    };
    environment.openAIBaseURL = VisionService::defaultOpenAIBaseURL();
    return environment;
}

TokenBackfillService::TokenBackfillService(Environment environment, QObject *parent)
    : QObject(parent)
    , m_environment(std::move(environment))
{
    if (!m_environment.clock)
        m_environment.clock = Clock::system();
}

TokenBackfillService::~TokenBackfillService()
{
    m_task.cancel();
}

TokenBackfillService &TokenBackfillService::shared()
{
    static TokenBackfillService *const instance = new TokenBackfillService(defaultEnvironment()); // lives until exit
    return *instance;
}

CloudSyncService *TokenBackfillService::cloudSyncService() const
{
    return m_cloudSyncService;
}

void TokenBackfillService::setCloudSyncService(CloudSyncService *service)
{
    m_cloudSyncService = service;
}

std::optional<QUuid> TokenBackfillService::signedInUserId() const
{
    const CloudSyncService *cloudSync = m_cloudSyncService;
    return cloudSync ? LibraryPaging::signedInUserID(cloudSync->client()) : std::nullopt;
}

bool TokenBackfillService::isCurrent(quint64 generation, const CancelToken &cancel) const
{
    return !cancel.isCancelled() && generation == m_generation;
}

QList<Sample> TokenBackfillService::eligibleSamples(const QList<Sample> &samples, const QDateTime &now) const
{
    const QDateTime cutoff = now.addSecs(-maxAge.count());
    QList<Sample> chosen;
    for (const Sample &sample : samples) {
        if (chosen.size() == maxSamplesPerRun)
            break;
        if (sample.isArchived || sample.screenshotPath.value_or(QString()).isEmpty() || !(sample.createdAt > cutoff))
            continue;
        const DesignTokens tokens = sample.tokens();
        if (!tokens.colors.isEmpty() || tokens.analysisDeferred == true || m_attemptedIDs.contains(sample.id))
            continue;
        chosen.append(sample);
    }
    return chosen;
}

void TokenBackfillService::startIfNeeded(const QList<Sample> &samples)
{
    if (m_isRunning)
        return;
    const QList<Sample> chosen = eligibleSamples(samples, m_environment.clock->now());
    if (chosen.isEmpty())
        return;
    const std::optional<QUuid> user = signedInUserId();
    if (!user)
        return;
    m_isRunning = true;
    const quint64 generation = m_generation;
    const QUuid userId = *user;
    m_task = TaskHandle::start([this, chosen, userId, generation](CancelToken cancel) {
        return run(chosen, userId, generation, std::move(cancel));
    });
}

void TokenBackfillService::reset()
{
    ++m_generation;
    m_task.cancel();
    m_task = TaskHandle();
    m_isRunning = false;
    m_attemptedIDs.clear();
}

QCoro::Task<> TokenBackfillService::run(QList<Sample> samples, QUuid userId, quint64 generation, CancelToken cancel)
{
    const QPointer<TokenBackfillService> self(this);
    for (const Sample &sample : std::as_const(samples)) {
        if (!self || !isCurrent(generation, cancel))
            break;
        // Noted before the attempt: a sample whose extraction fails is not tried again.
        m_attemptedIDs.insert(sample.id);
        co_await processSample(sample, userId, generation, cancel);
    }
    if (!self || generation != m_generation)
        co_return;
    m_isRunning = false;
    Q_EMIT runFinished();
}

QCoro::Task<bool> TokenBackfillService::processSample(Sample sample, QUuid userId, quint64 generation,
                                                      CancelToken cancel)
{
    const QPointer<TokenBackfillService> self(this);
    if (!m_cloudSyncService || !m_environment.screenshot)
        co_return false;
    const std::optional<QImage> image = co_await m_environment.screenshot(sample.id, sample.screenshotPath);
    if (!image || !self || !isCurrent(generation, cancel) || signedInUserId() != userId)
        co_return false;

    VisionService vision(&m_cloudSyncService->client(), m_environment.openAIBaseURL);
    const std::optional<QString> storedKey = co_await KeychainStore::shared().loadOpenAIKey();
    if (!self || !isCurrent(generation, cancel) || signedInUserId() != userId)
        co_return false;
    const VisionResult<DesignTokens> tokens = co_await vision.extractByRoute(*image, storedKey);
    // Tokens are saved only for the account the run started for, and never after a reset.
    if (!tokens || !self || !isCurrent(generation, cancel) || signedInUserId() != userId)
        co_return false;

    const QPointer<CloudSyncService> cloudSync = m_cloudSyncService;
    if (!cloudSync)
        co_return false;
    const CloudSyncService::WriteResult saved = co_await cloudSync->updateSampleTokens(*tokens, sample.id, userId);
    if (!saved)
        co_return false;

    const std::optional<QString> keyNow = co_await KeychainStore::shared().loadOpenAIKey();
    const bool hasByok = keyNow && !keyNow->isEmpty();
    Analytics::track(AnalyticsEvent::extractionCompleted,
                     {{QStringLiteral("has_byok"), hasByok}, {QStringLiteral("source"), QStringLiteral("backfill")}});
    co_return true;
}
