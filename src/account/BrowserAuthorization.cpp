#include "BrowserAuthorization.h"

#include "AuthCallback.h"
#include "AuthLog.h"

#include <QCoroSignal>
#include <QPointer>

BrowserAuthorization::BrowserAuthorization(Clock *clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
}

BrowserAuthorization::~BrowserAuthorization()
{
    m_timeout.cancel();
}

QCoro::Task<BrowserAuthorization::Result> BrowserAuthorization::run(QUrl url, Opener opener, CancelToken token)
{
    QPointer<BrowserAuthorization> self(this);
    if (token.isCancelled())
        finish(std::unexpected(SocialSignInError(CancellationError{})));
    if (m_result) {
        Result early = *m_result;
        co_return early;
    }
    if (CancelState *state = token.state()) {
        connect(state, &CancelState::cancelRequested, this,
                [this] { finish(std::unexpected(SocialSignInError(CancellationError{}))); });
    }
    m_timeout = TaskHandle::start([this](CancelToken timerToken) { return expireAfterTimeout(timerToken); });
    if (!opener) {
        finish(std::unexpected(SocialSignInError(SocialAuthFailure{SocialAuthFailure::Stage::browser,
                                                                   QStringLiteral("session did not start")})));
    } else {
        QCoro::Task<bool> opening = opener(url);
        const bool opened = co_await std::move(opening);
        if (!self)
            co_return Result(std::unexpected(SocialSignInError(CancellationError{})));
        if (!opened && !m_result) {
            // The person can still open the page by hand: the callback comes back all the same.
            qCInfo(lcAccountAuth, "No browser could be opened for the sign-in page; it waits to be opened by hand.");
            m_unopenedUrl = url;
            Q_EMIT browserNotOpened();
        }
    }
    if (!m_result)
        co_await qCoro(this, &BrowserAuthorization::finished);
    if (!self || !m_result)
        co_return Result(std::unexpected(SocialSignInError(CancellationError{})));
    Result result = *m_result;
    co_return result;
}

QCoro::Task<> BrowserAuthorization::expireAfterTimeout(CancelToken token)
{
    QPointer<BrowserAuthorization> self(this);
    const bool expired = co_await m_clock->sleep(timeout, token, ClockKind::BootTime);
    if (!expired || !self)
        co_return;
    qCInfo(lcAccountAuth, "The browser sign-in got no answer in time and was cancelled.");
    finish(std::unexpected(SocialSignInError(SocialAuthError::cancelled)));
}

void BrowserAuthorization::deliverCallback(const QString &urlText)
{
    if (AuthCallback::isValidAuthCallbackURL(urlText)) {
        finish(urlText);
        return;
    }
    const QString detail = urlText.isEmpty() ? QStringLiteral("no URL")
                                             : AuthCallback::authCallbackLogDescription(urlText);
    finish(std::unexpected(SocialSignInError(SocialAuthFailure{SocialAuthFailure::Stage::callback, detail})));
}

void BrowserAuthorization::cancel()
{
    finish(std::unexpected(SocialSignInError(SocialAuthError::cancelled)));
}

void BrowserAuthorization::finish(Result result)
{
    if (m_result)
        return;
    m_result = std::move(result);
    m_timeout.cancel();
    Q_EMIT finished();
}
