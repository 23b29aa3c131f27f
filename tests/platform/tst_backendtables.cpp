#include "BackendTestClient.h"
#include "JsonAssert.h"
#include "TablePaging.h"
#include "WarningGuard.h"

#include <QJsonArray>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTest>

#include <functional>

namespace {

using Build = std::function<TableQuery(const BackendClient &)>;

QJsonArray rowsWithIds(int from, int count)
{
    QJsonArray rows;
    for (int i = from; i < from + count; ++i)
        rows.append(QJsonObject{{QStringLiteral("id"), QString::number(i)}});
    return rows;
}

} // namespace

Q_DECLARE_METATYPE(Build)

class TestBackendTables : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void readsSendTheExactQuery_data()
    {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("rawQuery");

        QTest::newRow("columns, eq, order, range")
            << Build([](const BackendClient &c) {
                   return c.from("samples").select("id, name").eq("user_id", "U1").order("id").range(0, 499);
               })
            << "/rest/v1/samples" << "select=id%2Cname&user_id=eq.U1&order=id.asc&offset=0&limit=500";
        QTest::newRow("embedded resource with alias")
            << Build([](const BackendClient &c) {
                   return c.from("collections").select("*, cover_sample:samples(id, screenshot_path, name)");
               })
            << "/rest/v1/collections"
            << "select=*%2Ccover_sample%3Asamples%28id%2Cscreenshot_path%2Cname%29";
        QTest::newRow("inner join, spaces in quotes kept")
            << Build([](const BackendClient &c) {
                   return c.from("saves").select("id, samples!inner( id ), \"odd name\"");
               })
            << "/rest/v1/saves" << "select=id%2Csamples%21inner%28id%29%2C%22odd%20name%22";
        QTest::newRow("every plain operator")
            << Build([](const BackendClient &c) {
                   return c.from("t").select("id").neq("a", "x").gt("b", "1").lt("c", "2").gte("d", "3")
                       .lte("e", "4").is("f", "null").like("g", "*foo*").ilike("h", "Bar*").limit(1);
               })
            << "/rest/v1/t"
            << "select=id&a=neq.x&b=gt.1&c=lt.2&d=gte.3&e=lte.4&f=is.null&g=like.*foo*&h=ilike.Bar*&limit=1";
        QTest::newRow("negated operators and a filter on an embedded column")
            << Build([](const BackendClient &c) {
                   return c.from("samples").select("id, profiles!inner(is_profile_public)")
                       .eq("profiles.is_profile_public", "true").filter("screenshot_path", "not.is", "null")
                       .filter("screenshot_path", "not.like", "motion/%").lte("created_at", "2025-03-01T09:30:00Z")
                       .order("created_at", {.ascending = false, .nullsFirst = false}).range(72, 143);
               })
            << "/rest/v1/samples"
            << "select=id%2Cprofiles%21inner%28is_profile_public%29&profiles.is_profile_public=eq.true"
               "&screenshot_path=not.is.null&screenshot_path=not.like.motion%2F%25"
               "&created_at=lte.2025-03-01T09%3A30%3A00Z&order=created_at.desc.nullslast&offset=72&limit=72";
        QTest::newRow("a value cannot add query items")
            << Build([](const BackendClient &c) {
                   return c.from("profiles").select("id").eq("username", "a,b(c)\"d&limit=1#x");
               })
            << "/rest/v1/profiles" << "select=id&username=eq.a%2Cb%28c%29%22d%26limit%3D1%23x";
        QTest::newRow("in list items quoted")
            << Build([](const BackendClient &c) {
                   return c.from("t").in("id", {"a", "b,c", "say \"hi\"", "back\\slash", "x)"});
               })
            << "/rest/v1/t"
            << "id=in.%28a%2C%22b%2Cc%22%2C%22say%20%5C%22hi%5C%22%22%2C%22back%5C%5Cslash%22%2C%22x%29%22%29";
        QTest::newRow("or with a hostile value")
            << Build([](const BackendClient &c) {
                   return c.from("t").or_({FilterCondition::eq("owner_id", "x),id.neq.(1"),
                                           FilterCondition::is("is_public", "true"),
                                           FilterCondition::in("kind", {"a", "b c"})});
               })
            << "/rest/v1/t"
            << "or=%28owner_id.eq.%22x%29%2Cid.neq.%281%22%2Cis_public.is.true%2Ckind.in.%28a%2C%22b%20c%22%29%29";
        QTest::newRow("several order columns")
            << Build([](const BackendClient &c) {
                   return c.from("t").select().order("created_at", {.ascending = false, .nullsFirst = false})
                       .order("name", {.nullsFirst = true}).order("id");
               })
            << "/rest/v1/t" << "select=*&order=created_at.desc.nullslast%2Cname.asc.nullsfirst%2Cid.asc";
        QTest::newRow("table name is one path piece")
            << Build([](const BackendClient &c) { return c.from("../auth/v1/user?x=1").select("id"); })
            << "/rest/v1/../auth/v1/user?x=1" << "select=id";
    }

    void readsSendTheExactQuery()
    {
        QFETCH(Build, build);
        QFETCH(QString, path);
        QFETCH(QString, rawQuery);
        FakeBackend fake;
        fake.setHandler([](const RecordedRequest &) { return ScriptedResponse::json(QJsonArray{}); });
        BackendTestClient c(fake);
        const BackendResult result = await(build(*c.client).execute());
        QVERIFY(result.has_value());
        QCOMPARE(fake.requests().size(), 1);
        const RecordedRequest &r = fake.requests().first();
        QCOMPARE(r.method, "GET");
        QCOMPARE(r.path, path);
        QCOMPARE(r.rawQuery, rawQuery);
        QCOMPARE(r.header("apikey"), QByteArray(testAnonKey));
        QCOMPARE(r.header("Authorization"), "Bearer " + QByteArray(testAnonKey));
        QVERIFY(!r.hasHeader("Prefer"));
        QVERIFY(!r.hasHeader("Content-Type") || r.body.isEmpty());
    }

    void writesSendTheExactRequest_data()
    {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("rawQuery");
        QTest::addColumn<QByteArray>("prefer");
        QTest::addColumn<QByteArray>("accept");
        QTest::addColumn<QJsonValue>("body");

        const QJsonObject row{{"id", "S1"}, {"name", "Card"}};
        const QJsonArray rows{QJsonObject{{"a", 1}, {"b", 2}}, QJsonObject{{"a", 3}, {"c", 4}}};
        QTest::newRow("insert one row")
            << Build([row](const BackendClient &c) { return c.from("samples").insert(row); })
            << "POST" << "/rest/v1/samples" << "" << QByteArray() << QByteArray() << QJsonValue(row);
        QTest::newRow("insert rows and read them back")
            << Build([rows](const BackendClient &c) { return c.from("t").insert(rows).select(); })
            << "POST" << "/rest/v1/t" << "columns=%22a%22%2C%22b%22%2C%22c%22&select=*"
            << QByteArray("return=representation") << QByteArray() << QJsonValue(rows);
        QTest::newRow("upsert merging on two columns")
            << Build([row](const BackendClient &c) {
                   return c.from("collection_items").upsert(row, {.onConflict = {"collection_id", "sample_id"}});
               })
            << "POST" << "/rest/v1/collection_items" << "on_conflict=collection_id%2Csample_id"
            << QByteArray("resolution=merge-duplicates") << QByteArray() << QJsonValue(row);
        QTest::newRow("upsert ignoring duplicates, with rows back and a count")
            << Build([row](const BackendClient &c) {
                   return c.from("saves").upsert(row, {.onConflict = {"id"}, .ignoreDuplicates = true}).select("id").count();
               })
            << "POST" << "/rest/v1/saves" << "on_conflict=id&select=id"
            << QByteArray("resolution=ignore-duplicates,return=representation,count=exact") << QByteArray()
            << QJsonValue(row);
        QTest::newRow("upsert ignoring duplicates with no representation")
            << Build([row](const BackendClient &c) {
                   return c.from("collections").upsert(row, {.onConflict = {"user_id", "slug"}, .ignoreDuplicates = true});
               })
            << "POST" << "/rest/v1/collections" << "on_conflict=user_id%2Cslug"
            << QByteArray("resolution=ignore-duplicates") << QByteArray() << QJsonValue(row);
        QTest::newRow("update exactly one row back")
            << Build([](const BackendClient &c) {
                   return c.from("samples").update({{"name", "New"}}).eq("id", "S1").select().single();
               })
            << "PATCH" << "/rest/v1/samples" << "id=eq.S1&select=*" << QByteArray("return=representation")
            << QByteArray("application/vnd.pgrst.object+json") << QJsonValue(QJsonObject{{"name", "New"}});
        QTest::newRow("plain delete")
            << Build([](const BackendClient &c) { return c.from("samples").remove().eq("id", "S1"); })
            << "DELETE" << "/rest/v1/samples" << "id=eq.S1" << QByteArray() << QByteArray()
            << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("remote procedure")
            << Build([](const BackendClient &c) {
                   return c.rpc("record_platform_session", {{"p_platform", "macos"}});
               })
            << "POST" << "/rest/v1/rpc/record_platform_session" << "" << QByteArray() << QByteArray()
            << QJsonValue(QJsonObject{{"p_platform", "macos"}});
    }

    void writesSendTheExactRequest()
    {
        QFETCH(Build, build);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, rawQuery);
        QFETCH(QByteArray, prefer);
        QFETCH(QByteArray, accept);
        QFETCH(QJsonValue, body);
        FakeBackend fake;
        fake.setHandler([](const RecordedRequest &) {
            return ScriptedResponse::json(QJsonArray{QJsonObject{{"id", "S1"}}}, 201);
        });
        BackendTestClient c(fake);
        const BackendResult result = await(build(*c.client).execute());
        QVERIFY(result.has_value());
        QCOMPARE(fake.requests().size(), 1);
        const RecordedRequest &r = fake.requests().first();
        QCOMPARE(r.method, method);
        QCOMPARE(r.path, path);
        QCOMPARE(r.rawQuery, rawQuery);
        QCOMPARE(r.header("Prefer"), prefer);
        QCOMPARE(r.hasHeader("Prefer"), !prefer.isEmpty());
        QCOMPARE(r.header("Accept"), accept.isEmpty() ? r.header("Accept") : accept);
        if (body.isUndefined()) {
            QVERIFY(r.body.isEmpty());
        } else {
            QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
            VORLA_COMPARE_JSON(r.json(), body);
        }
    }

    void singleGivesTheRowOrAnError()
    {
        FakeBackend fake;
        BackendTestClient c(fake);
        fake.enqueue("GET", "/rest/v1/profiles", ScriptedResponse::json(QJsonObject{{"id", "U1"}}));
        const BackendResult one = await(c.client->from("profiles").select().eq("id", "U1").single().execute());
        QVERIFY(one.has_value());
        QCOMPARE(one->object.value("id").toString(), "U1");
        QCOMPARE(one->rows.size(), 1);

        fake.enqueue("GET", "/rest/v1/profiles", ScriptedResponse::json(QJsonArray{QJsonObject{}, QJsonObject{}}));
        const BackendResult two = await(c.client->from("profiles").select().single().execute());
        QVERIFY(!two.has_value());
        QCOMPARE(two.error().code, "PGRST116");

        fake.enqueue("GET", "/rest/v1/profiles",
                     ScriptedResponse::error(406, "PGRST116", "JSON object requested, multiple (or no) rows returned"));
        const BackendResult none = await(c.client->from("profiles").select().single().execute());
        QVERIFY(!none.has_value());
        QCOMPARE(none.error().status, 406);
        QCOMPARE(none.error().code, "PGRST116");

        fake.enqueue("GET", "/rest/v1/profiles", ScriptedResponse::json(QJsonArray{}));
        const BackendResult maybe = await(c.client->from("profiles").select().maybeSingle().execute());
        QVERIFY(maybe.has_value());
        QVERIFY(maybe->object.isEmpty());
    }

    void exactCountsComeFromContentRange()
    {
        FakeBackend fake;
        BackendTestClient c(fake);
        // A server answers HEAD with the Content-Length that GET would have, and no body.
        fake.enqueue("HEAD", "/rest/v1/profiles",
                     ScriptedResponse::json(QJsonArray{QJsonObject{{"id", "x"}}}).withHeader("Content-Range", "*/42"));
        const BackendResult head = await(c.client->from("profiles").select("id").eq("username", "ann").count().head().execute());
        QVERIFY(head.has_value());
        QCOMPARE(head->count, std::optional<qint64>(42));
        const RecordedRequest r = fake.requests().last();
        QCOMPARE(r.method, "HEAD");
        QCOMPARE(r.rawQuery, "select=id&username=eq.ann");
        QCOMPARE(r.header("Prefer"), QByteArray("count=exact"));

        fake.enqueue("GET", "/rest/v1/samples",
                     ScriptedResponse::json(rowsWithIds(0, 2)).withHeader("Content-Range", "0-1/1234"));
        const BackendResult get = await(c.client->from("samples").select("id").count().execute());
        QVERIFY(get.has_value());
        QCOMPARE(get->count, std::optional<qint64>(1234));
        QCOMPARE(get->rows.size(), 2);
    }

    void emptySuccessBodiesAreFine()
    {
        FakeBackend fake;
        BackendTestClient c(fake);
        fake.on("DELETE", "/rest/v1/samples", ScriptedResponse::empty(204));
        const BackendResult result = await(c.client->from("samples").remove().eq("id", "S1").execute());
        QVERIFY(result.has_value());
        QCOMPARE(result->status, 204);
        QVERIFY(result->rows.isEmpty());
    }

    void errorsCarryStatusCodeAndMessageButNoSecrets()
    {
        FakeBackend fake;
        BackendTestClient c(fake);
        ScriptedResponse conflict = ScriptedResponse::json(
            QJsonObject{{"code", "23505"},
                        {"message", "duplicate key value violates unique constraint \"profiles_username_key\""},
                        {"details", "Key (username)=(ann) already exists."},
                        {"hint", QJsonValue::Null}},
            409);
        fake.on("PATCH", "/rest/v1/profiles", conflict);
        const BackendResult result = await(
            c.client->from("profiles").update({{"username", "ann"}}).eq("id", "secret-id").execute());
        QVERIFY(!result.has_value());
        const BackendError &e = result.error();
        QCOMPARE(e.kind, BackendErrorKind::Http);
        QCOMPARE(e.status, 409);
        QCOMPARE(e.code, "23505");
        QCOMPARE(e.message, "duplicate key value violates unique constraint \"profiles_username_key\"");
        QCOMPARE(e.details, "Key (username)=(ann) already exists.");
        QVERIFY(!e.isRetryable());
        const QString all = e.message + e.details + e.hint + e.code;
        QVERIFY(!all.contains("secret-id"));
        QVERIFY(!all.contains(testAnonKey));

        fake.on("GET", "/rest/v1/t", ScriptedResponse::empty(503));
        const BackendResult unavailable = await(c.client->from("t").select().eq("x", "secret-id").execute());
        QVERIFY(!unavailable.has_value());
        QCOMPARE(unavailable.error().status, 503);
        QVERIFY(unavailable.error().isRetryable());
        QVERIFY(!unavailable.error().message.contains("secret-id"));
        QVERIFY(!unavailable.error().message.contains("127.0.0.1"));
    }

    void unreachableServerIsANetworkError()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close();
        ServiceEndpoints endpoints;
        endpoints.backendProjectURL = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
        endpoints.backendAnonKey = testAnonKey;
        BackendClient client(endpoints, std::make_shared<MemorySessionStorage>());
        const BackendResult result = await(client.from("t").select().eq("id", "secret").execute());
        QVERIFY(!result.has_value());
        QCOMPARE(result.error().kind, BackendErrorKind::Network);
        QCOMPARE(result.error().status, 0);
        QCOMPARE(result.error().networkCode, int(QNetworkReply::ConnectionRefusedError));
        QVERIFY(result.error().isRetryable());
        QVERIFY(!result.error().message.contains("secret"));
        QVERIFY(!result.error().message.contains(QString::number(port)));
    }

    void redirectsToAnotherHostAreNotFollowed()
    {
        FakeBackend fake;
        FakeBackend elsewhere;
        elsewhere.setHandler([](const RecordedRequest &) { return ScriptedResponse::json(QJsonArray{}); });
        BackendTestClient c(fake);
        QUrl target = elsewhere.url();
        target.setHost("localhost"); // same machine, another host name
        target.setPath("/rest/v1/t");
        fake.on("GET", "/rest/v1/t",
                ScriptedResponse::empty(302).withHeader("Location", target.toEncoded()));
        const BackendResult result = await(c.client->from("t").select().execute());
        QVERIFY(!result.has_value());
        QCOMPARE(result.error().kind, BackendErrorKind::RedirectRefused);
        QCOMPARE(elsewhere.requests().size(), 0);
    }

    void cancellingEndsARequestInFlight()
    {
        FakeBackend fake;
        fake.setHandler([](const RecordedRequest &) { return std::nullopt; });
        BackendTestClient c(fake);
        const CancelToken token = CancelToken::create();
        std::optional<BackendResult> result;
        auto run = [&]() -> QCoro::Task<> {
            result = co_await c.client->from("t").select().execute(token);
        };
        auto task = run();
        QVERIFY(fake.waitForRequests(1));
        token.cancel();
        QTRY_VERIFY(result.has_value());
        QVERIFY(!result->has_value());
        QCOMPARE(result->error().kind, BackendErrorKind::Cancelled);
    }

    void transferTimeOutIsReportedAsTimeout()
    {
        FakeBackend fake;
        fake.setHandler([](const RecordedRequest &) { return std::nullopt; });
        BackendOptions options;
        options.transferTimeout = std::chrono::milliseconds(50);
        BackendTestClient c(fake, options);
        const BackendResult result = await(c.client->from("t").select().execute());
        QVERIFY(!result.has_value());
        QCOMPARE(result.error().kind, BackendErrorKind::Timeout);
        QVERIFY(result.error().isRetryable());
    }

    void pagingStopsOnAShortPage_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<QStringList>("offsets");
        QTest::newRow("short last page") << 7 << QStringList{"0", "3", "6"};
        QTest::newRow("exactly full pages ask once more") << 6 << QStringList{"0", "3", "6"};
        QTest::newRow("empty table") << 0 << QStringList{"0"};
        QTest::newRow("one short page") << 2 << QStringList{"0"};
    }

    void pagingStopsOnAShortPage()
    {
        QFETCH(int, total);
        QFETCH(QStringList, offsets);
        FakeBackend fake;
        fake.setHandler([total](const RecordedRequest &r) {
            const int offset = r.query.queryItemValue("offset").toInt();
            const int limit = r.query.queryItemValue("limit").toInt();
            return ScriptedResponse::json(rowsWithIds(offset, std::clamp(total - offset, 0, limit)));
        });
        BackendTestClient c(fake);
        const auto rows = await(fetchAllRows(c.client->from("samples").select("id").eq("user_id", "U1").order("id"), 3));
        QVERIFY(rows.has_value());
        QCOMPARE(rows->size(), total);
        for (int i = 0; i < total; ++i)
            QCOMPARE(rows->at(i).toObject().value("id").toString(), QString::number(i));
        QStringList seen;
        for (const RecordedRequest &r : fake.requests()) {
            seen.append(r.query.queryItemValue("offset"));
            QCOMPARE(r.rawQuery, QStringLiteral("select=id&user_id=eq.U1&order=id.asc&offset=%1&limit=3")
                                     .arg(r.query.queryItemValue("offset")));
        }
        QCOMPARE(seen, offsets);
    }

    void pagingChecksCancellationAroundEachPage()
    {
        FakeBackend fake;
        const CancelToken token = CancelToken::create();
        fake.setHandler([token](const RecordedRequest &) {
            token.cancel(); // cancelled while the first page is on its way
            return ScriptedResponse::json(rowsWithIds(0, 3));
        });
        BackendTestClient c(fake);
        const auto rows = await(fetchAllRows(c.client->from("samples").select("id").order("id"), 3, token));
        QVERIFY(!rows.has_value());
        QCOMPARE(rows.error().kind, BackendErrorKind::Cancelled);
        QCOMPARE(fake.requests().size(), 1);

        const auto before = await(fetchAllRows(c.client->from("samples").select("id").order("id"), 3, token));
        QVERIFY(!before.has_value());
        QCOMPARE(fake.requests().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestBackendTables)
#include "tst_backendtables.moc"
