#include "DBusRoundTrip.h"
#include "FakeBackendSession.h"
#include "FreedesktopNotificationBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using FakeBackendSession::await;

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");

} // namespace

// A notification daemon for the test's own bus: records what it was asked to show, and answers
// Notify when the test says so (`answerShown`), so that a tap can follow the answer at once.
class FakeNotificationDaemon : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Shown
    {
        QString appName;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };
    QList<Shown> shown;
    QList<QDBusMessage> unanswered;
    uint nextId = 41;

    // Answers the oldest Notify with its id, through the connection the daemon serves on.
    void answerShown(const QDBusConnection &through) { through.send(unanswered.takeFirst().createReply(++nextId)); }

public Q_SLOTS:
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }
    uint Notify(const QString &appName, uint, const QString &icon, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &hints, int)
    {
        shown.append({appName, icon, summary, body, actions, hints});
        setDelayedReply(true);
        unanswered.append(message());
        return 0;
    }
};

// The desktop's notification service over D-Bus, against a private bus with a fake daemon.
class TestNotificationBus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (program.isEmpty())
            QSKIP("dbus-daemon is not installed");
        m_daemon.start(program, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                 QStringLiteral("--print-address=1")});
        QVERIFY(m_daemon.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(m_daemon.canReadLine(), 5000);
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        QVERIFY(!m_address.isEmpty());
    }

    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("app"));
        QDBusConnection::disconnectFromBus(QStringLiteral("daemon"));
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }

    // No notification service on the bus, or no bus: the request cannot be made (not a "no"
    // the user gave), so the push service can say that the service is missing.
    void withoutADaemonNothingIsDecided()
    {
        FreedesktopNotificationBus bus(QDBusConnection::connectToBus(m_address, QStringLiteral("app")));
        QCOMPARE(await(bus.authorizationStatus()), NotificationBus::unavailable);
        QCOMPARE(await(bus.requestAuthorization()), std::nullopt);

        FreedesktopNotificationBus noBus(QDBusConnection(QStringLiteral("no such connection")));
        QCOMPARE(await(noBus.authorizationStatus()), NotificationBus::unavailable);
        QCOMPARE(await(noBus.requestAuthorization()), std::nullopt); // the request itself fails
    }

    void aDaemonAuthorizesAndShowsAndReportsTaps()
    {
        QDBusConnection daemonConnection = QDBusConnection::connectToBus(m_address, QStringLiteral("daemon"));
        FakeNotificationDaemon daemon;
        QVERIFY(daemonConnection.registerObject(path, &daemon, QDBusConnection::ExportAllSlots));
        QVERIFY(daemonConnection.registerService(service));

        FreedesktopNotificationBus bus(QDBusConnection::connectToBus(m_address, QStringLiteral("app")));
        QCOMPARE(await(bus.authorizationStatus()), NotificationBus::authorized);
        QCOMPARE(await(bus.requestAuthorization()), std::optional<bool>(true));

        const QVariantMap info{{QStringLiteral("url"), QStringLiteral("https://vorla.app/discover")}};
        bus.post(QStringLiteral("New designs"), QStringLiteral("12 picks for you"), info);
        QTRY_COMPARE(daemon.shown.size(), 1);
        QCOMPARE(daemon.shown[0].appName, QStringLiteral("Vorla"));
        QCOMPARE(daemon.shown[0].summary, QStringLiteral("New designs"));
        QCOMPARE(daemon.shown[0].body, QStringLiteral("12 picks for you"));
        QCOMPARE(daemon.shown[0].actions, (QStringList{"default", "Open"}));
        // The installed desktop entry and icon share the application's id.
        QCOMPARE(daemon.shown[0].icon, QStringLiteral("app.vorla.Vorla"));
        QCOMPARE(daemon.shown[0].hints.value("desktop-entry").toString(), QStringLiteral("app.vorla.Vorla"));

        QSignalSpy taps(&bus, &NotificationBus::tapped);
        const auto invoke = [&](uint id) {
            QDBusMessage signal = QDBusMessage::createSignal(path, service, QStringLiteral("ActionInvoked"));
            signal << id << QStringLiteral("default");
            daemonConnection.send(signal);
        };
        // The taps come right behind the notification's id, and reach the app before it has
        // handled the id: a blocking call through the app's connection, made without handling
        // events, comes back only after the app's connection took in all three.
        daemon.answerShown(daemonConnection);
        invoke(7); // another program's notification
        invoke(42);
        const QDBusMessage behindTaps = daemonConnection.call(
            QDBusMessage::createMethodCall(QDBusConnection(QStringLiteral("app")).baseService(),
                                           QStringLiteral("/app/vorla/test/roundTrip"),
                                           QStringLiteral("app.vorla.Test"), QStringLiteral("RoundTrip")),
            QDBus::Block);
        QCOMPARE(behindTaps.type(), QDBusMessage::ErrorMessage);
        QTRY_COMPARE(taps.count(), 1);
        QCOMPARE(taps[0][0].toMap(), info);
        invoke(42); // answered already
        QVERIFY(DBusRoundTrip::roundTrip(daemonConnection, QDBusConnection(QStringLiteral("app"))));
        QCOMPARE(taps.count(), 1);

        daemonConnection.unregisterService(service);
        daemonConnection.unregisterObject(path);
    }

private:
    QProcess m_daemon;
    QString m_address;
};

QTEST_GUILESS_MAIN(TestNotificationBus)
#include "tst_notificationbus.moc"
