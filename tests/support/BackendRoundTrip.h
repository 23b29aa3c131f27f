#pragma once

#include "BackendTransport.h"
#include "FakeBackend.h"
#include "ManualClock.h"

#include <QCoroTask>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace BackendRoundTrip {

inline QCoro::Task<> sendOne(BackendTransport *transport, std::shared_ptr<bool> done, QPointer<QEventLoop> loop)
{
    BackendRequest request;
    request.encodedPath = FakeBackend::roundTripPath;
    request.parseBody = false;
    co_await transport->send(std::move(request));
    *done = true;
    if (loop)
        loop->quit();
}

// Proves that what already went over `transport` has arrived and been handled, so that a test
// can show that something did NOT happen without sleeping: sends one more request behind
// those of the code under test and waits (at most `timeoutMs`) for its answer, then runs the
// continuations it and earlier answers released. By then the fake backend has received every
// request the code had started, and the code has read every answer the fake had sent.
inline bool roundTrip(BackendTransport *transport, int timeoutMs = 5000)
{
    if (!transport)
        return false;
    auto done = std::make_shared<bool>(false);
    QEventLoop loop;
    sendOne(transport, done, &loop); // runs on by itself
    if (!*done) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    ManualClock::flush();
    return *done;
}

// Proves that what already went over `network` to the fake backend at `base` has arrived and
// been handled, so that a test can show that something did NOT happen without sleeping: sends
// one more request behind those of the code under test and waits (at most `timeoutMs`) for its
// answer, then runs the continuations it and earlier answers released. (A network manager
// opens six connections to a host: behind six held requests this one would wait for them.)
inline bool roundTrip(QNetworkAccessManager *network, const QUrl &base, int timeoutMs = 5000)
{
    if (!network)
        return false;
    QUrl url = base;
    url.setPath(FakeBackend::roundTripPath);
    QNetworkReply *reply = network->get(QNetworkRequest(url));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const bool answered = reply->isFinished() && reply->error() == QNetworkReply::NoError;
    reply->deleteLater();
    ManualClock::flush();
    return answered;
}

} // namespace BackendRoundTrip
