#pragma once

#include "CancelToken.h"

#include <QCoroTask>
#include <QList>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <expected>
#include <optional>

// Why an App Store search gave no list. `message` is the sentence the app source field shows.
struct AppStoreSearchFailure
{
    enum class Kind {
        transport, // no answer (no connection, time-out)
        decoding,  // an answer that is not the search's JSON
        refused,   // the service answered with a status other than 200
        cancelled, // the caller gave the search up
    };
    Kind kind = Kind::transport;
    QString message;

    static QString unavailableMessage(); // "Search unavailable. Paste a link instead."
};

using AppStoreSearchResult = std::expected<QList<struct AppStoreApp>, AppStoreSearchFailure>;

// One iOS app found through the service web API's App Store search ("/api/apps/search" on the
// web host, a plain GET without the session's token).
struct AppStoreApp
{
    qint64 id = 0;
    QString name;
    QString publisher;
    QString url;
    std::optional<QString> icon; // the address of the app's icon image

    // Where the search is sent; the configured web host and a network manager of the
    // application's unless given.
    struct Source
    {
        QUrl webHost;
        QPointer<QNetworkAccessManager> network;
        std::chrono::milliseconds timeout{20'000};

        static Source standard();
    };

    // The icon's address when it is a complete https address; empty otherwise (icons are never
    // loaded over plain http or from other schemes).
    QUrl iconURL() const;

    // "results" of a search or lookup answer; none when the body is no such object or one of the
    // apps lacks a required key or has one of the wrong type.
    static std::optional<QList<AppStoreApp>> decodeResults(const QByteArray &body);
    // "<web host>/api/apps/search" with the single query item `key`=`value`; empty when the host
    // gives no http(s) address.
    static QUrl searchURL(const QUrl &webHost, const QString &key, const QString &value);

    // The apps matching `text` (trimmed by the caller), in the order the service sent them.
    // Cancelling `cancel` ends the request at once.
    static QCoro::Task<AppStoreSearchResult> search(QString text, Source source = Source::standard(),
                                                    CancelToken cancel = {});
    // The app of an App Store id (decimal digits); none when it is not found or the request fails.
    static QCoro::Task<std::optional<AppStoreApp>> lookup(QString appID, Source source = Source::standard());

    friend bool operator==(const AppStoreApp &, const AppStoreApp &) = default;
};
