#include "CommunityFixture.h"
#include "DiscoverStore.h"
#include "FindPeopleController.h"
#include "PeopleStore.h"
#include "FakeDiscoverService.h"
#include "InboxStore.h"
#include "MotionPreference.h"
#include "PageSnapshot.h"
#include "PngBytes.h"
#include "WarningGuard.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

using namespace CommunityTest;

namespace {

ReferencePerson person(int n, const QString &username, const QString &displayName, const QString &avatar = {})
{
    ReferencePerson p;
    p.id = id(n);
    p.username = username;
    p.displayName = displayName;
    if (!avatar.isEmpty())
        p.avatarPath = avatar;
    return p;
}

// One notification of every kind, newest first, over three days before the snapshot clock.
QList<InboxItem> everyKind(const QDateTime &now)
{
    const ReferencePerson ana = person(1, "ana", "Ana Lima", "a/ana.png");
    const ReferencePerson ben = person(2, "ben", "");
    struct Kind
    {
        const char *type;
        std::optional<ReferencePerson> actor;
        qint64 minutesAgo;
        bool isRead;
    };
    const QList<Kind> kinds{
        {"follow", ana, 5, false},
        {"save", ben, 50, false},
        {"comment", ana, 120, true},
        {"collection_save", ben, 180, true},
        {"collection_update", ana, 1500, false},
        {"collection_annotation", std::nullopt, 1560, true},
        {"collection_reply", ben, 1600, true},
        {"friend_joined", ana, 3000, true},
        {"find_friends_nudge", std::nullopt, 3100, true},
        {"suggested_follows", std::nullopt, 3200, true},
        {"beta_access", std::nullopt, 3300, false},
        {"poke", ben, 3400, true},
    };
    QList<InboxItem> items;
    int n = 100;
    for (const Kind &kind : kinds) {
        InboxItem item;
        item.id = id(n++);
        item.type = QString::fromLatin1(kind.type);
        item.actor = kind.actor;
        item.isRead = kind.isRead;
        item.createdAt = now.addSecs(-60 * kind.minutesAgo);
        if (item.type == "save" || item.type == "comment") {
            item.sampleID = id(50);
            item.sampleName = QStringLiteral("Checkout flow");
            item.screenshotPath = QStringLiteral("u/checkout.png");
            item.sampleOwner = QStringLiteral("me");
        }
        if (item.type.startsWith("collection_")) {
            item.collectionID = id(60);
            item.collectionName = QStringLiteral("Mood board");
        }
        if (item.type == "comment")
            item.bodyPreview = QStringLiteral("The spacing in this header is lovely, how did you get the type so crisp?");
        items.append(item);
    }
    return items;
}

// Every item of that name drawn under `root`, the delegates of views included.
QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &objectName)
{
    QList<QQuickItem *> found;
    if (root->objectName() == objectName)
        found.append(root);
    for (QQuickItem *child : root->childItems())
        found.append(itemsNamed(child, objectName));
    return found;
}

bool shows(PageSnapshot &snapshot, const QString &objectName)
{
    QQuickItem *item = snapshot.item(objectName);
    return item && item->isVisible();
}

} // namespace

// The notifications page and its rows offscreen, from fixture stores.
class TestCommunityViews : public QObject
{
    Q_OBJECT

public:
    TestCommunityViews()
    {
        // Pictures come from a fake host that draws one for any path.
        m_pictures.setHandler([](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            QImage picture(400, 300, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(int(qHash(r.path) % 360), 90, 200));
            ScriptedResponse image;
            image.body = TestImages::png(picture);
            image.withHeader("Content-Type", "image/png");
            return image;
        });
        qputenv("VORLA_BACKEND_URL", m_pictures.url().toString().toUtf8());
        qputenv("VORLA_WEB_HOST", m_pictures.url().toString().toUtf8());
    }

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void notificationsPage()
    {
        Fixture f(false); // signed out: the page's own load changes nothing
        InboxStore inbox(f.client.get());
        PageSnapshot snapshot(QStringLiteral("community"));
        QVERIFY2(snapshot.load("Vorla.Community", "NotificationsPage", {{"inbox", QVariant::fromValue(&inbox)}}, {900, 720}),
                 qPrintable(snapshot.failure()));
        QVERIFY(shows(snapshot, "notificationsSkeleton"));
        QVERIFY(!shows(snapshot, "markAllReadButton"));
        QVERIFY(shows(snapshot, "findPeopleButton"));
        QVERIFY2(snapshot.write("NotificationsPage", "loading"), qPrintable(snapshot.failure()));

        inbox.setLoadError(InboxStore::loadFailureSentence());
        inbox.setLoaded(true);
        QTRY_VERIFY(shows(snapshot, "notificationsLoadError"));
        QVERIFY2(snapshot.write("NotificationsPage", "error"), qPrintable(snapshot.failure()));

        inbox.setLoadError(std::nullopt);
        QTRY_VERIFY(shows(snapshot, "noNotificationsState"));
        QVERIFY2(snapshot.write("NotificationsPage", "empty"), qPrintable(snapshot.failure()));

        inbox.setItems(everyKind(snapshot.clock().now()));
        inbox.setUnreadCount(4);
        inbox.setFollowingIDs({});
        QTRY_VERIFY(shows(snapshot, "dayTitle-Today"));
        QTRY_VERIFY(shows(snapshot, "dayTitle-Yesterday"));
        QVERIFY(shows(snapshot, "markAllReadButton"));
        QVERIFY(!shows(snapshot, "notificationsSkeleton"));
        // The new follower's row offers to follow back; the save and the comment show the design.
        const auto shownCount = [&snapshot](const QString &name) {
            const QList<QQuickItem *> items = itemsNamed(snapshot.window()->contentItem(), name);
            return std::count_if(items.begin(), items.end(), [](QQuickItem *item) { return item->isVisible(); });
        };
        QCOMPARE(shownCount(QStringLiteral("followBackButton")), 1);
        QCOMPARE(shownCount(QStringLiteral("inboxThumbnail")), 2);
        QVERIFY2(snapshot.write("NotificationsPage", "groups"), qPrintable(snapshot.failure()));

        inbox.setPendingFollowIDs({id(1)});
        QVERIFY2(snapshot.write("NotificationsPage", "following-pending"), qPrintable(snapshot.failure()));

        QObject *list = snapshot.item("notificationsList");
        QVERIFY(list);
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTRY_VERIFY(shows(snapshot, "inboxRow-" + id(111).toString(QUuid::WithoutBraces).toLower()));
        QVERIFY2(snapshot.write("NotificationsPage", "groups-end"), qPrintable(snapshot.failure()));
    }

    // A row shows its notification as it is now: the person once they are known, and the time
    // moving on while the page stays open.
    void notificationRowsStayCurrent()
    {
        Fixture f(false);
        InboxStore inbox(f.client.get());
        PageSnapshot snapshot(QStringLiteral("community"));
        QVERIFY2(snapshot.load("Vorla.Community", "NotificationsPage", {{"inbox", QVariant::fromValue(&inbox)}}, {900, 720}),
                 qPrintable(snapshot.failure()));
        InboxItem save;
        save.id = id(100);
        save.type = QStringLiteral("save");
        save.sampleID = id(50);
        save.sampleName = QStringLiteral("Checkout flow");
        save.createdAt = snapshot.clock().now().addSecs(-38);
        inbox.setItems({save});
        inbox.setLoaded(true);
        const QString row = "inboxRow-" + id(100).toString(QUuid::WithoutBraces).toLower();
        QTRY_VERIFY(shows(snapshot, row));
        const auto shown = [&](const QString &name) {
            const QList<QQuickItem *> found = itemsNamed(snapshot.item(row), name);
            return found.isEmpty() ? QString() : found.first()->property("text").toString();
        };
        QVERIFY2(shown("inboxHeadline").contains("Someone"), qPrintable(shown("inboxHeadline")));
        QCOMPARE(shown("inboxTime"), "38 sec. ago");

        save.actor = person(1, "ana", "Ana Lima", "a/ana.png");
        inbox.setItems({save});
        QTRY_VERIFY2(shown("inboxHeadline").contains("Ana Lima"), qPrintable(shown("inboxHeadline")));
        QVERIFY(!shown("inboxHeadline").contains("Someone"));

        snapshot.clock().advance(60'000);
        QTRY_COMPARE(shown("inboxTime"), "1 min. ago");
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
    }

    void referenceAvatar()
    {
        PageSnapshot snapshot(QStringLiteral("community"));
        const QByteArray qml = R"(
import QtQuick
import Vorla.ReferenceUi
Row {
    property var withPicture
    property var withoutPicture
    spacing: 12
    ReferenceAvatar { objectName: "pictureAvatar"; person: parent.withPicture; size: 40 }
    ReferenceAvatar { objectName: "initialsAvatar"; person: parent.withoutPicture; size: 40 }
    ReferenceAvatar { objectName: "nobodyAvatar"; size: 26 }
}
)";
        QVERIFY2(snapshot.loadData(qml,
                                   {{"withPicture", QVariant::fromValue(person(1, "ana", "Ana Lima", "a/ana.png"))},
                                    {"withoutPicture", QVariant::fromValue(person(2, "ben", "ben ross"))}},
                                   {160, 60}),
                 qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.write("ReferenceAvatar", "default"), qPrintable(snapshot.failure()));
        QQuickItem *initials = snapshot.item("initialsAvatar");
        QVERIFY(initials);
        QCOMPARE(initials->property("label").toString(), QStringLiteral("ben ross"));
    }

    void discoverView()
    {
        Fixture f(false);
        FakeDiscoverService service;
        DiscoverStore store(&service, &f.clock);
        PageSnapshot snapshot(QStringLiteral("community"));
        QVERIFY2(snapshot.load("Vorla.Community", "DiscoverView", {{"store", QVariant::fromValue(&store)}}, {1100, 760}),
                 qPrintable(snapshot.failure()));
        QTRY_VERIFY(shows(snapshot, "discoverSkeletons"));
        QVERIFY2(snapshot.write("DiscoverView", "loading"), qPrintable(snapshot.failure()));

        service.answer(std::unexpected(LibraryFailure(BackendError::make(BackendErrorKind::Network))));
        QTRY_VERIFY(shows(snapshot, "discoverLoadError"));
        QVERIFY2(snapshot.write("DiscoverView", "error"), qPrintable(snapshot.failure()));

        store.load();
        QList<DiscoverItem> items;
        for (int n = 1; n <= 6; ++n) {
            QJsonObject object{{"id", uuid(n)}, {"name", QStringLiteral("Design %1").arg(n)},
                               {"screenshot_path", QStringLiteral("u/%1.png").arg(n)}, {"category_name", "Cards"},
                               {"author_display_name", "Ana Lima"}};
            if (n % 3 == 0)
                object.insert("motion", QJsonObject{{"width", 1280}, {"height", 720}, {"poster_url", "/posters/p.png"}});
            items.append(*DiscoverItem::fromJson(object));
        }
        service.answer(DiscoverService::Page{items, true});
        QTRY_VERIFY(shows(snapshot, "discoverTile-0"));
        // The last tile, on screen, asks for the next page: three placeholders follow the tiles
        // while it loads, and go when it fails.
        QTRY_VERIFY(shows(snapshot, "trailingSkeletons"));
        QCOMPARE(service.calls.size(), 3);
        QCOMPARE(service.calls.last().offset, 6);
        QVERIFY2(snapshot.write("DiscoverView", "loading-more"), qPrintable(snapshot.failure()));
        service.answer(std::unexpected(LibraryFailure(BackendError::make(BackendErrorKind::Network))));
        QTRY_VERIFY(!shows(snapshot, "trailingSkeletons"));
        QVERIFY(shows(snapshot, "discoverTile-5"));
        QVERIFY(!shows(snapshot, "clearSearchButton"));
        store.setSavedIDs({id(2)});
        QVERIFY2(snapshot.write("DiscoverView", "grid"), qPrintable(snapshot.failure()));
        // The snapshot waited for the pictures inside the grid's tiles.
        QStringList notShown;
        for (QQuickItem *still : itemsNamed(snapshot.window()->contentItem(), QStringLiteral("still"))) {
            if (still->property("phase").toInt() != 1)
                notShown.append(still->property("url").toString());
        }
        QVERIFY2(notShown.isEmpty(), qPrintable(notShown.join(", ")));

        // Typing shows the clear button, which empties the field.
        store.setQuery(QStringLiteral("cards"));
        QTRY_VERIFY(shows(snapshot, "clearSearchButton"));
        QCOMPARE(snapshot.item("discoverSearch")->property("text").toString(), QStringLiteral("cards"));
        QVERIFY2(snapshot.write("DiscoverView", "typed"), qPrintable(snapshot.failure()));
        QVERIFY(QMetaObject::invokeMethod(snapshot.item("clearSearchButton"), "clicked"));
        QCOMPARE(store.query(), QString());
        QTRY_VERIFY(!shows(snapshot, "clearSearchButton"));
        QCOMPARE(snapshot.item("discoverSearch")->property("text").toString(), QString());

        store.setSubmittedQuery(QStringLiteral("zebra"));
        service.answer(DiscoverService::Page{});
        QTRY_VERIFY(shows(snapshot, "discoverNoResults"));
        QVERIFY2(snapshot.write("DiscoverView", "no-results"), qPrintable(snapshot.failure()));
    }

    // The bookmark's tooltip shows its help once the pointer rests on it, and goes with the pointer.
    void discoverSaveButtonTooltip()
    {
        PageSnapshot snapshot(QStringLiteral("community"));
        QVERIFY2(snapshot.loadData("import QtQuick\nimport Vorla.Community\n"
                                   "Item { DiscoverSaveButton { objectName: \"save\"; x: 40; y: 20; "
                                   "symbol: \"bookmark\"; help: \"Save to your library\"; label: \"Save Pricing\" } }",
                                   {}, QSize(240, 120)),
                 qPrintable(snapshot.failure()));
        QQuickItem *button = snapshot.item(QStringLiteral("save"));
        QObject *tooltipHolder = snapshot.item(QStringLiteral("saveTooltip"));
        QVERIFY(button && tooltipHolder);
        const QPoint over = button->mapToScene(QPointF(15, 15)).toPoint();
        QTest::mouseMove(snapshot.window(), over);
        QTRY_VERIFY(tooltipHolder->property("item").value<QObject *>());
        QObject *tooltip = tooltipHolder->property("item").value<QObject *>();
        QCOMPARE(tooltip->property("text").toString(), QStringLiteral("Save to your library"));
        QTRY_VERIFY(tooltip->property("opened").toBool());
        QVERIFY2(snapshot.write(QStringLiteral("DiscoverSaveButton"), QStringLiteral("tooltip")),
                 qPrintable(snapshot.failure()));
        QTest::mouseMove(snapshot.window(), QPoint(200, 100));
        QTRY_VERIFY(!tooltip->property("visible").toBool());
    }

    // A new symbol for the same design replaces the old one with a short animation; a button
    // handed another design, as a grid reusing its tile does (the design and its symbol in
    // either order), shows that design's symbol at once.
    void discoverSaveButtonSymbol_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<bool>("animates");
        QTest::newRow("saved") << QStringList{"symbol"} << true;
        QTest::newRow("design, then symbol") << QStringList{"subject", "symbol"} << false;
        QTest::newRow("symbol, then design") << QStringList{"symbol", "subject"} << false;
    }

    void discoverSaveButtonSymbol()
    {
        QFETCH(QStringList, changes);
        QFETCH(bool, animates);
        PageSnapshot snapshot(QStringLiteral("community"));
        QVERIFY2(snapshot.load("Vorla.Community", "DiscoverSaveButton",
                               {{"symbol", "bookmark"}, {"subject", uuid(1)}, {"label", "Save Pricing"}}, QSize(60, 60)),
                 qPrintable(snapshot.failure()));
        QObject *swap = snapshot.root()->findChild<QObject *>(QStringLiteral("symbolSwap"));
        QVERIFY(swap);
        for (const QString &change : changes) {
            if (change == QLatin1String("subject"))
                snapshot.root()->setProperty("subject", uuid(2));
            else
                snapshot.root()->setProperty("symbol", QStringLiteral("bookmark.fill"));
        }
        QCoreApplication::processEvents(); // the button settles once both are in
        QCOMPARE(swap->property("running").toBool(), animates);
        QTRY_VERIFY(!swap->property("running").toBool());
    }

    // Which clip the artwork plays: the preview in grids, the whole clip at full size, none
    // for a still design, when the grid says the tile is out of view, or with reduced motion.
    void discoverArtwork_data()
    {
        QTest::addColumn<bool>("motion");
        QTest::addColumn<bool>("playsMotion");
        QTest::addColumn<bool>("full");
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<QString>("video");
        QTest::addColumn<int>("maxPixelSize");
        const QString preview = m_pictures.url().toString() + "/api/motion/" + uuid(7).toLower() + "/media?kind=preview";
        const QString detail = m_pictures.url().toString() + "/api/motion/" + uuid(7).toLower() + "/media?kind=detail";
        QTest::newRow("grid preview") << true << true << false << false << preview << 900;
        QTest::newRow("full clip") << true << true << true << false << detail << 0;
        QTest::newRow("out of view: poster") << true << false << false << false << QString() << 900;
        QTest::newRow("reduced motion: poster") << true << true << false << true << QString() << 900;
        QTest::newRow("still design") << false << true << false << false << QString() << 900;
        QTest::newRow("still design full size") << false << true << true << false << QString() << 0;
    }
    void discoverArtwork()
    {
        QFETCH(bool, motion);
        QFETCH(bool, playsMotion);
        QFETCH(bool, full);
        QFETCH(bool, reduceMotion);
        QFETCH(QString, video);
        QFETCH(int, maxPixelSize);
        MotionPreference::shared()->setDesktopAnswer(reduceMotion);
        const auto restore = qScopeGuard([] { MotionPreference::shared()->setDesktopAnswer(std::nullopt); });
        QJsonObject fields{{"id", uuid(7)}, {"name", "Onboarding"}, {"screenshot_path", "u/7.png"}};
        if (motion)
            fields.insert("motion", QJsonObject{{"width", 1080}, {"height", 1920}});
        PageSnapshot snapshot(QStringLiteral("community"));
        QVERIFY2(snapshot.load("Vorla.Community", "DiscoverArtwork",
                               {{"item", QVariant::fromValue(*DiscoverItem::fromJson(fields))},
                                {"playsMotion", playsMotion},
                                {"full", full}},
                               {300, 254}),
                 qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        QCOMPARE(snapshot.root()->property("imagePhase").toInt(), 1); // the poster shows
        QQuickItem *player = snapshot.item("motionPreview");
        QVERIFY(player);
        if (video.isEmpty()) {
            snapshot.root()->setProperty("dwelt", true); // as if it had stayed in view its dwell time
            QVERIFY(!player->property("active").toBool());
        } else {
            QTRY_VERIFY(player->property("active").toBool());
            QTRY_VERIFY(player->property("item").value<QObject *>());
            QCOMPARE(player->property("item").value<QObject *>()->property("url").toUrl().toString(), video);
            QCOMPARE(player->property("item").value<QObject *>()->property("isMuted").toBool(), true);
            // Fitted to the upright clip inside the wider frame, centred.
            QCOMPARE(player->height(), 254.0);
            QCOMPARE(player->width(), 254.0 * 1080 / 1920);
        }
        QCOMPARE(snapshot.item("still")->property("maxPixelSize").toInt(), maxPixelSize);
    }

    // An artwork handed another design, as a grid reusing its tile does, waits its own time in
    // view before that design's preview plays.
    void discoverArtworkNewDesign()
    {
        const auto motionDesign = [](int n) {
            return *DiscoverItem::fromJson(QJsonObject{{"id", uuid(n)}, {"name", "Onboarding"},
                                                       {"screenshot_path", QStringLiteral("u/%1.png").arg(n)},
                                                       {"motion", QJsonObject{{"width", 1080}, {"height", 1920}}}});
        };
        PageSnapshot snapshot(QStringLiteral("community"));
        QVERIFY2(snapshot.load("Vorla.Community", "DiscoverArtwork",
                               {{"item", QVariant::fromValue(motionDesign(7))}, {"playsMotion", true}}, {300, 254}),
                 qPrintable(snapshot.failure()));
        QQuickItem *player = snapshot.item("motionPreview");
        QVERIFY(player);
        QTRY_VERIFY(player->property("active").toBool());
        snapshot.root()->setProperty("item", QVariant::fromValue(motionDesign(8)));
        QVERIFY(!player->property("active").toBool());
        QTRY_VERIFY(player->property("item").value<QObject *>());
        QCOMPARE(player->property("item").value<QObject *>()->property("url").toUrl().toString(),
                 m_pictures.url().toString() + "/api/motion/" + uuid(8).toLower() + "/media?kind=preview");
    }

    void findPeoplePage()
    {
        Fixture f;
        f.fake.on("POST", "/rest/v1/rpc/get_follow_suggestions",
                  ScriptedResponse::json(QJsonArray{
                      QJsonObject{{"profile", QJsonObject{{"id", uuid(1)}, {"username", "mira"}, {"display_name", "Mira Okafor"}}},
                                  {"reason", "Saves what you save"}, {"reason_code", "vorla"}},
                      QJsonObject{{"profile", QJsonObject{{"id", uuid(2)}, {"username", "jonas"}}}, {"reason_code", "mutual_follow"}}}));
        f.fake.on("GET", "/rest/v1/follows", ScriptedResponse::json(QJsonArray{QJsonObject{{"following_id", uuid(2)}}}));
        f.fake.on("POST", "/api/discover/search",
                  ScriptedResponse::json(QJsonObject{{"people", QJsonArray{QJsonObject{{"id", uuid(3)}, {"username", "ann"}}}}}));
        PeopleStore store(f.client.get(), &f.network, f.fake.url());
        FindPeopleController controller(&store, &f.clock);
        PageSnapshot snapshot(QStringLiteral("community"));
        QVERIFY2(snapshot.load("Vorla.Community", "FindPeoplePage", {{"controller", QVariant::fromValue(&controller)}}, {900, 720}),
                 qPrintable(snapshot.failure()));
        QTRY_VERIFY(shows(snapshot, "section-vorla"));
        QVERIFY(shows(snapshot, "section-mutual_follow"));
        QVERIFY2(snapshot.write("FindPeoplePage", "suggestions"), qPrintable(snapshot.failure()));

        controller.setQuery(QStringLiteral("ann"));
        f.clock.advance(250);
        QTRY_VERIFY(shows(snapshot, "searchResults"));
        QVERIFY(!shows(snapshot, "section-vorla"));
        QVERIFY2(snapshot.write("FindPeoplePage", "results"), qPrintable(snapshot.failure()));
    }

private:
    FakeBackend m_pictures;
};

QTEST_MAIN(TestCommunityViews)
#include "tst_community_views.moc"
