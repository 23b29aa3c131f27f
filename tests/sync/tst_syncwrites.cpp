#include "SyncTestFixture.h"

#include "DateCoding.h"
#include "RemoteSampleRow.h"
#include "WarningGuard.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace SyncTest;

namespace {

const QString sampleId = QStringLiteral("0F3E9A21-1111-4222-8333-444455556666");
const QString projectId = QStringLiteral("ABCDEF01-2222-4333-8444-555566667777");
const QString objectPath = QStringLiteral("1a2b3c4d-0000-4000-8000-00000000000a/0f3e9a21-1111-4222-8333-444455556666.png");
const QByteArray png("\x89PNG\r\n\x1a\nfake", 12);

Sample baseSample()
{
    Sample s;
    s.id = QUuid(sampleId);
    s.name = QStringLiteral("Card");
    s.categoryName = QStringLiteral("Cards");
    s.note = QStringLiteral("keep");
    s.tagsRaw = QStringLiteral("a, b");
    s.createdAt = QDateTime(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC);
    s.updatedAt = s.createdAt;
    return s;
}

QJsonObject rowJson(const QString &name)
{
    return {{"id", sampleId}, {"user_id", userA}, {"name", name}, {"category_name", "Cards"}};
}

QString stamp(const ManualClock &clock)
{
    return clock.now().toUTC().toString(Qt::ISODate);
}

// Starts write `write` of `s`: 0 a field update, 1 a token update, 2 the delete, 3 a profile
// upload, 4 a project upload.
QCoro::Task<CloudSyncService::WriteResult> startWrite(CloudSyncService &service, int write, const Sample &s)
{
    Sample edited = s;
    edited.name = QStringLiteral("New");
    switch (write) {
    case 0: return service.updateSample(edited, s);
    case 1: return service.updateSampleTokens(DesignTokens::empty(), s.id, QUuid(userA));
    case 2: return service.deleteSample(s.id);
    case 3: return service.uploadProfile(VorlaProfile{.id = QUuid::createUuid()});
    default: return service.uploadProject(Project{.id = QUuid::createUuid(), .name = "P"});
    }
}

using Edit = std::function<void(Sample &)>;

} // namespace

Q_DECLARE_METATYPE(Edit)

class TestSyncWrites : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void uploadStoresObjectThenRow()
    {
        Fixture f;
        f.fake.on("POST", "/storage/v1/object/screenshots/" + objectPath, ScriptedResponse::json(QJsonObject{{"Key", "x"}}));
        f.fake.on("POST", "/rest/v1/samples", ScriptedResponse::json(QJsonArray{rowJson("Card")}, 201));
        f.library.setVorlaProfile(VorlaProfile{.id = QUuid::createUuid(), .isStale = true});
        f.library.setSamples({Sample{.id = QUuid::createUuid(), .name = "other"}});
        f.service->setLibraryStore(&f.library);
        QSignalSpy profileChanged(&f.library, &LibraryStore::vorlaProfileChanged);

        const auto stored = await(f.service->uploadSample(baseSample(), png));
        QVERIFY(stored.has_value());
        QCOMPARE(stored->screenshotPath, objectPath);
        QCOMPARE(stored->updatedAt, f.clock.now());

        QCOMPARE(f.fake.requests().size(), 2);
        const RecordedRequest &upload = f.fake.requests().at(0);
        QCOMPARE(upload.method, "POST");
        QCOMPARE(upload.body, png);
        QCOMPARE(upload.header("x-upsert"), QByteArray("true"));
        QCOMPARE(upload.header("cache-control"), QByteArray("max-age=3600"));
        QCOMPARE(upload.header("content-type"), QByteArray("image/png"));

        const RecordedRequest &row = f.fake.requests().at(1);
        QCOMPARE(row.rawQuery, "select=*");
        QCOMPARE(row.header("Prefer"), QByteArray("resolution=merge-duplicates,return=representation"));
        VORLA_COMPARE_JSON(row.json(), (QJsonObject{
                                           {"id", sampleId}, {"user_id", userA}, {"name", "Card"},
                                           {"category_name", "Cards"}, {"note", "keep"}, {"tags_raw", "a, b"},
                                           {"is_favorite", false}, {"is_archived", false}, {"is_public", false},
                                           {"screenshot_path", objectPath},
                                           {"created_at", "2025-03-01T12:00:00.000Z"},
                                           {"updated_at", DateCoding::toIso8601(f.clock.now())}}));

        QCOMPARE(f.library.samples().size(), 2);
        QCOMPARE(f.library.samples().first(), *stored);
        QVERIFY(f.library.vorlaProfile()->isStale);
        QCOMPARE(profileChanged.size(), 0); // already stale: the same value

        // A second upload overwrites the object and carries the new time.
        f.clock.advance(90'000);
        const auto again = await(f.service->uploadSample(baseSample(), png));
        QCOMPARE(again->updatedAt, f.clock.now());
        QCOMPARE(f.library.samples().size(), 2);
        QCOMPARE(f.library.samples().first().updatedAt, f.clock.now());
    }

    void uploadMarksTheProfileStale()
    {
        Fixture f;
        f.fake.setHandler([](const RecordedRequest &) { return ScriptedResponse::json(QJsonArray{}, 201); });
        f.service->setLibraryStore(&f.library);
        QVERIFY(await(f.service->uploadSample(baseSample(), png)).has_value());
        QVERIFY(!f.library.vorlaProfile()); // none is created

        f.library.setVorlaProfile(VorlaProfile{.id = QUuid::createUuid()});
        QVERIFY(await(f.service->uploadSample(baseSample(), png)).has_value());
        QVERIFY(f.library.vorlaProfile()->isStale);
    }

    void uploadStopsAtTheFirstFailure()
    {
        Fixture f;
        f.service->setLibraryStore(&f.library);
        f.fake.on("POST", "/storage/v1/object/screenshots/" + objectPath,
                  ScriptedResponse::error(413, "413", "Payload too large"));
        auto result = await(f.service->uploadSample(baseSample(), png));
        QVERIFY(!result);
        QCOMPARE(result.error().backendError()->status, 413);
        QCOMPARE(f.fake.requests().size(), 1);

        f.fake.on("POST", "/storage/v1/object/screenshots/" + objectPath, ScriptedResponse::json(QJsonObject{}));
        f.fake.on("POST", "/rest/v1/samples", ScriptedResponse::error(403, "42501", "row-level security"));
        result = await(f.service->uploadSample(baseSample(), png));
        QCOMPARE(result.error().message(), "row-level security");
        QVERIFY(f.library.samples().isEmpty());
    }

    void writesWhoseAnswerIsCutShortFail_data()
    {
        QTest::addColumn<int>("write");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("screenshot upload") << -1 << "POST" << "/storage/v1/object/screenshots/" + objectPath;
        QTest::newRow("sample row") << -1 << "POST" << "/rest/v1/samples";
        QTest::newRow("field update") << 0 << "PATCH" << "/rest/v1/samples";
        QTest::newRow("delete") << 2 << "DELETE" << "/rest/v1/samples";
        QTest::newRow("profile upload") << 3 << "POST" << "/rest/v1/vorla_profiles";
        QTest::newRow("project upload") << 4 << "POST" << "/rest/v1/projects";
    }

    void writesWhoseAnswerIsCutShortFail()
    {
        QFETCH(int, write);
        QFETCH(QString, method);
        QFETCH(QString, path);
        Fixture f;
        const Sample s = baseSample();
        f.library.setSamples({s});
        f.service->setLibraryStore(&f.library);
        const auto answerTo = [](const QString &verb) {
            return ScriptedResponse::json(verb == "PATCH" ? QJsonValue(rowJson("New")) : QJsonValue(QJsonArray{rowJson("Card")}));
        };
        f.fake.setHandler([answerTo](const RecordedRequest &r) { return std::optional(answerTo(r.method)); });
        ScriptedResponse answer = answerTo(method);
        f.fake.enqueue(method, path, answer.cutShortAfter(answer.body.size() / 2));

        std::optional<CloudSyncFailure> failure;
        if (write < 0) {
            const auto result = await(f.service->uploadSample(s, png));
            failure = result ? std::nullopt : std::optional(result.error());
        } else {
            const CloudSyncService::WriteResult result = await(startWrite(*f.service, write, s));
            failure = result ? std::nullopt : std::optional(result.error());
        }
        QVERIFY(failure);
        QCOMPARE(failure->message(), "The connection to the server was lost.");
        QVERIFY(failure->backendError()->isRetryable());
        QCOMPARE(f.library.samples(), QList<Sample>{s});
        QVERIFY(f.library.projects().isEmpty());
        QVERIFY(!f.library.vorlaProfile());
    }

    void uploadWithoutLibraryStillStores()
    {
        Fixture f;
        f.fake.setHandler([](const RecordedRequest &) { return ScriptedResponse::json(QJsonArray{}, 201); });
        QVERIFY(await(f.service->uploadSample(baseSample(), png)).has_value());
        QCOMPARE(f.fake.requests().size(), 2);
    }

    void everyWriteNeedsASignedInUser()
    {
        Fixture f(false);
        f.service->setLibraryStore(&f.library);
        const Sample s = baseSample();
        Sample edited = s;
        edited.name = QStringLiteral("New");
        const QList<CloudSyncFailure> failures{
            await(f.service->uploadSample(s, png)).error(),
            await(f.service->updateSample(edited, s)).error(),
            await(f.service->updateSampleTokens(DesignTokens::empty(), s.id, QUuid(userA))).error(),
            await(f.service->deleteSample(s.id)).error(),
            await(f.service->uploadProfile(VorlaProfile{})).error(),
            await(f.service->uploadProject(Project{})).error(),
        };
        for (const CloudSyncFailure &failure : failures) {
            QVERIFY(failure.isNotSignedIn());
            QCOMPARE(failure.message(), "Sign in to sync your library.");
        }
        QVERIFY(f.fake.requests().isEmpty());
    }

    void signOutDuringUploadLeavesTheLibraryAlone()
    {
        Fixture f;
        f.service->setLibraryStore(&f.library);
        f.fake.on("POST", "/storage/v1/object/screenshots/" + objectPath, ScriptedResponse::json(QJsonObject{}));
        f.holdRequestsTo("/rest/v1/samples");
        auto task = f.service->uploadSample(baseSample(), png);
        QVERIFY(f.fake.waitForRequests(2));
        f.signOut();
        f.fake.answerHeld(ScriptedResponse::json(QJsonArray{rowJson("Card")}, 201));
        const auto result = await(std::move(task));
        QVERIFY(result.error().isNotSignedIn());
        QVERIFY(f.library.samples().isEmpty());
    }

    void accountSwitchDuringTheScreenshotUploadSendsNoRow_data()
    {
        QTest::addColumn<bool>("otherAccount");
        QTest::newRow("another account signed in") << true;
        QTest::newRow("signed out") << false;
    }

    void accountSwitchDuringTheScreenshotUploadSendsNoRow()
    {
        QFETCH(bool, otherAccount);
        Fixture f;
        f.service->setLibraryStore(&f.library);
        f.fake.enqueue("POST", "/storage/v1/object/screenshots/" + objectPath, ScriptedResponse::held());
        f.fake.on("POST", "/rest/v1/samples", ScriptedResponse::json(QJsonArray{rowJson("Card")}, 201));
        auto task = f.service->uploadSample(baseSample(), png);
        QVERIFY(f.fake.waitForRequests(1));
        if (otherAccount)
            f.signInAs(userB);
        else
            f.signOut();
        f.fake.answerHeld(ScriptedResponse::json(QJsonObject{{"Key", "x"}}));
        const auto result = await(std::move(task));
        QVERIFY(!result);
        QVERIFY(result.error().isNotSignedIn());
        QVERIFY(f.fake.requestsTo("POST", "/rest/v1/samples").isEmpty());
        QVERIFY(f.library.samples().isEmpty());
    }

    void accountSwitchDuringWritesLeavesTheLibraryAlone_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("write");
        QTest::newRow("field update") << "/rest/v1/samples" << 0;
        QTest::newRow("token update") << "/rest/v1/samples" << 1;
        QTest::newRow("delete") << "/rest/v1/samples" << 2;
        QTest::newRow("profile upload") << "/rest/v1/vorla_profiles" << 3;
        QTest::newRow("project upload") << "/rest/v1/projects" << 4;
    }

    void accountSwitchDuringWritesLeavesTheLibraryAlone()
    {
        QFETCH(QString, path);
        QFETCH(int, write);
        Fixture f;
        const Sample s = baseSample();
        f.library.setSamples({s});
        f.service->setLibraryStore(&f.library);
        f.holdRequestsTo(path);
        QCoro::Task<CloudSyncService::WriteResult> task = startWrite(*f.service, write, s);
        QVERIFY(f.fake.waitForRequests(1));
        f.signInAs(userB);
        f.fake.answerHeld(ScriptedResponse::json(write < 2 ? QJsonValue(rowJson("New")) : QJsonValue(QJsonArray{}), 200));
        const auto result = await(std::move(task));
        QVERIFY(!result);
        QVERIFY(result.error().isNotSignedIn());
        QCOMPARE(f.library.samples(), QList<Sample>{s});
        QVERIFY(f.library.projects().isEmpty());
        QVERIFY(!f.library.vorlaProfile());
        // The delete never reaches the screenshot once the account changed.
        QVERIFY(f.fake.requestsTo("DELETE", "/storage/v1/object/screenshots").isEmpty());
    }

    void fieldUpdateSendsOnlyTheChanges_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QJsonObject>("changes"); // without "updated_at"; empty: no request

        QTest::newRow("nothing") << Edit([](Sample &) {}) << QJsonObject{};
        QTest::newRow("canonically equivalent name")
            << Edit([](Sample &s) { s.name = QStringLiteral("Cafe\u0301"); }) << QJsonObject{};
        QTest::newRow("fields outside the edit")
            << Edit([](Sample &s) {
                   s.platform = QStringLiteral("web");
                   s.screenshotPath = QStringLiteral("x.png");
                   s.tokensData = "{}";
               })
            << QJsonObject{};
        QTest::newRow("clear the note") << Edit([](Sample &s) { s.note.reset(); })
                                        << QJsonObject{{"note", QJsonValue::Null}};
        QTest::newRow("empty note is a value") << Edit([](Sample &s) { s.note = QString(); })
                                               << QJsonObject{{"note", ""}};
        QTest::newRow("into a project") << Edit([](Sample &s) { s.projectID = QUuid(projectId.toLower()); })
                                        << QJsonObject{{"project_id", projectId}};
        QTest::newRow("name, tags and flags")
            << Edit([](Sample &s) {
                   s.name = QStringLiteral("Pricing");
                   s.categoryName = QStringLiteral("Forms");
                   s.tagsRaw.reset();
                   s.isFavorite = true;
                   s.isArchived = true;
                   s.isPublic = true;
               })
            << QJsonObject{{"name", "Pricing"}, {"category_name", "Forms"}, {"tags_raw", QJsonValue::Null},
                           {"is_favorite", true}, {"is_archived", true}, {"is_public", true}};
    }

    void fieldUpdateSendsOnlyTheChanges()
    {
        QFETCH(Edit, edit);
        QFETCH(QJsonObject, changes);
        Fixture f;
        f.clock.advance(1234); // a fraction of a second that the stamp drops
        Sample previous = baseSample();
        previous.name = QStringLiteral("Caf\u00e9");
        f.library.setSamples({previous});
        f.service->setLibraryStore(&f.library);
        f.fake.on("PATCH", "/rest/v1/samples", ScriptedResponse::json(rowJson("From server")));
        Sample edited = previous;
        edit(edited);

        QVERIFY(await(f.service->updateSample(edited, previous)).has_value());
        if (changes.isEmpty()) {
            QVERIFY(f.fake.requests().isEmpty());
            QCOMPARE(f.library.samples().first(), previous);
            return;
        }
        QCOMPARE(f.fake.requests().size(), 1);
        const RecordedRequest &r = f.fake.requests().first();
        QCOMPARE(r.rawQuery, "id=eq." + sampleId + "&user_id=eq." + userA + "&select=*");
        QCOMPARE(r.header("Accept"), QByteArray("application/vnd.pgrst.object+json"));
        changes.insert("updated_at", stamp(f.clock));
        QVERIFY(stamp(f.clock).endsWith("Z") && !stamp(f.clock).contains('.'));
        VORLA_COMPARE_JSON(r.json(), changes);
        QCOMPARE(f.library.samples().first().name, "From server");
    }

    void fieldUpdateOfAMissingRowFails()
    {
        Fixture f;
        f.service->setLibraryStore(&f.library);
        f.fake.on("PATCH", "/rest/v1/samples",
                  ScriptedResponse::error(406, "PGRST116", "JSON object requested, multiple (or no) rows returned"));
        Sample edited = baseSample();
        edited.isFavorite = true;
        const auto result = await(f.service->updateSample(edited, baseSample()));
        QVERIFY(!result);
        QCOMPARE(result.error().backendError()->code, "PGRST116");
        QVERIFY(f.library.samples().isEmpty());
    }

    void tokenUpdateSendsTokensAndColours()
    {
        Fixture f;
        f.service->setLibraryStore(&f.library);
        f.fake.on("PATCH", "/rest/v1/samples", ScriptedResponse::json(rowJson("Card")));
        DesignTokens tokens = DesignTokens::empty();
        QVERIFY(await(f.service->updateSampleTokens(tokens, QUuid(sampleId), QUuid(userA))).has_value());
        VORLA_COMPARE_JSON(f.fake.requests().at(0).json(),
                           (QJsonObject{{"tokens_data", *tokens.encode()}, {"color_hexes", QJsonArray{}},
                                        {"updated_at", stamp(f.clock)}}));
        QCOMPARE(f.library.samples().size(), 1); // inserted first: it was not loaded

        tokens.colors = {ColorToken("#FF0000", "primary"), ColorToken("#00ff00", "text")};
        QVERIFY(await(f.service->updateSampleTokens(tokens, QUuid(sampleId), QUuid(userA))).has_value());
        const RecordedRequest &r = f.fake.requests().at(1);
        QCOMPARE(r.rawQuery, "id=eq." + sampleId + "&user_id=eq." + userA + "&select=*");
        VORLA_COMPARE_JSON(r.json().toObject().value("color_hexes"), (QJsonArray{"#FF0000", "#00ff00"}));
        QCOMPARE(f.library.samples().size(), 1);

        const auto otherUser = await(f.service->updateSampleTokens(tokens, QUuid(sampleId), QUuid(userB)));
        QVERIFY(otherUser.error().isNotSignedIn());
        QCOMPARE(f.fake.requests().size(), 2);
    }

    void deleteRemovesRowLocalEntriesAndScreenshot()
    {
        Fixture f;
        const Sample s = baseSample();
        const Sample other{.id = QUuid::createUuid(), .name = "other"};
        f.library.setSamples({s, other, s});
        f.service->setLibraryStore(&f.library);
        QSignalSpy changed(&f.library, &LibraryStore::samplesChanged);
        f.fake.on("DELETE", "/rest/v1/samples", ScriptedResponse::json(QJsonArray{})); // no row matched
        f.fake.on("DELETE", "/storage/v1/object/screenshots", ScriptedResponse::error(500, "500", "storage down"));

        QVERIFY(await(f.service->deleteSample(s.id)).has_value());
        QCOMPARE(f.library.samples(), QList<Sample>{other});
        QCOMPARE(changed.size(), 1);
        QCOMPARE(f.fake.requests().size(), 2);
        const RecordedRequest &row = f.fake.requests().at(0);
        QCOMPARE(row.rawQuery, "id=eq." + sampleId + "&user_id=eq." + userA + "&select=*");
        VORLA_COMPARE_JSON(f.fake.requests().at(1).json(), (QJsonObject{{"prefixes", QJsonArray{objectPath}}}));
    }

    void deleteFailureChangesNothing()
    {
        Fixture f;
        f.library.setSamples({baseSample()});
        f.service->setLibraryStore(&f.library);
        f.fake.on("DELETE", "/rest/v1/samples", ScriptedResponse::error(500, "XX000", "boom"));
        QVERIFY(!await(f.service->deleteSample(QUuid(sampleId))));
        QCOMPARE(f.library.samples().size(), 1);
        QCOMPARE(f.fake.requests().size(), 1);
    }

    void profileUploadStoresTheRowThenTheLibrary()
    {
        Fixture f;
        f.fake.on("POST", "/rest/v1/vorla_profiles", ScriptedResponse::json(QJsonArray{}, 201));
        VorlaProfile p;
        p.id = QUuid(sampleId);
        p.profileText = QStringLiteral("Calm");
        p.generatedAt = QDateTime(QDate(2025, 1, 1), QTime(9, 0), Qt::UTC);
        p.version = 3;
        p.antiPreferences = QStringLiteral("no gradients");

        QVERIFY(await(f.service->uploadProfile(p)).has_value()); // no library: nothing local
        f.service->setLibraryStore(&f.library);
        f.clock.advance(5000);
        QVERIFY(await(f.service->uploadProfile(p)).has_value());

        QCOMPARE(f.fake.requests().size(), 2);
        const RecordedRequest &r = f.fake.requests().at(1);
        QCOMPARE(r.header("Prefer"), QByteArray("resolution=merge-duplicates,return=representation"));
        VORLA_COMPARE_JSON(r.json(), (QJsonObject{{"id", sampleId}, {"user_id", userA}, {"profile_text", "Calm"},
                                                  {"generated_at", "2025-01-01T09:00:00.000Z"},
                                                  {"sample_count_at_generation", 0}, {"is_stale", false},
                                                  {"created_at", "2025-01-01T09:00:00.000Z"},
                                                  {"updated_at", DateCoding::toIso8601(f.clock.now())}}));
        QCOMPARE(f.library.vorlaProfile()->updatedAt, f.clock.now());
        QCOMPARE(f.library.vorlaProfile()->version, 3);
    }

    void projectUploadAppendsUnknownProjects()
    {
        Fixture f;
        f.service->setLibraryStore(&f.library);
        f.library.setProjects({Project{.id = QUuid::createUuid(), .name = "First"}});
        f.fake.on("POST", "/rest/v1/projects", ScriptedResponse::json(QJsonArray{}, 201));
        const Project p{.id = QUuid(projectId), .name = "Shop", .icon = "cart",
                        .createdAt = QDateTime(QDate(2025, 1, 1), QTime(9, 0), Qt::UTC),
                        .customCategoriesData = "[]"};
        QVERIFY(await(f.service->uploadProject(p)).has_value());
        VORLA_COMPARE_JSON(f.fake.requests().at(0).json(),
                           (QJsonObject{{"id", projectId}, {"user_id", userA}, {"name", "Shop"}, {"icon", "cart"},
                                        {"custom_categories_data", "W10="},
                                        {"created_at", "2025-01-01T09:00:00.000Z"},
                                        {"updated_at", DateCoding::toIso8601(f.clock.now())}}));
        QCOMPARE(f.library.projects().size(), 2);
        QCOMPARE(f.library.projects().last().name, "Shop");
        QCOMPARE(f.library.projects().last().updatedAt, f.clock.now());
    }

    void generationGate()
    {
        Fixture f;
        QSignalSpy changed(f.service.get(), &CloudSyncService::profileGenerationGateChanged);
        QVERIFY(!f.service->isGeneratingProfile());
        const std::optional<QUuid> id = f.service->beginProfileGeneration();
        QVERIFY(id);
        QVERIFY(f.service->isGeneratingProfile());
        QVERIFY(!f.service->beginProfileGeneration());
        f.service->finishProfileGeneration(*id);
        QVERIFY(!f.service->isGeneratingProfile());
        QCOMPARE(changed.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestSyncWrites)
#include "tst_syncwrites.moc"
