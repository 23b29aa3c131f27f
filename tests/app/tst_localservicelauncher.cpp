// The app running its own backend: the local service started as a child on a port that
// stays the same across launches, its address read and handed to every endpoint, a failed
// start told to the user with the log's path.

#include "AppFixture.h"
#include "AppLaunch.h"
#include "BackendReadiness.h"
#include "LocalServiceLauncher.h"
#include "ManualClock.h"
#include "PageSnapshot.h"
#include "QmlTestHelper.h"
#include "QmlWindowRouter.h"
#include "ServiceEndpoints.h"
#include "UserDefaults.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace AppTest;

namespace {

// A stand-in for vorla-service: notes its arguments, then announces itself as the real one does.
const char announcingProgram[] = "#!/bin/sh\n"
                                 "echo \"$@\" > \"$(dirname \"$0\")/arguments\"\n"
                                 "echo starting >&2\n"
                                 "echo \"listening http://127.0.0.1:$4\"\n"
                                 "echo \"anon-key key-123\"\n"
                                 "exec sleep 60\n";
// A service that answers only once the test lets it (a file "go" beside it), as a slow start.
const char heldProgram[] = "#!/bin/sh\n"
                           "while [ ! -e \"$(dirname \"$0\")/go\" ]; do sleep 0.02; done\n"
                           "echo \"listening http://127.0.0.1:$4\"\n"
                           "echo \"anon-key key-123\"\n"
                           "exec sleep 60\n";
// Announces on its first start only; later starts fail until the test lets them (a file "go").
const char onceProgram[] = "#!/bin/sh\n"
                           "here=\"$(dirname \"$0\")\"\n"
                           "echo \"$@\" >> \"$here/starts\"\n"
                           "if [ -e \"$here/started\" ] && [ ! -e \"$here/go\" ]; then\n"
                           "  echo \"vorla-service: the database is damaged\" >&2; exit 1\n"
                           "fi\n"
                           "touch \"$here/started\"\n"
                           "echo \"listening http://127.0.0.1:$4\"\n"
                           "echo \"anon-key key-123\"\n"
                           "exec sleep 60\n";
const char failingProgram[] = "#!/bin/sh\n"
                              "echo \"vorla-service: another vorla-service is using /data\" >&2\n"
                              "exit 1\n";

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

class TestLocalServiceLauncher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void readsTheAnnouncement_data();
    void readsTheAnnouncement();
    void runsOnlyWithoutAConfiguredBackend();
    void pointsEveryEndpointAtTheService();
    void startsOnTheRememberedPort();
    void remembersThePortOfTheFirstStart();
    void movesToANewPortWhenTheOldOneIsTaken();
    void tellsWhyItFailedAndWhereTheLogIs();
    void runsAndStopsTheRealService();
    void startsTheServiceAgainWhenItStops();
    void saysSoWhenItKeepsStopping();
    void endsWithoutRestartingWhenStopped();
    void windowsShowTheProblem_data();
    void windowsShowTheProblem();
    void showsTheFirstWindowBeforeTheServiceAnswers_data();
    void showsTheFirstWindowBeforeTheServiceAnswers();
    void tellsTheAppWhenItsBackendIsKnown_data();
    void tellsTheAppWhenItsBackendIsKnown();

private:
    QString script(const char *text);
    LocalServiceLauncher::Options options(const QString &program) const;

    QTemporaryDir m_dir;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<LocalServiceLauncher> m_launcher;
};

void TestLocalServiceLauncher::init()
{
    m_defaults = std::make_unique<UserDefaults>(m_dir.filePath(QStringLiteral("defaults.json")));
    m_defaults->remove(QLatin1String(LocalServiceLauncher::portKey));
    m_defaults->remove(QLatin1String(LocalServiceLauncher::hostedBackendURLKey));
    m_defaults->remove(QLatin1String(VorlaApp::hasCompletedOnboardingKey));
    for (const char *name : {"go", "started", "starts"})
        QFile::remove(m_dir.filePath(QLatin1String(name)));
    qunsetenv("VORLA_BACKEND_URL");
}

void TestLocalServiceLauncher::cleanup()
{
    for (const char *name : {"VORLA_BACKEND_URL", "VORLA_BACKEND_ANON_KEY", "VORLA_WEB_HOST", "VORLA_MCP_HOST"})
        qunsetenv(name);
    m_launcher.reset();
    m_defaults.reset();
}

QString TestLocalServiceLauncher::script(const char *text)
{
    const QString path = m_dir.filePath(QStringLiteral("vorla-service"));
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text);
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

LocalServiceLauncher::Options TestLocalServiceLauncher::options(const QString &program) const
{
    LocalServiceLauncher::Options options;
    options.program = program;
    options.dataDir = m_dir.filePath(QStringLiteral("data/service"));
    options.logPath = m_dir.filePath(QStringLiteral("data/service.log"));
    return options;
}

void TestLocalServiceLauncher::readsTheAnnouncement_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("key");
    QTest::newRow("both lines") << QByteArray("listening http://127.0.0.1:41234\nanon-key eyJ.a.b\n")
                                << "http://127.0.0.1:41234" << "eyJ.a.b";
    QTest::newRow("no key yet") << QByteArray("listening http://127.0.0.1:41234\n") << QString() << QString();
    QTest::newRow("no port") << QByteArray("listening http://127.0.0.1\nanon-key k\n") << QString() << QString();
    QTest::newRow("not http") << QByteArray("listening file:///etc\nanon-key k\n") << QString() << QString();
    QTest::newRow("another program") << QByteArray("usage: something else\n") << QString() << QString();
}

void TestLocalServiceLauncher::readsTheAnnouncement()
{
    QFETCH(QByteArray, output);
    QFETCH(QString, url);
    const std::optional<LocalServiceLauncher::Announcement> announcement = LocalServiceLauncher::readAnnouncement(output);
    QCOMPARE(announcement.has_value(), !url.isEmpty());
    if (announcement) {
        QCOMPARE(announcement->url.toString(), url);
        QTEST(announcement->anonKey, "key");
    }
}

void TestLocalServiceLauncher::runsOnlyWithoutAConfiguredBackend()
{
    QVERIFY(LocalServiceLauncher::isNeeded(*m_defaults));
    m_defaults->setString(QLatin1String(LocalServiceLauncher::hostedBackendURLKey), QStringLiteral("https://project.example"));
    QVERIFY(!LocalServiceLauncher::isNeeded(*m_defaults));
    m_defaults->remove(QLatin1String(LocalServiceLauncher::hostedBackendURLKey));
    qputenv("VORLA_BACKEND_URL", "https://other.example");
    QVERIFY(!LocalServiceLauncher::isNeeded(*m_defaults));
    qunsetenv("VORLA_BACKEND_URL");
}

void TestLocalServiceLauncher::pointsEveryEndpointAtTheService()
{
    LocalServiceLauncher::pointEndpointsAt(QUrl(QStringLiteral("http://127.0.0.1:41234")), QStringLiteral("key-1"));
    const ServiceEndpoints endpoints = ServiceEndpoints::fromEnvironment();
    QCOMPARE(endpoints.backendProjectURL, QUrl("http://127.0.0.1:41234"));
    QCOMPARE(endpoints.backendAnonKey, "key-1");
    QCOMPARE(endpoints.webHost, QUrl("http://127.0.0.1:41234"));
    QCOMPARE(endpoints.mcpHost, QUrl("http://127.0.0.1:41234"));
    for (const char *name : {"VORLA_BACKEND_URL", "VORLA_BACKEND_ANON_KEY", "VORLA_WEB_HOST", "VORLA_MCP_HOST"})
        qunsetenv(name);
}

void TestLocalServiceLauncher::startsOnTheRememberedPort()
{
    const quint16 port = freePort();
    m_defaults->setInt(QLatin1String(LocalServiceLauncher::portKey), port);
    m_launcher = std::make_unique<LocalServiceLauncher>(options(script(announcingProgram)), m_defaults.get());
    QSignalSpy started(m_launcher.get(), &LocalServiceLauncher::started);
    m_launcher->start();
    QTRY_COMPARE(started.size(), 1);
    QCOMPARE(m_launcher->announcement()->url, QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
    QCOMPARE(m_launcher->announcement()->anonKey, "key-123");
    QFile arguments(m_dir.filePath(QStringLiteral("arguments")));
    QVERIFY(arguments.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(arguments.readAll().trimmed()),
             QStringLiteral("--data-dir %1 --port %2").arg(m_dir.filePath(QStringLiteral("data/service"))).arg(port));
    QFile log(m_dir.filePath(QStringLiteral("data/service.log")));
    QTRY_VERIFY(log.size() > 0);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll(), "starting\n");

    m_launcher->stop();
    QVERIFY(!m_launcher->isRunning());
    QVERIFY(!m_launcher->announcement());
}

void TestLocalServiceLauncher::remembersThePortOfTheFirstStart()
{
    m_launcher = std::make_unique<LocalServiceLauncher>(options(script(announcingProgram)), m_defaults.get());
    QSignalSpy started(m_launcher.get(), &LocalServiceLauncher::started);
    m_launcher->start();
    QTRY_COMPARE(started.size(), 1);
    QVERIFY(m_launcher->port() != 0);
    QCOMPARE(m_defaults->intValue(QLatin1String(LocalServiceLauncher::portKey)), m_launcher->port());
    QCOMPARE(m_launcher->announcement()->url.port(), m_launcher->port());
}

void TestLocalServiceLauncher::movesToANewPortWhenTheOldOneIsTaken()
{
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
    m_defaults->setInt(QLatin1String(LocalServiceLauncher::portKey), taken.serverPort());
    m_launcher = std::make_unique<LocalServiceLauncher>(options(script(announcingProgram)), m_defaults.get());
    QSignalSpy started(m_launcher.get(), &LocalServiceLauncher::started);
    m_launcher->start();
    QTRY_COMPARE(started.size(), 1);
    QVERIFY(m_launcher->port() != taken.serverPort());
    QCOMPARE(m_defaults->intValue(QLatin1String(LocalServiceLauncher::portKey)), m_launcher->port());
}

void TestLocalServiceLauncher::tellsWhyItFailedAndWhereTheLogIs()
{
    const QString log = m_dir.filePath(QStringLiteral("data/service.log"));
    m_launcher = std::make_unique<LocalServiceLauncher>(options(script(failingProgram)), m_defaults.get());
    QSignalSpy failed(m_launcher.get(), &LocalServiceLauncher::failed);
    m_launcher->start();
    QTRY_COMPARE(failed.size(), 1);
    const QString expected = QStringLiteral("Vorla could not start its local service: vorla-service: another "
                                            "vorla-service is using /data. Its log is at %1.")
                                 .arg(log);
    QCOMPARE(failed.first().first().toString(), expected);
    QCOMPARE(m_launcher->problem(), expected);
    QVERIFY(!m_launcher->isRunning());

    LocalServiceLauncher missing(options(QString()), m_defaults.get());
    missing.start();
    QCOMPARE(missing.problem(), QStringLiteral("Vorla could not start its local service: the program "
                                               "vorla-service was not found. Its log is at %1.")
                                    .arg(log));
}

// The answer of "get_trending_samples" at `url`, headers and body.
static QByteArray trendingDesigns(const QUrl &url, const QString &key)
{
    QTcpSocket socket;
    socket.connectToHost(url.host(), quint16(url.port()));
    if (!socket.waitForConnected(5000))
        return {};
    const QByteArray body = "{}";
    socket.write("POST /rest/v1/rpc/get_trending_samples HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + key.toLatin1()
                 + "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size())
                 + "\r\nConnection: close\r\n\r\n" + body);
    QByteArray answer;
    while (socket.state() != QAbstractSocket::UnconnectedState && socket.waitForReadyRead(5000))
        answer += socket.readAll();
    return answer + socket.readAll();
}

void TestLocalServiceLauncher::runsAndStopsTheRealService()
{
    for (int launch = 0; launch < 2; ++launch) {
        // Twice on one folder: the first service let go of it when it was stopped.
        m_launcher = std::make_unique<LocalServiceLauncher>(options(QStringLiteral(VORLA_SERVICE_PROGRAM)), m_defaults.get());
        QSignalSpy started(m_launcher.get(), &LocalServiceLauncher::started);
        m_launcher->start();
        QTRY_VERIFY_WITH_TIMEOUT(started.size() == 1, 20000);
        const QUrl url = m_launcher->announcement()->url;
        QCOMPARE(url.host(), "127.0.0.1");
        QCOMPARE(url.port(), int(m_launcher->port()));
        const QString key = m_launcher->announcement()->anonKey;
        QTcpSocket socket;
        socket.connectToHost(url.host(), quint16(url.port()));
        QVERIFY(socket.waitForConnected(5000));
        // A request carrying its key in the query and a header.
        socket.write("GET /rest/v1/samples?apikey=" + key.toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: "
                     + key.toLatin1() + "\r\nConnection: close\r\n\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(socket.bytesAvailable() > 0 || socket.state() == QAbstractSocket::UnconnectedState, 5000);
        // As soon as it is announced, a new folder's service shows its demo community: the
        // globe of the first screen asks for trending designs right away, and only once.
        const QByteArray trending = trendingDesigns(url, key);
        const QJsonArray designs = QJsonDocument::fromJson(trending.mid(trending.indexOf("\r\n\r\n") + 4)).array();
        QVERIFY2(!designs.isEmpty(), trending.constData());
        m_launcher.reset();

        // The service's messages are in its log, without the key.
        QFile log(m_dir.filePath(QStringLiteral("data/service.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        QVERIFY2(text.contains(QStringLiteral("listening on ") + url.toString()), qPrintable(text));
        QVERIFY2(text.count(QStringLiteral("vorla.service.http: GET /rest/v1/samples 400")) == launch + 1, qPrintable(text));
        QVERIFY(!key.isEmpty() && !text.contains(key));
    }
}

// What the service was started with, one line per start.
static QStringList startsIn(const QTemporaryDir &dir)
{
    QFile starts(dir.filePath(QStringLiteral("starts")));
    if (!starts.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(starts.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The service is killed under the app: it runs again at once on the same port and folder, so
// the addresses the app already uses stay good; stopping again soon after waits a little.
void TestLocalServiceLauncher::startsTheServiceAgainWhenItStops()
{
    ManualClock clock;
    LocalServiceLauncher::Options given = options(script(onceProgram));
    given.clock = &clock;
    QFile go(m_dir.filePath(QStringLiteral("go")));
    QVERIFY(go.open(QIODevice::WriteOnly)); // every start succeeds
    go.close();
    m_launcher = std::make_unique<LocalServiceLauncher>(given, m_defaults.get());
    QSignalSpy started(m_launcher.get(), &LocalServiceLauncher::started);
    QSignalSpy stopped(m_launcher.get(), &LocalServiceLauncher::stopped);
    QSignalSpy restarted(m_launcher.get(), &LocalServiceLauncher::restarted);
    m_launcher->start();
    QTRY_COMPARE(started.size(), 1);
    const quint16 port = m_launcher->port();
    const QString log = m_dir.filePath(QStringLiteral("data/service.log"));

    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("vorla-service stopped; its log is at ") + log));
    ::kill(pid_t(m_launcher->processId()), SIGKILL);
    QTRY_COMPARE(stopped.size(), 1);
    clock.advance(0);
    QTRY_COMPARE(restarted.size(), 1);
    QCOMPARE(started.size(), 1);
    QCOMPARE(m_launcher->announcement()->url, QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
    const QString arguments = QStringLiteral("--data-dir %1 --port %2").arg(m_dir.filePath(QStringLiteral("data/service"))).arg(port);
    QCOMPARE(startsIn(m_dir), (QStringList{arguments, arguments}));
    QCOMPARE(m_launcher->problem(), QString());

    // Stopped again right away: one failure, and the next start waits a second.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("vorla-service stopped; its log is at ") + log));
    ::kill(pid_t(m_launcher->processId()), SIGKILL);
    QTRY_COMPARE(stopped.size(), 2);
    QCOMPARE(m_launcher->failuresInARow(), 1);
    clock.advance(999);
    QVERIFY(!m_launcher->isRunning());
    clock.advance(1);
    QTRY_COMPARE(restarted.size(), 2);
    QCOMPARE(startsIn(m_dir).size(), 3);

    // After a steady run a stop counts as the first again.
    clock.advance(60'000);
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("vorla-service stopped; its log is at ") + log));
    ::kill(pid_t(m_launcher->processId()), SIGKILL);
    QTRY_COMPARE(stopped.size(), 3);
    QCOMPARE(m_launcher->failuresInARow(), 0);
    clock.advance(0);
    QTRY_COMPARE(restarted.size(), 3);
}

// Restarts that keep failing: after three the windows' banner names the log; it goes once
// the service runs again.
void TestLocalServiceLauncher::saysSoWhenItKeepsStopping()
{
    ManualClock clock;
    LocalServiceLauncher::Options given = options(script(onceProgram));
    given.clock = &clock;
    m_launcher = std::make_unique<LocalServiceLauncher>(given, m_defaults.get());
    QSignalSpy started(m_launcher.get(), &LocalServiceLauncher::started);
    QSignalSpy restarted(m_launcher.get(), &LocalServiceLauncher::restarted);
    QSignalSpy problemChanged(m_launcher.get(), &LocalServiceLauncher::problemChanged);
    m_launcher->start();
    QTRY_COMPARE(started.size(), 1);
    const QString log = m_dir.filePath(QStringLiteral("data/service.log"));
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("vorla-service stopped; its log is at ") + log));
    QSignalSpy stopped(m_launcher.get(), &LocalServiceLauncher::stopped);
    ::kill(pid_t(m_launcher->processId()), SIGKILL);
    QTRY_COMPARE(stopped.size(), 1);

    // Restarts at once, then after 1 s and 5 s: each fails.
    const QList<qint64> waits{0, 1000, 5000};
    for (int attempt = 0; attempt < 3; ++attempt) {
        QTRY_COMPARE(m_launcher->failuresInARow(), attempt);
        QVERIFY(m_launcher->problem().isEmpty());
        clock.advance(waits.at(attempt));
        QTRY_COMPARE(startsIn(m_dir).size(), attempt + 2);
        QTRY_COMPARE(m_launcher->failuresInARow(), attempt + 1);
    }
    QCOMPARE(m_launcher->problem(),
             QStringLiteral("Vorla’s local service keeps stopping and could not be started again; Vorla keeps trying. "
                            "Its log is at %1.")
                 .arg(log));
    QCOMPARE(problemChanged.size(), 1);

    // It keeps trying, at the longest pause; once a start succeeds, the banner goes.
    QFile go(m_dir.filePath(QStringLiteral("go")));
    QVERIFY(go.open(QIODevice::WriteOnly));
    go.close();
    clock.advance(15'000);
    QTRY_COMPARE(restarted.size(), 1);
    QCOMPARE(m_launcher->problem(), QString());
    QCOMPARE(problemChanged.size(), 2);
}

// The app quitting ends the service, which is then not started again.
void TestLocalServiceLauncher::endsWithoutRestartingWhenStopped()
{
    ManualClock clock;
    LocalServiceLauncher::Options given = options(script(announcingProgram));
    given.clock = &clock;
    m_launcher = std::make_unique<LocalServiceLauncher>(given, m_defaults.get());
    QSignalSpy started(m_launcher.get(), &LocalServiceLauncher::started);
    QSignalSpy stopped(m_launcher.get(), &LocalServiceLauncher::stopped);
    m_launcher->start();
    QTRY_COMPARE(started.size(), 1);
    m_launcher->stop();
    clock.advance(60'000);
    QVERIFY(!m_launcher->isRunning());
    QVERIFY(stopped.isEmpty());
}

void TestLocalServiceLauncher::windowsShowTheProblem_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("pastOnboarding");
    QTest::newRow("onboarding, signed out") << QStringLiteral("OnboardingWindow") << false;
    QTest::newRow("library, signed in") << QStringLiteral("LibraryWindow") << true;
}

void TestLocalServiceLauncher::windowsShowTheProblem()
{
    QFETCH(QString, window);
    QFETCH(bool, pastOnboarding);
    AppFixture f(pastOnboarding);
    QVERIFY(f.enterPhase(pastOnboarding ? Phase::ready : Phase::signedOut));
    PageSnapshot snapshot(QStringLiteral("app"));
    QVariantMap properties = pastOnboarding ? f.app->libraryWindowProperties() : f.app->onboardingWindowProperties();
    const QString problem = QStringLiteral("Vorla could not start its local service: vorla-service: another vorla-service is "
                                           "using /home/ada/.local/share/Vorla/service. Its log is at "
                                           "/home/ada/.local/share/Vorla/service.log.");
    properties.insert(QStringLiteral("serviceProblem"), problem);
    QVERIFY2(snapshot.load(QStringLiteral("Vorla.App"), window, properties), qPrintable(snapshot.failure()));
    QQuickItem *message = snapshot.item(QStringLiteral("serviceProblem"));
    QVERIFY(message && message->isVisible());
    QCOMPARE(message->property("text").toString(), problem);
    QVERIFY2(snapshot.write(window, QStringLiteral("service-problem")), qPrintable(snapshot.failure()));
}

void TestLocalServiceLauncher::showsTheFirstWindowBeforeTheServiceAnswers_data()
{
    QTest::addColumn<bool>("completedOnboarding");
    QTest::addColumn<bool>("windowFirst");
    QTest::newRow("first launch: the onboarding window at once") << false << true;
    QTest::newRow("onboarding done: the main window waits for the account") << true << false;
}

void TestLocalServiceLauncher::showsTheFirstWindowBeforeTheServiceAnswers()
{
    QFETCH(bool, completedOnboarding);
    QFETCH(bool, windowFirst);
    m_defaults->setBool(QLatin1String(VorlaApp::hasCompletedOnboardingKey), completedOnboarding);
    QmlTestHelper qml;
    QmlWindowRouter windows(&qml.engine());
    AppLaunch launch(&windows, m_defaults.get());
    QSignalSpy ready(&launch, &AppLaunch::backendReady);
    launch.start(options(script(heldProgram)));

    QCOMPARE(launch.showedWindowFirst(), windowFirst);
    QCOMPARE(windows.isWindowOpen(QStringLiteral("onboarding")), windowFirst);
    if (windowFirst) {
        QQuickWindow *window = windows.window(QStringLiteral("onboarding"));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The first step is drawn, and waits for the application before it takes input.
        auto *email = window->findChild<QQuickItem *>(QStringLiteral("emailButton"));
        QVERIFY(email && email->isVisible());
        QVERIFY(!email->isEnabled());
        QVERIFY(window->property("onboarding").value<QObject *>() == nullptr);
    }
    QVERIFY(ready.isEmpty());
    QVERIFY(!BackendReadiness::shared().isReady());
    QVERIFY(qEnvironmentVariable("VORLA_BACKEND_URL").isEmpty());

    QFile go(m_dir.filePath(QStringLiteral("go")));
    QVERIFY(go.open(QIODevice::WriteOnly));
    go.close();
    QTRY_COMPARE(ready.size(), 1);
    QCOMPARE(ready.first().first().toString(), QString());
    QVERIFY(launch.isBackendReady());
    QVERIFY(BackendReadiness::shared().isReady());
    QCOMPARE(qEnvironmentVariable("VORLA_BACKEND_URL"), QStringLiteral("http://127.0.0.1:%1").arg(launch.service()->port()));
    QCOMPARE(qEnvironmentVariable("VORLA_BACKEND_ANON_KEY"), QStringLiteral("key-123"));
    QVERIFY2(qml.warnings().filter(QStringLiteral("qrc:")).isEmpty(), qPrintable(qml.warnings().join('\n')));
    launch.stop();
    QVERIFY(!launch.service()->isRunning());
}

void TestLocalServiceLauncher::tellsTheAppWhenItsBackendIsKnown_data()
{
    QTest::addColumn<bool>("runsTheService");
    QTest::addColumn<QString>("problem");
    QTest::newRow("a configured backend: at once") << false << QString();
    QTest::newRow("the service failed: with why") << true
                                                  << QStringLiteral("Vorla could not start its local service: vorla-service: "
                                                                    "another vorla-service is using /data. Its log is at %1.");
}

void TestLocalServiceLauncher::tellsTheAppWhenItsBackendIsKnown()
{
    QFETCH(bool, runsTheService);
    QFETCH(QString, problem);
    QmlTestHelper qml;
    QmlWindowRouter windows(&qml.engine());
    AppLaunch launch(&windows, m_defaults.get());
    QSignalSpy ready(&launch, &AppLaunch::backendReady);
    launch.start(runsTheService ? std::optional(options(script(failingProgram))) : std::nullopt);
    QTRY_COMPARE(ready.size(), 1);
    QCOMPARE(ready.first().first().toString(),
             problem.isEmpty() ? problem : problem.arg(m_dir.filePath(QStringLiteral("data/service.log"))));
    QCOMPARE(launch.showedWindowFirst(), runsTheService);
    QVERIFY(BackendReadiness::shared().isReady());
    QVERIFY(qEnvironmentVariable("VORLA_BACKEND_URL").isEmpty());
}

QTEST_MAIN(TestLocalServiceLauncher)
#include "tst_localservicelauncher.moc"
