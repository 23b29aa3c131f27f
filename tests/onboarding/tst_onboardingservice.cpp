#include "DiscoverService.h"
#include "FakeBackendSession.h"
#include "JsonAssert.h"
#include "OnboardingService.h"
#include "StarterDesign.h"
#include "UuidText.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QTest>

using FakeBackendSession::await;

namespace {

const QString user = QStringLiteral("1A2B3C4D-0000-4000-8000-00000000000A");

QUuid id(int n)
{
    return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

StarterDesign design(int n, const QString &name, std::optional<int> author = std::nullopt)
{
    StarterDesign d;
    d.item.id = id(n);
    d.item.name = name;
    if (author)
        d.authorID = id(1000 + *author);
    return d;
}

QStringList names(const QList<StarterDesign> &designs)
{
    QStringList out;
    for (const StarterDesign &d : designs)
        out.append(d.item.name);
    return out;
}

QJsonObject sampleRow(int n, const QString &name, int author)
{
    return {{"id", UuidText::upper(id(n))}, {"name", name}, {"category_name", "Apps"},
            {"screenshot_path", QStringLiteral("u/%1.png").arg(n)}, {"user_id", UuidText::upper(id(1000 + author))},
            {"saves_count", 10 - n}, {"profiles", QJsonObject{{"username", "ann"}, {"display_name", "Ann"},
                                                             {"avatar_path", QJsonValue::Null},
                                                             {"is_profile_public", true}}}};
}

const QString starterSelect = QStringLiteral(
    "select=id%2Cname%2Ccategory_name%2Cscreenshot_path%2Cuser_id%2Csaves_count%2Cprofiles%21samples_user_id_"
    "profiles_fkey%21inner%28username%2Cdisplay_name%2Cavatar_path%2Cis_profile_public%29");
const QString starterFilters = QStringLiteral(
    "&is_public=eq.true&is_archived=eq.false&profiles.is_profile_public=eq.true&screenshot_path=not.is.null"
    "&screenshot_path=not.like.motion%2F%25");

// The service on a fake backend (tables and the discover search alike), user signed in
// unless told otherwise.
struct Fixture : FakeBackendSession::Session
{
    explicit Fixture(bool signedIn = true)
        : Session(signedIn ? user : QString())
        , discover(client.get(), &network, fake.url())
        , service(client.get(), &discover, &day)
    {
        fake.on("POST", "/api/discover/search", ScriptedResponse::json(QJsonObject{{"samples", QJsonArray{}}}));
    }
    QList<RecordedRequest> to(const QString &method, const QString &path) const
    {
        return fake.requestsTo(method, path);
    }
    QNetworkAccessManager network;
    DiscoverService discover;
    ManualClock day{QDateTime(QDate(2025, 3, 1), QTime(9, 30), Qt::UTC)};
    OnboardingService service;
};

} // namespace

class TestOnboardingService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deduplicatedKeepsTheFirstOfEachName_data()
    {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("generic names of any case")
            << QStringList{"Screenshot 2024-05-01", "IMG_1234", "untitled", "UNTITLED board", "img 7", "Image3",
                           "frame 2", "CleanShot x", "Simulator Screen Shot", "photo9", "Capture d’écran", "Card"}
            << QStringList{"Card"};
        QTest::newRow("the pattern looks at the start only")
            << QStringList{"Screenshots of my app", "My screenshot", "Imagery", "Framer site"}
            << QStringList{"My screenshot", "Imagery", "Framer site"};
        QTest::newRow("case and surrounding spaces are one name")
            << QStringList{"Dashboard", "  dashboard\n", "DASHBOARD", "Dash board"} << QStringList{"Dashboard", "Dash board"};
        QTest::newRow("empty names count by id") << QStringList{"", " ", "Card"} << QStringList{"", " ", "Card"};
        QTest::newRow("a generic name after a line break is a name")
            << QStringList{"My app\nScreenshot 1"} << QStringList{"My app\nScreenshot 1"};
    }

    void deduplicatedKeepsTheFirstOfEachName()
    {
        QFETCH(QStringList, input);
        QFETCH(QStringList, kept);
        QList<StarterDesign> designs;
        for (int i = 0; i < input.size(); ++i)
            designs.append(design(i + 1, input.at(i)));
        QCOMPARE(names(StarterDesign::deduplicated(designs)), kept);
    }

    void seededOrderDependsOnSeedAndIdsOnly()
    {
        QList<StarterDesign> designs;
        for (int n = 1; n <= 4; ++n) {
            StarterDesign d;
            d.item.id = QUuid(QStringLiteral("00000000-0000-0000-0000-00000000000%1").arg(n));
            d.item.name = QString(QChar(u'a' + n - 1));
            designs.append(d);
        }
        const QString seed = QStringLiteral("11111111-2222-3333-4444-555555555555:2025-03-01");
        QCOMPARE(names(StarterDesign::seededOrder(designs, seed)), (QStringList{"d", "b", "c", "a"}));
        const QList<StarterDesign> reversed{designs[3], designs[2], designs[1], designs[0]};
        QCOMPARE(names(StarterDesign::seededOrder(reversed, seed)), (QStringList{"d", "b", "c", "a"}));
        QCOMPARE(StarterDesign::fnv1a(QStringLiteral("a")), 0xE40C292Cu);
        QCOMPARE(StarterDesign::fnv1a(QString()), 2166136261u);
    }

    void pickNextCapsEachAuthorAtTwo_data()
    {
        QTest::addColumn<QList<StarterDesign>>("list");
        QTest::addColumn<QStringList>("picked");
        QTest::newRow("three of one author")
            << QList<StarterDesign>{design(1, "a", 1), design(2, "b", 1), design(3, "c", 1)} << QStringList{"a", "b"};
        QTest::newRow("without an author each counts alone")
            << QList<StarterDesign>{design(1, "a"), design(2, "b"), design(3, "c")} << QStringList{"a", "b", "c"};
        QTest::newRow("a capped author is stepped over")
            << QList<StarterDesign>{design(1, "a", 1), design(2, "b", 1), design(3, "c", 1), design(4, "d", 2)}
            << QStringList{"a", "b", "d"};
    }

    void pickNextCapsEachAuthorAtTwo()
    {
        QFETCH(QList<StarterDesign>, list);
        QFETCH(QStringList, picked);
        QSet<QUuid> taken;
        QHash<QUuid, int> counts;
        QList<StarterDesign> result;
        for (int i = 0; i < picked.size(); ++i)
            QVERIFY(StarterDesign::pickNext(list, taken, counts, result));
        const QHash<QUuid, int> countsBefore = counts;
        QVERIFY(!StarterDesign::pickNext(list, taken, counts, result));
        QCOMPARE(names(result), picked);
        QCOMPARE(counts, countsBefore);
        QCOMPARE(taken.size(), picked.size());
    }

    void designsDifferByTheirAuthor()
    {
        StarterDesign other = design(1, "a", 1);
        QVERIFY(design(1, "a", 1) == other);
        other.authorID = id(7);
        QVERIFY(!(design(1, "a", 1) == other));
        QVERIFY(!(design(1, "a") == other));
    }

    void interleavePutsSecondaryDesignsEverySixth_data()
    {
        QTest::addColumn<int>("primary");
        QTest::addColumn<int>("secondary");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("10 and 5") << 10 << 5 << 72
                                  << QStringList{"p0", "m0", "p1", "p2", "p3", "p4", "p5", "m1", "p6", "p7", "p8", "p9",
                                                 "m2", "m3", "m4"};
        QTest::newRow("cut at the limit") << 10 << 5 << 4 << QStringList{"p0", "m0", "p1", "p2"};
        QTest::newRow("no primary") << 0 << 2 << 72 << QStringList{"m0", "m1"};
    }

    void interleavePutsSecondaryDesignsEverySixth()
    {
        QFETCH(int, primary);
        QFETCH(int, secondary);
        QFETCH(int, limit);
        QFETCH(QStringList, order);
        QList<StarterDesign> p, m;
        for (int i = 0; i < primary; ++i)
            p.append(design(i + 1, QStringLiteral("p%1").arg(i)));
        for (int i = 0; i < secondary; ++i)
            m.append(design(100 + i, QStringLiteral("m%1").arg(i)));
        QCOMPARE(names(OnboardingService::interleave(p, m, limit)), order);
    }

    void starterDesignsMixTwoReadsAndMotion()
    {
        Fixture f;
        // Most saved: author 1 has three designs; one generic name; a duplicate name of the newest.
        QJsonArray mostSaved{sampleRow(1, "One", 1), sampleRow(2, "Two", 1), sampleRow(3, "Three", 1),
                             sampleRow(4, "Screenshot 3", 2), sampleRow(5, "Card", 3)};
        QJsonArray newest{sampleRow(6, "card", 4), sampleRow(7, "Seven", 5)};
        QJsonObject nameless = sampleRow(8, "x", 6);
        nameless.remove("name");
        newest.append(nameless);
        f.fake.setHandler([&](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            if (r.path == "/rest/v1/samples")
                return ScriptedResponse::json(r.rawQuery.contains("saves_count.desc") ? mostSaved : newest);
            return ScriptedResponse::error(404, "PGRST", "no route");
        });
        const QJsonObject motion{{"id", UuidText::lower(id(50))}, {"name", "Clip"}, {"screenshot_path", "motion/c.mp4"}};
        f.fake.on("POST", "/api/discover/search",
                  ScriptedResponse::json(QJsonObject{{"samples", QJsonArray{motion}}, {"hasMore", false}}));

        const auto designs = await(f.service.fetchStarterDesigns());
        QVERIFY(designs.has_value());

        const QList<RecordedRequest> reads = f.to("GET", "/rest/v1/samples");
        QCOMPARE(reads.size(), 2);
        const QString notMine = "&user_id=neq." + user;
        QCOMPARE(reads[0].rawQuery, starterSelect + starterFilters + notMine
                                        + "&order=saves_count.desc.nullslast%2Ccreated_at.desc.nullslast&limit=360");
        QCOMPARE(reads[1].rawQuery, starterSelect + starterFilters + notMine + "&order=created_at.desc.nullslast&limit=360");
        const QList<RecordedRequest> searches = f.to("POST", "/api/discover/search");
        QCOMPARE(searches.size(), 1);
        VORLA_COMPARE_JSON(searches[0].json(), QJsonObject({{"sort", "popular"}, {"offset", 0}, {"limit", 30},
                                                           {"filters", QJsonObject{{"media", "motion"}}}}));

        QStringList shown = names(*designs);
        QCOMPARE(shown.size(), 5);
        QCOMPARE(shown.at(1), QStringLiteral("Clip"));
        QCOMPARE(designs->at(1).authorID, std::nullopt);
        // At most two of author 1; no generic name; "card" lost to "Card"; no "Untitled".
        QCOMPARE(shown.count("One") + shown.count("Two") + shown.count("Three"), 2);
        for (const char *dropped : {"Screenshot 3", "card", "Untitled"})
            QVERIFY2(!shown.contains(QLatin1String(dropped)), dropped);
        QVERIFY(shown.contains("Card") && shown.contains("Seven"));
        const StarterDesign &card = designs->at(shown.indexOf("Card"));
        QCOMPARE(card.authorID, std::optional(id(1003)));
        QCOMPARE(card.item.authorDisplayName, std::optional<QString>("Ann"));
        QCOMPARE(card.item.savesCount, std::optional<qint64>(5));

        // Same user, same UTC day: the same order.
        const auto again = await(f.service.fetchStarterDesigns());
        QCOMPARE(names(*again), shown);
    }

    void starterDesignsFailWithEitherTableRead_data()
    {
        QTest::addColumn<bool>("mostSavedFails");
        QTest::newRow("most saved") << true;
        QTest::newRow("newest") << false;
    }

    void starterDesignsFailWithEitherTableRead()
    {
        QFETCH(bool, mostSavedFails);
        Fixture f;
        f.fake.setHandler([&](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            if (r.rawQuery.contains("saves_count.desc") == mostSavedFails)
                return ScriptedResponse::error(500, "XX000", "boom");
            return ScriptedResponse::json(QJsonArray{sampleRow(1, "One", 1)});
        });
        const auto designs = await(f.service.fetchStarterDesigns());
        QVERIFY(!designs.has_value());
        QVERIFY(designs.error().backendError());
    }

    void signedOutReadsWithoutTheOwnerFilterAndSavesNothing()
    {
        Fixture f(false);
        f.fake.on("GET", "/rest/v1/samples", ScriptedResponse::json(QJsonArray{}));
        const auto designs = await(f.service.fetchStarterDesigns());
        QVERIFY(designs.has_value());
        QCOMPARE(f.to("GET", "/rest/v1/samples").first().rawQuery,
                 starterSelect + starterFilters + "&order=saves_count.desc.nullslast%2Ccreated_at.desc.nullslast&limit=360");
        const auto state = await(f.service.fetchCollectionState());
        QVERIFY(state.has_value());
        QCOMPARE(*state, OnboardingService::CollectionState());
        const auto collected = await(f.service.collect(design(1, "a"), std::nullopt));
        QCOMPARE(collected.error().description(), QStringLiteral("Sign in to save designs."));
        const auto removed = await(f.service.uncollect(design(1, "a"), StarterCollection{id(9), "x"}));
        QCOMPARE(removed.error().description(), QStringLiteral("Sign in to save designs."));
        QCOMPARE(f.to("GET", "/rest/v1/collections").size() + f.to("POST", "/rest/v1/saves").size(), 0);
    }

    void olderPagesReadFromAFixedCutoff_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("hasMore");
        QTest::newRow("72 rows: more") << 72 << true;
        QTest::newRow("71 rows: none") << 71 << false;
    }

    void olderPagesReadFromAFixedCutoff()
    {
        QFETCH(int, rows);
        QFETCH(bool, hasMore);
        Fixture f;
        QJsonArray answer;
        for (int i = 0; i < rows; ++i)
            answer.append(sampleRow(i + 1, i % 2 ? "Same" : QStringLiteral("Name %1").arg(i), i));
        f.fake.on("GET", "/rest/v1/samples", ScriptedResponse::json(answer));
        const QDateTime cutoff(QDate(2025, 3, 1), QTime(9, 30, 15, 500), Qt::UTC);
        const auto page = await(f.service.fetchOlderStarterDesigns(144, cutoff));
        QVERIFY(page.has_value());
        QCOMPARE(page->hasMore, hasMore);
        QCOMPARE(page->designs.size(), (rows + 1) / 2 + 1); // the repeated name counts once
        QCOMPARE(f.to("GET", "/rest/v1/samples").first().rawQuery,
                 starterSelect + starterFilters + "&user_id=neq." + user
                     + "&created_at=lte.2025-03-01T09%3A30%3A15Z&order=created_at.desc.nullslast%2Cid.desc.nullslast"
                       "&offset=144&limit=72");
    }

    void collectionStateCountsUnreadableDesigns()
    {
        Fixture f;
        f.fake.on("GET", "/rest/v1/collections",
                  ScriptedResponse::json(QJsonArray{QJsonObject{{"id", UuidText::upper(id(9))}, {"name", "Mine"}}}));
        f.fake.on("GET", "/rest/v1/collection_items",
                  ScriptedResponse::json(QJsonArray{
                      QJsonObject{{"sample_id", UuidText::upper(id(2))}, {"samples", sampleRow(2, "Two", 1)}},
                      QJsonObject{{"sample_id", UuidText::upper(id(3))}, {"samples", QJsonValue::Null}}}));
        const auto state = await(f.service.fetchCollectionState());
        QVERIFY2(state.has_value(), qPrintable(state ? QString() : state.error().message()));
        QCOMPARE(state->collection, std::optional(StarterCollection{id(9), "Mine"}));
        QCOMPARE(state->savedIDs, (QList<QUuid>{id(2), id(3)}));
        QCOMPARE(names(state->collected), QStringList{"Two"});
        QCOMPARE(f.to("GET", "/rest/v1/collections").first().rawQuery,
                 "select=id%2Cname&user_id=eq." + user + "&slug=eq.my-first-collection&limit=1");
        QCOMPARE(f.to("GET", "/rest/v1/collection_items").first().rawQuery,
                 "select=sample_id%2Csamples%28id%2Cname%2Ccategory_name%2Cscreenshot_path%2Cuser_id%2Csaves_count%2C"
                 "profiles%21samples_user_id_profiles_fkey%21inner%28username%2Cdisplay_name%2Cavatar_path%2C"
                 "is_profile_public%29%29&collection_id=eq."
                     + UuidText::upper(id(9)) + "&order=position.asc.nullslast");
    }

    void collectMakesTheFirstCollectionOnce()
    {
        Fixture f;
        f.fake.on("POST", "/rest/v1/collections", ScriptedResponse::empty(201));
        f.fake.on("GET", "/rest/v1/collections",
                  ScriptedResponse::json(QJsonArray{QJsonObject{{"id", UuidText::upper(id(9))}, {"name", "Renamed"}}}));
        f.fake.on("POST", "/rest/v1/saves", ScriptedResponse::empty(201));
        f.fake.on("POST", "/rest/v1/collection_items", ScriptedResponse::empty(201));
        const auto collected = await(f.service.collect(design(5, "Five", 1), std::nullopt));
        QVERIFY(collected.has_value());
        QCOMPARE(*collected, (StarterCollection{id(9), "Renamed"}));

        const QList<RecordedRequest> created = f.to("POST", "/rest/v1/collections");
        QCOMPARE(created.size(), 1);
        QCOMPARE(created[0].rawQuery, "on_conflict=user_id%2Cslug");
        QCOMPARE(created[0].header("Prefer"), QByteArray("resolution=ignore-duplicates"));
        VORLA_COMPARE_JSON(created[0].json(), QJsonObject({{"user_id", user}, {"name", "My first collection"},
                                                          {"slug", "my-first-collection"}, {"is_public", true}}));
        const RecordedRequest save = f.to("POST", "/rest/v1/saves").first();
        QCOMPARE(save.rawQuery, "on_conflict=user_id%2Csample_id");
        QCOMPARE(save.header("Prefer"), QByteArray("resolution=ignore-duplicates"));
        VORLA_COMPARE_JSON(save.json(), QJsonObject({{"user_id", user}, {"sample_id", UuidText::upper(id(5))}}));
        const RecordedRequest item = f.to("POST", "/rest/v1/collection_items").first();
        QCOMPARE(item.rawQuery, "on_conflict=collection_id%2Csample_id");
        QCOMPARE(item.header("Prefer"), QByteArray("resolution=ignore-duplicates"));
        VORLA_COMPARE_JSON(item.json(), QJsonObject({{"collection_id", UuidText::upper(id(9))},
                                                    {"sample_id", UuidText::upper(id(5))}}));

        // With the collection known, nothing more is made.
        const auto again = await(f.service.collect(design(6, "Six", 1), *collected));
        QVERIFY(again.has_value());
        QCOMPARE(f.to("POST", "/rest/v1/collections").size(), 1);
        QCOMPARE(f.to("POST", "/rest/v1/collection_items").size(), 2);
    }

    void collectFailuresNameTheirStep_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<bool>("noCollection");
        QTest::addColumn<QString>("sentence");
        const QString collection = "Your collection couldn’t be created. Please retry.";
        const QString save = "We couldn’t finish saving this design. Please retry.";
        QTest::newRow("collection upsert") << "POST /rest/v1/collections" << false << collection;
        QTest::newRow("lookup") << "GET /rest/v1/collections" << false << collection;
        QTest::newRow("lookup finds nothing") << "" << true << collection;
        QTest::newRow("save") << "POST /rest/v1/saves" << false << save;
        QTest::newRow("item") << "POST /rest/v1/collection_items" << false << save;
    }

    void collectFailuresNameTheirStep()
    {
        QFETCH(QString, failing);
        QFETCH(bool, noCollection);
        QFETCH(QString, sentence);
        Fixture f;
        f.fake.setHandler([&](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            if (r.method + " " + r.path == failing)
                return ScriptedResponse::error(500, "XX000", "boom");
            if (r.method == "GET")
                return ScriptedResponse::json(noCollection ? QJsonArray{}
                                                           : QJsonArray{QJsonObject{{"id", UuidText::upper(id(9))},
                                                                                    {"name", "Mine"}}});
            return ScriptedResponse::empty(201);
        });
        const auto collected = await(f.service.collect(design(5, "Five"), std::nullopt));
        QVERIFY(!collected.has_value());
        QCOMPARE(collected.error().description(), sentence);
    }

    void uncollectKeepsASaveStillUsedElsewhere_data()
    {
        QTest::addColumn<QJsonArray>("elsewhere");
        QTest::addColumn<int>("saveDeletes");
        QTest::newRow("only collection") << QJsonArray{} << 1;
        QTest::newRow("in another collection")
            << QJsonArray{QJsonObject{{"collection_id", UuidText::upper(id(10))}}} << 0;
    }

    void uncollectKeepsASaveStillUsedElsewhere()
    {
        QFETCH(QJsonArray, elsewhere);
        QFETCH(int, saveDeletes);
        Fixture f;
        f.fake.on("DELETE", "/rest/v1/collection_items", ScriptedResponse::empty(204));
        f.fake.on("GET", "/rest/v1/collection_items", ScriptedResponse::json(elsewhere));
        f.fake.on("DELETE", "/rest/v1/saves", ScriptedResponse::empty(204));
        const auto removed = await(f.service.uncollect(design(5, "Five"), StarterCollection{id(9), "Mine"}));
        QVERIFY(removed.has_value());
        const QString sample = UuidText::upper(id(5));
        QCOMPARE(f.to("DELETE", "/rest/v1/collection_items").first().rawQuery,
                 "collection_id=eq." + UuidText::upper(id(9)) + "&sample_id=eq." + sample);
        QCOMPARE(f.to("GET", "/rest/v1/collection_items").first().rawQuery,
                 "select=collection_id%2Ccollections%21inner%28user_id%29&sample_id=eq." + sample
                     + "&collections.user_id=eq." + user + "&limit=1");
        const QList<RecordedRequest> unsaves = f.to("DELETE", "/rest/v1/saves");
        QCOMPARE(unsaves.size(), saveDeletes);
        if (saveDeletes)
            QCOMPARE(unsaves.first().rawQuery, "user_id=eq." + user + "&sample_id=eq." + sample);
    }

    void uncollectFailureSaysWhetherTheItemIsGone_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<bool>("itemRemoved");
        QTest::newRow("item delete") << "DELETE /rest/v1/collection_items" << false;
        QTest::newRow("membership check") << "GET /rest/v1/collection_items" << true;
        QTest::newRow("save delete") << "DELETE /rest/v1/saves" << true;
    }

    void uncollectFailureSaysWhetherTheItemIsGone()
    {
        QFETCH(QString, failing);
        QFETCH(bool, itemRemoved);
        Fixture f;
        f.fake.setHandler([&](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            if (r.method + " " + r.path == failing)
                return ScriptedResponse::error(500, "XX000", "boom");
            return r.method == "GET" ? ScriptedResponse::json(QJsonArray{}) : ScriptedResponse::empty(204);
        });
        const auto removed = await(f.service.uncollect(design(5, "Five"), StarterCollection{id(9), "Mine"}));
        QVERIFY(!removed.has_value());
        QCOMPARE(removed.error().description(), QStringLiteral("Couldn’t remove this design. Please retry."));
        QCOMPARE(removed.error().itemRemoved, itemRemoved);
    }
};

QTEST_GUILESS_MAIN(TestOnboardingService)
#include "tst_onboardingservice.moc"
