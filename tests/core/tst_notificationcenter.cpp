#include "NotificationCenter.h"

#include <QSignalSpy>
#include <QTest>

class TestNotificationCenter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deliversToObserversOfThatNameOnly()
    {
        NotificationCenter center;
        QStringList seen;
        QObject observer;
        center.observe("didSaveSample", &observer, [&](const QVariant &object) {
            seen << "save:" + object.toString();
        });
        center.observe("openDiscover", &observer, [&](const QVariant &object) {
            seen << "discover:" + object.toString();
        });

        center.post("didSaveSample");
        center.post("openDiscover", QStringLiteral("search:cards"));
        center.post("unrelated");

        // Delivery is synchronous: the observer has run when post() returns.
        QCOMPARE(seen, (QStringList{"save:", "discover:search:cards"}));
    }

    // A post may carry a user-info map; observers that take it get it, the others still run.
    void userInfoReachesObserversThatTakeIt()
    {
        NotificationCenter center;
        QObject observer;
        QVariantMap received;
        QVariant object;
        int plainCalls = 0;
        center.observe("openDesignJudgment", &observer, [&](const QVariant &posted, const QVariantMap &userInfo) {
            object = posted;
            received = userInfo;
        });
        center.observe("openDesignJudgment", &observer, [&](const QVariant &) { ++plainCalls; });

        center.post("openDesignJudgment", QStringLiteral("0b6f3c1e"), {{"source", "rate"}});
        QCOMPARE(object.toString(), QStringLiteral("0b6f3c1e"));
        QCOMPARE(received, (QVariantMap{{"source", "rate"}}));
        QCOMPARE(plainCalls, 1);

        center.post("openDesignJudgment", QStringLiteral("0b6f3c1e"));
        QVERIFY(received.isEmpty());
    }

    void observationEndsWithTheContext()
    {
        NotificationCenter center;
        int calls = 0;
        {
            QObject observer;
            center.observe("cloudLibraryDidRefresh", &observer, [&](const QVariant &) { ++calls; });
            center.post("cloudLibraryDidRefresh");
        }
        center.post("cloudLibraryDidRefresh");
        QCOMPARE(calls, 1);
    }

    void defaultCenterIsOneObject()
    {
        QCOMPARE(NotificationCenter::defaultCenter(), NotificationCenter::defaultCenter());
        QSignalSpy spy(NotificationCenter::defaultCenter(), &NotificationCenter::posted);
        NotificationCenter::defaultCenter()->post("vorlaAuthPhaseChanged");
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().first().toString(), QStringLiteral("vorlaAuthPhaseChanged"));
        QVERIFY(!spy.first().at(1).isValid());
    }
};

QTEST_GUILESS_MAIN(TestNotificationCenter)
#include "tst_notificationcenter.moc"
