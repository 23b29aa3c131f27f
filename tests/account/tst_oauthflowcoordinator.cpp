#include "ManualClock.h"
#include "OAuthFlowCoordinator.h"

#include <QTest>

namespace {

struct Session
{
    QString accessToken;
};
enum class SignInError { browserFailed };

using Coordinator = OAuthFlowCoordinator<Session, SignInError>;
using Result = std::expected<Session, Coordinator::Failure>;

// Stands in for the browser: the flow waits until the test "answers" or the flow is cancelled.
struct Browser
{
    ManualClock *clock;
    bool ignoreCancel = false; // a flow that still produces a session after a stop request
    int opened = 0;

    Coordinator::Operation flow(std::expected<Session, SignInError> answer)
    {
        return [this, answer](CancelToken token) -> QCoro::Task<std::expected<Session, SignInError>> {
            return wait(this, answer, token);
        };
    }

    static QCoro::Task<std::expected<Session, SignInError>> wait(Browser *self,
                                                                  std::expected<Session, SignInError> answer,
                                                                  CancelToken token)
    {
        ++self->opened;
        const bool finished = co_await self->clock->sleep(std::chrono::seconds(10),
                                                          self->ignoreCancel ? CancelToken() : token,
                                                          ClockKind::Monotonic);
        if (!finished)
            co_return std::unexpected(SignInError::browserFailed);
        co_return answer;
    }
};

QCoro::Task<> collect(Coordinator *c, Coordinator::Operation op, std::optional<Result> *out)
{
    *out = co_await c->run(std::move(op));
}

template<typename T>
bool holds(const std::optional<Result> &r)
{
    return r && !r->has_value() && std::holds_alternative<T>(r->error());
}

} // namespace

class TestOAuthFlowCoordinator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secondFlowIsRefusedWhileOneRuns()
    {
        ManualClock clock;
        Browser browser{&clock};
        Coordinator coordinator;
        std::optional<Result> first, second;
        collect(&coordinator, browser.flow(Session{"tok"}), &first);
        collect(&coordinator, browser.flow(Session{"other"}), &second);

        QVERIFY(holds<Coordinator::FlowError>(second));
        QCOMPARE(std::get<Coordinator::FlowError>(second->error()), Coordinator::FlowError::alreadyInProgress);
        QCOMPARE(browser.opened, 1);
        QVERIFY(!first);

        clock.advance(10'000);
        QVERIFY(first && first->has_value());
        QCOMPARE(first->value().accessToken, QStringLiteral("tok"));
        QVERIFY(!coordinator.isRunning());

        std::optional<Result> third;
        collect(&coordinator, browser.flow(std::unexpected(SignInError::browserFailed)), &third);
        QCOMPARE(browser.opened, 2);
        clock.advance(10'000);
        QVERIFY(holds<SignInError>(third)); // the operation's own error passes through
    }

    void stopCancelsTheRunningFlow()
    {
        ManualClock clock;
        Browser browser{&clock};
        Coordinator coordinator;
        std::optional<Result> result;
        collect(&coordinator, browser.flow(Session{"tok"}), &result);
        bool windowEnded = false;
        bool stopped = false;
        [](Coordinator *c, bool *ended, bool *done) -> QCoro::Task<> {
            co_await c->stop([ended] { *ended = true; });
            *done = true;
        }(&coordinator, &windowEnded, &stopped);
        ManualClock::flush();
        QVERIFY(windowEnded);
        QVERIFY(stopped);
        QVERIFY(holds<CancellationError>(result));
        QVERIFY(!coordinator.isRunning());
    }

    void aSessionProducedAfterStopIsDropped()
    {
        ManualClock clock;
        Browser browser{&clock, /*ignoreCancel*/ true};
        Coordinator coordinator;
        std::optional<Result> result;
        collect(&coordinator, browser.flow(Session{"late"}), &result);
        bool stopped = false;
        [](Coordinator *c, bool *done) -> QCoro::Task<> {
            co_await c->stop();
            *done = true;
        }(&coordinator, &stopped);
        ManualClock::flush();
        QVERIFY(!stopped); // the flow has not finished yet, so stop still waits
        QVERIFY(coordinator.isRunning());
        std::optional<Result> refused;
        collect(&coordinator, browser.flow(Session{"x"}), &refused);
        QVERIFY(holds<Coordinator::FlowError>(refused));

        clock.advance(10'000);
        QVERIFY(stopped);
        QVERIFY(holds<CancellationError>(result));
    }

    void stopWithoutAFlowReturnsAtOnce()
    {
        Coordinator coordinator;
        bool stopped = false;
        bool ended = false;
        [](Coordinator *c, bool *e, bool *done) -> QCoro::Task<> {
            co_await c->stop([e] { *e = true; });
            *done = true;
        }(&coordinator, &ended, &stopped);
        QVERIFY(stopped);
        QVERIFY(!ended);
    }
};

QTEST_GUILESS_MAIN(TestOAuthFlowCoordinator)
#include "tst_oauthflowcoordinator.moc"
