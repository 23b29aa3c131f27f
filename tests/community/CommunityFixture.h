#pragma once

#include "FakeBackendSession.h"
#include "JsonAssert.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

namespace CommunityTest {

inline const QString userA = QStringLiteral("1A2B3C4D-0000-4000-8000-00000000000A");

// A UUID in upper-case text ending in `n`.
inline QString uuid(int n)
{
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

inline QUuid id(int n)
{
    return QUuid(uuid(n));
}

using FakeBackendSession::await;

// A backend client and the web API on one fake backend, user A signed in unless told otherwise.
struct Fixture : FakeBackendSession::Session
{
    explicit Fixture(bool signedIn = true)
        : Session(signedIn ? userA : QString())
    {
    }

    QList<RecordedRequest> requestsTo(const QString &path) const
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest &r : fake.requests()) {
            if (r.path == path)
                out.append(r);
        }
        return out;
    }

    QList<RecordedRequest> tableRequests(const QString &table) const
    {
        return requestsTo(QStringLiteral("/rest/v1/") + table);
    }

    QNetworkAccessManager network;
};

} // namespace CommunityTest
