#pragma once

#include "FakeBackendSession.h"
#include "JsonAssert.h"
#include "ReferenceStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

namespace ReferenceTest {

inline const QString userA = QStringLiteral("1A2B3C4D-0000-4000-8000-00000000000A");
inline const QString authorB = QStringLiteral("2B3C4D5E-0000-4000-8000-00000000000B");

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
using Items = QList<QPair<QString, QString>>;

// A backend client and the web API on one fake backend, with user A signed in unless
// `signedIn` is false.
struct Fixture : FakeBackendSession::Session
{
    explicit Fixture(bool signedIn = true)
        : Session(signedIn ? userA : QString())
    {
    }

    ReferenceStore::Services services()
    {
        return ReferenceStore::Services{client.get(), {&network, fake.url()}};
    }

    QList<RecordedRequest> tableRequests(const QString &table) const
    {
        return requestsTo(QStringLiteral("/rest/v1/") + table);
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

    QNetworkAccessManager network;
};

// An entry for design `n`: a still unless `motionPath` is given.
inline ReferenceEntry entry(int n, const QString &path = QStringLiteral("u/shot.png"))
{
    ReferenceEntry e;
    e.id = id(n);
    e.name = QStringLiteral("Design %1").arg(n);
    e.screenshotPath = path;
    e.motionVersion = ReferenceEntry::motionVersionOfPath(path);
    e.origin = QStringLiteral("Discover");
    return e;
}

} // namespace ReferenceTest
