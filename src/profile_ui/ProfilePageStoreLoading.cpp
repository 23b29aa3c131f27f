// The profile page's loads: the pause after an update, the saves and counts, the keyed loads
// of the signals, insights and history, and the copied notice.
#include "ProfilePageStore.h"

#include "AuthManager.h"
#include "Clock.h"
#include "CloudSyncService.h"
#include "LibraryService.h"
#include "LibraryStore.h"
#include "Pasteboard.h"
#include "SavedSamplesService.h"

#include <QSet>
#include <QCoroFuture>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>

// MARK: Appearance and change handlers

void ProfilePageStore::appear()
{
    m_onScreen = true;
    refreshCooldown();
    reloadSavesAndCounts();
    restartKeyedLoads(true);
}

void ProfilePageStore::disappear()
{
    m_onScreen = false;
    ++m_signalsGeneration;
    ++m_insightsGeneration;
    ++m_historyGeneration;
    m_signalsKey.reset();
    m_insightsKey.reset();
    m_historyKey.reset();
}

void ProfilePageStore::onSamplesChanged()
{
    Q_EMIT derivedChanged();
    const int count = m_library ? m_library->sampleCount() : 0;
    const bool countChanged = count != m_knownSampleCount;
    m_knownSampleCount = count;
    if (!m_onScreen)
        return;
    if (countChanged)
        reloadSavesAndCounts();
    restartKeyedLoads(false);
}

void ProfilePageStore::onSavesChanged()
{
    Q_EMIT derivedChanged();
    const int count = m_saves ? m_saves->savedSampleCount() : 0;
    const bool countChanged = count != m_knownSaveCount;
    m_knownSaveCount = count;
    if (!m_onScreen)
        return;
    if (countChanged)
        reloadSavesAndCounts();
    restartKeyedLoads(false);
}

void ProfilePageStore::onProfileChanged()
{
    Q_EMIT derivedChanged();
    const std::optional<QDateTime> generatedAt = profileGeneratedAt();
    const bool dateChanged = generatedAt != m_knownGeneratedAt;
    m_knownGeneratedAt = generatedAt;
    if (!m_onScreen)
        return;
    if (dateChanged)
        refreshCooldown();
    restartKeyedLoads(false);
}

// MARK: Pause after an update

void ProfilePageStore::refreshCooldown()
{
    const std::optional<QDateTime> generatedAt = profileGeneratedAt();
    const double remaining = generatedAt ? remainingPause(*generatedAt, now()) : 0;
    if (remaining <= 0) {
        m_cooldownEndsAtMs = 0;
        setRegenCooldownActive(false);
        return;
    }
    startCooldown(std::chrono::milliseconds(qint64(std::ceil(remaining * 1000))));
}

// The pause runs until its latest end: a clearing task that wakes before a later pause ends
// leaves the flag alone.
void ProfilePageStore::startCooldown(std::chrono::milliseconds remaining)
{
    m_cooldownEndsAtMs = m_env.clock->elapsedMs(ClockKind::BootTime) + remaining.count();
    setRegenCooldownActive(true);
    endCooldownLater(QPointer<ProfilePageStore>(this), m_env.clock, remaining);
}

QCoro::Task<> ProfilePageStore::endCooldownLater(QPointer<ProfilePageStore> self, Clock *clock,
                                                 std::chrono::milliseconds wait)
{
    const bool slept = co_await clock->sleep(wait, CancelToken(), ClockKind::BootTime);
    if (!self)
        co_return;
    if (slept && clock->elapsedMs(ClockKind::BootTime) < self->m_cooldownEndsAtMs)
        co_return;
    self->setRegenCooldownActive(false);
}

// MARK: Saves and counts

void ProfilePageStore::reloadSavesAndCounts()
{
    reloadSavesAndCountsTask();
}

QCoro::Task<> ProfilePageStore::reloadSavesAndCountsTask()
{
    const QPointer<ProfilePageStore> self(this);
    const QPointer<SavedSamplesService> saves = m_saves;
    if (saves) {
        QCoro::Task<> refreshing = saves->refresh();
        co_await std::move(refreshing);
    }
    if (!self || !self->m_libraryService)
        co_return;
    const QPointer<LibraryService> service = self->m_libraryService;
    QList<Sample> samples = self->m_library ? self->m_library->samples() : QList<Sample>();
    QList<SavedSample> saved = self->savedSamples();
    QCoro::Task<> counting = service->refreshCounts(std::move(samples), std::move(saved));
    co_await std::move(counting);
}

// MARK: Keyed loads

// Starts each load whose key changed (every one when forced). A load carries its generation
// and the signed-in user: a result for a newer key or for another account is dropped.
void ProfilePageStore::restartKeyedLoads(bool force)
{
    const std::optional<QDateTime> generatedAt = profileGeneratedAt();
    const int sampleCount = m_library ? m_library->sampleCount() : 0;
    const int saveCount = m_saves ? m_saves->savedSampleCount() : 0;

    if (force || m_signalsKey != std::optional<std::optional<QDateTime>>(generatedAt)) {
        m_signalsKey = generatedAt;
        loadSignals();
    }
    const std::pair<int, int> insightsKey{sampleCount, saveCount};
    if (force || m_insightsKey != insightsKey) {
        m_insightsKey = insightsKey;
        loadInsights();
    }
    const std::tuple<qint64, int, int> historyKey{generatedAt ? generatedAt->toSecsSinceEpoch() : 0, sampleCount,
                                                  saveCount};
    if (force || m_historyKey != historyKey) {
        m_historyKey = historyKey;
        loadHistory();
    }
}

bool ProfilePageStore::isCurrentLoad(quint64 generation, quint64 current, const QString &user) const
{
    const std::optional<QUuid> now = signedInUser();
    return generation == current && (now ? now->toString() : QString()) == user;
}

void ProfilePageStore::loadSignals()
{
    const quint64 generation = ++m_signalsGeneration;
    if (!m_sync)
        return;
    const std::optional<QUuid> user = signedInUser();
    runSignalsLoad(QPointer<ProfilePageStore>(this), generation,
                   user ? user->toString() : QString(), profileText(), profileGeneratedAt());
}

QCoro::Task<> ProfilePageStore::runSignalsLoad(QPointer<ProfilePageStore> self, quint64 generation, QString user,
                                               std::optional<QString> text, std::optional<QDateTime> since)
{
    const QPointer<CloudSyncService> sync = self->m_sync;
    QCoro::Task<VorlaProfileSignals> loading = VorlaProfileSignals::load(&sync->client(), std::move(text),
                                                                         std::move(since));
    VorlaProfileSignals loaded = co_await std::move(loading);
    if (!self || !self->isCurrentLoad(generation, self->m_signalsGeneration, user))
        co_return;
    self->m_signals = std::move(loaded);
    Q_EMIT self->signalsChanged();
    Q_EMIT self->derivedChanged();
}

void ProfilePageStore::loadInsights()
{
    const quint64 generation = ++m_insightsGeneration;
    const std::optional<QUuid> user = signedInUser();
    const QString username = m_auth ? m_auth->username() : QString();
    runInsightsLoad(QPointer<ProfilePageStore>(this), generation,
                    user ? user->toString() : QString(), activeSamples(), savedSamples(),
                    username.isEmpty() ? std::nullopt : std::optional<QString>(username));
}

// The references and the insights are built on the thread pool: a large library takes longer
// than a frame.
QCoro::Task<> ProfilePageStore::runInsightsLoad(QPointer<ProfilePageStore> self, quint64 generation, QString user,
                                                QList<Sample> samples, QList<SavedSample> saves,
                                                std::optional<QString> username)
{
    QFuture<VorlaInsights> building = QtConcurrent::run([samples, saves, username] {
        QList<VorlaInsights::Reference> references = insightReferences(samples, saves, username);
        if (references.size() > insightsReferenceLimit)
            references.resize(insightsReferenceLimit);
        return VorlaInsights::build(references);
    });
    VorlaInsights built = co_await building;
    if (!self || !self->isCurrentLoad(generation, self->m_insightsGeneration, user))
        co_return;
    self->m_insights = std::move(built);
    Q_EMIT self->insightsChanged();
    Q_EMIT self->derivedChanged();
}

void ProfilePageStore::loadHistory()
{
    const quint64 generation = ++m_historyGeneration;
    if (!m_sync || !profileText())
        return;
    const std::optional<QUuid> user = signedInUser();
    const QString username = m_auth ? m_auth->username() : QString();
    runHistoryLoad(QPointer<ProfilePageStore>(this), generation,
                   user ? user->toString() : QString(), activeSamples(), savedSamples(),
                   username.isEmpty() ? std::nullopt : std::optional<QString>(username));
}

QCoro::Task<> ProfilePageStore::runHistoryLoad(QPointer<ProfilePageStore> self, quint64 generation, QString user,
                                               QList<Sample> samples, QList<SavedSample> saves,
                                               std::optional<QString> username)
{
    QFuture<QList<VorlaInsights::Reference>> building = QtConcurrent::run(
        [samples, saves, username] { return insightReferences(samples, saves, username); });
    QList<VorlaInsights::Reference> references = co_await building;
    if (!self || !self->isCurrentLoad(generation, self->m_historyGeneration, user) || !self->m_sync)
        co_return;
    const QPointer<CloudSyncService> sync = self->m_sync;
    QCoro::Task<VorlaHistory> loading = VorlaHistory::load(&sync->client(), std::move(references));
    VorlaHistory loaded = co_await std::move(loading);
    if (!self || !self->isCurrentLoad(generation, self->m_historyGeneration, user))
        co_return;
    self->m_history = std::move(loaded);
    Q_EMIT self->historyChanged();
}

QList<VorlaInsights::Reference> ProfilePageStore::insightReferences(const QList<Sample> &activeSamples,
                                                                    const QList<SavedSample> &saves,
                                                                    const std::optional<QString> &username)
{
    QList<VorlaInsights::Reference> references;
    references.reserve(activeSamples.size() + saves.size());
    QSet<QUuid> seen;
    for (const Sample &sample : activeSamples) {
        if (seen.contains(sample.id))
            continue;
        seen.insert(sample.id);
        VorlaInsights::Reference reference;
        reference.tokens = sample.tokens();
        reference.tags = sample.tags();
        reference.evidence = VorlaEvidence{sample.id, sample.name, sample.screenshotPath, username};
        reference.isFavorite = sample.isFavorite;
        reference.date = sample.createdAt;
        references.append(std::move(reference));
    }
    for (const SavedSample &save : saves) {
        if (seen.contains(save.sampleID))
            continue;
        seen.insert(save.sampleID);
        VorlaInsights::Reference reference;
        reference.tokens = save.tokens;
        reference.tags = save.tags;
        reference.evidence = VorlaEvidence{save.sampleID, save.name, save.screenshotPath, save.ownerUsername};
        reference.date = save.savedAt;
        references.append(std::move(reference));
    }
    std::stable_sort(references.begin(), references.end(),
                     [](const VorlaInsights::Reference &a, const VorlaInsights::Reference &b) { return a.date > b.date; });
    return references;
}

// MARK: Copying

void ProfilePageStore::copyToPasteboard(const QString &text, const QString &notice)
{
    Pasteboard::shared()->copyText(text);
    setCopiedNotice(notice);
    clearNoticeLater(QPointer<ProfilePageStore>(this), m_env.clock, notice);
}

QCoro::Task<> ProfilePageStore::clearNoticeLater(QPointer<ProfilePageStore> self, Clock *clock, QString notice)
{
    co_await clock->sleep(std::chrono::duration_cast<std::chrono::milliseconds>(noticeDuration), CancelToken(),
                          ClockKind::BootTime);
    if (self && self->m_copiedNotice == notice)
        self->setCopiedNotice(std::nullopt);
}

void ProfilePageStore::copyProfile()
{
    const std::optional<QString> text = profileText();
    if (!text)
        return;
    copyToPasteboard(VorlaProfileSignals::parseProfileText(*text).text, tr("Profile copied"));
}

void ProfilePageStore::copyPrompt()
{
    copyToPasteboard(promptText(webHost()), tr("Prompt copied. Paste it into your AI tool."));
}

QString ProfilePageStore::promptText(const QUrl &webHost)
{
    QString host = webHost.host();
    if (webHost.port() > 0)
        host += QLatin1Char(':') + QString::number(webHost.port());
    return QStringLiteral("Use my Vorla profile to guide the page I’m working on. Retrieve the context from Vorla "
                          "before making changes. Apply the relevant typography, spacing and layout choices to my "
                          "project. If Vorla isn’t connected here or the context is unavailable, don’t guess: tell "
                          "me what is missing and that I can connect Vorla at ")
           + host + QStringLiteral("/mcp/connect.");
}
