#pragma once

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <optional>

class UserDefaults;

// Runs vorla-service as the app's backend when no other backend is configured: no
// VORLA_BACKEND_URL and no hosted project saved in the settings. The service listens on a
// loopback port that stays the same from one launch to the next (addresses written into
// other tools' settings must stay valid): the first start picks a free port and remembers it;
// a later start takes a new one only when that port is in use. The service's own messages go
// to a log file; the app reads the address and key it prints, and ends it when the app quits.
class LocalServiceLauncher : public QObject
{
    Q_OBJECT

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
    std::optional<Announcement> announcement() const { return m_announcement; }
    // The user-facing text of a failed start (with the log's path); empty otherwise.
    QString problem() const { return m_problem; }
    quint16 port() const { return m_port; }
    QString logPath() const { return m_options.logPath; }

Q_SIGNALS:
    void started();
    void failed(const QString &problem);

private:
    quint16 choosePort(bool fresh);
    void launch();
    void readOutput();
    void processEnded();
    void fail(const QString &reason);
    void prepareLog() const;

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
};
