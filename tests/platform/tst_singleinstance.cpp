#include "SingleInstance.h"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>

class TestSingleInstance : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString name(const char *n) const { return m_dir.filePath(QString::fromLatin1(n)); }

    // A second launch runs in another process; its blocking client side runs off this thread
    // here so the running instance can answer.
    static bool launchSecond(const QString &serverName, const QStringList &arguments)
    {
        auto future = QtConcurrent::run([serverName, arguments] {
            SingleInstance second(serverName);
            return second.claim(arguments);
        });
        if (!QTest::qWaitFor([&future] { return future.isFinished(); }, 10'000))
            return false;
        return future.result();
    }

private Q_SLOTS:
    void secondLaunchForwardsItsURL_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("callback URL") << QStringList{"vorla://auth-callback?code=abc"};
        QTest::newRow("plain reopen") << QStringList{};
        QTest::newRow("capture command") << QStringList{"--capture"};
    }
    void secondLaunchForwardsItsURL()
    {
        QFETCH(QStringList, arguments);
        SingleInstance first(name(QTest::currentDataTag()));
        QVERIFY(first.claim({}));
        QVERIFY(first.isPrimary());
        QSignalSpy received(&first, &SingleInstance::messageReceived);

        QVERIFY(!launchSecond(name(QTest::currentDataTag()), arguments));
        QVERIFY(received.size() == 1 || received.wait(3000));
        QCOMPARE(received.first().first().toStringList(), arguments);
    }

    void staleSocketIsReplaced()
    {
        const QString server = name("stale");
        {
            QLocalServer crashed;
            QVERIFY(crashed.listen(server));
            // Leave the file behind as a crashed process would.
            crashed.setSocketOptions(QLocalServer::UserAccessOption);
        }
        QFile(server).open(QIODevice::WriteOnly); // a leftover file that nobody listens on
        SingleInstance instance(server);
        QVERIFY(instance.claim({}));
    }

    void garbageIsIgnored()
    {
        const QString server = name("garbage");
        SingleInstance first(server);
        QVERIFY(first.claim({}));
        QSignalSpy received(&first, &SingleInstance::messageReceived);
        QLocalSocket socket;
        socket.connectToServer(server);
        QVERIFY(socket.waitForConnected(1000));
        socket.write("{\"not\":\"a list\"}\n");
        socket.flush();
        QVERIFY(!received.wait(300));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
