// The local service stops under the app (killed, crashed, out of memory) while a user works:
// the app starts it again on the same address and folder, the user's next action succeeds and
// nothing the service had acknowledged is lost.

#include "Journey.h"
#include "LocalServiceLauncher.h"

#include <QQuickItem>
#include <QTest>

class TestServiceJourney : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Journey::runServiceAsProcess(); }

    void theServiceComesBackAndTheLibraryIsWhole()
    {
        Journey user;
        QVERIFY2(user.signUp(QStringLiteral("steady")), user.why());
        QCOMPARE(user.addOwnDesigns({"Checkout", "Settings"}).size(), 2);
        QVERIFY2(user.click("rail-myVorla"), user.why());
        QVERIFY2(user.click("allSavesRow"), user.why());
        QVERIFY2(user.waitForText("pageTitle", "All saves"), user.why());
        QVERIFY2(user.waitFor("allSavesGrid"), user.why());

        // The service is killed mid-session; the app has it listening again on the same address.
        const QUrl address = Journey::serviceProcess()->announcement()->url;
        QVERIFY2(user.killService(), user.why());
        QCOMPARE(Journey::serviceProcess()->announcement()->url, address);
        QVERIFY(!user.shows("serviceProblem"));

        // The next action succeeds: a new design is stored, and syncing shows the library whole.
        QCOMPARE(user.addOwnDesigns({"Profile"}).size(), 1);
        QVERIFY2(user.click("syncButton"), user.why());
        QVERIFY2(user.waitUntil([&] { return user.rows("samples?select=name&user_id=eq." + user.userID()).size() == 3; },
                                "three designs stored"),
                 user.why());
        // A refresh that failed while the service was away is tried again from its banner, and
        // succeeds. The banner is looked at once the sync has ended, so one that comes with the
        // sync's end is not missed.
        QVERIFY2(user.waitUntil([&] { return user.item("syncButton")->property("isEnabled").toBool(); },
                                "the sync to end"),
                 user.why());
        const auto syncErrorShown = [&] {
            QQuickItem *banner = user.item("statusBanner");
            return banner && banner->isEnabled();
        };
        if (syncErrorShown())
            QVERIFY2(user.click("statusBanner"), user.why());
        QVERIFY2(user.waitUntil([&] { return !syncErrorShown(); }, "the sync error banner to go"), user.why());
        QVERIFY2(user.snapshot("LibraryWindow", "after-service-restart"), user.why());

        // And after the app itself restarts, everything is still there.
        QVERIFY2(user.restart(), user.why());
        QCOMPARE(user.rows("samples?select=name&order=name.asc&user_id=eq." + user.userID()).size(), 3);
    }
};

QTEST_MAIN(TestServiceJourney)
#include "tst_journey_service.moc"
