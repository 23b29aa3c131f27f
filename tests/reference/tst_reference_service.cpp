#include "ReferenceFixture.h"
#include "ReferenceService.h"
#include "WarningGuard.h"

using namespace ReferenceTest;

namespace {

const QString detailColumns = QStringLiteral(
    "name,note,category_name,platform,tags_raw,style_tags,is_public,source_url,tokens_data,created_at,saves_count,"
    "views_count,user_id");

QJsonValue json(const QString &text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text.toUtf8() + "]").array().at(0);
}

QJsonObject designRow(const QJsonObject &extra = {})
{
    QJsonObject row{{"name", "Checkout"}, {"user_id", authorB}, {"created_at", "2025-03-01T10:00:00.000Z"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

QJsonObject collectionItem(int n, int owner, std::optional<int> cover = std::nullopt)
{
    QJsonObject collection{{"id", uuid(n)}, {"name", QStringLiteral("C%1").arg(n)}, {"item_count", n},
                           {"is_public", true}, {"user_id", uuid(owner)}};
    if (cover)
        collection.insert("cover_sample_id", uuid(*cover));
    return {{"collection_id", uuid(n)}, {"added_at", "2025-03-01T10:00:00Z"}, {"collections", collection}};
}

template<typename T>
T value(const ReferenceService::Result<T> &result)
{
    if (!result)
        qWarning("failed: %s", qPrintable(result.error().message()));
    return result ? *result : T();
}

} // namespace

class TestReferenceService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void detailTags_data()
    {
        QTest::addColumn<QString>("tagsRaw");
        QTest::addColumn<QString>("styleTags");
        QTest::addColumn<QString>("tokens");
        QTest::addColumn<QStringList>("tags");
        const QString tokens = "{\"suggestedTags\":[\"warm\",\"bold\"]}";
        QTest::newRow("comma text") << "\"a, B,a , b\"" << "[\"x\"]" << tokens << QStringList{"a", "B"};
        QTest::newRow("json array text") << "\"[\\\"one\\\",\\\"two\\\"]\"" << "null" << "null" << QStringList{"one", "two"};
        QTest::newRow("empty array wins over style tags") << "[]" << "[\"x\"]" << tokens << QStringList{};
        QTest::newRow("number counts as present") << "7" << "[\"x\"]" << "null" << QStringList{};
        QTest::newRow("style tags") << "null" << "[\"x\",\"X\"]" << tokens << QStringList{"x"};
        QTest::newRow("token fallback") << "null" << "[]" << tokens << QStringList{"warm", "bold"};
        QTest::newRow("unreadable tokens") << "null" << "null" << "\"not tokens\"" << QStringList{};
    }
    void detailTags()
    {
        QFETCH(QString, tagsRaw);
        QFETCH(QString, styleTags);
        QFETCH(QString, tokens);
        Fixture f;
        f.fake.on("GET", "/rest/v1/samples",
                  ScriptedResponse::json(designRow({{"tags_raw", json(tagsRaw)},
                                                    {"style_tags", json(styleTags)},
                                                    {"tokens_data", json(tokens)}})));
        const auto detail = value(await(ReferenceService::fetchDetail(f.client.get(), id(7), {})));
        QTEST(detail.detail.tags, "tags");
    }

    void detailAndAuthor()
    {
        Fixture f;
        f.fake.on("GET", "/rest/v1/samples",
                  ScriptedResponse::json(QJsonObject{{"name", "Checkout"}, {"user_id", authorB}, {"platform", "ios"},
                                                     {"saves_count", 4}}));
        f.fake.on("GET", "/rest/v1/profiles",
                  ScriptedResponse::json(QJsonObject{{"id", authorB}, {"username", "bo"}, {"display_name", ""}}));
        const auto loaded = await(ReferenceService::fetchDetail(f.client.get(), id(7), {}));
        QVERIFY(loaded.has_value());
        QCOMPARE(loaded->detail.name, "Checkout");
        QCOMPARE(loaded->detail.savesCount, 4);
        QCOMPARE(loaded->detail.viewsCount, 0);
        QVERIFY(!loaded->detail.isPublic);
        QCOMPARE(loaded->detail.createdAt, f.clock.now()); // no creation time: the time of loading
        QCOMPARE(loaded->author->person.id, QUuid(authorB));
        QCOMPARE(loaded->author->person.displayName, QString()); // empty stays empty

        const RecordedRequest design = f.tableRequests("samples").first();
        QCOMPARE(design.queryItems(), (Items{{"select", detailColumns}, {"id", "eq." + uuid(7)}}));
        QCOMPARE(design.header("accept"), "application/vnd.pgrst.object+json");
        QCOMPARE(f.tableRequests("profiles").first().queryItems(),
                 (Items{{"select", "id,username,display_name,avatar_path"}, {"id", "eq." + authorB}}));
    }

    void detailFailures()
    {
        Fixture f;
        f.fake.on("GET", "/rest/v1/samples", ScriptedResponse::json(QJsonObject{{"user_id", authorB}})); // no name
        QVERIFY(!await(ReferenceService::fetchDetail(f.client.get(), id(7), {})).has_value());

        f.fake.on("GET", "/rest/v1/samples", ScriptedResponse::json(designRow()));
        f.fake.on("GET", "/rest/v1/profiles", ScriptedResponse::error(406, "PGRST116", "no rows"));
        const auto withoutAuthor = await(ReferenceService::fetchDetail(f.client.get(), id(7), {}));
        QVERIFY(withoutAuthor.has_value());
        QVERIFY(!withoutAuthor->author);
    }

    void collectionsListTwentyFourOfThirty()
    {
        Fixture f;
        QJsonArray items;
        for (int n = 1; n <= 24; ++n)
            items.append(collectionItem(n, n % 2 ? 50 : 51, n == 3 ? std::optional<int>(90) : std::nullopt));
        f.fake.on("GET", "/rest/v1/collection_items", ScriptedResponse::json(items).withHeader("Content-Range", "0-23/30"));
        f.fake.on("GET", "/rest/v1/profiles",
                  ScriptedResponse::json(QJsonArray{QJsonObject{{"id", uuid(50)}, {"username", "ana"}}}));
        f.fake.on("GET", "/rest/v1/samples",
                  ScriptedResponse::json(QJsonArray{QJsonObject{{"id", uuid(90)}, {"screenshot_path", "u/c.png"}}}));
        const auto page = value(await(ReferenceService::fetchCollections(f.client.get(), id(7), {})));
        QCOMPARE(page.items.size(), 24);
        QCOMPARE(page.total, 30);
        QCOMPARE(page.items[0].owner->username, QStringLiteral("ana"));
        QVERIFY(!page.items[1].owner); // owner 51 has no readable profile
        QCOMPARE(page.items[2].coverPath, QStringLiteral("u/c.png"));
        QCOMPARE(page.items[2].itemCount, 3);
        QVERIFY(!page.items[0].coverPath);

        const RecordedRequest list = f.tableRequests("collection_items").first();
        QCOMPARE(list.queryItems(),
                 (Items{{"select", "collection_id,added_at,collections!inner(id,name,slug,item_count,is_public,user_id,"
                                   "cover_sample_id)"},
                        {"sample_id", "eq." + uuid(7)},
                        {"collections.is_public", "eq.true"},
                        {"order", "added_at.desc,collection_id.asc"},
                        {"offset", "0"},
                        {"limit", "24"}}));
        QVERIFY(list.header("prefer").contains("count=exact"));
        QCOMPARE(f.tableRequests("profiles").first().query.queryItemValue("id", QUrl::FullyDecoded),
                 "in.(" + uuid(50) + "," + uuid(51) + ")"); // each owner once
        QCOMPARE(f.tableRequests("samples").first().query.queryItemValue("id", QUrl::FullyDecoded), "in.(" + uuid(90) + ")");
    }

    void collectionsWithoutCoversOrCount()
    {
        Fixture f;
        f.fake.on("GET", "/rest/v1/collection_items", ScriptedResponse::json(QJsonArray{collectionItem(1, 50)}));
        f.fake.on("GET", "/rest/v1/profiles", ScriptedResponse::error(500, "XX000", "down"));
        const auto page = value(await(ReferenceService::fetchCollections(f.client.get(), id(7), {})));
        QCOMPARE(page.items.size(), 1);
        QCOMPARE(page.total, 1); // no count: the number of links
        QVERIFY(!page.items[0].owner);
        QVERIFY(f.tableRequests("samples").isEmpty()); // no cover to look up
    }

    void similarIsAPlainRequest_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<int>("similarCount");
        QTest::addColumn<int>("byAuthorCount");
        const QByteArray item = "{\"id\":\"00000000-0000-4000-8000-000000000009\",\"name\":\"Nine\"}";
        QTest::newRow("both lists") << 200 << QByteArray("{\"samples\":[" + item + "],\"more_by_author\":[" + item + "," + item + "]}")
                                    << true << 1 << 2;
        QTest::newRow("only samples") << 200 << QByteArray("{\"samples\":[" + item + "]}") << true << 1 << 0;
        QTest::newRow("json error object") << 404 << QByteArray("{\"error\":\"not found\"}") << true << 0 << 0;
        QTest::newRow("html page") << 502 << QByteArray("<html>bad gateway</html>") << false << 0 << 0;
        QTest::newRow("item without name") << 200 << QByteArray("{\"samples\":[{\"id\":\"00000000-0000-4000-8000-000000000009\"}]}")
                                           << false << 0 << 0;
    }
    void similarIsAPlainRequest()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        Fixture f;
        ScriptedResponse answer;
        answer.status = status;
        answer.body = body;
        const QString path = QStringLiteral("/api/samples/0a1b2c3d-4e5f-4000-8000-00000000abcd/similar");
        f.fake.on("GET", path, answer);
        const QUuid design(QStringLiteral("0A1B2C3D-4E5F-4000-8000-00000000ABCD"));
        const auto related = await(ReferenceService::fetchSimilar({&f.network, f.fake.url()}, design, {}));
        QTEST(related.has_value(), "succeeds");
        if (related) {
            QTEST(int(related->similar.size()), "similarCount");
            QTEST(int(related->byAuthor.size()), "byAuthorCount");
        }
        const QList<RecordedRequest> sent = f.requestsTo(path);
        QCOMPARE(sent.size(), 1);
        QVERIFY(!sent[0].hasHeader("authorization"));
        QVERIFY(!sent[0].hasHeader("apikey"));
    }

    void saversAreSaveRows()
    {
        Fixture f;
        f.fake.on("GET", "/rest/v1/saves",
                  ScriptedResponse::json(QJsonArray{QJsonObject{{"id", uuid(1)},
                                                                {"profiles", QJsonObject{{"username", "ana"}}}}})
                      .withHeader("Content-Range", "0-0/30"));
        const auto page = value(await(ReferenceService::fetchSavers(f.client.get(), id(7), {})));
        QCOMPARE(page.total, 30);
        QCOMPARE(page.items.first().id, id(1)); // the save row's id
        QCOMPARE(f.tableRequests("saves").first().queryItems(),
                 (Items{{"select", "id,profiles!saves_user_id_profiles_fkey!inner(username,display_name,avatar_path)"},
                        {"sample_id", "eq." + uuid(7)},
                        {"profiles.is_profile_public", "eq.true"},
                        {"profiles.username", "not.is.null"},
                        {"order", "created_at.desc,id.asc"},
                        {"offset", "0"},
                        {"limit", "24"}}));
    }

    void following_data()
    {
        QTest::addColumn<bool>("follow");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("follow") << true << 201 << "" << true;
        QTest::newRow("already following") << true << 409 << "23505" << true;
        QTest::newRow("follow refused") << true << 403 << "42501" << false;
        QTest::newRow("unfollow") << false << 204 << "" << true;
        QTest::newRow("unfollow refused") << false << 409 << "23505" << false;
    }
    void following()
    {
        QFETCH(bool, follow);
        QFETCH(int, status);
        QFETCH(QString, code);
        Fixture f;
        const ScriptedResponse answer = code.isEmpty() ? ScriptedResponse::empty(status)
                                                       : ScriptedResponse::error(status, code, "refused");
        f.fake.on(follow ? "POST" : "DELETE", "/rest/v1/follows", answer);
        const auto done = await(ReferenceService::setFollowing(f.client.get(), follow, QUuid(authorB), {}));
        QTEST(done.has_value(), "succeeds");
        const RecordedRequest sent = f.tableRequests("follows").first();
        if (follow) {
            VORLA_COMPARE_JSON(sent.json(), json("{\"follower_id\":\"" + userA + "\",\"following_id\":\"" + authorB + "\"}"));
        } else {
            QCOMPARE(sent.queryItems(), (Items{{"follower_id", "eq." + userA}, {"following_id", "eq." + authorB}}));
        }
    }

    void signedOutAndSelfSendNothing()
    {
        Fixture out(false);
        QVERIFY(await(ReferenceService::setFollowing(out.client.get(), true, QUuid(authorB), {})).has_value());
        QCOMPARE(value(await(ReferenceService::isFollowing(out.client.get(), QUuid(authorB), {}))), false);
        QCOMPARE(value(await(ReferenceService::isSaved(out.client.get(), id(7), {}))), false);
        QVERIFY(value(await(ReferenceService::fetchNotes(out.client.get(), id(7), {}))).isEmpty());
        await(ReferenceService::recordView(out.client.get(), id(7), {}));
        const auto post = await(ReferenceService::postComment(out.client.get(), id(7), "Hi", 5, "v1", {}));
        QVERIFY(!post && post.error().isCancelled());
        QVERIFY(out.fake.requests().isEmpty());

        Fixture self;
        QVERIFY(await(ReferenceService::setFollowing(self.client.get(), true, QUuid(userA), {})).has_value());
        QVERIFY(self.fake.requests().isEmpty());
    }

    void noteWireForms_data()
    {
        QTest::addColumn<std::optional<double>>("x");
        QTest::addColumn<std::optional<qint64>>("timestampMs");
        QTest::addColumn<std::optional<QString>>("version");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("updated");
        const QString head = "{\"id\":\"" + uuid(3) + "\",\"user_id\":\"" + userA + "\",\"sample_id\":\"" + uuid(7)
                             + "\",\"body\":\"Tight\"";
        QTest::newRow("whole design on a still") << std::optional<double>() << std::optional<qint64>()
                                                 << std::optional<QString>() << head + "}"
                                                 << "{\"body\":\"Tight\",\"x\":null,\"y\":null}";
        QTest::newRow("pinned on a clip") << std::optional<double>(0.25) << std::optional<qint64>(12345)
                                          << std::optional<QString>("v2")
                                          << head + ",\"x\":0.25,\"y\":0.5,\"timestamp_ms\":12345,\"media_version\":\"v2\"}"
                                          << "{\"body\":\"Tight\",\"x\":0.25,\"y\":0.5}";
        QTest::newRow("moment without version") << std::optional<double>() << std::optional<qint64>(500)
                                                << std::optional<QString>() << head + "}"
                                                << "{\"body\":\"Tight\",\"x\":null,\"y\":null}";
    }
    void noteWireForms()
    {
        QFETCH(std::optional<double>, x);
        QFETCH(std::optional<qint64>, timestampMs);
        QFETCH(std::optional<QString>, version);
        Fixture f;
        f.fake.on("POST", "/rest/v1/vorla_design_annotations", ScriptedResponse::empty(201));
        f.fake.on("PATCH", "/rest/v1/vorla_design_annotations", ScriptedResponse::empty(204));
        ReferenceNote note{id(3), "Tight", x, x ? std::optional<double>(0.5) : std::nullopt, timestampMs, {}};
        QVERIFY(await(ReferenceService::insertNote(f.client.get(), note, id(7), version, {})).has_value());
        QVERIFY(await(ReferenceService::updateNote(f.client.get(), id(3), "Tight", note.x, note.y, {})).has_value());
        const QList<RecordedRequest> sent = f.tableRequests("vorla_design_annotations");
        QFETCH(QString, inserted);
        QFETCH(QString, updated);
        VORLA_COMPARE_JSON(sent[0].json(), json(inserted));
        QVERIFY(sent[0].query.isEmpty()); // the row is not read back
        VORLA_COMPARE_JSON(sent[1].json(), json(updated));
        QCOMPARE(sent[1].queryItems(), (Items{{"id", "eq." + uuid(3)}, {"user_id", "eq." + userA}}));
    }

    void notesLoadOldestFirst()
    {
        Fixture f;
        f.fake.on("GET", "/rest/v1/vorla_design_annotations",
                  ScriptedResponse::json(QJsonArray{
                      QJsonObject{{"id", uuid(1)}, {"body", "A"}, {"created_at", "2025-03-01T10:00:00Z"}},
                      QJsonObject{{"id", uuid(2)}, {"body", "B"}, {"x", 0.5}, {"y", 1}, {"timestamp_ms", 4200},
                                  {"created_at", "2025-03-02T10:00:00Z"}}}));
        const QList<ReferenceNote> notes = value(await(ReferenceService::fetchNotes(f.client.get(), id(7), {})));
        QCOMPARE(notes.size(), 2);
        QVERIFY(!notes[0].isPinned());
        QCOMPARE(notes[1].y, 1.0);
        QCOMPARE(notes[1].timestampMs, 4200);
        QCOMPARE(f.tableRequests("vorla_design_annotations").first().queryItems(),
                 (Items{{"select", "id,body,x,y,timestamp_ms,created_at"},
                        {"user_id", "eq." + userA},
                        {"sample_id", "eq." + uuid(7)},
                        {"order", "created_at.asc.nullslast"},
                        {"limit", "100"}}));
    }

    void commentsWithMoments_data()
    {
        QTest::addColumn<bool>("momentsAnswer");
        QTest::newRow("moments read") << true;
        QTest::newRow("moments query fails") << false;
    }
    void commentsWithMoments()
    {
        QFETCH(bool, momentsAnswer);
        Fixture f;
        f.fake.on("POST", "/rest/v1/rpc/fetch_comments",
                  ScriptedResponse::json(QJsonArray{
                      QJsonObject{{"id", uuid(2)}, {"user_id", authorB}, {"body", "later"},
                                  {"created_at", "2025-03-02T10:00:00Z"}, {"author", QJsonValue::Null}},
                      QJsonObject{{"id", uuid(1)}, {"user_id", userA}, {"body", "first"},
                                  {"created_at", "2025-03-01T10:00:00Z"},
                                  {"author", QJsonObject{{"id", userA}, {"username", "ana"}}}}}));
        f.fake.on("GET", "/rest/v1/comments",
                  momentsAnswer ? ScriptedResponse::json(QJsonArray{QJsonObject{{"id", uuid(2)}, {"timestamp_ms", 4200},
                                                                                {"end_timestamp_ms", 5000}}})
                                : ScriptedResponse::error(500, "XX000", "down"));
        const QList<ReferenceComment> comments = value(await(ReferenceService::fetchComments(f.client.get(), id(7), {})));
        QCOMPARE(comments.size(), 2);
        QCOMPARE(comments[0].body, "first");
        QCOMPARE(comments[0].author->username, QStringLiteral("ana"));
        QVERIFY(!comments[1].author);
        QCOMPARE(comments[1].timestampMs, momentsAnswer ? std::optional<qint64>(4200) : std::nullopt);
        QCOMPARE(comments[1].endTimestampMs, momentsAnswer ? std::optional<qint64>(5000) : std::nullopt);
        VORLA_COMPARE_JSON(f.requestsTo("/rest/v1/rpc/fetch_comments").first().json(),
                           json("{\"p_sample_id\":\"" + uuid(7) + "\",\"result_limit\":50,\"result_offset\":0}"));
        QCOMPARE(f.tableRequests("comments").first().queryItems(),
                 (Items{{"select", "id,timestamp_ms,end_timestamp_ms"}, {"id", "in.(" + uuid(2) + "," + uuid(1) + ")"}}));
    }

    void postingAComment_data()
    {
        QTest::addColumn<std::optional<QString>>("version");
        QTest::addColumn<QString>("body");
        QTest::newRow("at a moment") << std::optional<QString>("v2")
                                     << "{\"user_id\":\"" + userA + "\",\"sample_id\":\"" + uuid(7)
                                            + "\",\"body\":\"Nice\",\"timestamp_ms\":4200,\"media_version\":\"v2\"}";
        QTest::newRow("moment without version") << std::optional<QString>()
                                                << "{\"user_id\":\"" + userA + "\",\"sample_id\":\"" + uuid(7)
                                                       + "\",\"body\":\"Nice\"}";
    }
    void postingAComment()
    {
        QFETCH(std::optional<QString>, version);
        Fixture f;
        f.fake.on("POST", "/rest/v1/comments",
                  ScriptedResponse::json(QJsonObject{{"id", uuid(9)}, {"created_at", "2025-03-03T10:00:00Z"}}, 201));
        f.fake.on("GET", "/rest/v1/profiles", ScriptedResponse::error(500, "XX000", "down"));
        const auto posted = await(ReferenceService::postComment(f.client.get(), id(7), "Nice", 4200, version, {}));
        QVERIFY(posted.has_value());
        QCOMPARE(posted->id, id(9));
        QCOMPARE(posted->userID, QUuid(userA));
        QVERIFY(!posted->author); // the profile could not be read
        QCOMPARE(posted->timestampMs, version ? std::optional<qint64>(4200) : std::nullopt);
        const RecordedRequest insert = f.tableRequests("comments").first();
        QFETCH(QString, body);
        VORLA_COMPARE_JSON(insert.json(), json(body));
        QCOMPARE(insert.queryItems(), (Items{{"select", "id,created_at"}}));
    }

    void deletingACommentNeedsADeletedRow_data()
    {
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("deleted") << QByteArray("[{\"id\":\"00000000-0000-4000-8000-000000000009\"}]") << true;
        QTest::newRow("nothing deleted") << QByteArray("[]") << false;
    }
    void deletingACommentNeedsADeletedRow()
    {
        QFETCH(QByteArray, rows);
        Fixture f;
        f.fake.on("DELETE", "/rest/v1/comments", ScriptedResponse::json(QJsonDocument::fromJson(rows).array()));
        QTEST(await(ReferenceService::deleteComment(f.client.get(), id(9), {})).has_value(), "succeeds");
        const RecordedRequest sent = f.tableRequests("comments").first();
        QCOMPARE(sent.queryItems(), (Items{{"id", "eq." + uuid(9)}, {"user_id", "eq." + userA}, {"select", "id"}}));
        QVERIFY(sent.header("prefer").contains("return=representation"));

        Fixture out(false);
        QVERIFY(!await(ReferenceService::deleteComment(out.client.get(), id(9), {})).has_value());
        QVERIFY(out.fake.requests().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestReferenceService)
#include "tst_reference_service.moc"
