#include "BackendRoundTrip.h"
#include "PendingWork.h"
#include "BoardCardModel.h"
#include "CollectionsGridModel.h"
#include "LibraryNotifications.h"
#include "LibraryTestFixture.h"
#include "WarningGuard.h"

#include <QCoroSignal>
#include <QSignalSpy>

#include <deque>
#include <memory>

using namespace LibraryTest;

namespace {

const QString collectionsPath = QStringLiteral("/rest/v1/collections");

// One preview fetch held open until the test releases it with its paths.
class PreviewGate : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void released(const QStringList &paths);
};

QCoro::Task<QStringList> heldFetch(QPointer<PreviewGate> gate)
{
    const QStringList paths = co_await qCoro(gate.data(), &PreviewGate::released);
    co_return paths;
}

// A loader whose every call waits on its own gate.
struct HeldPreviews
{
    BoardCardModel::PreviewLoader loader()
    {
        return [this] {
            gates.push_back(std::make_unique<PreviewGate>());
            return heldFetch(gates.back().get());
        };
    }
    void release(int call, const QStringList &paths) { Q_EMIT gates.at(call)->released(paths); }

    std::deque<std::unique_ptr<PreviewGate>> gates;
};

QJsonObject collectionRow(int n, const QString &name)
{
    return {{"id", uuid(n)}, {"user_id", userA}, {"name", name}, {"item_count", n}};
}

Collection named(const QString &name)
{
    Collection c;
    c.id = QUuid::createUuid();
    c.name = name;
    return c;
}

} // namespace

// The board card's count line, mosaic and preview fetches, and the collections grid's loads,
// states and search.
class TestCollectionBoards : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void countLine_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("daysAgo"); // -1: no date
        QTest::addColumn<QString>("line");
        QTest::newRow("one") << 1 << -1 << "1 reference";
        QTest::newRow("none") << 0 << -1 << "0 references";
        QTest::newRow("many, dated") << 12 << 2 << "12 references · 2 days ago";
        QTest::newRow("one, dated") << 1 << 2 << "1 reference · 2 days ago";
    }
    void countLine()
    {
        QFETCH(int, count);
        QFETCH(int, daysAgo);
        QFETCH(QString, line);
        ManualClock clock;
        const std::optional<QDateTime> date = daysAgo < 0 ? std::nullopt : std::optional(clock.now().addDays(-daysAgo));
        QCOMPARE(BoardCardModel::countLine(count, QStringLiteral("reference"), date, &clock), line);
    }

    void mosaic_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("tiles");
        QTest::newRow("none") << QStringList{} << QStringList{};
        QTest::newRow("one") << QStringList{"p1"} << QStringList{"p1"};
        QTest::newRow("two: the second twice on the right") << QStringList{"p1", "p2"} << QStringList{"p1", "p2", "p2"};
        QTest::newRow("three") << QStringList{"p1", "p2", "p3"} << QStringList{"p1", "p2", "p3"};
        QTest::newRow("four: the first three") << QStringList{"p1", "p2", "p3", "p4"} << QStringList{"p1", "p2", "p3"};
    }
    void mosaic()
    {
        QFETCH(QStringList, paths);
        QFETCH(QStringList, tiles);
        QCOMPARE(BoardCardModel::mosaic(paths), tiles);
    }

    // A key change cancels the running fetch: its late result is not applied.
    void keyChangeDropsTheOlderFetch()
    {
        HeldPreviews held;
        BoardCardModel card;
        card.setImageURL([](const QString &path) { return std::optional<QUrl>(QUrl("https://img.test/" + path)); });
        card.setLoadMorePreviews(held.loader());
        card.setItemCount(3);
        card.setInitialPreviewPaths({"cover"});
        QVERIFY(held.gates.empty()); // nothing before the card is shown
        card.appear();
        QCOMPARE(held.gates.size(), size_t(1));
        QCOMPARE(card.mosaicURLs(), QStringList{"https://img.test/cover"});
        card.setItemCount(4);
        QCOMPARE(held.gates.size(), size_t(2));
        held.release(1, {"a", "b", "c"});
        QTRY_COMPARE(card.previewPaths(), (QStringList{"a", "b", "c"}));
        held.release(0, {"old"});
        PendingWork::finish();
        QCOMPARE(card.previewPaths(), (QStringList{"a", "b", "c"}));
        QCOMPARE(card.mosaicURLs(), (QStringList{"https://img.test/a", "https://img.test/b", "https://img.test/c"}));

        // An empty fetch keeps what is shown; a count of 0 clears the fetched previews.
        card.setLastActivityAt(QDateTime(QDate(2025, 12, 1), QTime(9, 0), Qt::UTC));
        held.release(2, {});
        PendingWork::finish();
        QCOMPARE(card.previewPaths(), (QStringList{"a", "b", "c"}));
        card.setItemCount(0);
        QCOMPARE(held.gates.size(), size_t(3));
        QVERIFY(card.previewPaths().isEmpty());
        QCOMPARE(card.mosaicURLs(), QStringList{"https://img.test/cover"});
    }

    // A card reused for another collection drops the previews of the one before and fetches
    // the new one's once, after all its fields have changed; a late answer for the old one is
    // not applied.
    void anotherCollectionFetchesOnce()
    {
        HeldPreviews held;
        BoardCardModel card;
        card.setLoadMorePreviews(held.loader());
        card.setCollectionId(uuid(1));
        card.setItemCount(3);
        card.appear();
        QCOMPARE(held.gates.size(), size_t(1));
        held.release(0, {"a", "b", "c"});
        QTRY_COMPARE(card.previewPaths(), (QStringList{"a", "b", "c"}));

        card.setCollectionId(uuid(2));
        QVERIFY(card.previewPaths().isEmpty());
        card.setItemCount(5);
        card.setInitialPreviewPaths({"cover"});
        card.setLastActivityAt(QDateTime(QDate(2025, 12, 1), QTime(9, 0), Qt::UTC));
        QCOMPARE(held.gates.size(), size_t(1));
        QTRY_COMPARE(held.gates.size(), size_t(2));
        PendingWork::finish();
        QCOMPARE(held.gates.size(), size_t(2));
        held.release(1, {"d", "e", "f"});
        QTRY_COMPARE(card.previewPaths(), (QStringList{"d", "e", "f"}));
    }

    void emptyTitleHasNoInitial()
    {
        BoardCardModel card;
        QCOMPARE(card.initial(), QString());
        card.setTitle(QStringLiteral("moodboard"));
        QCOMPARE(card.initial(), "M");
    }

    // Pictures are asked for in steps of 64 px, so a card resized a little keeps its own.
    void pictureSide_data()
    {
        QTest::addColumn<double>("previewPixels");
        QTest::addColumn<int>("side");
        QTest::newRow("not laid out") << 0.0 << 0;
        QTest::newRow("negative") << -12.0 << 0;
        QTest::newRow("not a number") << qQNaN() << 0;
        QTest::newRow("one pixel") << 1.0 << 64;
        QTest::newRow("a step exactly") << 256.0 << 256;
        QTest::newRow("narrowest card") << 210.0 << 256;
        QTest::newRow("just over a step") << 256.5 << 320;
        QTest::newRow("widest card, twice the pixels") << 640.0 << 640;
    }
    void pictureSide()
    {
        QFETCH(double, previewPixels);
        QFETCH(int, side);
        QCOMPARE(BoardCardModel::pictureSide(previewPixels), side);
    }

    // Each tile loads the storage server's square picture of its screenshot at the card's
    // side, an address that is not a public object's as it is, and nothing before the card is
    // laid out.
    void mosaicPictures_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<double>("previewPixels");
        QTest::addColumn<QStringList>("pictures");
        const QString render = "https://project.example.com/storage/v1/render/image/public/screenshots/";
        QTest::newRow("public objects") << "https://project.example.com/storage/v1/object/public/screenshots/" << 229.6
                                        << QStringList{render + "a.png?width=256&height=256&quality=80&resize=cover",
                                                       render + "b.png?width=256&height=256&quality=80&resize=cover",
                                                       render + "b.png?width=256&height=256&quality=80&resize=cover"};
        QTest::newRow("not laid out: nothing loads") << "https://project.example.com/storage/v1/object/public/screenshots/"
                                                     << 0.0 << QStringList{"", "", ""};
        QTest::newRow("other addresses") << "https://img.test/" << 229.6
                                         << QStringList{"https://img.test/a.png", "https://img.test/b.png",
                                                        "https://img.test/b.png"};
    }
    void mosaicPictures()
    {
        QFETCH(QString, base);
        QFETCH(double, previewPixels);
        QFETCH(QStringList, pictures);
        HeldPreviews held;
        BoardCardModel card;
        card.setImageURL([base](const QString &path) { return std::optional<QUrl>(QUrl(base + path)); });
        card.setLoadMorePreviews(held.loader());
        card.setItemCount(2);
        card.setPreviewPixels(previewPixels);
        card.appear();
        held.release(0, {"a.png", "b.png"});
        QTRY_COMPARE(card.mosaicPictureURLs(), pictures);
        QCOMPARE(card.mosaicURLs(), (QStringList{base + "a.png", base + "b.png", base + "b.png"}));
    }

    // The tiles load again only when the card's pictures change size.
    void resizedCardKeepsItsPictures()
    {
        BoardCardModel card;
        card.setImageURL([](const QString &path) {
            return std::optional<QUrl>(QUrl("https://project.example.com/storage/v1/object/public/screenshots/" + path));
        });
        card.setInitialPreviewPaths({"cover.png"});
        QSignalSpy mosaic(&card, &BoardCardModel::mosaicChanged);
        card.setPreviewPixels(230);
        card.setPreviewPixels(250);
        card.setPreviewPixels(256);
        QCOMPARE(mosaic.size(), 1);
        QCOMPARE(card.pictureSide(), 256);
        card.setPreviewPixels(300);
        QCOMPARE(mosaic.size(), 2);
        QCOMPARE(card.mosaicPictureURLs(),
                 QStringList{"https://project.example.com/storage/v1/render/image/public/screenshots/cover.png"
                             "?width=320&height=320&quality=80&resize=cover"});
    }

    // MARK: Grid

    void gridFilter_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("empty query: all") << "" << QStringList{"moodboard", "Café flows", "Mood 2"};
        QTest::newRow("capitals find small letters") << "MOOD" << QStringList{"moodboard", "Mood 2"};
        QTest::newRow("a trailing space is kept") << "mood " << QStringList{"Mood 2"};
        QTest::newRow("accents folded") << "CAFE" << QStringList{"Café flows"};
        QTest::newRow("no match") << "zebra" << QStringList{};
    }
    void gridFilter()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        const QList<Collection> all{named("moodboard"), named("Café flows"), named("Mood 2")};
        QStringList names;
        for (const Collection &c : CollectionsGridModel::filtered(all, query))
            names.append(c.name);
        QCOMPARE(names, found);
    }

    void gridActivityDate_data()
    {
        QTest::addColumn<bool>("lastActivity");
        QTest::addColumn<bool>("updated");
        QTest::addColumn<int>("expectedDay"); // 0: none
        QTest::newRow("last activity first") << true << true << 3;
        QTest::newRow("then the update") << false << true << 2;
        QTest::newRow("then the creation") << false << false << 1;
    }
    void gridActivityDate()
    {
        QFETCH(bool, lastActivity);
        QFETCH(bool, updated);
        QFETCH(int, expectedDay);
        Collection c = named("Brand");
        c.createdAt = QDateTime(QDate(2025, 12, 1), QTime(), Qt::UTC);
        if (updated)
            c.updatedAt = QDateTime(QDate(2025, 12, 2), QTime(), Qt::UTC);
        if (lastActivity)
            c.lastActivityAt = QDateTime(QDate(2025, 12, 3), QTime(), Qt::UTC);
        QCOMPARE(CollectionsGridModel::activityDate(c)->date().day(), expectedDay);
    }

    // Of two loads, the one started first and finishing last changes nothing.
    void gridAppliesOnlyTheNewestLoad()
    {
        Fixture f;
        CollectionService service(*f.client);
        int calls = 0;
        f.fake.setHandler([&calls](const RecordedRequest &) -> std::optional<ScriptedResponse> {
            if (++calls == 1)
                return std::nullopt; // the first load waits
            return ScriptedResponse::json(QJsonArray{collectionRow(2, "Second")});
        });
        CollectionsGridModel grid;
        grid.setNotifications(&f.notifications);
        grid.setCollectionService(&service);
        grid.load();
        QTRY_COMPARE(f.fake.heldCount(), 1);
        f.notifications.post(LibraryNotifications::libraryCollectionsDidChange);
        QTRY_COMPARE(grid.state(), CollectionsGridModel::State::Grid);
        f.fake.answerHeld(ScriptedResponse::json(QJsonArray{collectionRow(1, "First")}));
        QVERIFY(BackendRoundTrip::roundTrip(f.client->transport()));
        QCOMPARE(grid.cards().size(), 1);
        QCOMPARE(grid.cards().first().toMap().value("title").toString(), "Second");
    }

    // Skeletons only while nothing is shown; a failed refresh keeps the cards under a banner.
    void gridStates()
    {
        Fixture f;
        CollectionService service(*f.client);
        CollectionsGridModel grid;
        grid.setNotifications(&f.notifications);
        grid.setCollectionService(&service);
        QCOMPARE(grid.state(), CollectionsGridModel::State::Loading);

        f.fake.on("GET", collectionsPath, ScriptedResponse::error(500, "XX000", "boom"));
        grid.appear();
        QTRY_COMPARE(grid.state(), CollectionsGridModel::State::Error);
        QCOMPARE(grid.loadError(), "Couldn’t refresh your collections. Please try again.");
        QVERIFY(!grid.showsBanner());

        f.fake.on("GET", collectionsPath, ScriptedResponse::json(QJsonArray{}));
        grid.load();
        QCOMPARE(grid.state(), CollectionsGridModel::State::Loading);
        QTRY_COMPARE(grid.state(), CollectionsGridModel::State::Empty);
        grid.setSearchQuery(QStringLiteral("brand"));
        QCOMPARE(grid.state(), CollectionsGridModel::State::NoMatch);
        grid.setSearchQuery(QString());

        f.fake.on("GET", collectionsPath, ScriptedResponse::json(QJsonArray{collectionRow(1, "Brand")}));
        f.notifications.post(LibraryNotifications::cloudLibraryDidRefresh);
        QTRY_COMPARE(grid.state(), CollectionsGridModel::State::Grid);
        f.fake.enqueue("GET", collectionsPath, ScriptedResponse::held());
        grid.load();
        QVERIFY(!grid.isLoading()); // a refresh keeps the cards
        QCOMPARE(grid.state(), CollectionsGridModel::State::Grid);
        QTRY_COMPARE(f.fake.heldCount(), 1);
        f.fake.answerHeld(ScriptedResponse::error(500, "XX000", "down"));
        QTRY_VERIFY(grid.showsBanner());
        QCOMPARE(grid.state(), CollectionsGridModel::State::Grid);
        QCOMPARE(grid.cards().size(), 1);
        grid.setSearchQuery(QStringLiteral("zzz"));
        QCOMPARE(grid.state(), CollectionsGridModel::State::NoMatch);
    }
};

QTEST_MAIN(TestCollectionBoards)
#include "tst_collectionboards.moc"
