#pragma once

#include "CancelToken.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// One HTTP request below the project URL, as the transport sends it.
struct BackendRequest
{
    QByteArray method = "GET";
    QString encodedPath;   // percent-encoded path below the project URL: "/rest/v1/samples"
    QString encodedQuery;  // percent-encoded query without "?", items in the caller's order
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // The bearer token; when unset the transport uses the session's access token, or the
    // anonymous key without a session.
    std::optional<QString> bearer;
    CancelToken cancel;
    // False: a success keeps its body as the bytes that came and leaves json, rows and object
    // empty, for a caller that reads the text itself.
    bool parseBody = true;

    BackendRequest &withHeader(const QByteArray &name, const QByteArray &value)
    {
        headers.append(qMakePair(name, value));
        return *this;
    }
};
