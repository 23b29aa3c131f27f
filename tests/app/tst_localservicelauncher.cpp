// The app running its own backend: the local service started as a child on a port that
// stays the same across launches, its address read and handed to every endpoint, a failed
// start told to the user with the log's path.

#include "AppFixture.h"
#include "AppLaunch.h"
#include "BackendReadiness.h"
#include "LocalServiceLauncher.h"
#include "PageSnapshot.h"
#include "QmlTestHelper.h"
#include "QmlWindowRouter.h"
#include "ServiceEndpoints.h"
#include "UserDefaults.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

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
    QFile::remove(m_dir.filePath(QStringLiteral("go")));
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
