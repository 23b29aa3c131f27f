#include "UpdateFeedChecker.h"

#include "AlertPresenter.h"
#include "AppInfo.h"
#include "Clock.h"
#include "NetworkReplyPtr.h"
#include "UpdateVersion.h"
#include "UpdaterDelegateBridge.h"
#include "UrlOpener.h"
#include "UserDefaults.h"

#include <QCoroNetworkReply>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include <algorithm>

Q_LOGGING_CATEGORY(lcUpdates, "vorla.updater")

namespace {

QString versionTitle(const QString &version)
{
    return QStringLiteral("Vorla ") + version;
}

} // namespace

UpdateFeedChecker::UpdateFeedChecker(Environment environment, UpdaterDelegateBridge *delegate, AlertPresenter *alerts,
                                     QObject *parent)
    : QObject(parent)
    , m_env(std::move(environment))
    , m_delegate(delegate)
    , m_alerts(alerts)
    , m_network(new QNetworkAccessManager(this))
{
    if (m_env.currentVersion.isEmpty())
        m_env.currentVersion = AppInfo::version();
}

UpdateFeedChecker::~UpdateFeedChecker()
{
    m_schedule.cancel();
}

void UpdateFeedChecker::setCanCheck(bool canCheck)
{
    if (m_canCheck == canCheck)
        return;
    m_canCheck = canCheck;
    Q_EMIT canCheckForUpdatesChanged();
}

bool UpdateFeedChecker::isAllowedFeedURL(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    return url.host() == QLatin1String("localhost") || QHostAddress(url.host()).isLoopback();
}

std::optional<UpdateItem> UpdateFeedChecker::parseFeed(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject feed = document.object();
    const QJsonValue version = feed.value(QLatin1String("version"));
    if (!version.isString() || !UpdateVersion::parse(version.toString()).isValid())
        return std::nullopt;
    UpdateItem item;
    item.displayVersion = version.toString().trimmed();
    const QUrl page(feed.value(QLatin1String("release_page")).toString(), QUrl::StrictMode);
    if (page.isValid() && page.scheme() == QLatin1String("https") && !page.host().isEmpty()
        && page.userInfo().isEmpty())
        item.releasePage = page;
    return item;
}

bool UpdateFeedChecker::start()
{
    if (m_started)
        return false;
    m_started = true;
    // A build without a feed has no automatic checks; one the user asks for says it has none.
    if (!m_env.feedURL.isEmpty()) {
        if (!m_env.defaults->dateValue(QLatin1String(lastCheckTimeKey)))
            m_env.defaults->setDate(QLatin1String(lastCheckTimeKey), m_env.clock->now());
        m_schedule = TaskHandle::start([this](CancelToken cancel) { return scheduleLoop(cancel); });
    }
    setCanCheck(true);
    return true;
}

void UpdateFeedChecker::checkForUpdates()
{
    if (m_canCheck)
        runCheck(true);
}

void UpdateFeedChecker::checkForUpdatesInBackground()
{
    if (m_canCheck)
        runCheck(false);
}

QCoro::Task<> UpdateFeedChecker::scheduleLoop(CancelToken cancel)
{
    const QPointer<UpdateFeedChecker> self(this);
    Clock *clock = m_env.clock;
    for (;;) {
        const QDateTime last = m_env.defaults->dateValue(QLatin1String(lastCheckTimeKey)).value_or(clock->now());
        const qint64 sinceLast = std::max<qint64>(0, last.msecsTo(clock->now()));
        const qint64 intervalMs = qint64(m_interval.count()) * 1000;
        const std::chrono::milliseconds wait(std::max<qint64>(0, intervalMs - sinceLast));
        const bool slept = co_await clock->sleep(wait, cancel, ClockKind::BootTime);
        if (!slept || cancel.isCancelled() || !self)
            co_return;
        if (m_checking)
            continue; // a check the user asked for is running; it counts as this one
        co_await runCheck(false);
        if (!self || cancel.isCancelled())
            co_return;
    }
}

QCoro::Task<> UpdateFeedChecker::runCheck(bool userInitiated)
{
    const QPointer<UpdateFeedChecker> self(this);
    if (m_env.feedURL.isEmpty()) { // a build without a feed has nothing to ask
        const QPointer<AlertPresenter> alerts(m_alerts);
        if (!userInitiated || !alerts)
            co_return;
        setCanCheck(false);
        co_await alerts->inform(QStringLiteral("Could not check for updates"), QString::fromUtf8(noFeedMessage));
        if (self)
            setCanCheck(true);
        co_return;
    }
    m_checking = true;
    setCanCheck(false);
    m_env.defaults->setDate(QLatin1String(lastCheckTimeKey), m_env.clock->now());
    const std::optional<UpdateItem> item = co_await fetchFeed();
    if (!self)
        co_return;
    const bool newer = item && UpdateVersion::compare(UpdateVersion::parse(item->displayVersion),
                                                      UpdateVersion::parse(m_env.currentVersion)) > 0;
    if (!item)
        qCInfo(lcUpdates, "The update feed could not be read.");
    else if (newer)
        m_delegate->didFindValidUpdate(*item);
    else
        m_delegate->didNotFindUpdate();
    if (userInitiated && m_alerts) {
        co_await presentOutcome(item, newer);
        if (!self)
            co_return;
    }
    m_checking = false;
    setCanCheck(true);
}

QCoro::Task<> UpdateFeedChecker::presentOutcome(std::optional<UpdateItem> item, bool newer)
{
    const QPointer<AlertPresenter> alerts(m_alerts);
    if (newer) {
        co_await presentFound(*item);
        co_return;
    }
    const QString title = item ? QStringLiteral("You’re up to date") : QStringLiteral("Could not check for updates");
    const QString message = item ? versionTitle(m_env.currentVersion) + QStringLiteral(" is the newest version available.")
                                 : QStringLiteral("The update information could not be loaded. Try again later.");
    co_await alerts->inform(title, message);
}

QCoro::Task<> UpdateFeedChecker::presentFound(UpdateItem item)
{
    const QPointer<AlertPresenter> alerts(m_alerts);
    AlertPresenter::Alert alert;
    alert.title = QStringLiteral("A new version of Vorla is available");
    alert.message = versionTitle(item.displayVersion) + QStringLiteral(" is available. You have ")
                    + m_env.currentVersion + QLatin1Char('.');
    if (item.releasePage.isEmpty()) {
        co_await alerts->ask(alert);
        co_return;
    }
    alert.message += QStringLiteral(" Open the release page to download it.");
    alert.buttons = {{QStringLiteral("Later"), AlertPresenter::Cancel},
                     {QStringLiteral("Open Release Page"), AlertPresenter::Default}};
    const int choice = co_await alerts->ask(alert);
    if (choice == 1)
        UrlOpener::shared()->open(item.releasePage);
}

QCoro::Task<std::optional<UpdateItem>> UpdateFeedChecker::fetchFeed()
{
    if (!isAllowedFeedURL(m_env.feedURL)) {
        qCWarning(lcUpdates, "The update feed address is not https; no check is made.");
        co_return std::nullopt;
    }
    QNetworkRequest request(m_env.feedURL);
    request.setTransferTimeout(int(requestTimeout.count()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setRawHeader("Accept", "application/json");
    NetworkReplyPtr reply(m_network->get(request));
    co_await reply.get();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
        co_return std::nullopt;
    const QByteArray body = reply->read(maximumFeedBytes + 1);
    if (body.size() > maximumFeedBytes)
        co_return std::nullopt;
    co_return parseFeed(body);
}
