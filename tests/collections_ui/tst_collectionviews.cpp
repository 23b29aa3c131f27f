#include "PendingWork.h"
#include "AuthManager.h"
#include "CollectionDetailModel.h"
#include "CollectionService.h"
#include "LibraryStore.h"
#include "LibraryNotifications.h"
#include "LibraryTab.h"
#include "LibraryTestFixture.h"
#include "NotificationCenter.h"
#include "PageSnapshot.h"
#include "PngBytes.h"
#include "ProfileRow.h"
#include "ReferenceEntry.h"
#include "ServiceEndpoints.h"
#include "LibraryWindowBindingsStub.h"
#include "WarningGuard.h"

#include <QClipboard>
#include <QGuiApplication>

#include <QQuickItem>
#include <QQuickWindow>

using namespace LibraryTest;

namespace {

const QString collectionsPath = QStringLiteral("/rest/v1/collections");
const QString itemsPath = QStringLiteral("/rest/v1/collection_items");

QJsonObject collectionRow(int n, const QString &name, int itemCount, const QJsonValue &cover = QJsonValue::Null)
{
    return {{"id", uuid(n)}, {"user_id", userA}, {"name", name}, {"slug", name.toLower()}, {"is_public", n % 2 == 0},
            {"item_count", itemCount}, {"last_activity_at", "2025-12-30T10:00:00.000Z"}, {"cover_sample", cover}};
}

QJsonObject cover(int n)
{
    return {{"id", uuid(100 + n)}, {"screenshot_path", QStringLiteral("shots/%1.png").arg(n)}};
}

QJsonObject itemRow(int n, const QString &name)
{
    return {{"id", uuid(1000 + n)}, {"collection_id", uuid(7)}, {"sample_id", uuid(n)}, {"position", n},
            {"samples", QJsonObject{{"id", uuid(n)}, {"user_id", userA}, {"name", name}, {"category_name", "Cards"},
                                    {"is_public", true}, {"created_at", "2025-12-29T10:00:00.000Z"}}}};
}

const QString objectPrefix = QStringLiteral("/storage/v1/object/public/screenshots/");
const QString renderPrefix = QStringLiteral("/storage/v1/render/image/public/screenshots/");

// The flat colour of the made-up screenshot stored at `objectPath` and of its renditions.
QColor screenshotColour(const QString &objectPath)
{
    return QColor::fromHsv(int(qHash(objectPath) % 360), 90, 200);
}

// A fake backend that answers screenshots with a made-up 600 × 400 picture and, while
// `rendersPictures`, render addresses with the picture at the asked width and height.
struct Views : Fixture
{
    Views()
        : collections(*client)
    {
        fake.setHandler([this](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            QImage picture;
            if (r.path.startsWith(objectPrefix)) {
                picture = QImage(600, 400, QImage::Format_RGB32);
                picture.fill(screenshotColour(r.path.mid(objectPrefix.size())));
            } else if (r.path.startsWith(renderPrefix) && rendersPictures) {
                picture = QImage(r.query.queryItemValue("width").toInt(), r.query.queryItemValue("height").toInt(),
                                 QImage::Format_RGB32);
                picture.fill(screenshotColour(r.path.mid(renderPrefix.size())));
            } else {
                return ScriptedResponse::error(404, "PGRST", "no route");
            }
            ScriptedResponse image;
            image.body = TestImages::png(picture);
            image.withHeader("Content-Type", "image/png");
            return image;
        });
    }

    // "<path>?<query>" of each picture asked for, in order.
    QStringList picturesAsked() const
    {
        QStringList asked;
        for (const RecordedRequest &r : fake.requests()) {
            if (r.path.startsWith("/storage/"))
                asked.append(r.rawQuery.isEmpty() ? r.path : r.path + u'?' + r.rawQuery);
        }
        return asked;
    }

    // The window's sidebar over `store`, its place read from `bindings`.
    bool loadSidebar(PageSnapshot &snapshot, LibraryWindowBindingsStub &bindings, LibraryStore &store)
    {
        return snapshot.load("Vorla.CollectionsUi", "LibrarySidebar",
                             {{"bindings", QVariant::fromValue(&bindings)},
                              {"libraryStore", QVariant::fromValue(&store)},
                              {"collectionService", QVariant::fromValue(&collections)}},
                             {240, 720});
    }

    bool rendersPictures = true;
    CollectionService collections;
};

// The account of the fixture's signed-in user, with the username "ana".
struct SignedInAna
{
    explicit SignedInAna(Views &v)
        : refresh(v)
        , auth(v.client.get(), &v.clock)
    {
        QTRY_VERIFY(!auth.userId().isEmpty());
        ProfileRow row;
        row.id = userA;
        row.username = QStringLiteral("ana");
        auth.applyProfileRow(row);
    }
    // The account's session refreshes once it is followed.
    struct Refresh
    {
        explicit Refresh(Views &v)
        {
            v.fake.on("POST", "/auth/v1/token", ScriptedResponse::json(sessionJson(userA, v.clock.now().toSecsSinceEpoch() + 3600)));
        }
    } refresh;
    AuthManager auth;
};

Collection moodboard()
{
    Collection c;
    c.id = QUuid(uuid(7));
    c.userId = QUuid(userA);
    c.name = QStringLiteral("Moodboard");
    c.slug = QStringLiteral("moodboard");
    c.description = QStringLiteral("Warm palettes and soft cards for the spring launch.");
    c.isPublic = true;
    c.itemCount = 2;
    return c;
}

bool shows(PageSnapshot &snapshot, const QString &objectName)
{
    QQuickItem *item = snapshot.item(objectName);
    return item && item->isVisible();
}

QString text(PageSnapshot &snapshot, const QString &objectName)
{
    QQuickItem *item = snapshot.item(objectName);
    return item ? item->property("text").toString() : QStringLiteral("<no %1>").arg(objectName);
}

} // namespace

// The collections grid, the collection page and the board cards offscreen, in their states.
class TestCollectionViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void collectionsGrid()
    {
        Views v;
        v.fake.enqueue("GET", collectionsPath, ScriptedResponse::held());
        PageSnapshot snapshot(QStringLiteral("collections_ui"));
        QVERIFY2(snapshot.load("Vorla.CollectionsUi", "LibraryCollectionsView",
                               {{"collectionService", QVariant::fromValue(&v.collections)}}, {900, 640}),
                 qPrintable(snapshot.failure()));
        QTRY_COMPARE(v.fake.heldCount(), 1);
        QVERIFY(shows(snapshot, "collectionSkeletons"));
        QVERIFY2(snapshot.write("LibraryCollectionsView", "loading"), qPrintable(snapshot.failure()));

        v.fake.answerHeld(ScriptedResponse::error(500, "XX000", "boom"));
        QTRY_VERIFY(shows(snapshot, "collectionsLoadError"));
        QVERIFY2(snapshot.write("LibraryCollectionsView", "error"), qPrintable(snapshot.failure()));

        v.fake.on("GET", collectionsPath, ScriptedResponse::json(QJsonArray{}));
        QObject *grid = snapshot.root()->property("controller").value<QObject *>();
        QMetaObject::invokeMethod(grid, "load");
        QTRY_VERIFY(shows(snapshot, "noCollectionsState"));
        QVERIFY2(snapshot.write("LibraryCollectionsView", "empty"), qPrintable(snapshot.failure()));

        v.fake.on("GET", collectionsPath,
                  ScriptedResponse::json(QJsonArray{collectionRow(1, "Moodboard", 3, cover(1)), collectionRow(2, "Brand", 1, cover(2)),
                                                    collectionRow(3, "Empty one", 0)}));
        // The cards' previews: three screenshots make a mosaic.
        QJsonArray previews;
        for (int n = 1; n <= 3; ++n)
            previews.append(QJsonObject{{"samples", QJsonObject{{"screenshot_path", QStringLiteral("shots/p%1.png").arg(n)}}}});
        v.fake.on("GET", itemsPath, ScriptedResponse::json(previews));
        QMetaObject::invokeMethod(grid, "load");
        QTRY_VERIFY(shows(snapshot, "collectionCard-Moodboard"));
        QTRY_VERIFY(shows(snapshot, "leftTile"));
        QVERIFY2(snapshot.write("LibraryCollectionsView", "grid"), qPrintable(snapshot.failure()));

        v.fake.on("GET", collectionsPath, ScriptedResponse::error(500, "XX000", "down"));
        QMetaObject::invokeMethod(grid, "load");
        QTRY_VERIFY(shows(snapshot, "refreshBanner"));
        QVERIFY(shows(snapshot, "collectionCard-Moodboard"));
        QVERIFY2(snapshot.write("LibraryCollectionsView", "refresh-failed"), qPrintable(snapshot.failure()));

        snapshot.root()->setProperty("searchQuery", "zebra");
        QTRY_VERIFY(shows(snapshot, "noMatchState"));
        QVERIFY2(snapshot.write("LibraryCollectionsView", "no-match"), qPrintable(snapshot.failure()));
    }

    // The cards fill the width 16 px in from each side, 20 px apart, each a whole number of
    // pixels wide; what is left over, or cards at their widest leave, centres the grid.
    void gridFillsTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<qreal>("cardWidth");
        QTest::addColumn<QList<qreal>>("cardX");
        QTest::newRow("three columns") << 900 << qreal(276) << QList<qreal>{16, 312, 608};
        QTest::newRow("five columns of whole pixels, centred") << 1280 << qreal(233) << QList<qreal>{17, 270, 523};
        QTest::newRow("one column at its widest, centred") << 400 << qreal(320) << QList<qreal>{40, 40, 40};
        QTest::newRow("one column, narrower than the narrowest") << 220 << qreal(188) << QList<qreal>{16, 16, 16};
    }
    void gridFillsTheWidth()
    {
        QFETCH(int, width);
        QFETCH(qreal, cardWidth);
        QFETCH(QList<qreal>, cardX);
        Views v;
        v.fake.on("GET", collectionsPath,
                  ScriptedResponse::json(QJsonArray{collectionRow(1, "One", 0), collectionRow(2, "Two", 0),
                                                    collectionRow(3, "Three", 0)}));
        PageSnapshot snapshot(QStringLiteral("collections_ui"));
        QVERIFY2(snapshot.load("Vorla.CollectionsUi", "LibraryCollectionsView",
                               {{"collectionService", QVariant::fromValue(&v.collections)}}, {width, 640}),
                 qPrintable(snapshot.failure()));
        QTRY_VERIFY(shows(snapshot, "collectionCard-Three"));
        const QStringList names{"One", "Two", "Three"};
        for (int i = 0; i < names.size(); ++i) {
            QQuickItem *card = snapshot.item("collectionCard-" + names.at(i));
            QCOMPARE(card->width(), cardWidth);
            QCOMPARE(card->mapToItem(snapshot.window()->contentItem(), QPointF(0, 0)).x(), cardX.at(i));
        }
    }

    // A card's tiles load the storage server's square picture of each screenshot at the
    // card's size (in steps of 64 px), decoded to the tile's own pixels, and the stored
    // screenshot when the server cannot render it; either way the preview's corners are
    // rounded like the empty one's.
    void cardPictures_data()
    {
        QTest::addColumn<bool>("rendersPictures");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("shownBy");
        QTest::addColumn<QSize>("decoded");
        QTest::addColumn<bool>("smoothed");
        const QString rendition = renderPrefix + "shots/1.png?width=320&height=320&quality=80&resize=cover";
        QTest::newRow("rendered, decoded to the tile, copied as it is")
            << true << QStringList{rendition} << "tileImage" << QSize(276, 276) << false;
        QTest::newRow("stored when not rendered, decoded to twice the tile, smoothed")
            << false << QStringList{rendition, objectPrefix + "shots/1.png"} << "originalImage" << QSize(552, 368) << true;
    }
    void cardPictures()
    {
        QFETCH(bool, rendersPictures);
        QFETCH(QStringList, asked);
        QFETCH(QString, shownBy);
        QFETCH(QSize, decoded);
        QFETCH(bool, smoothed);
        Views v;
        v.rendersPictures = rendersPictures;
        v.fake.on("GET", collectionsPath, ScriptedResponse::json(QJsonArray{collectionRow(1, "Moodboard", 1, cover(1))}));
        v.fake.on("GET", itemsPath, ScriptedResponse::json(QJsonArray{}));
        PageSnapshot snapshot(QStringLiteral("collections_ui"));
        QVERIFY2(snapshot.load("Vorla.CollectionsUi", "LibraryCollectionsView",
                               {{"collectionService", QVariant::fromValue(&v.collections)}}, {900, 640}),
                 qPrintable(snapshot.failure()));
        QTRY_VERIFY(shows(snapshot, "singleTile"));
        QTRY_VERIFY(snapshot.item("singleTile")->findChild<QQuickItem *>(shownBy));
        auto *image = snapshot.item("singleTile")->findChild<QQuickItem *>(shownBy);
        QTRY_COMPARE(image->property("sourceSize").toSize(), decoded);
        QVERIFY(image->isVisible());
        QCOMPARE(image->smooth(), smoothed);
        QCOMPARE(v.picturesAsked(), asked);

        // The preview's corner shows the page behind it, its middle the picture.
        QQuickItem *preview = snapshot.item("boardPreview");
        const QPoint origin = preview->mapToItem(snapshot.window()->contentItem(), QPointF(0, 0)).toPoint();
        const QImage frame = snapshot.window()->grabWindow();
        const QString page = snapshot.root()->property("color").value<QColor>().name();
        const QString picture = screenshotColour("shots/1.png").name();
        const auto at = [&](int x, int y) { return frame.pixelColor(origin + QPoint(x, y)).name(); };
        const int right = int(preview->width()) - 2;
        const int bottom = int(preview->height()) - 2;
        QCOMPARE(page, "#181818");
        QCOMPARE(at(1, 1), page);
        QCOMPARE(at(right, 1), page);
        QCOMPARE(at(1, bottom), page);
        QCOMPARE(at(right, bottom), page);
        QCOMPARE(at(12, 12), picture);
        QCOMPARE(at(int(preview->width()) / 2, int(preview->height()) / 2), picture);
        QCOMPARE(at(right - 11, bottom - 11), picture);
    }

    void collectionPage()
    {
        Views v;
        Collection c;
        c.id = QUuid(uuid(7));
        c.userId = QUuid(userA);
        c.name = QStringLiteral("Moodboard");
        c.description = QStringLiteral("Warm palettes and soft cards for the spring launch.");
        c.isPublic = true;
        c.itemCount = 2;
        v.fake.on("GET", collectionsPath, ScriptedResponse::json(c.encode()));
        v.fake.enqueue("GET", itemsPath, ScriptedResponse::held());
        PageSnapshot snapshot(QStringLiteral("collections_ui"));
        QVERIFY2(snapshot.load("Vorla.CollectionsUi", "CollectionDetailView",
                               {{"collectionService", QVariant::fromValue(&v.collections)},
                                {"collection", QVariant::fromValue(c)}},
                               {900, 700}),
                 qPrintable(snapshot.failure()));
        // The band above the tiles: the header and, in place of the tiles, a state's content.
        QQuickItem *band = snapshot.item("collectionHeader")->parentItem();
        QTRY_COMPARE(v.fake.heldCount(), 1);
        QVERIFY(shows(snapshot, "collectionPlaceholders"));
        QVERIFY2(snapshot.write("CollectionDetailView", "loading"), qPrintable(snapshot.failure()));

        v.fake.answerHeld(ScriptedResponse::json(QJsonArray{itemRow(1, "Checkout"), itemRow(2, "Hero")}));
        QTRY_VERIFY(shows(snapshot, "designTile-Checkout"));
        QVERIFY(!shows(snapshot, "collectionContent"));
        QCOMPARE(band->property("bottomPadding").toReal(), 28.0);
        QVERIFY(!shows(snapshot, "editButton")); // a visitor
        QCOMPARE(text(snapshot, "metaText"), "2 references · Public");
        QVERIFY2(snapshot.write("CollectionDetailView", "visitor"), qPrintable(snapshot.failure()));

        snapshot.root()->setProperty("searchQuery", "zebra");
        QTRY_VERIFY(shows(snapshot, "noSearchResults"));
        // Below the header band, not over it.
        const auto sceneTop = [](QQuickItem *item) { return item->mapToScene(QPointF(0, 0)).y(); };
        QQuickItem *header = snapshot.item("collectionHeader");
        QQuickItem *box = snapshot.item("noSearchResults")->childItems().value(0);
        QVERIFY(box && box->height() > 0);
        QVERIFY2(sceneTop(box) >= sceneTop(header) + header->height(),
                 qPrintable(QStringLiteral("%1 above %2").arg(sceneTop(box)).arg(sceneTop(header) + header->height())));
        QVERIFY2(snapshot.write("CollectionDetailView", "no-results"), qPrintable(snapshot.failure()));
        snapshot.root()->setProperty("searchQuery", "");

        v.fake.on("GET", itemsPath, ScriptedResponse::json(QJsonArray{}));
        QObject *page = snapshot.root()->property("controller").value<QObject *>();
        QMetaObject::invokeMethod(page, "load");
        QTRY_VERIFY(shows(snapshot, "collectionEmptyState"));
        QCOMPARE(text(snapshot, "emptyMessage"), "Designs added to this collection will show up here.");
        QCOMPARE(band->property("bottomPadding").toReal(), 0.0);
        QVERIFY2(snapshot.write("CollectionDetailView", "empty"), qPrintable(snapshot.failure()));

        v.fake.on("GET", itemsPath, ScriptedResponse::error(500, "XX000", "boom"));
        QMetaObject::invokeMethod(page, "load");
        QTRY_VERIFY(shows(snapshot, "collectionLoadError"));
        QVERIFY2(snapshot.write("CollectionDetailView", "error"), qPrintable(snapshot.failure()));
    }

    // The owner's page: its copy and edit buttons, the copied link, and "Copied" for two
    // seconds after each click, counted from that click.
    void ownerPage()
    {
        Views v;
        SignedInAna ana(v);
        const Collection c = moodboard();
        v.fake.on("GET", collectionsPath, ScriptedResponse::json(c.encode()));
        v.fake.on("GET", itemsPath, ScriptedResponse::json(QJsonArray{itemRow(1, "Checkout"), itemRow(2, "Hero")}));
        PageSnapshot snapshot(QStringLiteral("collections_ui"));
        QVERIFY2(snapshot.load("Vorla.CollectionsUi", "CollectionDetailView",
                               {{"collectionService", QVariant::fromValue(&v.collections)},
                                {"authManager", QVariant::fromValue(&ana.auth)}, {"collection", QVariant::fromValue(c)}},
                               {900, 700}),
                 qPrintable(snapshot.failure()));
        auto *page = snapshot.root()->property("controller").value<CollectionDetailModel *>();
        QVERIFY(page);
        page->setClock(&v.clock);
        QTRY_VERIFY(shows(snapshot, "designTile-Checkout"));
        QVERIFY(shows(snapshot, "editButton"));
        QVERIFY(shows(snapshot, "copyLinkButton"));
        QCOMPARE(text(snapshot, "copyLinkButton"), "Copy link");
        QVERIFY2(snapshot.write("CollectionDetailView", "owner"), qPrintable(snapshot.failure()));

        QGuiApplication::clipboard()->clear();
        QVERIFY(QMetaObject::invokeMethod(snapshot.item("copyLinkButton"), "clicked"));
        QCOMPARE(QGuiApplication::clipboard()->text(), ServiceEndpoints::current().webHost.toString() + "/ana/c/moodboard");
        QCOMPARE(text(snapshot, "copyLinkButton"), "Copied");
        QVERIFY2(snapshot.write("CollectionDetailView", "owner-copied"), qPrintable(snapshot.failure()));

        v.clock.advance(1500);
        QVERIFY(QMetaObject::invokeMethod(snapshot.item("copyLinkButton"), "clicked"));
        v.clock.advance(600); // the first click's two seconds are over, not the second's
        PendingWork::finish();
        QCOMPARE(text(snapshot, "copyLinkButton"), "Copied");
        v.clock.advance(1400);
        QTRY_COMPARE(text(snapshot, "copyLinkButton"), "Copy link");

        // A click on a design opens it; a right click opens its menu only.
        QList<QUuid> opened;
        QObject guard;
        NotificationCenter::defaultCenter()->observe(LibraryNotifications::openReferenceEntry, &guard,
                                                     [&opened](const QVariant &entry) { opened.append(entry.value<ReferenceEntry>().id); });
        QQuickItem *tile = snapshot.item("designTile-Checkout");
        const QPoint onTile = tile->mapToScene({tile->width() / 2, tile->height() / 3}).toPoint();
        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, onTile);
        QCOMPARE(opened, QList<QUuid>{QUuid(uuid(1))});
        QTest::mouseClick(snapshot.window(), Qt::RightButton, {}, onTile);
        QTRY_VERIFY(snapshot.item("removeItem") && snapshot.item("removeItem")->isVisible());
        QCOMPARE(opened.size(), 1);
    }

    // The sidebar with a library, collections and a selection.
    void sidebar()
    {
        Views v;
        LibraryStore store;
        QList<Sample> samples;
        for (int n = 0; n < 6; ++n) {
            Sample s;
            s.id = QUuid(uuid(200 + n));
            s.name = QStringLiteral("Design %1").arg(n);
            s.isFavorite = n < 2;
            s.isArchived = n == 5;
            samples.append(s);
        }
        store.setSamples(samples);
        v.fake.on("GET", collectionsPath,
                  ScriptedResponse::json(QJsonArray{collectionRow(1, "Moodboard", 3, cover(1)), collectionRow(2, "Brand", 1),
                                                    collectionRow(3, "Empty one", 0)}));
        LibraryWindowBindingsStub bindings;
        bindings.selectCase(QStringLiteral("allSaves"));
        PageSnapshot snapshot(QStringLiteral("collections_ui"));
        QVERIFY2(v.loadSidebar(snapshot, bindings, store), qPrintable(snapshot.failure()));
        QTRY_VERIFY(shows(snapshot, "collectionRow-Moodboard"));
        QVERIFY(shows(snapshot, "collectionRow-Brand"));
        QCOMPARE(snapshot.item("favoritesCount")->property("value").toInt(), 2);
        QCOMPARE(snapshot.item("archivedCount")->property("value").toInt(), 1);
        QVERIFY2(snapshot.write("LibrarySidebar", "collections"), qPrintable(snapshot.failure()));

        // One highlighted place, always the one shown: an open collection, then Portfolio.
        const auto highlighted = [&snapshot] {
            QStringList rows;
            for (const char *name : {"uploadRow", "allSavesRow", "favoritesRow", "portfolioRow", "archivedRow",
                                     "collectionRow-Moodboard", "collectionRow-Brand", "collectionRow-Empty one",
                                     "allCollectionsRow"}) {
                QQuickItem *row = snapshot.item(QString::fromLatin1(name));
                if (row && row->property("isSelected").toBool())
                    rows << QString::fromLatin1(name);
            }
            return rows;
        };
        bindings.selectCase(QStringLiteral("library"));
        bindings.setLibraryTab(LibraryTab::collections);
        bindings.setSelectedCollectionIDText(uuid(1));
        QTRY_COMPARE(highlighted(), QStringList{"collectionRow-Moodboard"});
        bindings.setLibraryTab(LibraryTab::portfolio);
        bindings.setSelectedCollectionID(std::nullopt);
        QTRY_COMPARE(highlighted(), QStringList{"portfolioRow"});
    }

    // The one row highlighted for each place the window shows; none for a place the sidebar
    // does not list.
    void sidebarHighlightsTheShownPlace_data()
    {
        QTest::addColumn<QString>("caseName");
        QTest::addColumn<LibraryTab::Value>("tab");
        QTest::addColumn<QString>("collectionID");
        QTest::addColumn<QStringList>("highlighted");
        QTest::newRow("upload") << "upload" << LibraryTab::allSaves << QString() << QStringList{"uploadRow"};
        QTest::newRow("all saves") << "library" << LibraryTab::allSaves << QString() << QStringList{"allSavesRow"};
        QTest::newRow("favorites") << "favorites" << LibraryTab::allSaves << QString() << QStringList{"favoritesRow"};
        QTest::newRow("portfolio") << "library" << LibraryTab::portfolio << QString() << QStringList{"portfolioRow"};
        QTest::newRow("archived") << "archived" << LibraryTab::collections << uuid(2) << QStringList{"archivedRow"};
        QTest::newRow("collections overview")
            << "library" << LibraryTab::collections << QString() << QStringList{"allCollectionsRow"};
        QTest::newRow("one collection")
            << "library" << LibraryTab::collections << uuid(2) << QStringList{"collectionRow-Brand"};
        QTest::newRow("discover") << "discover" << LibraryTab::collections << uuid(2) << QStringList{};
    }
    void sidebarHighlightsTheShownPlace()
    {
        QFETCH(QString, caseName);
        QFETCH(LibraryTab::Value, tab);
        QFETCH(QString, collectionID);
        QFETCH(QStringList, highlighted);
        Views v;
        LibraryStore store;
        v.fake.on("GET", collectionsPath,
                  ScriptedResponse::json(QJsonArray{collectionRow(1, "Moodboard", 3), collectionRow(2, "Brand", 1)}));
        LibraryWindowBindingsStub bindings;
        bindings.selectCase(caseName);
        bindings.setLibraryTab(tab);
        bindings.setSelectedCollectionIDText(collectionID);
        PageSnapshot snapshot(QStringLiteral("collections_ui"));
        QVERIFY2(v.loadSidebar(snapshot, bindings, store), qPrintable(snapshot.failure()));
        QTRY_VERIFY(shows(snapshot, "collectionRow-Brand"));
        QStringList rows;
        for (const char *name : {"uploadRow", "allSavesRow", "favoritesRow", "portfolioRow", "archivedRow",
                                 "collectionRow-Moodboard", "collectionRow-Brand", "allCollectionsRow"}) {
            QQuickItem *row = snapshot.item(QString::fromLatin1(name));
            QVERIFY2(row, name);
            if (row->property("isSelected").toBool())
                rows << QString::fromLatin1(name);
        }
        QCOMPARE(rows, highlighted);
    }

    void libraryBoardCard_data()
    {
        QTest::addColumn<int>("images");
        QTest::addColumn<bool>("isSelected");
        QTest::addColumn<QString>("state");
        QTest::newRow("empty") << 0 << false << "empty";
        QTest::newRow("two") << 2 << false << "two";
        QTest::newRow("three, selected") << 3 << true << "three-selected";
    }
    void libraryBoardCard()
    {
        QFETCH(int, images);
        QFETCH(bool, isSelected);
        QFETCH(QString, state);
        Views v;
        QStringList urls;
        for (int i = 0; i < images; ++i)
            urls.append(v.fake.url().toString() + QStringLiteral("/storage/v1/object/public/screenshots/p%1.png").arg(i));
        PageSnapshot snapshot(QStringLiteral("collections_ui"));
        QVERIFY2(snapshot.load("Vorla.CollectionsUi", "LibraryBoardCard",
                               {{"title", "Brand refresh"}, {"isPrivate", true}, {"itemCount", 2}, {"itemNoun", "item"},
                                {"previewURLs", urls}, {"isSelected", isSelected}},
                               {280, 300}),
                 qPrintable(snapshot.failure()));
        QCOMPARE(text(snapshot, "countLine"), "2 items");
        QVERIFY2(snapshot.write("LibraryBoardCard", state), qPrintable(snapshot.failure()));
    }
};

QTEST_MAIN(TestCollectionViews)
#include "tst_collectionviews.moc"
