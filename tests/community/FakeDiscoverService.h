#pragma once

#include "DiscoverService.h"

#include <QCoroSignal>
#include <QObject>
#include <QTest>

#include <deque>
#include <memory>

// One call of the fake service waiting for its answer.
class AnswerWaiter : public QObject
{
    Q_OBJECT

public:
    DiscoverService::Result<DiscoverService::Page> result = DiscoverService::Page{};

Q_SIGNALS:
    void done();
};

// A service whose answers the test hands out one by one, in the order the calls came.
class FakeDiscoverService final : public DiscoverService
{
public:
    struct Call
    {
        QString kind; // "feed" or "search"
        QString query;
        DiscoverSort::Value sort = DiscoverSort::Value::recommended;
        bool motionOnly = false;
        int offset = 0;
    };

    FakeDiscoverService()
        : DiscoverService(nullptr, nullptr, QUrl())
    {
    }

    QCoro::Task<Result<Page>> feed(int offset, CancelToken) override
    {
        calls.append({QStringLiteral("feed"), QString(), DiscoverSort::Value::recommended, false, offset});
        Result<Page> answer = co_await next();
        co_return answer;
    }

    QCoro::Task<Result<Page>> search(QString query, DiscoverSort::Value sort, bool motionOnly, int offset, CancelToken) override
    {
        calls.append({QStringLiteral("search"), query, sort, motionOnly, offset});
        Result<Page> answer = co_await next();
        co_return answer;
    }

    // Answers the oldest waiting call.
    void answer(Result<Page> page)
    {
        QVERIFY(!waiting.empty());
        AnswerWaiter *waiter = waiting.front();
        waiting.pop_front();
        waiter->result = std::move(page);
        Q_EMIT waiter->done();
    }

    QList<Call> calls;

private:
    QCoro::Task<Result<Page>> next()
    {
        auto waiter = std::make_unique<AnswerWaiter>();
        waiting.push_back(waiter.get());
        co_await qCoro(waiter.get(), &AnswerWaiter::done);
        Result<Page> result = waiter->result;
        waiter.release()->deleteLater();
        co_return result;
    }

    std::deque<AnswerWaiter *> waiting;
};
