#pragma once

#include "Clock.h"
#include "SocialSignInError.h"
#include "TaskHandle.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <expected>
#include <functional>
#include <optional>

// One browser step of a sign-in: opens the sign-in page in the person's browser and waits for
// the "vorla://auth-callback" address that the browser hands to the app (through a second
// launch, see SingleInstance). A browser tab cannot tell us it was closed, so the step also ends
// as cancelled when the person cancels in the app or after `timeout` without an answer. Where
// no browser could be opened the step waits all the same, its page in `unopenedUrl`, for the
// person to open it in a browser by hand.
//
// The result is delivered once; later callbacks or cancels only find the step finished.
class BrowserAuthorization : public QObject
{
    Q_OBJECT

public:
    using Result = std::expected<QString, SocialSignInError>; // the callback URL as handed over
    // Opens a URL in the browser and answers once the desktop has: false when nothing could
    // open it.
    using Opener = std::function<QCoro::Task<bool>(QUrl)>;

    static constexpr std::chrono::minutes timeout{10};

    explicit BrowserAuthorization(Clock *clock, QObject *parent = nullptr);
    ~BrowserAuthorization() override;

    // Opens `url` and waits for the outcome. Ends with CancellationError as soon as `token` is
    // cancelled; a step cancelled before it runs ends at once without opening anything.
    QCoro::Task<Result> run(QUrl url, Opener opener, CancelToken token);

    // True from creation until the outcome is known.
    bool isPending() const { return !m_result.has_value(); }
    // The page no browser could be opened on, while the step waits; empty otherwise.
    QUrl unopenedUrl() const { return isPending() ? m_unopenedUrl : QUrl(); }

    // The browser handed back `urlText`: a valid callback finishes the step with it, anything
    // else fails it at the callback stage (described without its values).
    void deliverCallback(const QString &urlText);
    // The person cancelled, or sign-out ended the step.
    void cancel();

Q_SIGNALS:
    void finished();
    void browserNotOpened();

private:
    void finish(Result result);
    QCoro::Task<> expireAfterTimeout(CancelToken token);

    Clock *m_clock;
    std::optional<Result> m_result;
    QUrl m_unopenedUrl;
    TaskHandle m_timeout;
};
