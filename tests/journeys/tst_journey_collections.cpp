// Making and filling collections, as a user walks it in the main window: new collections
// from the sidebar (names that collide included), a design added from its Edit menu, the
// collection's page, the sidebar's one highlighted place, and the open collection after a
// restart.

#include "Journey.h"

#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

namespace {

// The sidebar rows drawn highlighted.
QStringList highlightedRows(const Journey &user)
{
    QStringList rows;
    for (const QString &name : {QStringLiteral("allSavesRow"), QStringLiteral("favoritesRow"), QStringLiteral("portfolioRow"),
                                QStringLiteral("archivedRow"), QStringLiteral("collectionRow-Moodboard"),
                                QStringLiteral("allCollectionsRow")}) {
        const QQuickItem *row = user.item(name);
        if (row && row->isVisible() && row->property("isSelected").toBool())
            rows << name;
    }
    return rows;
}

} // namespace

class TestCollectionsJourney : public QObject
{
    Q_OBJECT

    // New collection from the sidebar's "+": the name typed, Create, then Done.
    static bool createCollection(Journey &user, const QString &name)
    {
        return user.click("newCollectionButton") && user.waitFor("newCollectionSheet/nameField") && user.type(name)
               && user.click("createButton") && user.waitFor("doneButton") && user.click("doneButton")
               && user.waitForGone("newCollectionSheet");
    }

private Q_SLOTS:
    void makesAndFillsCollections()
    {
        Journey user;
        QVERIFY2(user.signUp(QStringLiteral("curator")), user.why());
        QCOMPARE(user.addOwnDesigns({"Checkout", "Settings"}).size(), 2);
        QVERIFY2(user.click("rail-myVorla"), user.why());
        QVERIFY2(user.click("allSavesRow"), user.why());

        // The "+" tooltip covers none of the sidebar's rows.
        QVERIFY2(user.hover("newCollectionButton"), user.why());
        QVERIFY2(user.waitForText("tooltipText", "New collection"), user.why());
        const QRectF tip = user.sceneRect("tooltipText");
        for (const char *row : {"allSavesRow", "favoritesRow", "portfolioRow", "archivedRow"})
            QVERIFY2(!tip.intersects(user.sceneRect(row)), row);

        // Two collections of one name, and two whose names have no Latin letters or digits.
        for (const QString &name : {QStringLiteral("Moodboard"), QStringLiteral("Moodboard"), QStringLiteral("★"),
                                    QStringLiteral("✦ ✦")})
            QVERIFY2(createCollection(user, name), user.why());
        const QJsonArray stored = user.rows("collections?select=name,slug&order=created_at");
        QCOMPARE(stored.size(), 4);
        QCOMPARE(stored[0].toObject().value("slug").toString(), "moodboard");
        QVERIFY(stored[1].toObject().value("slug").toString().startsWith("moodboard-"));
        QCOMPARE(stored[2].toObject().value("slug").toString(), "collection");
        QVERIFY(stored[3].toObject().value("slug").toString().startsWith("collection-"));
        QVERIFY2(user.waitFor("collectionRow-Moodboard"), user.why());

        // Checkout goes into the first Moodboard from its page's Edit menu.
        QVERIFY2(user.waitFor("libraryTile-0"), user.why());
        QVERIFY2(user.click("libraryTile-1"), user.why());
        QVERIFY2(user.waitForText("referenceTitle", "Checkout"), user.why());
        QVERIFY2(user.click("moreButton"), user.why());
        QVERIFY2(user.click("collectionItem"), user.why());
        QVERIFY2(user.waitFor("collectionPickerSheet/collectionRow-Moodboard"), user.why());
        QVERIFY2(user.click("collectionPickerSheet/collectionRow-Moodboard"), user.why());
        QVERIFY2(user.click("collectionPickerSheet/saveButton"), user.why());
        QVERIFY2(user.waitForGone("collectionPickerSheet"), user.why());
        QVERIFY2(user.waitUntil([&] { return user.rows("collection_items?select=sample_id").size() == 1; }, "the item"), user.why());
        QVERIFY2(user.click("referenceBackButton"), user.why());

        // The collection's page shows it; its row is the one highlighted place.
        QVERIFY2(user.click("collectionRow-Moodboard"), user.why());
        QVERIFY2(user.waitFor("designTile-Checkout"), user.why());
        QVERIFY2(user.waitUntil([&] { return user.shows("collectionRow-Moodboard/rowThumbnail")
                                              || user.shows("collectionRow-Moodboard/rowGlyph"); }, "the row's cover"),
                 user.why());
        QCOMPARE(highlightedRows(user), QStringList{"collectionRow-Moodboard"});
        QVERIFY2(user.snapshot("LibraryWindow", "collection"), user.why());

        // A search with no match says so below the header band.
        QVERIFY2(user.click("searchBox"), user.why());
        QVERIFY2(user.type("zebra"), user.why());
        QVERIFY2(user.waitFor("noSearchResults"), user.why());
        const QRectF header = user.sceneRect("collectionHeader");
        QVERIFY(user.item("noSearchResults")->childItems().value(0));
        const QQuickItem *box = user.item("noSearchResults")->childItems().value(0);
        QVERIFY(box->mapToScene(QPointF(0, 0)).y() >= header.bottom());
        QVERIFY2(user.click("searchBox/clearSearchButton"), user.why());

        // A right click on a design of one's own collection offers its menu and opens nothing;
        // a click opens the design, and Back comes back to the collection.
        QVERIFY2(user.click("designTile-Checkout", Qt::RightButton), user.why());
        QVERIFY2(user.waitFor("removeItem"), user.why());
        QVERIFY(!user.shows("referenceTitle"));
        QVERIFY2(user.key(Qt::Key_Escape), user.why());
        QVERIFY2(user.waitForGone("removeItem"), user.why());
        QVERIFY2(user.click("designTile-Checkout"), user.why());
        QVERIFY2(user.waitForText("referenceTitle", "Checkout"), user.why());
        QVERIFY2(user.click("referenceBackButton"), user.why());
        QVERIFY2(user.waitFor("designTile-Checkout"), user.why());

        // Portfolio takes the highlight with it.
        QVERIFY2(user.click("portfolioRow"), user.why());
        QVERIFY2(user.waitUntil([&] { return highlightedRows(user) == QStringList{"portfolioRow"}; }, "Portfolio alone"),
                 user.why());

        // Back on the collection, a restart opens it again, highlighted.
        QVERIFY2(user.click("collectionRow-Moodboard"), user.why());
        QVERIFY2(user.waitFor("designTile-Checkout"), user.why());
        QVERIFY2(user.restart(), user.why());
        QVERIFY2(user.waitFor("designTile-Checkout"), user.why());
        QVERIFY2(user.waitUntil([&] { return highlightedRows(user) == QStringList{"collectionRow-Moodboard"}; },
                                "the open collection's row"),
                 user.why());
    }
};

QTEST_MAIN(TestCollectionsJourney)
#include "tst_journey_collections.moc"
