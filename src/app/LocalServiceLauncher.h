#pragma once

#include "Clock.h"
#include "TaskHandle.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <qqmlintegration.h>

#include <chrono>
#include <optional>

class UserDefaults;

// Runs vorla-service as the app's backend when no other backend is configured: no
// VORLA_BACKEND_URL and no hosted project saved in the settings. The service listens on a
// loopback port that stays the same from one launch to the next (addresses written into
// other tools' settings must stay valid): the first start picks a free port and remembers it;
// a later start takes a new one only when that port is in use. The service's own messages go
// to a log file; the app reads the address and key it prints, and ends it when the app quits.
//
// When the running service stops on its own (killed, crashed, out of memory) it is started
// again on the same port and folder, so that the addresses the app already uses stay good:
// at once the first time, then after growing pauses while it keeps stopping. A service that
// stops again soon after it came back, or a restart that does not come up, counts as a
// failure; after a few failures in a row `problem` says so and names the log, and it clears
// once the service is back.
class LocalServiceLauncher : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app starts its local service")
    // The user-facing text of a failed start, or of a service that keeps stopping; empty otherwise.
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)

public:
    // Settings: the remembered port, and a hosted project chosen instead of the local service.
    static constexpr auto portKey = "localServicePort";
    static constexpr auto hostedBackendURLKey = "hostedBackendURL";
    static constexpr auto hostedBackendAnonKeyKey = "hostedBackendAnonKey";

    struct Options
    {
        QString program;  // the vorla-service executable
        QString dataDir;  // its data folder
        QString logPath;  // where its messages go (appended)
        std::chrono::milliseconds startTimeout{20000};
        // The pause before each restart after the service stopped, by the number of failures
        // in a row before it; the last one repeats.
        QList<std::chrono::milliseconds> restartDelays{std::chrono::milliseconds(0), std::chrono::seconds(1),
                                                       std::chrono::seconds(5), std::chrono::seconds(15),
                                                       std::chrono::seconds(30)};
        // A service that stops sooner than this after it came back failed to come back.
        std::chrono::milliseconds stableAfter{std::chrono::seconds(30)};
        // Failures in a row after which `problem` tells the user.
        int failuresBeforeProblem = 3;
        // Paces the restarts.
        Clock *clock = Clock::system();
    };

    // What the service printed once it listens.
    struct Announcement
    {
        QUrl url;
        QString anonKey;
    };

    LocalServiceLauncher(Options options, UserDefaults *defaults, QObject *parent = nullptr);
    ~LocalServiceLauncher() override;

    // The installed program beside the app, then the one of a build tree, then the PATH.
    static QString defaultProgram();
    // "<XDG data>/Vorla/service" and "<XDG data>/Vorla/service.log".
    static Options defaultOptions();
    // True unless VORLA_BACKEND_URL is set or the settings name a hosted project.
    static bool isNeeded(const UserDefaults &defaults);
    // Points the process's backend, web and MCP endpoints at `url` (with the project key),
    // before the first read of ServiceEndpoints::current().
    static void pointEndpointsAt(const QUrl &url, const QString &anonKey);
    // The saved hosted project, when one is saved.
    static void pointEndpointsAtHostedProject(const UserDefaults &defaults);
    // The address and key of the service's first two lines ("listening <url>", "anon-key <key>").
    static std::optional<Announcement> readAnnouncement(const QByteArray &output);

    // Starts the service; `started` or `failed` follows once.
    void start();
    // Ends the service (terminate, then kill) and waits briefly for it.
    void stop();

    bool isRunning() const;
    // The running service's process id; 0 without one.
    qint64 processId() const;
    std::optional<Announcement> announcement() const { return m_announcement; }
    // The user-facing text of a failed start or of a service that keeps stopping (with the
    // log's path); empty otherwise.
    QString problem() const { return m_problem; }
    // Failed restarts in a row since the service last ran steadily.
    int failuresInARow() const { return m_failures; }
    quint16 port() const { return m_port; }
    QString logPath() const { return m_options.logPath; }

Q_SIGNALS:
    void started();
    void failed(const QString &problem);
    // The running service stopped on its own; a restart follows.
    void stopped();
    // It listens again on the same address, with the same key.
    void restarted();
    void problemChanged();

private:
    quint16 choosePort(bool fresh);
    void launch();
    void readOutput();
    void processEnded();
    void fail(const QString &reason);
    void prepareLog() const;
    void announced();
    void runningServiceEnded();
    void restartFailed();
    void scheduleRestart();
    static QCoro::Task<> restartAfter(QPointer<LocalServiceLauncher> self, std::chrono::milliseconds delay,
                                      CancelToken token);
    void discardProcess();
    void setProblem(const QString &problem);

    Options m_options;
    QPointer<UserDefaults> m_defaults;
    QPointer<QProcess> m_process; // a child of the launcher
    QTimer m_timeout;
    QByteArray m_output;
    std::optional<Announcement> m_announcement;
    QString m_problem;
    quint16 m_port = 0;
    bool m_retried = false;
    bool m_done = false;
    // The process now starting replaces one that stopped.
    bool m_restarting = false;
    // The running service replaced one that stopped.
    bool m_cameBack = false;
    int m_failures = 0;
    qint64 m_announcedAtMs = 0;
    TaskHandle m_restart;
};
