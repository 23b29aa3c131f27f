#pragma once

#include "CancelToken.h"
#include "Collection.h"
#include "CollectionService.h"
#include "NotificationCenter.h"
#include "NotificationObservers.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUuid>
#include <QVariantList>
#include <qqmlintegration.h>

// The Collections tab's state: the signed-in user's collections, filtered by the search text.
// Every load stores a fresh request id before it waits; only the newest started load applies
// its result or its failure. Loads follow "cloudLibraryDidRefresh" and
// "libraryCollectionsDidChange" while the view lives; the one started when the view appears
// is cancelled with it.
class CollectionsGridModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CollectionService *collectionService READ collectionService WRITE setCollectionService NOTIFY collectionServiceChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(State state READ state NOTIFY changed)
    Q_PROPERTY(bool showsBanner READ showsBanner NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString loadError READ loadError NOTIFY changed)
    // [{id, title, isPrivate, itemCount, lastActivityAt, initialPreviewPaths}] of the shown
    // collections, in list order.
    Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)

public:
    // What the tab shows: the load's failure with nothing to show, the loading cards, no
    // collection matching the search, no collection at all, or the cards.
    enum class State { Error, Loading, NoMatch, Empty, Grid };
    Q_ENUM(State)

    explicit CollectionsGridModel(QObject *parent = nullptr);
    ~CollectionsGridModel() override;

    static inline const QString failureMessage = QStringLiteral("Couldn’t refresh your collections. Please try again.");

    CollectionService *collectionService() const { return m_collectionService; }
    void setCollectionService(CollectionService *service);
    QString searchQuery() const { return m_searchQuery; }
    void setSearchQuery(const QString &query);
    void setNotifications(NotificationCenter *notifications);

    State state() const;
    bool showsBanner() const { return !m_loadError.isEmpty() && !m_collections.isEmpty(); }
    bool isLoading() const { return m_isLoading; }
    QString loadError() const { return m_loadError; }
    QVariantList cards() const;
    QUuid requestID() const { return m_requestID; }
    const QList<Collection> &collections() const { return m_collections; }

    // The collections whose name holds `query`, case and accents folded; all for an empty query.
    static QList<Collection> filtered(const QList<Collection> &collections, const QString &query);
    // The card's time: the last activity, else the update, else the creation.
    static std::optional<QDateTime> activityDate(const Collection &collection);

    // The view appeared: a load tied to the view's life.
    Q_INVOKABLE void appear();
    // A load that runs to its end (retry, notifications).
    Q_INVOKABLE void load();

Q_SIGNALS:
    void collectionServiceChanged();
    void searchQueryChanged();
    void changed();

private:
    static QCoro::Task<> run(QPointer<CollectionsGridModel> self, QPointer<CollectionService> service, QUuid request,
                             CancelToken cancel);
    void start(CancelToken cancel);

    QPointer<CollectionService> m_collectionService;
    NotificationObservers m_observers{this};
    QString m_searchQuery;
    QList<Collection> m_collections;
    bool m_isLoading = true;
    QString m_loadError;
    QUuid m_requestID = QUuid::createUuid();
    CancelToken m_appearance;
};
