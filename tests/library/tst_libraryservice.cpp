#include "LibraryNavigationRequest.h"
#include "LibraryNotifications.h"
#include "LibraryService.h"
#include "LibraryTab.h"
#include "LibraryTestFixture.h"
#include "SavedSamplesService.h"
#include "PortfolioService.h"
#include "QmlTestHelper.h"
#include "WarningGuard.h"

using namespace LibraryTest;

namespace {

const QString projectsPath = QStringLiteral("/rest/v1/portfolio_projects");
const QString itemsPath = QStringLiteral("/rest/v1/portfolio_items");

using RatedCounts = std::expected<QHash<QString, int>, QString>;

Sample own(const QString &category, bool archived = false)
{
    Sample s;
    s.id = QUuid::createUuid();
    s.categoryName = category;
    s.isArchived = archived;
    return s;
}

SavedSample saved(const QString &category)
{
    SavedSample s;
    s.saveID = QUuid::createUuid();
    s.categoryName = category;
    return s;
}

QJsonObject portfolioItem(int n, const QJsonValue &category)
{
    return {{"id", uuid(n)}, {"project_id", uuid(1)}, {"user_id", userA}, {"is_public", false},
            {"sort_order", n}, {"category_name", category}};
}

const QJsonArray oneProject{QJsonObject{{"id", uuid(1)}, {"user_id", userA}, {"title", "P"},
                                        {"is_public", false}, {"sort_order", 0}}};

LibraryService::FetchRatedCategoryCounts rated(QHash<QString, int> counts)
{
    return [counts]() -> QCoro::Task<RatedCounts> { return [](QHash<QString, int> c) -> QCoro::Task<RatedCounts> { co_return c; }(counts); };
}

struct Counts
{
    Fixture f;
    PortfolioService portfolio{*f.client};
    LibraryService service{*f.client, portfolio};
};

} // namespace

class TestLibraryService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void startsEmpty()
    {
        Counts c;
        QVERIFY(c.service.categoryCounts().isEmpty());
        QCOMPARE(c.service.countsForCategory(), CategoryCounts{});
        QVERIFY(!c.service.isLoadingCounts());
        QVERIFY(!c.service.countsError());
        QVERIFY(!c.service.countsRequestID().isNull());
    }

    void refreshCountsEverySection()
    {
        Counts c;
        c.f.fake.on("GET", projectsPath, ScriptedResponse::json(oneProject));
        c.f.fake.on("GET", itemsPath, ScriptedResponse::json(QJsonArray{
            portfolioItem(1, "Cards"), portfolioItem(2, "buttons"), portfolioItem(3, QJsonValue::Null)}));
        c.service.setFetchRatedCategoryCounts(rated({{"Cards", 4}, {"Forms", 2}}));
        QSignalSpy changed(&c.service, &LibraryService::categoryCountsChanged);
        const QList<Sample> samples{own("Cards"), own("Cards"), own("Cards", true), own("My Category")};
        const QList<SavedSample> saves{saved("Cards"), saved("Other")};

        await(c.service.refreshCounts(samples, saves));
        QVERIFY(!c.service.countsError());
        QVERIFY(!c.service.isLoadingCounts());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(c.service.countsForCategory("Cards"), (CategoryCounts{.yours = 2, .rated = 4, .bookmarked = 1, .portfolio = 1}));
        QCOMPARE(c.service.countsForCategory("My Category"), (CategoryCounts{.yours = 1}));
        QCOMPARE(c.service.countsForCategory("Buttons"), (CategoryCounts{.portfolio = 1}));
        QCOMPARE(c.service.countsForCategory("Layout"), (CategoryCounts{.portfolio = 1}));
        QCOMPARE(c.service.countsForCategory("Maps"), CategoryCounts{});
        QCOMPARE(c.service.countsForCategory(), (CategoryCounts{.yours = 3, .rated = 6, .bookmarked = 2, .portfolio = 3}));
        QCOMPARE(c.service.totalCounts(), c.service.countsForCategory());

        await(c.service.refreshCounts(samples, saves));
        QCOMPARE(changed.count(), 1); // same counts, no change
    }

    void failuresKeepPreviousCounts()
    {
        Counts c;
        c.f.fake.on("GET", projectsPath, ScriptedResponse::json(oneProject));
        c.f.fake.on("GET", itemsPath, ScriptedResponse::json(QJsonArray{}));
        // Without the ratings aggregator nothing can be counted as rated: that is an error,
        // not a zero.
        await(c.service.refreshCounts({own("Cards")}, {}));
        QCOMPARE(c.service.countsError(), LibraryService::ratedCountsUnavailableMessage);
        QVERIFY(c.service.categoryCounts().isEmpty());

        c.service.setFetchRatedCategoryCounts(rated({}));
        await(c.service.refreshCounts({own("Cards")}, {}));
        QVERIFY(!c.service.countsError());
        QCOMPARE(c.service.countsForCategory(), CategoryCounts{.yours = 1});

        c.f.fake.on("GET", itemsPath, ScriptedResponse::error(500, "XX000", "Portfolio offline"));
        await(c.service.refreshCounts({own("Cards"), own("Forms")}, {}));
        QCOMPARE(c.service.countsError(), "Portfolio offline");
        QCOMPARE(c.service.countsForCategory(), CategoryCounts{.yours = 1});
        QVERIFY(!c.service.isLoadingCounts());

        c.service.setFetchRatedCategoryCounts([]() -> QCoro::Task<RatedCounts> {
            return []() -> QCoro::Task<RatedCounts> { co_return std::unexpected(QStringLiteral("Ratings offline")); }();
        });
        c.f.fake.on("GET", itemsPath, ScriptedResponse::json(QJsonArray{}));
        await(c.service.refreshCounts({}, {}));
        QCOMPARE(c.service.countsError(), "Ratings offline");
    }

    void olderCountRunIsDropped()
    {
        Counts c;
        c.service.setFetchRatedCategoryCounts(rated({}));
        c.f.fake.setHandler([](const RecordedRequest &) -> std::optional<ScriptedResponse> { return std::nullopt; });
        auto older = c.service.refreshCounts({own("Cards")}, {});
        QTRY_COMPARE(c.f.fake.heldCount(), 2);
        const QUuid olderID = c.service.countsRequestID();
        auto newer = c.service.refreshCounts({own("Forms")}, {});
        QTRY_COMPARE(c.f.fake.heldCount(), 4);
        QVERIFY(c.service.countsRequestID() != olderID);

        c.f.fake.answerHeld(ScriptedResponse::json(QJsonArray{}));
        c.f.fake.answerHeld(ScriptedResponse::error(500, "XX000", "late failure"));
        await(std::move(older));
        QVERIFY(c.service.categoryCounts().isEmpty());
        QVERIFY(!c.service.countsError());
        QVERIFY(c.service.isLoadingCounts());

        c.f.fake.answerHeld(ScriptedResponse::json(QJsonArray{}));
        c.f.fake.answerHeld(ScriptedResponse::json(QJsonArray{}));
        await(std::move(newer));
        QCOMPARE(c.service.countsForCategory(), CategoryCounts{.yours = 1});
        QCOMPARE(c.service.countsForCategory("Forms"), CategoryCounts{.yours = 1});
        QVERIFY(!c.service.isLoadingCounts());
    }

    void updatePortfolioCategoryNormalises()
    {
        Counts c;
        c.f.fake.on("PATCH", itemsPath, ScriptedResponse::json(QJsonArray{QJsonObject{{"id", uuid(5)}}}));
        QVERIFY(await(c.service.updatePortfolioCategory(QUuid(uuid(5)), "buttons")));
        const RecordedRequest r = c.f.fake.requestsTo("PATCH", itemsPath).first();
        QCOMPARE(r.queryItems(), (Items{{"id", "eq." + uuid(5)}, {"select", "id"}}));
        VORLA_COMPARE_JSON(r.json(), (QJsonObject{{"category_name", "Buttons"}}));
    }

    void updatePortfolioCategoryFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("line");
        QTest::newRow("backend error") << 500 << QByteArray(R"({"code":"XX000","message":"boom"})")
                                       << "[LibraryService] updatePortfolioCategory failed: boom";
        QTest::newRow("no row changed") << 200 << QByteArray("[]")
                                        << "[LibraryService] updatePortfolioCategory failed: No portfolio item was updated.";
    }
    void updatePortfolioCategoryFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, line);
        Counts c;
        ScriptedResponse response;
        response.status = status;
        response.body = body;
        response.withHeader("Content-Type", "application/json");
        c.f.fake.on("PATCH", itemsPath, response);
        QTest::ignoreMessage(QtInfoMsg, line.toUtf8().constData());
        QVERIFY(!await(c.service.updatePortfolioCategory(QUuid(uuid(5)), "Cards")));
    }

    void libraryTabRawValues_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("raw");
        QTest::newRow("all saves") << int(LibraryTab::allSaves) << "All Saves";
        QTest::newRow("collections") << int(LibraryTab::collections) << "Collections";
        QTest::newRow("portfolio") << int(LibraryTab::portfolio) << "Portfolio";
    }
    void libraryTabRawValues()
    {
        QFETCH(int, tab);
        QFETCH(QString, raw);
        QCOMPARE(LibraryTab::rawValue(LibraryTab::Value(tab)), raw);
        QCOMPARE(LibraryTab::fromRawValue(raw), LibraryTab::Value(tab));
        QVERIFY(!LibraryTab::fromRawValue(raw.toLower()));
    }

    void readableFromQml()
    {
        Counts c;
        SavedSamplesService saves(*c.f.client, c.f.notifications);
        QmlTestHelper qml;
        QObject *root = qml.loadData(R"(
            import QtQml
            import Vorla.Library
            QtObject {
                required property LibraryService library
                required property SavedSamplesService saves
                property int tab: LibraryTab.collections
                property int yours: library.totalCounts.yours
                property bool failed: library.hasCountsError
                property int saveCount: saves.savedSampleCount
                property bool loaded: saves.hasLoadedCurrentAccount
            })",
            {{"library", QVariant::fromValue(&c.service)}, {"saves", QVariant::fromValue(&saves)}});
        QVERIFY(root);
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
        QCOMPARE(root->property("tab").toInt(), int(LibraryTab::collections));
        QCOMPARE(root->property("yours").toInt(), 0);
        QCOMPARE(root->property("failed").toBool(), false);
        QCOMPARE(root->property("saveCount").toInt(), 0);
        QCOMPARE(root->property("loaded").toBool(), false);
    }

    void navigationRequestTravelsAsNotificationObject()
    {
        NotificationCenter center;
        std::optional<LibraryNavigationRequest> received;
        center.observe(LibraryNotifications::openLibraryWithFilter, this, [&](const QVariant &object) {
            received = LibraryNavigationRequest::fromVariant(object);
        });
        LibraryNavigationRequest request;
        request.libraryTab = LibraryTab::portfolio;
        request.portfolioProjectID = QUuid(uuid(3));
        center.post(LibraryNotifications::openLibraryWithFilter, request.toVariant());
        QVERIFY(received);
        QCOMPARE(*received, request);
        QVERIFY(!received->categoryValue().isValid());
        QCOMPARE(received->libraryTabValue(), QVariant(int(LibraryTab::portfolio)));
        QCOMPARE(received->portfolioProjectIDValue(), QVariant(uuid(3)));
        QVERIFY(!LibraryNavigationRequest::fromVariant(QVariant(QStringLiteral("motion"))));
    }
};

QTEST_GUILESS_MAIN(TestLibraryService)
#include "tst_libraryservice.moc"
