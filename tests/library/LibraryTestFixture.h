#pragma once

#include "FakeBackendSession.h"
#include "JsonAssert.h"
#include "NotificationCenter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace LibraryTest {

inline const QString userA = QStringLiteral("1A2B3C4D-0000-4000-8000-00000000000A");
inline const QString userB = QStringLiteral("2B3C4D5E-0000-4000-8000-00000000000B");

// A UUID in upper-case text ending in `n`.
inline QString uuid(int n)
{
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

using FakeBackendSession::await;
using FakeBackendSession::sessionJson;

using Items = QList<QPair<QString, QString>>;

// A backend client on a fake backend, with user A signed in unless `signedIn` is false, and a
// private notification center that counts posts by name.
struct Fixture : FakeBackendSession::Session
{
    explicit Fixture(bool signedIn = true)
        : Session(signedIn ? userA : QString())
    {
        QObject::connect(&notifications, &NotificationCenter::posted,
                         [this](const QString &name, const QVariant &) { posted.append(name); });
    }

    // The requests to the REST table, in order.
    QList<RecordedRequest> tableRequests(const QString &table) const
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest &r : fake.requests()) {
            if (r.path == QStringLiteral("/rest/v1/") + table)
                out.append(r);
        }
        return out;
    }

    int postCount(const QString &name) const { return int(posted.count(name)); }

    NotificationCenter notifications;
    QStringList posted;
};

// `count` rows made by `make(index)`.
template<typename Make>
QJsonArray rows(int count, Make make)
{
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(make(i));
    return out;
}

} // namespace LibraryTest
