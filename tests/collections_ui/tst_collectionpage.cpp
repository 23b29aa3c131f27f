#include "BackendRoundTrip.h"
#include "AlertPresenter.h"
#include "CollectionDetailModel.h"
#include "LibraryNotifications.h"
#include "LibraryTestFixture.h"
#include "WarningGuard.h"

using namespace LibraryTest;

namespace {

const QString collectionsPath = QStringLiteral("/rest/v1/collections");
const QString itemsPath = QStringLiteral("/rest/v1/collection_items");

Collection moodboard(bool isPublic = true, std::optional<QString> slug = QStringLiteral("moodboard"))
{
    Collection c;
    c.id = QUuid(uuid(7));
    c.userId = QUuid(userA);
    c.name = QStringLiteral("Moodboard");
    c.slug = slug;
    c.isPublic = isPublic;
    c.itemCount = 3;
    return c;
}

QJsonObject itemRow(int n, const QJsonValue &sample)
{
    return {{"id", uuid(1000 + n)}, {"collection_id", uuid(7)}, {"sample_id", uuid(n)}, {"position", n}, {"samples", sample}};
}

QJsonObject sampleRow(int n, const QString &name)
{
    return {{"id", uuid(n)}, {"user_id", userA}, {"name", name}, {"category_name", "Cards"}, {"is_public", true}};
}

Sample design(const QString &name, const QString &category, const std::optional<QString> &note, const QString &tags)
{
    Sample s;
    s.id = QUuid::createUuid();
    s.name = name;
    s.categoryName = category;
    s.note = note;
    if (!tags.isEmpty())
        s.tagsRaw = tags;
    return s;
}

} // namespace

// The collection page's texts, search, share link, loads and removal.
class TestCollectionPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void shareURL_data()
    {
        QTest::addColumn<bool>("isPublic");
        QTest::addColumn<QString>("slug"); // "-": absent
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("url"); // empty: no link
        QTest::newRow("public") << true << "moodboard" << "ana" << "https://vorla.test/ana/c/moodboard";
        QTest::newRow("private") << false << "moodboard" << "ana" << "";
        QTest::newRow("no slug") << true << "-" << "ana" << "";
        QTest::newRow("empty slug") << true << "" << "ana" << "";
        QTest::newRow("empty username") << true << "moodboard" << "" << "";
        QTest::newRow("each part one segment") << true << "a/b" << "ana lima" << "https://vorla.test/ana%20lima/c/a%2Fb";
    }
    void shareURL()
    {
        QFETCH(bool, isPublic);
        QFETCH(QString, slug);
        QFETCH(QString, username);
        QFETCH(QString, url);
        const Collection c = moodboard(isPublic, slug == "-" ? std::nullopt : std::optional<QString>(slug));
        const std::optional<QUrl> link = CollectionDetailModel::shareURL(c, username, QUrl("https://vorla.test"));
        QCOMPARE(link ? link->toString(QUrl::FullyEncoded) : QString(), url);
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("spaces filter nothing") << "  " << QStringList{"Checkout", "Hero", "Pricing"};
        QTest::newRow("name, any case") << "CHECK" << QStringList{"Checkout"};
        QTest::newRow("note with accents") << "CAFE" << QStringList{"Hero"};
        QTest::newRow("category") << "forms" << QStringList{"Checkout"};
        QTest::newRow("tag") << "pastel" << QStringList{"Pricing"};
        QTest::newRow("trimmed") << " hero " << QStringList{"Hero"};
        QTest::newRow("no match") << "zebra" << QStringList{};
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        const QList<Sample> samples{design("Checkout", "Forms", std::nullopt, ""),
                                    design("Hero", "Cards", QStringLiteral("Like the café menu"), ""),
                                    design("Pricing", "Cards", std::nullopt, "pastel, grid")};
        QStringList names;
        for (const Sample &s : CollectionDetailModel::filtered(samples, query))
            names.append(s.name);
        QCOMPARE(names, found);
    }

    // The count of the collection while loading, then the designs seen; one unavailable design
    // in the singular.
    void metaAndNotice()
    {
        Fixture f;
        CollectionService service(*f.client);
        CollectionDetailModel page;
        page.setNotifications(&f.notifications);
        page.setClock(&f.clock);
        page.setCollectionService(&service);
        Collection c = moodboard(false);
        page.setCollection(c);
        QCOMPARE(page.metaText(), "3 references · Private");
        c.isPublic = true;
        c.updatedAt = f.clock.now().addDays(-3);
        c.lastActivityAt = f.clock.now().addDays(-1);
        f.fake.on("GET", itemsPath, ScriptedResponse::json(QJsonArray{itemRow(1, sampleRow(1, "Checkout")), itemRow(2, QJsonValue::Null)}));
        QJsonObject row = c.encode();
        f.fake.on("GET", collectionsPath, ScriptedResponse::json(row));
        page.setCollection(c);
        page.appear();
        QCOMPARE(page.state(), CollectionDetailModel::State::Loading);
        QTRY_COMPARE(page.state(), CollectionDetailModel::State::Filled);
        QCOMPARE(page.metaText(), "1 reference · Public · updated yesterday");
        QCOMPARE(page.unavailableText(), "1 reference is no longer available to this account.");
        page.setSearchQuery(QStringLiteral("zebra"));
        QCOMPARE(page.state(), CollectionDetailModel::State::NoResults);
    }

    // Of two loads, only the one started last applies, whichever finishes first.
    void newestLoadWins()
    {
        Fixture f;
        CollectionService service(*f.client);
        CollectionDetailModel page;
        page.setNotifications(&f.notifications);
        page.setCollectionService(&service);
        page.setCollection(moodboard());
        f.fake.on("GET", collectionsPath, ScriptedResponse::json(moodboard().encode()));
        f.fake.enqueue("GET", itemsPath, ScriptedResponse::held());
        f.fake.enqueue("GET", itemsPath, ScriptedResponse::error(500, "XX000", "boom"));
        page.load();
        QTRY_COMPARE(f.fake.heldCount(), 1);
        f.notifications.post(LibraryNotifications::didFetchNewCommunitySaves); // not observed
        f.notifications.post(QStringLiteral("didSaveSample"));
        QTRY_COMPARE(page.state(), CollectionDetailModel::State::Failed);
        QCOMPARE(page.loadError(), "Couldn’t refresh this collection. Please try again.");
        f.fake.answerHeld(ScriptedResponse::json(QJsonArray{itemRow(1, sampleRow(1, "Checkout"))}));
        QVERIFY(BackendRoundTrip::roundTrip(f.client->transport()));
        QCOMPARE(page.state(), CollectionDetailModel::State::Failed);
        QVERIFY(page.samples().isEmpty());
    }

    void removal_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("removed") << false;
        QTest::newRow("refused") << true;
    }
    void removal()
    {
        QFETCH(bool, refused);
        Fixture f;
        CollectionService service(*f.client);
        AlertPresenter alerts;
        CollectionDetailModel page;
        page.setNotifications(&f.notifications);
        page.setCollectionService(&service);
        page.setAlerts(&alerts);
        page.setCollection(moodboard());
        f.fake.on("GET", collectionsPath, ScriptedResponse::json(moodboard().encode()));
        f.fake.on("GET", itemsPath, ScriptedResponse::json(QJsonArray{itemRow(1, sampleRow(1, "Checkout")), itemRow(2, sampleRow(2, "Hero"))}));
        page.appear();
        QTRY_COMPARE(page.samples().size(), 2);
        f.fake.on("DELETE", itemsPath, refused ? ScriptedResponse::error(403, "42501", "no") : ScriptedResponse::empty(204));
        page.remove(uuid(1));
        if (refused) {
            QTRY_VERIFY(alerts.isPresenting());
            QCOMPARE(alerts.title(), "Couldn’t remove reference");
            QCOMPARE(alerts.message(), "The reference is still in this collection. Please try again.");
            QCOMPARE(page.samples().size(), 2);
            QCOMPARE(f.postCount(LibraryNotifications::libraryCollectionsDidChange), 0);
            return;
        }
        QTRY_COMPARE(f.postCount(LibraryNotifications::libraryCollectionsDidChange), 1);
        const RecordedRequest removed = f.fake.requestsTo("DELETE", itemsPath).first();
        QCOMPARE(removed.queryItems(), (Items{{"collection_id", "eq." + uuid(7)}, {"sample_id", "eq." + uuid(1)}}));
        QTRY_COMPARE(f.fake.requestsTo("GET", itemsPath).size(), 2); // the notification reloads the page
    }
};

QTEST_MAIN(TestCollectionPage)
#include "tst_collectionpage.moc"
