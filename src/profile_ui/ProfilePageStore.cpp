#include "ProfilePageStore.h"

#include "AuthManager.h"
#include "Clock.h"
#include "CloudSyncService.h"
#include "LibraryService.h"
#include "LibraryStore.h"
#include "MCPStatusService.h"
#include "NotificationCenter.h"
#include "RelativeDateFormatter.h"
#include "SavedSamplesService.h"
#include "ServiceEndpoints.h"
#include "UserDefaults.h"
#include "WebHostLink.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

ProfilePageStore::ProfilePageStore(QObject *parent)
    : ProfilePageStore(Environment(), parent)
{
}

ProfilePageStore::ProfilePageStore(Environment environment, QObject *parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
    if (!m_env.clock)
        m_env.clock = Clock::system();
    if (!m_env.defaults)
        m_env.defaults = UserDefaults::standard();
    if (!m_env.notifications)
        m_env.notifications = NotificationCenter::defaultCenter();
}

ProfilePageStore::~ProfilePageStore() = default;

// MARK: Stores

void ProfilePageStore::setLibraryStore(LibraryStore *store)
{
    if (store == m_library)
        return;
    m_library = store;
    storesChanged();
}

void ProfilePageStore::setCloudSync(CloudSyncService *sync)
{
    if (sync == m_sync)
        return;
    m_sync = sync;
    storesChanged();
}

void ProfilePageStore::setAuthManager(AuthManager *auth)
{
    if (auth == m_auth)
        return;
    m_auth = auth;
    storesChanged();
}

void ProfilePageStore::setSavedSamplesService(SavedSamplesService *saves)
{
    if (saves == m_saves)
        return;
    m_saves = saves;
    storesChanged();
}

void ProfilePageStore::setLibraryService(LibraryService *service)
{
    if (service == m_libraryService)
        return;
    m_libraryService = service;
    storesChanged();
}

void ProfilePageStore::setMcpStatus(MCPStatusService *mcp)
{
    if (mcp == m_mcp)
        return;
    m_mcp = mcp;
    storesChanged();
}

void ProfilePageStore::setDeveloperFlags(DeveloperFlags *flags)
{
    if (flags == m_developerFlags)
        return;
    m_developerFlags = flags;
    storesChanged();
}

bool ProfilePageStore::simulatesLowSamples() const
{
    return m_developerFlags && m_developerFlags->adminSimulateLowSamples();
}

// Every change of a store the derived values read is a change of those values.
void ProfilePageStore::storesChanged()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_storeConnections))
        disconnect(connection);
    m_storeConnections.clear();
    const auto derived = [this] { Q_EMIT derivedChanged(); };
    if (m_library) {
        m_storeConnections << connect(m_library, &LibraryStore::samplesChanged, this, &ProfilePageStore::onSamplesChanged)
                           << connect(m_library, &LibraryStore::vorlaProfileChanged, this,
                                      &ProfilePageStore::onProfileChanged)
                           << connect(m_library, &LibraryStore::hasCompletedInitialLoadChanged, this, derived);
    }
    if (m_sync) {
        m_storeConnections << connect(m_sync, &CloudSyncService::profileGenerationGateChanged, this, derived)
                           << connect(m_sync, &CloudSyncService::pendingGeneratedProfileChanged, this, derived)
                           << connect(m_sync, &CloudSyncService::libraryStoreChanged, this, derived);
    }
    if (m_auth) {
        m_storeConnections << connect(m_auth, &AuthManager::usernameChanged, this, derived)
                           << connect(m_auth, &AuthManager::currentUserChanged, this, derived);
    }
    if (m_saves) {
        m_storeConnections << connect(m_saves, &SavedSamplesService::savedSamplesChanged, this,
                                      &ProfilePageStore::onSavesChanged)
                           << connect(m_saves, &SavedSamplesService::isLoadingChanged, this, derived)
                           << connect(m_saves, &SavedSamplesService::errorChanged, this, derived)
                           << connect(m_saves, &SavedSamplesService::hasLoadedCurrentAccountChanged, this, derived);
    }
    if (m_libraryService) {
        m_storeConnections << connect(m_libraryService, &LibraryService::categoryCountsChanged, this, derived)
                           << connect(m_libraryService, &LibraryService::countsErrorChanged, this, derived);
    }
    if (m_mcp)
        m_storeConnections << connect(m_mcp, &MCPStatusService::statusChanged, this, derived);
    if (m_developerFlags)
        m_storeConnections << connect(m_developerFlags, &DeveloperFlags::adminSimulateLowSamplesChanged, this, derived);
    m_knownSampleCount = m_library ? m_library->sampleCount() : 0;
    m_knownSaveCount = m_saves ? m_saves->savedSampleCount() : 0;
    m_knownGeneratedAt = profileGeneratedAt();
    Q_EMIT environmentChanged();
    Q_EMIT derivedChanged();
}

// MARK: View state

void ProfilePageStore::setContentWidth(qreal width)
{
    if (qFuzzyCompare(width, m_contentWidth))
        return;
    m_contentWidth = width;
    Q_EMIT contentWidthChanged();
}

void ProfilePageStore::setProfileSignals(const VorlaProfileSignals &value)
{
    m_signals = value;
    Q_EMIT signalsChanged();
    Q_EMIT derivedChanged();
}

void ProfilePageStore::setInsights(const VorlaInsights &insights)
{
    m_insights = insights;
    Q_EMIT insightsChanged();
    Q_EMIT derivedChanged();
}

void ProfilePageStore::setHistory(const VorlaHistory &history)
{
    m_history = history;
    Q_EMIT historyChanged();
}

void ProfilePageStore::setProfileError(const std::optional<QString> &error)
{
    if (error == m_profileError)
        return;
    m_profileError = error;
    Q_EMIT profileErrorChanged();
    Q_EMIT derivedChanged();
}

void ProfilePageStore::setRegenCooldownActive(bool active)
{
    if (active == m_regenCooldownActive)
        return;
    m_regenCooldownActive = active;
    Q_EMIT regenCooldownActiveChanged();
    Q_EMIT derivedChanged();
}

void ProfilePageStore::setCopiedNotice(const std::optional<QString> &notice)
{
    if (notice == m_copiedNotice)
        return;
    m_copiedNotice = notice;
    Q_EMIT copiedNoticeChanged();
}

// MARK: Reads

QDateTime ProfilePageStore::now() const
{
    return m_env.clock->now();
}

QUrl ProfilePageStore::webHost() const
{
    return m_env.webHost.isEmpty() ? ServiceEndpoints::current().webHost : m_env.webHost;
}

NotificationCenter *ProfilePageStore::notifications() const
{
    return m_env.notifications;
}

std::optional<QUuid> ProfilePageStore::signedInUser() const
{
    const std::optional<AuthUser> user = m_auth ? m_auth->currentUser() : std::nullopt;
    const QUuid id = user ? QUuid::fromString(user->id) : QUuid();
    return id.isNull() ? std::nullopt : std::optional<QUuid>(id);
}

QList<SavedSample> ProfilePageStore::savedSamples() const
{
    return m_saves ? m_saves->savedSamples() : QList<SavedSample>();
}

std::optional<QDateTime> ProfilePageStore::profileGeneratedAt() const
{
    if (!m_library || !m_library->vorlaProfile())
        return std::nullopt;
    return m_library->vorlaProfile()->generatedAt;
}

// MARK: Derived values

QList<Sample> ProfilePageStore::activeSamples() const
{
    return m_library ? m_library->activeSamples() : QList<Sample>();
}

int ProfilePageStore::signalCount() const
{
    const CategoryCounts counts = m_libraryService ? m_libraryService->totalCounts() : CategoryCounts();
    const qsizetype held = activeSamples().size() + savedSamples().size();
    const int count = int(std::max<qsizetype>(counts.yours + counts.rated + counts.bookmarked + counts.portfolio, held));
    return simulatesLowSamples() ? std::min(count, requiredSamples - 1) : count;
}

int ProfilePageStore::referenceCount() const
{
    const CategoryCounts counts = m_libraryService ? m_libraryService->totalCounts() : CategoryCounts();
    return int(std::max<qsizetype>(counts.yours, activeSamples().size())
               + std::max<qsizetype>(counts.bookmarked, savedSamples().size()) + counts.portfolio);
}

std::optional<QString> ProfilePageStore::profileText() const
{
    if (simulatesLowSamples() || !m_library || !m_library->vorlaProfile()
        || m_library->vorlaProfile()->profileText.isEmpty())
        return std::nullopt;
    return m_library->vorlaProfile()->profileText;
}

bool ProfilePageStore::isProfileStale() const
{
    return m_library && m_library->vorlaProfile() && m_library->vorlaProfile()->isStale;
}

int ProfilePageStore::newReferenceCount() const
{
    const std::optional<QDateTime> generatedAt = profileGeneratedAt();
    if (!generatedAt)
        return 0;
    const QList<Sample> samples = activeSamples();
    const QList<SavedSample> saves = savedSamples();
    const auto newer = [&generatedAt](const QDateTime &date) { return date.isValid() && date > *generatedAt; };
    return int(std::count_if(samples.cbegin(), samples.cend(), [&](const Sample &s) { return newer(s.createdAt); })
               + std::count_if(saves.cbegin(), saves.cend(), [&](const SavedSample &s) { return newer(s.savedAt); }));
}

int ProfilePageStore::freshCount() const
{
    return newReferenceCount() + m_signals.newSwipes + m_signals.newAnnotations + m_signals.newFeedback;
}

bool ProfilePageStore::isGenerating() const
{
    return m_sync && m_sync->isGeneratingProfile();
}

bool ProfilePageStore::hasPendingProfile() const
{
    return m_sync && m_sync->pendingGeneratedProfile().has_value();
}

// The checks in their order; the first that fails decides.
bool ProfilePageStore::canUpdate() const
{
    if (isGenerating() || hasPendingProfile())
        return false;
    if (signalCount() < requiredSamples || m_regenCooldownActive)
        return false;
    const LibraryStore *synced = m_sync ? m_sync->libraryStore() : nullptr;
    if (!synced || !synced->hasCompletedInitialLoad())
        return false;
    return m_saves && m_saves->hasLoadedCurrentAccount() && !m_saves->isLoading() && !m_saves->error();
}

bool ProfilePageStore::needsUpdate() const
{
    if (isGenerating() || !canUpdate())
        return false;
    return freshCount() > 0 || isProfileStale();
}

double ProfilePageStore::remainingPause(const QDateTime &generatedAt, const QDateTime &now)
{
    const double pause = double(updatePause.count());
    const double elapsed = double(generatedAt.msecsTo(now)) / 1000.0;
    return std::clamp(pause - elapsed, 0.0, pause);
}

int ProfilePageStore::minutesUntilNextUpdate() const
{
    const std::optional<QDateTime> generatedAt = profileGeneratedAt();
    if (!generatedAt)
        return 0;
    return int(std::ceil(remainingPause(*generatedAt, now()) / 60.0));
}

QString ProfilePageStore::nextUpdateText(int minutes)
{
    return QStringLiteral("Next update in %1m").arg(minutes);
}

QString ProfilePageStore::nextUpdateText() const
{
    return nextUpdateText(minutesUntilNextUpdate());
}

std::optional<QString> ProfilePageStore::connectionName() const
{
    if (!m_mcp || m_mcp->statusKind() != MCPStatusService::StatusKind::Connected)
        return std::nullopt;
    const QStringList names = m_mcp->connectedNames();
    if (names.isEmpty())
        return std::nullopt;
    return QLocale().createSeparatedList(names);
}

QString ProfilePageStore::countsErrorText() const
{
    return m_libraryService ? m_libraryService->countsErrorText() : QString();
}

// MARK: Header

QString ProfilePageStore::headerSubtitle() const
{
    if (isGenerating())
        return QStringLiteral("Updating your profile…");
    const std::optional<QDateTime> generatedAt = profileGeneratedAt();
    if (!generatedAt)
        return QString();
    const RelativeDateFormatter formatter(m_env.clock);
    QString subtitle = QStringLiteral("Updated ")
                       + formatter.relative(*generatedAt, RelativeDateFormatter::Units::Wide,
                                            RelativeDateFormatter::Presentation::Named);
    if (m_regenCooldownActive)
        subtitle += QStringLiteral(" · ") + nextUpdateText();
    return subtitle;
}

QUrl ProfilePageStore::shareURL(const QString &username, const QUrl &webHost)
{
    if (username.isEmpty())
        return {};
    return WebHostLink::page(webHost, "/ref/" + QUrl::toPercentEncoding(username));
}

QUrl ProfilePageStore::shareURL() const
{
    return shareURL(m_auth ? m_auth->username() : QString(), webHost());
}

QString ProfilePageStore::shareSubject()
{
    return QStringLiteral("My vorla");
}

QString ProfilePageStore::shareMessage()
{
    return QStringLiteral("My vorla, written by Vorla. What’s yours?");
}

bool ProfilePageStore::showsUpdateButton() const
{
    const bool generating = isGenerating();
    if (m_regenCooldownActive && !generating)
        return false;
    return !needsUpdate();
}

QString ProfilePageStore::updateButtonTitle() const
{
    return isGenerating() ? tr("Updating…") : tr("Update profile");
}

// MARK: Retry-saving banner

QString ProfilePageStore::saveFailureMessage()
{
    return QStringLiteral("Your profile was generated, but couldn’t be saved to your account. Retry saving to add "
                          "it. We’ll keep the result ready while Vorla is open.");
}

QString ProfilePageStore::readyToSaveMessage()
{
    return QStringLiteral("Your generated profile is ready to save to your account. Retry saving to add it.");
}

bool ProfilePageStore::showsRetryBanner() const
{
    return m_profileError.has_value() || (hasPendingProfile() && !isGenerating());
}

QString ProfilePageStore::retryBannerText() const
{
    return m_profileError.value_or(readyToSaveMessage());
}
