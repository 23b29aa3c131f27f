#pragma once

#include "AlertPresenter.h"
#include "AuthManager.h"
#include "CaptureManager.h"
#include "CancelToken.h"
#include "Collection.h"
#include "CollectionService.h"
#include "NotificationCenter.h"
#include "NotificationObservers.h"
#include "Sample.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QUuid>
#include <QVariantList>
#include <qqmlintegration.h>


class Clock;

// The collection page's state: the collection's visible designs, loaded under a fresh load id
// (only the newest load applies its outcome), the header's texts and share link, the owner's
// actions (copy link, removal, upload into the collection) and the search over name,
// category, note and tags with case and accents folded. Reloads follow "cloudLibraryDidRefresh",
// "libraryCollectionsDidChange" and "didSaveSample" while the page lives; the load started
// when the page appears is cancelled with it, the others run to their end and touch the page
// only while it lives.
class CollectionDetailModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CollectionService *collectionService READ collectionService WRITE setCollectionService NOTIFY environmentChanged)
    Q_PROPERTY(AuthManager *authManager READ authManager WRITE setAuthManager NOTIFY environmentChanged)
    Q_PROPERTY(CaptureManager *captureManager READ captureManager WRITE setCaptureManager NOTIFY environmentChanged)
    Q_PROPERTY(AlertPresenter *alerts READ alerts WRITE setAlerts NOTIFY environmentChanged)
    // A QVariant holding the Collection the page opens with.
    Q_PROPERTY(QVariant collection READ collectionValue WRITE setCollection NOTIFY collectionChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(QString name READ name NOTIFY collectionChanged)
    Q_PROPERTY(QString collectionDescription READ collectionDescription NOTIFY collectionChanged)
    Q_PROPERTY(bool isPublic READ isPublic NOTIFY collectionChanged)
    Q_PROPERTY(QString metaText READ metaText NOTIFY changed)
    Q_PROPERTY(QString shareURL READ shareURLText NOTIFY changed)
    Q_PROPERTY(bool isOwnCollection READ isOwnCollection NOTIFY changed)
    Q_PROPERTY(bool copiedLink READ copiedLink NOTIFY changed)
    Q_PROPERTY(QString unavailableText READ unavailableText NOTIFY changed)
    Q_PROPERTY(State state READ state NOTIFY changed)
    Q_PROPERTY(QString loadError READ loadError NOTIFY changed)
    // The designs shown, as Sample values.
    Q_PROPERTY(QVariantList samples READ filteredSampleValues NOTIFY changed)

public:
    // What the page shows under its header: the load's failure, the loading placeholders, no
    // design matching the search, the designs, or the empty collection.
    enum class State { Failed, Loading, NoResults, Filled, Empty };
    Q_ENUM(State)

    explicit CollectionDetailModel(QObject *parent = nullptr);
    ~CollectionDetailModel() override;

    static inline const QString loadFailure = QStringLiteral("Couldn’t refresh this collection. Please try again.");
    static inline const QString removalFailureTitle = QStringLiteral("Couldn’t remove reference");
    static inline const QString removalFailure = QStringLiteral("The reference is still in this collection. Please try again.");
    static constexpr int copiedMs = 2000;

    CollectionService *collectionService() const { return m_collectionService; }
    void setCollectionService(CollectionService *service);
    AuthManager *authManager() const { return m_authManager; }
    void setAuthManager(AuthManager *auth);
    CaptureManager *captureManager() const { return m_captureManager; }
    void setCaptureManager(CaptureManager *capture);
    AlertPresenter *alerts() const { return m_alerts; }
    void setAlerts(AlertPresenter *alerts);
    void setNotifications(NotificationCenter *notifications);
    void setClock(Clock *clock) { m_clock = clock; }
    void setWebHost(const QUrl &host) { m_webHost = host; }

    QVariant collectionValue() const { return QVariant::fromValue(m_collection); }
    void setCollection(const QVariant &collection);
    void setCollection(const Collection &collection);
    const Collection &currentCollection() const { return m_collection; }
    QString searchQuery() const { return m_searchQuery; }
    void setSearchQuery(const QString &query);

    QString name() const { return m_collection.name; }
    QString collectionDescription() const { return m_collection.description.value_or(QString()); }
    bool isPublic() const { return m_collection.isPublic; }
    QString metaText() const;
    std::optional<QUrl> shareURL() const;
    QString shareURLText() const;
    bool isOwnCollection() const { return m_isOwnCollection; }
    // True while any click's 2-second timer runs.
    bool copiedLink() const { return m_copyTimers > 0; }
    QString unavailableText() const;
    State state() const;
    QString loadError() const { return m_loadError; }
    bool isLoading() const { return m_isLoading; }
    const QList<Sample> &samples() const { return m_samples; }
    QList<Sample> filteredSamples() const;
    QVariantList filteredSampleValues() const;
    QUuid loadID() const { return m_loadID; }

    // The samples of `samples` matching the trimmed `query` in name, category, note or tags.
    static QList<Sample> filtered(const QList<Sample> &samples, const QString &query);
    // The collection's public page: "<web host>/<username>/c/<slug>", each one encoded path
    // segment; none for a private collection or an absent or empty slug or username.
    static std::optional<QUrl> shareURL(const Collection &collection, const QString &username, const QUrl &webHost);

    Q_INVOKABLE void appear();
    Q_INVOKABLE void load();
    Q_INVOKABLE void open(const QString &sampleId);
    Q_INVOKABLE void remove(const QString &sampleId);
    Q_INVOKABLE void copyLink();
    Q_INVOKABLE void uploadIntoCollection();
    Q_INVOKABLE void browseDiscover();
    // The edit sheet's saved copy.
    Q_INVOKABLE void collectionEdited(const QVariant &collection);

Q_SIGNALS:
    void environmentChanged();
    void collectionChanged();
    void searchQueryChanged();
    void changed();

private:
    using Self = QPointer<CollectionDetailModel>;

    static QCoro::Task<> run(Self self, QPointer<CollectionService> service, QUuid collectionId, QUuid load,
                             CancelToken cancel, bool firstAppearance);
    static QCoro::Task<> removeSample(Self self, QPointer<CollectionService> service,
                                      QPointer<NotificationCenter> notifications, QPointer<AlertPresenter> alerts,
                                      QUuid sampleId, QUuid collectionId);
    static QCoro::Task<> refreshRow(Self self, QPointer<CollectionService> service, QUuid collectionId);
    static QCoro::Task<> endCopied(Self self, Clock *clock);
    void start(CancelToken cancel, bool firstAppearance);
    void settleOwner();

    QPointer<CollectionService> m_collectionService;
    QPointer<AuthManager> m_authManager;
    QPointer<CaptureManager> m_captureManager;
    QPointer<AlertPresenter> m_alerts;
    NotificationObservers m_observers{this};
    Clock *m_clock;
    QUrl m_webHost;
    Collection m_collection;
    QString m_searchQuery;
    QList<Sample> m_samples;
    bool m_isLoading = true;
    QString m_loadError;
    int m_unavailableCount = 0;
    QUuid m_loadID = QUuid::createUuid();
    bool m_isOwnCollection = false;
    int m_copyTimers = 0;
    CancelToken m_appearance;
};
