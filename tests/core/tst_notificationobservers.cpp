#include "NotificationCenter.h"
#include "NotificationObservers.h"

#include <QObject>
#include <QStringList>
#include <QTest>

#include <memory>

class TestNotificationObservers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Which posts reach the reactions as the owner moves from one center to another.
    void followsOnlyTheCenterSet_data()
    {
        QTest::addColumn<QString>("poster"); // "first", "second"
        QTest::addColumn<QString>("setAfterObserving"); // "keep", "second", "none"
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("the center set") << "first" << "keep" << QStringList{"saved", "collections", "saved"};
        QTest::newRow("a center never set") << "second" << "keep" << QStringList{};
        QTest::newRow("the previous center") << "first" << "second" << QStringList{};
        QTest::newRow("none set") << "first" << "none" << QStringList{};
    }

    void followsOnlyTheCenterSet()
    {
        QFETCH(QString, poster);
        QFETCH(QString, setAfterObserving);
        QFETCH(QStringList, expected);

        NotificationCenter first;
        NotificationCenter second;
        QObject receiver;
        QStringList seen;
        NotificationObservers observers(&receiver);
        observers.setCenter(&first);
        observers.observe({"didSaveSample", "didSubmitRating"}, [&] { seen << "saved"; });
        observers.observe({"libraryCollectionsDidChange"}, [&] { seen << "collections"; });
        if (setAfterObserving == "second")
            observers.setCenter(&second);
        else if (setAfterObserving == "none")
            observers.setCenter(nullptr);

        NotificationCenter &center = poster == "first" ? first : second;
        center.post("didSaveSample");
        center.post("libraryCollectionsDidChange");
        center.post("unrelated");
        center.post("didSubmitRating");

        QCOMPARE(seen, expected);
        QCOMPARE(observers.center(), setAfterObserving == "keep" ? &first
                                     : setAfterObserving == "second" ? &second
                                                                      : nullptr);
    }

    // The observations on the new center are the ones made after setting it, once each.
    void observesAfreshOnTheNewCenter()
    {
        NotificationCenter first;
        NotificationCenter second;
        QObject receiver;
        int reactions = 0;
        NotificationObservers observers(&receiver);
        for (NotificationCenter *center : {&first, &second, &first}) {
            observers.setCenter(center);
            observers.observe({"didSaveSample"}, [&] { ++reactions; });
        }

        first.post("didSaveSample");
        second.post("didSaveSample");
        QCOMPARE(reactions, 1);
    }

    // Neither a gone owner nor a gone receiver hears a later post.
    void endsWithTheOwnerOrTheReceiver()
    {
        NotificationCenter center;
        int reactions = 0;
        {
            QObject receiver;
            NotificationObservers observers(&receiver);
            observers.setCenter(&center);
            observers.observe({"didSaveSample"}, [&] { ++reactions; });
        }
        center.post("didSaveSample");

        auto receiver = std::make_unique<QObject>();
        NotificationObservers outliving(receiver.get());
        outliving.setCenter(&center);
        outliving.observe({"didSaveSample"}, [&] { ++reactions; });
        receiver.reset();
        center.post("didSaveSample");
        QCOMPARE(reactions, 0);
    }

    // A center that goes first leaves the owner with none.
    void forgetsACenterThatGoes()
    {
        QObject receiver;
        NotificationObservers observers(&receiver);
        {
            NotificationCenter center;
            observers.setCenter(&center);
            observers.observe({"didSaveSample"}, [] {});
        }
        QCOMPARE(observers.center(), nullptr);
        observers.observe({"didSaveSample"}, [] {}); // no center: nothing to follow
    }
};

QTEST_MAIN(TestNotificationObservers)
#include "tst_notificationobservers.moc"
