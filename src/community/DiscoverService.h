#pragma once

#include "CancelToken.h"
#include "DiscoverItem.h"
#include "DiscoverSort.h"
#include "LibraryFailure.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QUrl>

#include <expected>

class BackendClient;
class QNetworkAccessManager;

// Pages of public designs: the personalised feed (with the trending designs when it fails) from
// the backend's procedures, and the search of the service's web API, which is anonymous. Keeps
// nothing between calls; a caller drops answers that a newer request has overtaken. Virtual so
// that pages can be tested against a stand-in.
class DiscoverService
{
public:
    template<typename T>
    using Result = std::expected<T, LibraryFailure>;

    struct Page
    {
        QList<DiscoverItem> items;
        bool hasMore = false;
        friend bool operator==(const Page &, const Page &) = default;
    };

    static constexpr int pageSize = 30;
    static constexpr int searchTimeoutMs = 20'000;

    DiscoverService(BackendClient *client, QNetworkAccessManager *network, QUrl webHost);
    virtual ~DiscoverService() = default;

    // "get_for_you_feed_v2", rows without a design skipped (more when 30 rows came); on any
    // failure "get_trending_samples" at the same offset, whose failure is the one reported.
    virtual QCoro::Task<Result<Page>> feed(int offset, CancelToken cancel = {});
    // Posts {"sort", "offset", "limit": 30, "q" unless empty, "filters": {"media": "motion"}
    // when motionOnly}; more only when the answer says "hasMore".
    virtual QCoro::Task<Result<Page>> search(QString query, DiscoverSort::Value sort, bool motionOnly, int offset,
                                             CancelToken cancel = {});

    static QJsonObject searchBody(const QString &query, DiscoverSort::Value sort, bool motionOnly, int offset);

private:
    // Static, taking the client: the service may be gone while a feed waits for its answers.
    static QCoro::Task<Result<Page>> personalised(QPointer<BackendClient> client, int offset, CancelToken cancel);
    static QCoro::Task<Result<Page>> trending(QPointer<BackendClient> client, int offset, CancelToken cancel);

    QPointer<BackendClient> m_client;
    QPointer<QNetworkAccessManager> m_network;
    QUrl m_webHost;
};
