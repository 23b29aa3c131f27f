#include "LibraryTestFixture.h"
#include "PortfolioLibraryItem.h"
#include "PortfolioService.h"
#include "UuidText.h"
#include "WarningGuard.h"

using namespace LibraryTest;

namespace {

const QString projectsPath = QStringLiteral("/rest/v1/portfolio_projects");
const QString itemsPath = QStringLiteral("/rest/v1/portfolio_items");
const QString objectPath = QStringLiteral("1a2b3c4d-0000-4000-8000-00000000000a/00000000-0000-4000-8000-000000000042.png");

QJsonObject projectRow(int n, int sortOrder)
{
    return {{"id", uuid(n)}, {"user_id", userA}, {"title", QStringLiteral("P%1").arg(n)},
            {"is_public", false}, {"sort_order", sortOrder}};
}

QJsonObject itemRow(int n, int project, int sortOrder)
{
    return {{"id", uuid(n)}, {"project_id", uuid(project)}, {"user_id", userA},
            {"is_public", false}, {"sort_order", sortOrder}};
}

QStringList ids(const QList<PortfolioItem> &items)
{
    QStringList out;
    for (const PortfolioItem &item : items)
        out.append(item.id.toString(QUuid::WithoutBraces).toUpper());
    return out;
}

PortfolioItem item(int n)
{
    PortfolioItem i;
    i.id = QUuid(uuid(n));
    i.projectId = QUuid(uuid(1));
    return i;
}

} // namespace

class TestPortfolioService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void fetchProjectsSignedOutIsEmpty()
    {
        Fixture f(false);
        PortfolioService service(*f.client);
        const auto projects = await(service.fetchProjects());
        QVERIFY(projects && projects->isEmpty());
        QVERIFY(f.fake.requests().isEmpty());
    }

    void fetchProjectsAttachesItemsInOrder()
    {
        Fixture f;
        f.fake.on("GET", projectsPath, ScriptedResponse::json(QJsonArray{projectRow(1, 0), projectRow(2, 1), projectRow(3, 2)}));
        f.fake.on("GET", itemsPath, ScriptedResponse::json(QJsonArray{
            itemRow(10, 2, 0), itemRow(11, 1, 0), itemRow(12, 2, 1), itemRow(13, 9, 0)}));
        PortfolioService service(*f.client);
        const auto projects = await(service.fetchProjects());
        QVERIFY(projects);
        QCOMPARE(projects->size(), 3);
        QCOMPARE((*projects)[0].id, QUuid(uuid(1)));
        QCOMPARE(ids(*(*projects)[0].items), QStringList{uuid(11)});
        QCOMPARE(ids(*(*projects)[1].items), (QStringList{uuid(10), uuid(12)}));
        QVERIFY((*projects)[2].items && (*projects)[2].items->isEmpty());

        const Items expected{{"select", "*"}, {"user_id", "eq." + userA},
                             {"order", "sort_order.asc,created_at.asc,id.asc"}, {"offset", "0"}, {"limit", "500"}};
        QCOMPARE(f.tableRequests("portfolio_projects").first().queryItems(), expected);
        QCOMPARE(f.tableRequests("portfolio_items").first().queryItems(), expected);
    }

    void fetchProjectsReadsBothTablesSideBySide()
    {
        Fixture f;
        f.fake.setHandler([](const RecordedRequest &) -> std::optional<ScriptedResponse> { return std::nullopt; });
        PortfolioService service(*f.client);
        auto task = service.fetchProjects();
        QTRY_COMPARE(f.fake.heldCount(), 2); // both reads are out before either answers
        f.fake.answerHeld(ScriptedResponse::json(QJsonArray{}));
        f.fake.answerHeld(ScriptedResponse::json(QJsonArray{}));
        QVERIFY(await(std::move(task)));
    }

    void fetchProjectsFailsWhenAccountChanges()
    {
        Fixture f;
        f.holdRequestsTo(itemsPath);
        f.fake.on("GET", projectsPath, ScriptedResponse::json(QJsonArray{projectRow(1, 0)}));
        PortfolioService service(*f.client);
        auto task = service.fetchProjects();
        QTRY_COMPARE(f.fake.heldCount(), 1);
        f.signInAs(userB);
        f.fake.answerHeld(ScriptedResponse::json(QJsonArray{itemRow(10, 1, 0)}));
        const auto projects = await(std::move(task));
        QVERIFY(!projects);
        QVERIFY(projects.error().isCancelled());
    }

    void fetchProjectsOfADestroyedServiceIsCancelled()
    {
        Fixture f;
        f.holdRequestsTo(itemsPath);
        f.fake.on("GET", projectsPath, ScriptedResponse::json(QJsonArray{projectRow(1, 0)}));
        auto *service = new PortfolioService(*f.client);
        auto task = service->fetchProjects();
        QTRY_COMPARE(f.fake.heldCount(), 1);
        delete service;
        f.fake.answerHeld(ScriptedResponse::json(QJsonArray{itemRow(10, 1, 0)}));
        const auto projects = await(std::move(task));
        QVERIFY(!projects);
        QVERIFY(projects.error().isCancelled());
    }

    void fetchProjectsPassesBackendErrors()
    {
        Fixture f;
        f.fake.on("GET", projectsPath, ScriptedResponse::json(QJsonArray{}));
        f.fake.on("GET", itemsPath, ScriptedResponse::error(500, "XX000", "boom"));
        PortfolioService service(*f.client);
        const auto projects = await(service.fetchProjects());
        QVERIFY(!projects);
        QCOMPARE(projects.error().message(), "boom");
    }

    void createProjectTakesNextSortOrder_data()
    {
        QTest::addColumn<QJsonArray>("highest");
        QTest::addColumn<std::optional<QString>>("description");
        QTest::addColumn<int>("sortOrder");
        QTest::newRow("first project, no description") << QJsonArray{} << std::optional<QString>() << 0;
        QTest::newRow("after 4, with description")
            << QJsonArray{QJsonObject{{"sort_order", 4}}} << std::optional<QString>("Shots") << 5;
    }
    void createProjectTakesNextSortOrder()
    {
        QFETCH(QJsonArray, highest);
        QFETCH(std::optional<QString>, description);
        QFETCH(int, sortOrder);
        Fixture f;
        f.fake.on("GET", projectsPath, ScriptedResponse::json(highest));
        f.fake.on("POST", projectsPath, ScriptedResponse::json(QJsonArray{projectRow(7, sortOrder)}, 201));
        PortfolioService service(*f.client);
        const auto project = await(service.createProject("Shots", description, true));
        QVERIFY(project);
        QCOMPARE(project->id, QUuid(uuid(7)));
        QVERIFY(project->items && project->items->isEmpty());

        QCOMPARE(f.fake.requestsTo("GET", projectsPath).first().queryItems(),
                 (Items{{"select", "sort_order"}, {"user_id", "eq." + userA}, {"order", "sort_order.desc"}, {"limit", "1"}}));
        const RecordedRequest insert = f.fake.requestsTo("POST", projectsPath).first();
        QCOMPARE(insert.queryItems(), (Items{{"select", "*"}}));
        QJsonObject body = insert.json().toObject();
        QVERIFY(UuidText::parse(body.take("id").toString()));
        QJsonObject expected{{"user_id", userA}, {"title", "Shots"}, {"is_public", true}, {"sort_order", sortOrder}};
        if (description)
            expected.insert("description", *description);
        VORLA_COMPARE_JSON(body, expected);
    }

    void createProjectRefusals()
    {
        Fixture signedOut(false);
        PortfolioService service(*signedOut.client);
        const auto none = await(service.createProject("Shots", std::nullopt, false));
        QVERIFY(!none);
        QCOMPARE(none.error().backendError()->kind, BackendErrorKind::NotSignedIn);
        QVERIFY(signedOut.fake.requests().isEmpty());

        Fixture f;
        f.fake.on("GET", projectsPath, ScriptedResponse::error(500, "XX000", "listing failed"));
        PortfolioService other(*f.client);
        const auto failed = await(other.createProject("Shots", std::nullopt, false));
        QVERIFY(!failed);
        QCOMPARE(failed.error().message(), "listing failed");
        QVERIFY(f.fake.requestsTo("POST", projectsPath).isEmpty());
    }

    void anAccountSwitchBetweenStepsSendsNoRow_data()
    {
        QTest::addColumn<bool>("item");
        QTest::addColumn<QString>("heldMethod");
        QTest::addColumn<QString>("heldPath");
        QTest::addColumn<QString>("rowPath");
        QTest::newRow("project, after the sort order read") << false << "GET" << projectsPath << projectsPath;
        QTest::newRow("item, after the image upload")
            << true << "POST" << "/storage/v1/object/portfolio/" + objectPath << itemsPath;
        QTest::newRow("item, after the sort order read") << true << "GET" << itemsPath << itemsPath;
    }

    void anAccountSwitchBetweenStepsSendsNoRow()
    {
        QFETCH(bool, item);
        QFETCH(QString, heldMethod);
        QFETCH(QString, heldPath);
        QFETCH(QString, rowPath);
        Fixture f;
        f.fake.setHandler([](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            return ScriptedResponse::json(r.method == "GET" ? QJsonValue(QJsonArray{}) : QJsonValue(QJsonObject{{"Key", "x"}}));
        });
        f.fake.enqueue(heldMethod, heldPath, ScriptedResponse::held());
        PortfolioService service(*f.client);
        PortfolioProject project;
        project.id = QUuid(uuid(1));
        std::optional<QCoro::Task<PortfolioService::Result<PortfolioItem>>> addition;
        std::optional<QCoro::Task<PortfolioService::Result<PortfolioProject>>> creation;
        if (item)
            addition.emplace(service.addItem(project, QUuid(uuid(42)), "png", std::nullopt, std::nullopt, "Cards",
                                             std::nullopt, {}, false));
        else
            creation.emplace(service.createProject("Shots", std::nullopt, false));
        QTRY_COMPARE(f.fake.heldCount(), 1);
        f.signInAs(userB);
        f.fake.answerHeld(ScriptedResponse::json(heldMethod == "GET" ? QJsonValue(QJsonArray{}) : QJsonValue(QJsonObject{{"Key", "x"}})));
        const BackendError *error = nullptr;
        if (item) {
            const auto added = await(std::move(*addition));
            QVERIFY(!added && (error = added.error().backendError()));
            QCOMPARE(error->kind, BackendErrorKind::NotSignedIn);
        } else {
            const auto made = await(std::move(*creation));
            QVERIFY(!made && (error = made.error().backendError()));
            QCOMPARE(error->kind, BackendErrorKind::NotSignedIn);
        }
        QVERIFY(f.fake.requestsTo("POST", rowPath).isEmpty());
    }

    void addItemUploadsThenInserts()
    {
        Fixture f;
        f.fake.on("POST", "/storage/v1/object/portfolio/" + objectPath, ScriptedResponse::json(QJsonObject{{"Key", "x"}}));
        f.fake.on("GET", itemsPath, ScriptedResponse::json(QJsonArray{QJsonObject{{"sort_order", 2}}}));
        QJsonObject stored = itemRow(42, 1, 3);
        stored.insert("image_path", objectPath);
        f.fake.on("POST", itemsPath, ScriptedResponse::json(QJsonArray{stored}, 201));
        PortfolioService service(*f.client);
        PortfolioProject project;
        project.id = QUuid(uuid(1));
        DesignTokens tokens;
        const QByteArray png("\x89PNG fake", 9);
        const auto created = await(service.addItem(project, QUuid(uuid(42)), png, std::nullopt, "About it",
                                                   "buttons", tokens, {"a", "b"}, true));
        QVERIFY(created);
        QCOMPARE(created->id, QUuid(uuid(42)));

        const RecordedRequest upload = f.fake.requests().first();
        QCOMPARE(upload.path, "/storage/v1/object/portfolio/" + objectPath);
        QCOMPARE(upload.header("Content-Type"), QByteArray("image/png"));
        QCOMPARE(upload.header("cache-control"), QByteArray("max-age=3600"));
        QCOMPARE(upload.body, png);
        QCOMPARE(f.fake.requestsTo("GET", itemsPath).first().queryItems(),
                 (Items{{"select", "sort_order"}, {"project_id", "eq." + uuid(1)}, {"order", "sort_order.desc"}, {"limit", "1"}}));
        const RecordedRequest insert = f.fake.requestsTo("POST", itemsPath).first();
        QJsonObject body = insert.json().toObject();
        QVERIFY(body.take("tokens_data").isObject());
        VORLA_COMPARE_JSON(body, (QJsonObject{{"id", uuid(42)}, {"project_id", uuid(1)}, {"user_id", userA},
                                              {"title", "Untitled"}, {"description", "About it"},
                                              {"category_name", "Buttons"}, {"tags", QJsonArray{"a", "b"}},
                                              {"image_path", objectPath}, {"is_public", true}, {"sort_order", 3}}));
    }

    void addItemRefusals()
    {
        Fixture signedOut(false);
        PortfolioService service(*signedOut.client);
        const auto none = await(service.addItem(PortfolioProject{}, QUuid(uuid(42)), "png", std::nullopt,
                                                std::nullopt, "Cards", std::nullopt, {}, false));
        QVERIFY(!none);
        QCOMPARE(none.error().backendError()->kind, BackendErrorKind::NotSignedIn);
        QVERIFY(signedOut.fake.requests().isEmpty());

        Fixture f;
        f.fake.on("POST", "/storage/v1/object/portfolio/" + objectPath, ScriptedResponse::error(413, "413", "Payload too large"));
        PortfolioService other(*f.client);
        const auto failed = await(other.addItem(PortfolioProject{}, QUuid(uuid(42)), "png", "T", std::nullopt,
                                                "Cards", std::nullopt, {}, false));
        QVERIFY(!failed);
        QCOMPARE(failed.error().message(), "Payload too large");
        QCOMPARE(f.fake.requests().size(), 1); // no row without its image
    }

    void libraryItemsOfOneProject()
    {
        const QUrl base("https://project.example");
        PortfolioItem titled = item(1);
        titled.title = "Hero";
        titled.categoryName = "Buttons";
        titled.imagePath = "u/1.png";
        titled.description = "Big";
        titled.tokensPayload = JSONDocument{QByteArray("{\"colors\":[]}")};
        PortfolioItem bare = item(2);
        bare.categoryName = "";
        bare.tokensPayload = JSONDocument{QByteArray("[1,2]")};
        PortfolioItem unknown = item(3);
        unknown.categoryName = "Weird Stuff";
        PortfolioProject project;
        project.id = QUuid(uuid(1));
        project.items = QList<PortfolioItem>{titled, bare, unknown};
        PortfolioProject other;
        other.id = QUuid(uuid(2));

        const QList<PortfolioLibraryItem> shown = PortfolioLibraryItem::items({other, project}, project.id, base);
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[0].title, "Hero");
        QCOMPARE(shown[0].categoryName, "Buttons");
        QCOMPARE(shown[0].imageURL, QUrl("https://project.example/storage/v1/object/public/portfolio/u/1.png"));
        QCOMPARE(shown[0].description, "Big");
        QVERIFY(shown[0].tokens);
        QCOMPARE(shown[1].title, "Untitled");
        QCOMPARE(shown[1].categoryName, "Layout");
        QVERIFY(!shown[1].imageURL);
        QVERIFY(!shown[1].tokens);
        QCOMPARE(shown[2].categoryName, "Layout");

        QVERIFY(PortfolioLibraryItem::items({other, project}, other.id, base).isEmpty());
        QVERIFY(PortfolioLibraryItem::items({other, project}, QUuid(uuid(9)), base).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPortfolioService)
#include "tst_portfolioservice.moc"
