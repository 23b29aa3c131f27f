#pragma once

#include "Clock.h"
#include "DiscoverItem.h"
#include "DiscoverService.h"
#include "DiscoverSort.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUuid>
#include <qqmlintegration.h>

#include <memory>
#include <optional>

class QNetworkAccessManager;

// The discover feed of one main window: what the user typed and submitted, the order and the
// motion filter, the designs fetched so far in pages of 30, the paging, loading and error
// state, and the ids of designs the user has saved. An empty query in the recommended order
// without the motion filter reads the personalised feed, anything else the search. A first
// page under 600 seconds old is kept for its key; further pages drop designs already held.
//
// Every fetch runs to its end; one that a newer first page or reset() overtook changes nothing.
class DiscoverStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main window creates the discover store")
    Q_PROPERTY(bool motionOnly READ motionOnly WRITE setMotionOnly NOTIFY motionOnlyChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QString submittedQuery READ submittedQuery WRITE setSubmittedQuery NOTIFY submittedQueryChanged)
    Q_PROPERTY(QString sort READ sortName WRITE setSortName NOTIFY sortChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY hasMoreChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString loadError READ loadErrorText NOTIFY loadErrorChanged)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY itemsChanged)
    Q_PROPERTY(QString requestKey READ requestKey NOTIFY requestKeyChanged)

public:
    static constexpr qint64 freshForSeconds = 600;

    explicit DiscoverStore(QObject *parent = nullptr);
    // A store on its own service and clock (tests); both must outlive it.
    DiscoverStore(DiscoverService *service, const Clock *clock, QObject *parent = nullptr);
    ~DiscoverStore() override;

    // Each setter notifies only of a change.
    bool motionOnly() const { return m_motionOnly; }
    void setMotionOnly(bool motionOnly);
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QString submittedQuery() const { return m_submittedQuery; }
    void setSubmittedQuery(const QString &query);
    DiscoverSort::Value sort() const { return m_sort; }
    void setSort(DiscoverSort::Value sort);
    QString sortName() const { return DiscoverSort::rawValue(m_sort); }
    void setSortName(const QString &name);
    const QList<DiscoverItem> &items() const { return m_items; }
    void setItems(const QList<DiscoverItem> &items);
    int itemCount() const { return int(m_items.size()); }
    bool hasMore() const { return m_hasMore; }
    void setHasMore(bool hasMore);
    bool isLoading() const { return m_isLoading; }
    void setIsLoading(bool loading);
    const std::optional<QString> &loadError() const { return m_loadError; }
    QString loadErrorText() const { return m_loadError.value_or(QString()); }
    void setLoadError(const std::optional<QString> &error);
    const QSet<QUuid> &savedIDs() const { return m_savedIDs; }
    void setSavedIDs(const QSet<QUuid> &ids);

    // Loads already under way belong to an older generation once this grows.
    quint64 generation() const { return m_generation; }
    const std::optional<QString> &loadedKey() const { return m_loadedKey; }
    const std::optional<QDateTime> &loadedAt() const { return m_loadedAt; }
    // "<submitted query>|<sort>|<true or false>": what the first page depends on.
    QString requestKey() const;

    // The first page unless the one held for the current key is fresh and not empty.
    QCoro::Task<> loadIfNeeded();
    // The first page, replacing the designs held.
    QCoro::Task<> load();
    // The next page, appended without the designs already held.
    QCoro::Task<> loadMore();
    // Forgets the designs, the saved ids and the freshness (account change); a fetch under way
    // changes nothing when it ends, and the store stops showing it as loading.
    Q_INVOKABLE void reset();

    static QString loadFailureSentence();

Q_SIGNALS:
    void motionOnlyChanged();
    void queryChanged();
    void submittedQueryChanged();
    void sortChanged();
    void itemsChanged();
    void hasMoreChanged();
    void isLoadingChanged();
    void loadErrorChanged();
    void savedIDsChanged();
    void requestKeyChanged();

private:
    struct Fetch
    {
        QString query;
        DiscoverSort::Value sort = DiscoverSort::Value::recommended;
        bool motionOnly = false;
    };

    DiscoverService *service();
    Fetch currentFetch() const;
    static QCoro::Task<DiscoverService::Result<DiscoverService::Page>> fetchPage(DiscoverService *service, Fetch fetch,
                                                                                int offset);

    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<DiscoverService> m_ownService;
    DiscoverService *m_service = nullptr;
    const Clock *m_clock = nullptr;

    bool m_motionOnly = false;
    QString m_query;
    QString m_submittedQuery;
    DiscoverSort::Value m_sort = DiscoverSort::Value::recommended;
    QList<DiscoverItem> m_items;
    bool m_hasMore = true;
    bool m_isLoading = false;
    std::optional<QString> m_loadError;
    QSet<QUuid> m_savedIDs;
    quint64 m_generation = 0;
    std::optional<QString> m_loadedKey;
    std::optional<QDateTime> m_loadedAt;
};
