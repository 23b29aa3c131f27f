#include "CollectionDetailModel.h"

#include "CaptureManager.h"
#include "Clock.h"
#include "CountPhrase.h"
#include "LibraryNotifications.h"
#include "Pasteboard.h"
#include "ReferenceEntry.h"
#include "RelativeDateFormatter.h"
#include "SearchFold.h"
#include "ShellDateFormat.h"
#include "ServiceEndpoints.h"
#include "UuidText.h"
#include "WebHostLink.h"

CollectionDetailModel::CollectionDetailModel(QObject *parent)
    : QObject(parent)
    , m_clock(nullptr)
    , m_webHost(ServiceEndpoints::current().webHost)
{
    setNotifications(NotificationCenter::defaultCenter());
}

CollectionDetailModel::~CollectionDetailModel()
{
    m_appearance.cancel();
}

void CollectionDetailModel::setCollectionService(CollectionService *service)
{
    m_collectionService = service;
    Q_EMIT environmentChanged();
}

void CollectionDetailModel::setAuthManager(AuthManager *auth)
{
    if (m_authManager)
        disconnect(m_authManager, nullptr, this, nullptr);
    m_authManager = auth;
    if (auth)
        connect(auth, &AuthManager::usernameChanged, this, &CollectionDetailModel::changed);
    Q_EMIT environmentChanged();
    Q_EMIT changed();
}

void CollectionDetailModel::setCaptureManager(CaptureManager *capture)
{
    m_captureManager = capture;
    Q_EMIT environmentChanged();
}

void CollectionDetailModel::setAlerts(AlertPresenter *alerts)
{
    m_alerts = alerts;
    Q_EMIT environmentChanged();
}

void CollectionDetailModel::setNotifications(NotificationCenter *notifications)
{
    m_observers.setCenter(notifications);
    m_observers.observe({LibraryNotifications::cloudLibraryDidRefresh, LibraryNotifications::libraryCollectionsDidChange,
                         LibraryNotifications::didSaveSample},
                        [this] { load(); });
}

void CollectionDetailModel::setCollection(const QVariant &collection)
{
    if (collection.canConvert<Collection>())
        setCollection(collection.value<Collection>());
}

void CollectionDetailModel::setCollection(const Collection &collection)
{
    m_collection = collection;
    Q_EMIT collectionChanged();
    Q_EMIT changed();
}

void CollectionDetailModel::setSearchQuery(const QString &query)
{
    if (query == m_searchQuery)
        return;
    m_searchQuery = query;
    Q_EMIT searchQueryChanged();
    Q_EMIT changed();
}

// MARK: Derived texts

QString CollectionDetailModel::metaText() const
{
    const qint64 count = m_isLoading ? m_collection.itemCount : m_samples.size();
    QStringList parts{CountPhrase::of(count, QStringLiteral("reference")),
                      m_collection.isPublic ? QStringLiteral("Public") : QStringLiteral("Private")};
    const std::optional<QDateTime> updated = m_collection.lastActivityAt ? m_collection.lastActivityAt : m_collection.updatedAt;
    if (updated) {
        parts.append(QStringLiteral("updated ")
                     + (m_clock ? RelativeDateFormatter(m_clock).relative(*updated, RelativeDateFormatter::Units::Wide,
                                                                          RelativeDateFormatter::Presentation::Named)
                                : ShellDateFormat::named(*updated)));
    }
    return parts.join(QStringLiteral(" · "));
}

std::optional<QUrl> CollectionDetailModel::shareURL(const Collection &collection, const QString &username, const QUrl &webHost)
{
    if (!collection.isPublic || !collection.slug || collection.slug->isEmpty() || username.isEmpty())
        return std::nullopt;
    const QByteArray path = '/' + QUrl::toPercentEncoding(username) + "/c/" + QUrl::toPercentEncoding(*collection.slug);
    const QUrl url = WebHostLink::page(webHost, path);
    if (url.isEmpty())
        return std::nullopt;
    return url;
}

std::optional<QUrl> CollectionDetailModel::shareURL() const
{
    return shareURL(m_collection, m_authManager ? m_authManager->username() : QString(), m_webHost);
}

QString CollectionDetailModel::shareURLText() const
{
    const std::optional<QUrl> url = shareURL();
    return url ? url->toString(QUrl::FullyEncoded) : QString();
}

QString CollectionDetailModel::unavailableText() const
{
    if (m_unavailableCount < 1)
        return QString();
    return CountPhrase::of(m_unavailableCount, QStringLiteral("reference"))
           + (m_unavailableCount == 1 ? QStringLiteral(" is no longer available to this account.")
                                      : QStringLiteral(" are no longer available to this account."));
}

CollectionDetailModel::State CollectionDetailModel::state() const
{
    if (!m_loadError.isEmpty())
        return State::Failed;
    if (m_isLoading)
        return State::Loading;
    if (!m_searchQuery.isEmpty() && filteredSamples().isEmpty())
        return State::NoResults;
    return m_samples.isEmpty() ? State::Empty : State::Filled;
}

QList<Sample> CollectionDetailModel::filtered(const QList<Sample> &samples, const QString &query)
{
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        return samples;
    const QString folded = SearchFold::folded(trimmed);
    QList<Sample> out;
    for (const Sample &sample : samples) {
        const QStringList fields{sample.name, sample.categoryName, sample.note.value_or(QString()),
                                 sample.tags().join(QLatin1Char(' '))};
        for (const QString &field : fields) {
            if (SearchFold::folded(field).contains(folded)) {
                out.append(sample);
                break;
            }
        }
    }
    return out;
}

QList<Sample> CollectionDetailModel::filteredSamples() const
{
    return filtered(m_samples, m_searchQuery);
}

QVariantList CollectionDetailModel::filteredSampleValues() const
{
    QVariantList out;
    for (const Sample &sample : filteredSamples())
        out.append(QVariant::fromValue(sample));
    return out;
}

// MARK: Loading

void CollectionDetailModel::appear()
{
    m_appearance.cancel();
    m_appearance = CancelToken::create();
    start(m_appearance, true);
}

void CollectionDetailModel::load()
{
    start(CancelToken(), false);
}

void CollectionDetailModel::start(CancelToken cancel, bool firstAppearance)
{
    m_isLoading = m_samples.isEmpty();
    m_loadError.clear();
    m_loadID = QUuid::createUuid();
    Q_EMIT changed();
    if (!m_collectionService)
        return;
    run(this, m_collectionService, m_collection.id, m_loadID, cancel, firstAppearance);
}

QCoro::Task<> CollectionDetailModel::run(Self self, QPointer<CollectionService> service, QUuid collectionId, QUuid load,
                                         CancelToken cancel, bool firstAppearance)
{
    const CollectionService::Result<CollectionService::CollectionSamples> loaded =
        co_await service->fetchCollectionSamples(collectionId, cancel);
    if (!self || cancel.isCancelled() || self->m_loadID != load)
        co_return;
    if (!loaded) {
        self->m_loadError = loadFailure;
        self->m_isLoading = false;
        Q_EMIT self->changed();
        co_return;
    }
    self->m_samples = loaded->samples;
    self->m_unavailableCount = loaded->unavailableCount;
    if (service) {
        const CollectionService::Result<Collection> row = co_await service->fetchCollection(collectionId);
        if (!self)
            co_return;
        if (row)
            self->setCollection(*row);
    }
    self->m_isLoading = false;
    if (firstAppearance && !cancel.isCancelled())
        self->settleOwner();
    Q_EMIT self->changed();
}

void CollectionDetailModel::settleOwner()
{
    if (!m_authManager || !m_authManager->currentUser())
        return;
    const std::optional<QUuid> user = UuidText::parse(m_authManager->userId());
    m_isOwnCollection = user && *user == m_collection.userId;
}

// MARK: Actions

void CollectionDetailModel::open(const QString &sampleId)
{
    const std::optional<QUuid> id = UuidText::parse(sampleId);
    if (!id || !m_observers.center())
        return;
    for (const Sample &sample : std::as_const(m_samples)) {
        if (sample.id == *id) {
            m_observers.center()->post(LibraryNotifications::openReferenceEntry, QVariant::fromValue(ReferenceEntry::fromSample(sample, m_collection.name)));
            return;
        }
    }
}

void CollectionDetailModel::remove(const QString &sampleId)
{
    const std::optional<QUuid> id = UuidText::parse(sampleId);
    if (!id || !m_collectionService)
        return;
    removeSample(this, m_collectionService, m_observers.center(), m_alerts, *id, m_collection.id);
}

QCoro::Task<> CollectionDetailModel::removeSample(Self self, QPointer<CollectionService> service,
                                                  QPointer<NotificationCenter> notifications,
                                                  QPointer<AlertPresenter> alerts, QUuid sampleId, QUuid collectionId)
{
    const CollectionService::Result<void> removed = co_await service->removeSample(sampleId, collectionId);
    if (!removed) {
        if (alerts)
            co_await alerts->inform(removalFailureTitle, removalFailure);
        co_return;
    }
    if (self) {
        self->m_samples.removeIf([sampleId](const Sample &sample) { return sample.id == sampleId; });
        Q_EMIT self->changed();
    }
    if (notifications)
        notifications->post(LibraryNotifications::libraryCollectionsDidChange);
    if (self && service)
        refreshRow(self, service, collectionId);
}

QCoro::Task<> CollectionDetailModel::refreshRow(Self self, QPointer<CollectionService> service, QUuid collectionId)
{
    const CollectionService::Result<Collection> row = co_await service->fetchCollection(collectionId);
    if (self && row)
        self->setCollection(*row);
}

void CollectionDetailModel::copyLink()
{
    const std::optional<QUrl> url = shareURL();
    if (!url)
        return;
    Pasteboard::shared()->copyText(url->toString(QUrl::FullyEncoded));
    ++m_copyTimers;
    Q_EMIT changed();
    endCopied(this, m_clock);
}

QCoro::Task<> CollectionDetailModel::endCopied(Self self, Clock *clock)
{
    Clock *timer = clock ? clock : Clock::system();
    co_await timer->sleep(std::chrono::milliseconds(copiedMs));
    if (!self)
        co_return;
    --self->m_copyTimers;
    Q_EMIT self->changed();
}

void CollectionDetailModel::uploadIntoCollection()
{
    if (m_captureManager)
        m_captureManager->prepareNewUpload(m_collection.id, std::nullopt);
    if (m_observers.center())
        m_observers.center()->post(LibraryNotifications::openLibraryUpload);
}

void CollectionDetailModel::browseDiscover()
{
    if (m_observers.center())
        m_observers.center()->post(LibraryNotifications::openDiscover);
}

void CollectionDetailModel::collectionEdited(const QVariant &collection)
{
    setCollection(collection);
}
