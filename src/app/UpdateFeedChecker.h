#pragma once

#include "TaskHandle.h"
#include "UpdateItem.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <optional>

class AlertPresenter;
class Clock;
class QNetworkAccessManager;
class UpdaterDelegateBridge;
class UserDefaults;

// Checks the update feed for a newer release of the app: automatically once per interval while
// started, and when the user asks. The feed is a small JSON document,
//
//   {"version": "1.10.0", "release_page": "https://vorla.app/releases/1.10.0"}
//
// read over https (or from this computer, for local runs). The checker only tells: it reports
// the outcome to its delegate and, for a check the user asked for, says what it found in an
// alert that offers to open the release page in the browser. It never downloads or runs code.
// canCheckForUpdates is false until it is started and while a check runs.
class UpdateFeedChecker : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)

public:
    static constexpr std::chrono::milliseconds requestTimeout{30'000};
    static constexpr qint64 maximumFeedBytes = 64 * 1024;
    static constexpr auto lastCheckTimeKey = "vorla.updates.lastCheckTime";
    // What a check the user asked for answers when the build has no update feed.
    static constexpr auto noFeedMessage = "No update feed is configured for this build. Update Vorla the way you installed it.";

    struct Environment
    {
        UserDefaults *defaults = nullptr;
        Clock *clock = nullptr;
        QUrl feedURL;
        QString currentVersion; // empty: AppInfo::version()
    };

    UpdateFeedChecker(Environment environment, UpdaterDelegateBridge *delegate, AlertPresenter *alerts,
                      QObject *parent = nullptr);
    ~UpdateFeedChecker() override;

    bool canCheckForUpdates() const { return m_canCheck; }
    std::chrono::seconds automaticCheckInterval() const { return m_interval; }
    void setAutomaticCheckInterval(std::chrono::seconds interval) { m_interval = interval; }
    QString currentVersion() const { return m_env.currentVersion; }

    // Starts the automatic checks: the first one is due an interval after the last check made
    // on this computer (after this start when there was none). True when it started now.
    bool start();
    // The check the user asked for: its outcome is shown in an alert.
    Q_INVOKABLE void checkForUpdates();
    // A check without any alert.
    void checkForUpdatesInBackground();

    // The feed's item when `body` is a feed naming a readable version; nullopt otherwise.
    static std::optional<UpdateItem> parseFeed(const QByteArray &body);
    // The feed may be read from this URL: https, or http to this computer.
    static bool isAllowedFeedURL(const QUrl &url);

Q_SIGNALS:
    void canCheckForUpdatesChanged();

private:
    void setCanCheck(bool canCheck);
    QCoro::Task<> runCheck(bool userInitiated);
    QCoro::Task<std::optional<UpdateItem>> fetchFeed();
    QCoro::Task<> scheduleLoop(CancelToken cancel);
    QCoro::Task<> presentOutcome(std::optional<UpdateItem> item, bool newer);
    QCoro::Task<> presentFound(UpdateItem item);

    Environment m_env;
    UpdaterDelegateBridge *m_delegate;
    QPointer<AlertPresenter> m_alerts;
    QNetworkAccessManager *m_network;
    std::chrono::seconds m_interval{3600};
    TaskHandle m_schedule;
    bool m_started = false;
    bool m_checking = false;
    bool m_canCheck = false;
};
