// Collecting and saving designs, as a new user walks it in the main window: the rating
// introduction of the first session, saves from Discover, the designs in All saves, and the
// window coming back where the user left it.

#include "Journey.h"

#include <QQuickItem>
#include <QTest>

class TestLibraryJourney : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newUserRatesSavesAndComesBack()
    {
        Journey user;
        QVERIFY2(user.signUp(QStringLiteral("collector"), true), user.why());

        // The first session opens on the rating introduction: five reactions finish it.
        QVERIFY2(user.waitFor("introStartButton"), user.why());
        QVERIFY2(user.click("introStartButton"), user.why());
        for (int reaction = 0; reaction < 5; ++reaction) {
            QVERIFY2(user.waitFor("loveButton"), user.why());
            QVERIFY2(user.click("loveButton"), user.why());
        }
        QVERIFY2(user.waitFor("addFirstReferenceButton"), user.why());
        QCOMPARE(user.rows("design_ratings?select=id").size(), 5);

        // Instead the user goes to Discover and saves three designs.
        QVERIFY2(user.click("rail-discover"), user.why());
        QVERIFY2(user.waitForText("pageTitle", "Discover"), user.why());
        for (const char *tile : {"discoverTile-0", "discoverTile-1", "discoverTile-2"}) {
            QVERIFY2(user.waitFor(QString::fromLatin1(tile) + "/saveButton"), user.why());
            QVERIFY2(user.click(QString::fromLatin1(tile) + "/saveButton"), user.why());
        }
        QVERIFY2(user.waitUntil([&] { return user.rows("saves?select=sample_id").size() == 3; }, "three saves"), user.why());

        // With six designs of their own, All saves holds nine.
        QCOMPARE(user.addOwnDesigns({"Checkout", "Settings", "Profile", "Onboarding", "Search", "Inbox"}).size(), 6);
        QVERIFY2(user.click("rail-myVorla"), user.why());
        QVERIFY2(user.click("allSavesRow"), user.why());
        QVERIFY2(user.waitForText("pageTitle", "All saves"), user.why());
        QVERIFY2(user.waitUntil([&] { return user.item("allSavesCount")->property("value").toInt() == 9; }, "nine saves"),
                 user.why());
        QVERIFY2(user.waitFor("libraryTile-0"), user.why());
        QCOMPARE(user.rows("samples?select=name&user_id=eq." + user.userID()).size(), 6);
        QVERIFY2(user.snapshot("LibraryWindow", "all-saves"), user.why());

        // As a list: a design starred from its row's menu; in Favorites, a right click on its row
        // offers the menu again and opens nothing.
        QVERIFY2(user.click("viewModeButton"), user.why());
        QVERIFY2(user.waitFor("libraryTile-0/rowThumbnail"), user.why());
        QVERIFY2(user.click("libraryTile-0/rowThumbnail", Qt::RightButton), user.why());
        QVERIFY2(user.waitFor("favoriteMenuItem"), user.why());
        QVERIFY2(user.click("favoriteMenuItem"), user.why());
        QVERIFY2(user.waitUntil([&] { return user.item("favoritesCount")->property("value").toInt() == 1; }, "one favourite"),
                 user.why());
        QVERIFY2(user.click("favoritesRow"), user.why());
        QVERIFY2(user.waitFor("sampleList/rowThumbnail"), user.why());
        QVERIFY2(user.click("sampleList/rowThumbnail", Qt::RightButton), user.why());
        QVERIFY2(user.waitForText("favoriteMenuItem", "Unstar"), user.why());
        QVERIFY(!user.shows("referenceTitle"));
        QVERIFY2(user.key(Qt::Key_Escape), user.why());
        QVERIFY2(user.waitForGone("favoriteMenuItem"), user.why());
        QVERIFY2(user.click("allSavesRow"), user.why());
        QVERIFY2(user.click("viewModeButton"), user.why());
        QVERIFY2(user.waitFor("libraryTile-0/sampleCardImage"), user.why());

        // The next launch opens on All saves, not on the introduction's end card.
        QVERIFY2(user.restart(), user.why());
        QVERIFY2(user.waitForText("pageTitle", "All saves"), user.why());
        QVERIFY(!user.shows("addFirstReferenceButton"));
        QVERIFY2(user.waitUntil([&] { return user.item("allSavesCount")->property("value").toInt() == 9; }, "nine again"),
                 user.why());
    }
};

QTEST_MAIN(TestLibraryJourney)
#include "tst_journey_library.moc"
