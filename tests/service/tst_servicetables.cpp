// The tables API of the local service, request by request: the wire forms the app's client
// sends (select lists with embedding, filters, order, ranges, counts, single objects, inserts,
// upserts, updates, deletes) and the answers a hosted project gives, errors included.

#include "JsonAssert.h"
#include "ServiceDatabase.h"
#include "ServiceFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTest>

namespace {

// Designs and a collection with fixed ids, written as the app writes ids (upper-case).
const QByteArray s1 = "7F000000-0000-4000-8000-0000000000A1";
const QByteArray s2 = "7F000000-0000-4000-8000-0000000000A2";
const QByteArray s3 = "7F000000-0000-4000-8000-0000000000A3";
const QByteArray b1 = "7F000000-0000-4000-8000-0000000000B1";
const QByteArray c1 = "7F000000-0000-4000-8000-0000000000C1";

const HttpHeaders representation{{"Prefer", "return=representation"}};
const HttpHeaders exactCount{{"Prefer", "count=exact"}};
const HttpHeaders singleObject{{"Accept", "application/vnd.pgrst.object+json"}};

} // namespace

class TestServiceTables : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_fixture.reset(); }

    void answersTheClientsRequests_data();
    void answersTheClientsRequests();

    void refusesMalformedRequests_data();
    void refusesMalformedRequests();

    void junkNeverBreaksTheService();
    void failedWriteChangesNothing();
    void upsertKeepsOneRow();
    void savedProfilesAreVersioned();
    void pagesThroughManyRows();
    void readsAPageAgainAfterChanges();
    void sendsLongAnswersWhole_data();
    void sendsLongAnswersWhole();
    void writesStoredValuesExactly_data();
    void writesStoredValuesExactly();
    void filtersOnTextInDocuments_data();
    void filtersOnTextInDocuments();
    void mixedRowsKeepDefaultsForMissingKeys();
    void deletedCommentLeavesTheInbox();

private:
    // "{ann}", "{S1}"… replaced by the ids of this run (lower-case in braces with lower-case
    // names, upper-case with upper-case names).
    QByteArray expand(QByteArray text) const;
    HttpAnswer request(const QByteArray &who, const QByteArray &method, const QByteArray &path, const QByteArray &body,
                       const HttpHeaders &headers);
    void seed();
    void seedInterviews();

    std::unique_ptr<ServiceFixture> m_fixture;
    ServiceFixture::Account m_ann;
    ServiceFixture::Account m_bob;
};

QByteArray TestServiceTables::expand(QByteArray text) const
{
    const QList<QPair<QByteArray, QByteArray>> ids{{"ann", m_ann.id.toLatin1()}, {"bob", m_bob.id.toLatin1()}, {"s1", s1}, {"s2", s2},
                                                   {"s3", s3}, {"b1", b1}, {"c1", c1}};
    for (const auto &[name, id] : ids) {
        text.replace('{' + name + '}', id.toLower());
        text.replace('{' + name.toUpper() + '}', id.toUpper());
    }
    return text;
}

HttpAnswer TestServiceTables::request(const QByteArray &who, const QByteArray &method, const QByteArray &path,
                                      const QByteArray &body, const HttpHeaders &headers)
{
    const ServiceFixture::Account *account = who == "ann" ? &m_ann : who == "bob" ? &m_bob : nullptr;
    return m_fixture->rest(method, expand(path), account, expand(body), headers);
}

void TestServiceTables::init()
{
    m_fixture = std::make_unique<ServiceFixture>();
    QVERIFY2(m_fixture->start(), qPrintable(m_fixture->error));
    m_ann = m_fixture->signUp(QStringLiteral("ann@example.com"), QStringLiteral("secret-pass"), QStringLiteral("ann"));
    m_bob = m_fixture->signUp(QStringLiteral("bob@example.com"), QStringLiteral("secret-pass"), QStringLiteral("bob"));
    seed();
}

void TestServiceTables::seed()
{
    const auto post = [this](const QByteArray &who, const QByteArray &table, const QByteArray &body) {
        const HttpAnswer answer = request(who, "POST", table, body, {});
        QVERIFY2(answer.status == 201, answer.body.constData());
    };
    request("ann", "PATCH", "profiles?id=eq.{ANN}", R"({"is_profile_public":true})", {});
    post("ann", "samples", R"({"id":"{S1}","user_id":"{ANN}","name":"Card A","category_name":"cards","is_public":true,
                               "screenshot_path":"{ann}/{s1}.png","tags_raw":"a, b"})");
    m_fixture->clock.advance(1000);
    post("ann", "samples", R"({"id":"{S2}","user_id":"{ANN}","name":"Board","category_name":"layout"})");
    m_fixture->clock.advance(1000);
    post("ann", "samples", R"({"id":"{S3}","user_id":"{ANN}","name":"Card, (B) two","category_name":"cards","is_public":true,
                               "screenshot_path":"motion/x/1.jpg"})");
    post("bob", "samples", R"({"id":"{B1}","user_id":"{BOB}","name":"Bob's","category_name":"cards","is_public":true,
                               "screenshot_path":"{bob}/{b1}.png"})");
    post("ann", "collections", R"({"id":"{C1}","user_id":"{ANN}","name":"Mood","slug":"mood","is_public":true,"cover_sample_id":"{S1}"})");
    for (const QByteArray &sample : {QByteArray("{S1}"), QByteArray("{S3}"), QByteArray("{S2}")}) {
        m_fixture->clock.advance(1000);
        post("ann", "collection_items", R"({"collection_id":"{C1}","sample_id":")" + sample + R"("})");
    }
    post("bob", "saves", R"({"user_id":"{BOB}","sample_id":"{S1}"})");
}

void TestServiceTables::answersTheClientsRequests_data()
{
    QTest::addColumn<QByteArray>("who");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<HttpHeaders>("headers");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("expected");     // JSON; empty: no body
    QTest::addColumn<QByteArray>("contentRange"); // empty: not checked

    QTest::newRow("columns, owner filter, order, page")
        << QByteArray("ann") << QByteArray("GET") << QByteArray("samples?select=id,name&user_id=eq.{ANN}&order=created_at.desc,id.asc&offset=1&limit=1")
        << QByteArray() << HttpHeaders{} << 200 << QByteArray(R"([{"id":"{s2}","name":"Board"}])") << QByteArray("1-1/*");
    QTest::newRow("range header is the same")
        << QByteArray("ann") << QByteArray("GET") << QByteArray("samples?select=id&user_id=eq.{ANN}&order=created_at.desc")
        << QByteArray() << HttpHeaders{{"Range", "1-1"}} << 200 << QByteArray(R"([{"id":"{s2}"}])") << QByteArray("1-1/*");
    QTest::newRow("exact count of a part")
        << QByteArray("ann") << QByteArray("GET") << QByteArray("samples?select=id&user_id=eq.{ANN}&order=created_at&limit=2")
        << QByteArray() << exactCount << 206 << QByteArray(R"([{"id":"{s1}"},{"id":"{s2}"}])") << QByteArray("0-1/3");
    QTest::newRow("count only")
        << QByteArray("ann") << QByteArray("HEAD") << QByteArray("samples?select=*&user_id=eq.{ANN}")
        << QByteArray() << exactCount << 200 << QByteArray() << QByteArray("0-2/3");
    QTest::newRow("count of nothing")
        << QByteArray("ann") << QByteArray("HEAD") << QByteArray("design_ratings?select=id&user_id=eq.{ANN}")
        << QByteArray() << exactCount << 200 << QByteArray() << QByteArray("*/0");
    QTest::newRow("single object")
        << QByteArray("ann") << QByteArray("GET") << QByteArray("profiles?select=username,is_profile_public&id=eq.{ANN}")
        << QByteArray() << singleObject << 200 << QByteArray(R"({"username":"ann","is_profile_public":true})") << QByteArray();
    QTest::newRow("single object of no row")
        << QByteArray("ann") << QByteArray("GET") << QByteArray("profiles?select=id&id=eq.00000000-0000-4000-8000-000000000000")
        << QByteArray() << singleObject << 406
        << QByteArray(R"({"code":"PGRST116","message":"JSON object requested, multiple (or no) rows returned",
                         "details":"The result contains 0 rows","hint":null})") << QByteArray();
    QTest::newRow("id in either case")
        << QByteArray("ann") << QByteArray("GET") << QByteArray("samples?select=id&id=eq.{s1}")
        << QByteArray() << HttpHeaders{} << 200 << QByteArray(R"([{"id":"{s1}"}])") << QByteArray();
    QTest::newRow("in list with a quoted item")
        << QByteArray("ann") << QByteArray("GET") << QByteArray("samples?select=id&name=in.(%22Card%2C%20(B)%20two%22%2CBoard)&order=name")
        << QByteArray() << HttpHeaders{} << 200 << QByteArray(R"([{"id":"{s2}"},{"id":"{s3}"}])") << QByteArray();
    QTest::newRow("plain value with comma and parentheses")
        << QByteArray("ann") << QByteArray("GET") << QByteArray("samples?select=id&name=eq.Card%2C%20(B)%20two")
        << QByteArray() << HttpHeaders{} << 200 << QByteArray(R"([{"id":"{s3}"}])") << QByteArray();
    QTest::newRow("or group")
        << QByteArray("bob") << QByteArray("GET") << QByteArray("samples?select=id&or=(user_id.eq.{BOB},name.eq.Board,is_public.is.true)&order=created_at,id")
        << QByteArray() << HttpHeaders{} << 200 << QByteArray(R"([{"id":"{s1}"},{"id":"{s3}"},{"id":"{b1}"}])") << QByteArray();
    QTest::newRow("like is case-sensitive, * is %")
        << QByteArray("ann") << QByteArray("GET") << QByteArray("samples?select=name&name=like.Card*&order=name")
        << QByteArray() << HttpHeaders{} << 200 << QByteArray(R"([{"name":"Card A"},{"name":"Card, (B) two"}])") << QByteArray();
    QTest::newRow("like matches a literal escaped")
        << QByteArray("ann") << QByteArray("GET") << QByteArray("samples?select=name&name=like.card*")
        << QByteArray() << HttpHeaders{} << 200 << QByteArray("[]") << QByteArray();
    QTest::newRow("ilike ignores case")
        << QByteArray("ann") << QByteArray("GET") << QByteArray("samples?select=name&name=ilike.*card%20a*")
        << QByteArray() << HttpHeaders{} << 200 << QByteArray(R"([{"name":"Card A"}])") << QByteArray();
    QTest::newRow("not like and not null")
        << QByteArray("ann") << QByteArray("GET")
        << QByteArray("samples?select=id&user_id=eq.{ANN}&screenshot_path=not.is.null&screenshot_path=not.like.motion%2F%25")
        << QByteArray() << HttpHeaders{} << 200 << QByteArray(R"([{"id":"{s1}"}])") << QByteArray();
    QTest::newRow("after a time")
        << QByteArray("ann") << QByteArray("GET") << QByteArray("samples?select=id&user_id=eq.{ANN}&created_at=gt.2026-01-01T12:00:00Z&order=created_at")
        << QByteArray() << HttpHeaders{} << 200 << QByteArray(R"([{"id":"{s2}"},{"id":"{s3}"}])") << QByteArray();
    QTest::newRow("nulls first")
        << QByteArray("ann") << QByteArray("GET") << QByteArray("samples?select=id&user_id=eq.{ANN}&order=screenshot_path.asc.nullsfirst")
        << QByteArray() << HttpHeaders{} << 200 << QByteArray(R"([{"id":"{s2}"},{"id":"{s1}"},{"id":"{s3}"}])") << QByteArray();
    QTest::newRow("nulls last going up by default")
        << QByteArray("ann") << QByteArray("GET") << QByteArray("samples?select=id&user_id=eq.{ANN}&order=screenshot_path")
        << QByteArray() << HttpHeaders{} << 200 << QByteArray(R"([{"id":"{s1}"},{"id":"{s3}"},{"id":"{s2}"}])") << QByteArray();
    QTest::newRow("aliased cover embedding")
        << QByteArray("ann") << QByteArray("GET") << QByteArray("collections?select=name,item_count,cover_sample:samples(id,screenshot_path,name)&id=eq.{C1}")
        << QByteArray() << HttpHeaders{} << 200
        << QByteArray(R"([{"name":"Mood","item_count":3,"cover_sample":{"id":"{s1}","screenshot_path":"{ann}/{s1}.png","name":"Card A"}}])")
        << QByteArray();
    QTest::newRow("inner embedding with an embedded filter")
        << QByteArray("ann") << QByteArray("GET")
        << QByteArray("collection_items?select=collection_id,samples!inner(screenshot_path)&collection_id=in.({C1})"
                      "&samples.screenshot_path=not.is.null&order=added_at.desc")
        << QByteArray() << HttpHeaders{} << 200
        << QByteArray(R"([{"collection_id":"{c1}","samples":{"screenshot_path":"motion/x/1.jpg"}},
                          {"collection_id":"{c1}","samples":{"screenshot_path":"{ann}/{s1}.png"}}])")
        << QByteArray();
    QTest::newRow("embedded filter without inner leaves null")
        << QByteArray("ann") << QByteArray("GET")
        << QByteArray("collection_items?select=position,samples(name)&samples.is_public=eq.false&order=position")
        << QByteArray() << HttpHeaders{} << 200
        << QByteArray(R"([{"position":0,"samples":null},{"position":1,"samples":null},{"position":2,"samples":{"name":"Board"}}])")
        << QByteArray();
    QTest::newRow("nested embedding of a save")
        << QByteArray("bob") << QByteArray("GET") << QByteArray("saves?select=sample_id,samples(name,color_hexes,profiles(username,display_name))")
        << QByteArray() << HttpHeaders{} << 200
        << QByteArray(R"([{"sample_id":"{s1}","samples":{"name":"Card A","color_hexes":null,
                                                     "profiles":{"username":"ann","display_name":null}}}])")
        << QByteArray();
    QTest::newRow("public designs of public profiles")
        << QByteArray("bob") << QByteArray("GET")
        << QByteArray("samples?select=id,saves_count,profiles!samples_user_id_profiles_fkey!inner(username,is_profile_public)"
                      "&is_public=eq.true&is_archived=eq.false&profiles.is_profile_public=eq.true&order=saves_count.desc.nullslast,created_at.desc")
        << QByteArray() << HttpHeaders{} << 200
        << QByteArray(R"([{"id":"{s1}","saves_count":1,"profiles":{"username":"ann","is_profile_public":true}},
                          {"id":"{s3}","saves_count":0,"profiles":{"username":"ann","is_profile_public":true}}])")
        << QByteArray();
    QTest::newRow("one-to-many embedding")
        << QByteArray("ann") << QByteArray("GET") << QByteArray("collections?select=name,collection_items(sample_id)&id=eq.{C1}")
        << QByteArray() << HttpHeaders{} << 200
        << QByteArray(R"([{"name":"Mood","collection_items":[{"sample_id":"{s1}"},{"sample_id":"{s3}"},{"sample_id":"{s2}"}]}])")
        << QByteArray();
    QTest::newRow("rating embeds its design as sample")
        << QByteArray("bob") << QByteArray("POST") << QByteArray("design_ratings?select=rating,sample:samples(category_name)")
        << QByteArray(R"({"id":"7F000000-0000-4000-8000-0000000000D1","user_id":"{BOB}","sample_id":"{S1}","rating":2,
                         "session_id":"7F000000-0000-4000-8000-0000000000E1","session_position":1,
                         "shown_at":"2026-01-01T12:00:00Z","rated_at":"2026-01-01T12:00:03Z","decision_ms":3000})")
        << representation << 201 << QByteArray(R"([{"rating":2,"sample":{"category_name":"cards"}}])") << QByteArray("0-0/*");
    QTest::newRow("rows of different keys with columns")
        << QByteArray("ann") << QByteArray("POST") << QByteArray("projects?columns=%22id%22,%22user_id%22,%22name%22,%22icon%22&select=name,icon")
        << QByteArray(R"([{"user_id":"{ANN}","name":"A"},{"user_id":"{ANN}","name":"B","icon":"star","ignored":1}])")
        << representation << 201 << QByteArray(R"([{"name":"A","icon":null},{"name":"B","icon":"star"}])") << QByteArray();
    QTest::newRow("insert without representation")
        << QByteArray("ann") << QByteArray("POST") << QByteArray("vorla_design_annotations")
        << QByteArray(R"({"user_id":"{ANN}","sample_id":"{S1}","body":"Tight grid","x":0.25,"y":0.5})")
        << HttpHeaders{} << 201 << QByteArray() << QByteArray();
    QTest::newRow("upsert merges")
        << QByteArray("bob") << QByteArray("POST") << QByteArray("saves?on_conflict=user_id%2Csample_id&select=sample_id")
        << QByteArray(R"({"user_id":"{BOB}","sample_id":"{S1}"})")
        << HttpHeaders{{"Prefer", "resolution=merge-duplicates,return=representation"}} << 201
        << QByteArray(R"([{"sample_id":"{s1}"}])") << QByteArray();
    QTest::newRow("upsert ignores duplicates")
        << QByteArray("ann") << QByteArray("POST")
        << QByteArray("collection_items?on_conflict=collection_id%2Csample_id&columns=%22collection_id%22,%22sample_id%22&select=sample_id")
        << QByteArray(R"([{"collection_id":"{C1}","sample_id":"{S1}"},{"collection_id":"{C1}","sample_id":"{B1}"}])")
        << HttpHeaders{{"Prefer", "resolution=ignore-duplicates,return=representation"}} << 201
        << QByteArray(R"([{"sample_id":"{b1}"}])") << QByteArray();
    QTest::newRow("unique violation")
        << QByteArray("bob") << QByteArray("POST") << QByteArray("saves")
        << QByteArray(R"({"user_id":"{BOB}","sample_id":"{S1}"})") << HttpHeaders{} << 409
        << QByteArray(R"({"code":"23505","message":"duplicate key value violates unique constraint \"saves_user_id_sample_id_key\"",
                         "details":"Key (user_id, sample_id)=({bob}, {s1}) already exists.","hint":null})")
        << QByteArray();
    QTest::newRow("username taken")
        << QByteArray("bob") << QByteArray("PATCH") << QByteArray("profiles?id=eq.{BOB}")
        << QByteArray(R"({"username":"ann"})") << HttpHeaders{} << 409
        << QByteArray(R"({"code":"23505","message":"duplicate key value violates unique constraint \"profiles_username_key\"",
                         "details":"Key (username)=(ann) already exists.","hint":null})")
        << QByteArray();
    QTest::newRow("foreign key violation")
        << QByteArray("bob") << QByteArray("POST") << QByteArray("saves")
        << QByteArray(R"({"user_id":"{BOB}","sample_id":"7F000000-0000-4000-8000-000000000099"})") << HttpHeaders{} << 409
        << QByteArray(R"({"code":"23503","message":"insert or update on table \"saves\" violates foreign key constraint \"saves_sample_id_fkey\"",
                         "details":"Key (sample_id)=(7f000000-0000-4000-8000-000000000099) is not present in table \"samples\".","hint":null})")
        << QByteArray();
    QTest::newRow("not null violation")
        << QByteArray("ann") << QByteArray("POST") << QByteArray("samples")
        << QByteArray(R"({"user_id":"{ANN}","category_name":"cards"})") << HttpHeaders{} << 400
        << QByteArray(R"({"code":"23502","message":"null value in column \"name\" of relation \"samples\" violates not-null constraint",
                         "details":null,"hint":null})")
        << QByteArray();
    QTest::newRow("update with representation")
        << QByteArray("ann") << QByteArray("PATCH") << QByteArray("samples?id=eq.{S2}&select=id,note,is_favorite")
        << QByteArray(R"({"note":"Keep","is_favorite":true})") << representation << 200
        << QByteArray(R"([{"id":"{s2}","note":"Keep","is_favorite":true}])") << QByteArray();
    QTest::newRow("update as one object")
        << QByteArray("ann") << QByteArray("PATCH") << QByteArray("profiles?id=eq.{ANN}&select=id")
        << QByteArray(R"({"include_anti_slop":true})") << HttpHeaders{{"Prefer", "return=representation"}, {"Accept", "application/vnd.pgrst.object+json"}}
        << 200 << QByteArray(R"({"id":"{ann}"})") << QByteArray();
    QTest::newRow("update without representation")
        << QByteArray("ann") << QByteArray("PATCH") << QByteArray("samples?id=eq.{S2}")
        << QByteArray(R"({"note":"Keep"})") << HttpHeaders{} << 204 << QByteArray() << QByteArray();
    QTest::newRow("delete with representation")
        << QByteArray("bob") << QByteArray("DELETE") << QByteArray("saves?sample_id=eq.{S1}&user_id=eq.{BOB}&select=sample_id")
        << QByteArray() << representation << 200 << QByteArray(R"([{"sample_id":"{s1}"}])") << QByteArray();
    QTest::newRow("delete of no row")
        << QByteArray("bob") << QByteArray("DELETE") << QByteArray("follows?follower_id=eq.{BOB}&following_id=eq.{ANN}")
        << QByteArray() << HttpHeaders{} << 204 << QByteArray() << QByteArray();
}

void TestServiceTables::answersTheClientsRequests()
{
    QFETCH(QByteArray, who);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, body);
    QFETCH(HttpHeaders, headers);
    QFETCH(int, status);
    QFETCH(QByteArray, expected);
    QFETCH(QByteArray, contentRange);
    const HttpAnswer answer = request(who, method, path, body, headers);
    QVERIFY2(answer.status == status, qPrintable(QStringLiteral("%1: %2").arg(answer.status).arg(QString::fromUtf8(answer.body))));
    if (expected.isEmpty())
        QVERIFY2(answer.body.isEmpty(), answer.body.constData());
    else
        VORLA_COMPARE_JSON(answer.json(), JsonAssert::parse(expand(expected)));
    if (!contentRange.isEmpty())
        QCOMPARE(answer.header("Content-Range"), contentRange);
}

void TestServiceTables::refusesMalformedRequests_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<HttpHeaders>("headers");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");

    const auto row = [](const char *name, const QByteArray &method, const QByteArray &path, const QByteArray &body, const HttpHeaders &headers,
                        int status, const char *code, const char *message) {
        QTest::newRow(name) << method << path << body << headers << status << QString::fromLatin1(code) << QString::fromUtf8(message);
    };
    row("unknown column in select", "GET", "samples?select=id,nope", {}, {}, 400, "42703", "column samples.nope does not exist");
    row("unknown embedded column", "GET", "saves?select=samples(nope)", {}, {}, 400, "42703", "column samples.nope does not exist");
    row("unknown column in filter", "GET", "samples?nope=eq.1", {}, {}, 400, "42703", "column samples.nope does not exist");
    row("unknown column in order", "GET", "samples?order=nope.desc", {}, {}, 400, "42703", "column samples.nope does not exist");
    row("not a uuid", "GET", "samples?id=eq.abc", {}, {}, 400, "22P02", "invalid input syntax for type uuid: \"abc\"");
    row("not a uuid in a list", "GET", "samples?id=in.({S1},x)", {}, {}, 400, "22P02", "invalid input syntax for type uuid: \"x\"");
    row("not a boolean", "GET", "samples?is_public=eq.perhaps", {}, {}, 400, "22P02", "invalid input syntax for type boolean: \"perhaps\"");
    row("not an integer", "GET", "samples?saves_count=gt.many", {}, {}, 400, "22P02", "invalid input syntax for type integer: \"many\"");
    row("not a time", "GET", "samples?created_at=gt.soon", {}, {}, 400, "22007", "invalid input syntax for type timestamp with time zone: \"soon\"");
    row("like on a uuid", "GET", "samples?id=like.7F*", {}, {}, 400, "42883", "operator does not exist: uuid ~~ unknown");
    row("eq on a document", "GET", "samples?tokens_data=eq.{}", {}, {}, 400, "42883", "operator does not exist: jsonb = unknown");
    row("is true on text", "GET", "samples?name=is.true", {}, {}, 400, "42804", "argument of IS TRUE must be type boolean, not type text");
    row("text path into a text column", "GET", "samples?name->>a=eq.1", {}, {}, 400, "42883", "operator does not exist: text ->> unknown");
    row("is true on a text path", "GET", "samples?tokens_data->>a=is.true", {}, {}, 400, "42804", "argument of IS TRUE must be type boolean, not type text");
    row("unknown column before a path", "GET", "samples?nope->>a=eq.1", {}, {}, 400, "42703", "column samples.nope does not exist");
    row("quote in a path key", "GET", "samples?tokens_data->>%22a%5C%22b%22=eq.1", {}, {}, 400, "PGRST100", "a JSON key with a double quote is not supported by this service");
    row("unreadable filter", "GET", "samples?name=eq", {}, {}, 400, "PGRST100", "failed to parse the filter on \"name\": \"eq\" needs a value after a \".\"");
    row("unknown table", "GET", "secrets?select=*", {}, {}, 404, "PGRST205", "Could not find the table 'public.secrets' in the schema cache");
    row("accounts are not a table", "GET", "auth_sessions?select=*", {}, {}, 404, "PGRST205", "Could not find the table 'public.auth_sessions' in the schema cache");
    row("unknown procedure", "POST", "rpc/drop_everything", "{}", {}, 404, "PGRST202", "Could not find the function public.drop_everything without parameters in the schema cache");
    row("no relationship", "GET", "samples?select=id,follows(id)", {}, {}, 400, "PGRST200", "Could not find a relationship between 'samples' and 'follows' in the schema cache");
    row("hint that names nothing", "GET", "samples?select=profiles!nope(id)", {}, {}, 400, "PGRST200", "Could not find a relationship between 'samples' and 'profiles' in the schema cache");
    row("filter on a resource not embedded", "GET", "samples?select=id&profiles.username=eq.ann", {}, {}, 400, "PGRST108", "'profiles' is not an embedded resource in this request");
    row("body is not JSON", "POST", "samples", "{\"name\":", {}, 400, "PGRST102", "Empty or invalid json");
    row("body is a number", "POST", "samples", "42", {}, 400, "PGRST102", "Empty or invalid json");
    row("rows are not objects", "POST", "samples", "[1,2]", {}, 400, "PGRST102", "Empty or invalid json");
    row("rows with different keys", "POST", "projects", R"([{"name":"a"},{"icon":"b"}])", {}, 400, "PGRST102", "Empty or invalid json");
    row("unknown column in body", "POST", "samples", R"({"name":"x","nope":1})", {}, 400, "PGRST204", "Could not find the 'nope' column of 'samples' in the schema cache");
    row("unknown column in columns", "POST", "samples?columns=nope", R"([{"name":"x"}])", {}, 400, "PGRST204", "Could not find the 'nope' column of 'samples' in the schema cache");
    row("text for an integer", "POST", "design_ratings", R"({"user_id":"{ANN}","sample_id":"{S1}","rating":"love"})", {}, 400, "22P02", "invalid input syntax for type integer: \"love\"");
    row("fraction for an integer", "POST", "design_ratings", R"({"user_id":"{ANN}","sample_id":"{S1}","rating":1.5})", {}, 400, "22P02", "invalid input syntax for type integer: \"1.5\"");
    row("integer out of range", "POST", "design_ratings", R"({"user_id":"{ANN}","sample_id":"{S1}","rating":3000000000})", {}, 400, "22003", "value \"3000000000\" is out of range for type integer");
    // Text is kept as sent or refused: a NUL or half a surrogate pair has no place in a text.
    const char *badText = "unsupported Unicode escape sequence";
    row("unpaired surrogate before a letter", "POST", "samples", R"({"user_id":"{ANN}","name":"a\ud800b","category_name":"c"})", {}, 400, "22P05", badText);
    row("unpaired surrogate at the end", "POST", "samples", R"({"user_id":"{ANN}","name":"a\ud800","category_name":"c"})", {}, 400, "22P05", badText);
    row("low surrogate alone", "PATCH", "samples?id=eq.{S1}", R"({"note":"\udc00a"})", {}, 400, "22P05", badText);
    row("high surrogate twice", "POST", "samples", R"({"user_id":"{ANN}","name":"\ud83d\ud83d\ude00","category_name":"c"})", {}, 400, "22P05", badText);
    row("NUL in a text", "POST", "samples", R"({"user_id":"{ANN}","name":"a\u0000b","category_name":"c"})", {}, 400, "22P05", badText);
    row("NUL in a document key", "PATCH", "samples?id=eq.{S1}", R"({"tokens_data":{"a\u0000":1}})", {}, 400, "22P05", badText);
    row("unpaired surrogate deep in a document", "PATCH", "samples?id=eq.{S1}", R"({"tokens_data":{"a":[{"b":"\ud800"}]}})", {}, 400, "22P05", badText);
    row("unpaired surrogate in an array", "PATCH", "samples?id=eq.{S1}", R"({"color_hexes":["#fff","\udfff"]})", {}, 400, "22P05", badText);
    // A number is one a JSON answer can give back.
    row("not a number", "POST", "vorla_design_annotations", R"({"user_id":"{ANN}","sample_id":"{S1}","body":"n","x":"NaN"})", {}, 400, "22P02", "invalid input syntax for type double precision: \"NaN\"");
    row("infinity", "POST", "vorla_design_annotations", R"({"user_id":"{ANN}","sample_id":"{S1}","body":"n","y":"Infinity"})", {}, 400, "22P02", "invalid input syntax for type double precision: \"Infinity\"");
    row("minus infinity", "PATCH", "vorla_design_annotations?user_id=eq.{ANN}", R"({"x":"-inf"})", {}, 400, "22P02", "invalid input syntax for type double precision: \"-inf\"");
    row("object for an array", "POST", "samples", R"({"user_id":"{ANN}","name":"x","category_name":"c","color_hexes":{"a":1}})", {}, 400, "22P02", "malformed array literal: \"{\"a\":1}\"");
    row("number for a time", "PATCH", "samples?id=eq.{S1}", R"({"updated_at":12})", {}, 400, "22007", "invalid input syntax for type timestamp with time zone: \"(12)\"");
    row("update without filter", "PATCH", "samples", R"({"note":"all"})", {}, 400, "21000", "UPDATE requires a WHERE clause");
    row("delete without filter", "DELETE", "samples", {}, {}, 400, "21000", "DELETE requires a WHERE clause");
    row("update with an array", "PATCH", "samples?id=eq.{S1}", R"([{"note":"x"}])", {}, 400, "PGRST102", "Empty or invalid json");
    row("conflict target without a key", "POST", "saves?on_conflict=sample_id", R"({"user_id":"{ANN}","sample_id":"{S3}"})",
        HttpHeaders{{"Prefer", "resolution=merge-duplicates"}}, 400, "42P10", "there is no unique or exclusion constraint matching the ON CONFLICT columns");
    row("upsert touching a row twice", "POST", "saves?on_conflict=user_id,sample_id", R"([{"user_id":"{ANN}","sample_id":"{B1}"},{"user_id":"{ANN}","sample_id":"{B1}"}])",
        HttpHeaders{{"Prefer", "resolution=merge-duplicates"}}, 400, "21000", "ON CONFLICT DO UPDATE command cannot affect row a second time");
    row("unreadable range", "GET", "samples?select=id", {}, HttpHeaders{{"Range", "9-2"}}, 416, "PGRST103", "Requested range not satisfiable");
    row("media type not served", "GET", "samples?select=id", {}, HttpHeaders{{"Accept", "text/csv"}}, 406, "PGRST107", "None of these media types are available: text/csv");
    row("body not JSON typed", "POST", "samples", "name=x", HttpHeaders{{"Content-Type", "text/plain"}}, 415, "PGRST107", "Content-Type not acceptable: text/plain");
    row("unsupported method", "PUT", "samples?id=eq.{S1}", "{}", {}, 405, "PGRST117", "Unsupported HTTP method: PUT");
}

void TestServiceTables::refusesMalformedRequests()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, body);
    QFETCH(HttpHeaders, headers);
    QFETCH(int, status);
    QFETCH(QString, code);
    QFETCH(QString, message);
    const HttpAnswer answer = request("ann", method, path, body, headers);
    QVERIFY2(answer.status == status, qPrintable(QStringLiteral("%1: %2").arg(answer.status).arg(QString::fromUtf8(answer.body))));
    const QJsonObject error = answer.json().toObject();
    QCOMPARE(error.value("code").toString(), code);
    QCOMPARE(error.value("message").toString(), message);
    QVERIFY(error.contains("details") && error.contains("hint"));
    // The service is still there for the next request.
    QCOMPARE(request("ann", "GET", "samples?select=id&limit=1", {}, {}).status, 200);
}

void TestServiceTables::junkNeverBreaksTheService()
{
    // Requests stitched from pieces that are each valid somewhere, in random order and
    // company: every one is answered, with a client error at worst.
    const QByteArrayList tables{"samples", "saves", "collections", "collection_items", "profiles", "follows"};
    const QByteArrayList items{"select=*", "select=id,name", "select=*,profiles(username)", "select=id,profiles!inner(*)",
                               "select=sample_id,samples(*,profiles(*))", "select=*,collection_items(*)", "select=nope",
                               "id=eq.{S1}", "id=in.({S1},{s2})", "name=like.*a*", "name=ilike.%25", "created_at=gt.2026-01-01",
                               "is_public=is.true", "user_id=eq.{ANN}", "samples.name=eq.Board", "profiles.username=not.is.null",
                               "or=(name.eq.x,and(id.is.null,is_public.is.false))", "not.and=(id.is.null)",
                               "order=id.desc.nullsfirst", "order=created_at,name", "limit=0", "limit=2", "offset=1",
                               "on_conflict=user_id,sample_id", "columns=%22name%22", "tokens_data=is.null", "nope=eq.1",
                               "id=eq.x", "name=eq.", "or=((", "select=%22", "position=gt.1"};
    const QByteArrayList bodies{"", "{}", "[]", R"({"name":"x"})", R"([{"id":"{S1}"},{"name":1}])", "null", "\"x\"",
                                R"({"user_id":"{ANN}","sample_id":"{B1}"})"};
    const QByteArrayList methods{"GET", "HEAD", "POST", "PATCH", "DELETE"};
    QRandomGenerator random(26);
    for (int i = 0; i < 300; ++i) {
        QByteArrayList query;
        for (int n = int(random.bounded(1, 4)); n > 0; --n)
            query.append(items[random.bounded(int(items.size()))]);
        const QByteArray method = methods[random.bounded(int(methods.size()))];
        const QByteArray path = tables[random.bounded(int(tables.size()))] + '?' + query.join('&');
        const HttpAnswer answer = request("ann", method, path, bodies[random.bounded(int(bodies.size()))],
                                          {{"Prefer", "return=representation"}});
        QVERIFY2(answer.status >= 200 && answer.status < 500,
                 qPrintable(QStringLiteral("%1 %2: %3 %4").arg(QString::fromLatin1(method), QString::fromLatin1(path))
                                .arg(answer.status).arg(QString::fromUtf8(answer.body))));
        if (method != "HEAD" && !answer.body.isEmpty())
            QVERIFY2(!answer.json().isUndefined(), answer.body.constData());
    }
}

void TestServiceTables::failedWriteChangesNothing()
{
    // The second row of the batch fails: the first is not kept either.
    const HttpAnswer batch = request("ann", "POST", "projects", R"([{"user_id":"{ANN}","name":"Kept?"},{"user_id":"{ANN}","name":null}])", {});
    QCOMPARE(batch.status, 400);
    QCOMPARE(request("ann", "GET", "projects?select=id", {}, {}).json(), QJsonValue(QJsonArray()));
    // An update asking for one object that meets three rows changes none of them.
    const HttpAnswer many = request("ann", "PATCH", "samples?user_id=eq.{ANN}&select=id", R"({"note":"all"})",
                                    {{"Prefer", "return=representation"}, {"Accept", "application/vnd.pgrst.object+json"}});
    QCOMPARE(many.status, 406);
    QCOMPARE(request("ann", "GET", "samples?select=id&note=eq.all", {}, {}).json(), QJsonValue(QJsonArray()));
}

void TestServiceTables::upsertKeepsOneRow()
{
    // The sync writes a design again with the same id: the row is updated, not doubled.
    const QByteArray row = R"({"id":"{S2}","user_id":"{ANN}","name":"Board v2","category_name":"layout","is_favorite":true})";
    const HttpAnswer upserted = request("ann", "POST", "samples?select=name,is_favorite", row,
                                        {{"Prefer", "resolution=merge-duplicates,return=representation"}});
    QCOMPARE(upserted.status, 201);
    VORLA_COMPARE_JSON(upserted.json(), JsonAssert::parse(R"([{"name":"Board v2","is_favorite":true}])"));
    QCOMPARE(request("ann", "HEAD", "samples?select=id&user_id=eq.{ANN}", {}, exactCount).header("Content-Range"), QByteArray("0-2/3"));
}

void TestServiceTables::savedProfilesAreVersioned()
{
    // The profile is written as the sync writes it: one row per person, upserted by id.
    const HttpHeaders upsert{{"Prefer", "resolution=merge-duplicates"}};
    const auto save = [&](const QByteArray &fields) {
        const QByteArray row = R"({"id":"7F000000-0000-4000-8000-0000000000D1","user_id":"{ANN}",)" + fields + '}';
        const HttpAnswer answer = request("ann", "POST", "vorla_profiles", row, upsert);
        QVERIFY2(answer.status == 201, answer.body.constData());
    };
    const QByteArray versions = "vorla_profile_versions?select=profile_text,generated_at&order=generated_at";
    QCOMPARE(request("ann", "GET", versions, {}, {}).json(), QJsonValue(QJsonArray()));

    save(R"("profile_text":"You like calm layouts.","generated_at":"2026-01-01T12:00:00Z")");
    VORLA_COMPARE_JSON(request("ann", "GET", versions, {}, {}).json(), JsonAssert::parse(R"([
        {"profile_text":"You like calm layouts.","generated_at":"2026-01-01T12:00:00+00:00"}])"));
    // Marking it stale is no new version; an update is.
    save(R"("is_stale":true)");
    save(R"("profile_text":"You like bold type.","generated_at":"2026-01-02T12:00:00Z","is_stale":false)");
    VORLA_COMPARE_JSON(request("ann", "GET", versions, {}, {}).json(), JsonAssert::parse(R"([
        {"profile_text":"You like calm layouts.","generated_at":"2026-01-01T12:00:00+00:00"},
        {"profile_text":"You like bold type.","generated_at":"2026-01-02T12:00:00+00:00"}])"));
    // Only the person's own versions are served.
    QCOMPARE(request("bob", "GET", versions, {}, {}).json(), QJsonValue(QJsonArray()));
}

void TestServiceTables::pagesThroughManyRows()
{
    QJsonArray rows;
    for (int i = 0; i < 1200; ++i)
        rows.append(QJsonObject{{"user_id", m_ann.id}, {"name", QStringLiteral("n%1").arg(i, 4, 10, QLatin1Char('0'))}, {"category_name", "cards"}});
    QCOMPARE(m_fixture->rest("POST", "samples", &m_ann, QJsonDocument(rows).toJson(QJsonDocument::Compact)).status, 201);
    // A request without a limit gets at most the service's row cap, as from a hosted project.
    QCOMPARE(request("ann", "GET", "samples?select=id", {}, {}).json().toArray().size(), 1000);
    const HttpAnswer last = request("ann", "GET", "samples?select=name&name=like.n*&order=name&offset=1000&limit=500", {}, exactCount);
    QCOMPARE(last.json().toArray().size(), 200);
    QCOMPARE(last.json().toArray().first().toObject().value("name").toString(), QStringLiteral("n1000"));
    QCOMPARE(last.header("Content-Range"), QByteArray("1000-1199/1200"));
    const HttpAnswer ranged = request("ann", "GET", "samples?select=name&name=like.n*&order=name", {}, {{"Range", "1100-1249"}});
    QCOMPARE(ranged.json().toArray().size(), 100);
    QCOMPARE(ranged.header("Content-Range"), QByteArray("1100-1199/*"));
}

// The same read asked again answers from the rows as they are now, after writes and after a
// read that was refused; so does its count, for its own filter value.
void TestServiceTables::readsAPageAgainAfterChanges()
{
    const QByteArray page = "samples?select=name&name=like.again*&order=name&offset=1&limit=2";
    const auto names = [this, &page] {
        QStringList list;
        for (const QJsonValue &row : request("ann", "GET", page, {}, {}).json().toArray())
            list.append(row.toObject().value("name").toString());
        return list.join(QLatin1Char(','));
    };
    const auto counted = [this](const QByteArray &pattern) {
        return request("ann", "GET", "samples?select=name&name=like." + pattern + "&order=name&limit=1", {}, exactCount)
            .header("Content-Range");
    };
    const auto post = [this](const char *name) {
        const QByteArray body = R"({"user_id":"{ANN}","category_name":"cards","name":")" + QByteArray(name) + "\"}";
        QCOMPARE(request("ann", "POST", "samples", body, {}).status, 201);
    };
    post("again1");
    post("again2");
    post("again3");
    QCOMPARE(names(), QStringLiteral("again2,again3"));
    QCOMPARE(counted("again*"), QByteArray("0-0/3"));
    QCOMPARE(counted("again3*"), QByteArray("0-0/1"));
    post("again0");
    QCOMPARE(names(), QStringLiteral("again1,again2"));
    QCOMPARE(counted("again*"), QByteArray("0-0/4"));
    QCOMPARE(request("ann", "DELETE", "samples?name=eq.again1", {}, {}).status, 204);
    QCOMPARE(names(), QStringLiteral("again2,again3"));
    QCOMPARE(counted("again*"), QByteArray("0-0/3"));
    QCOMPARE(counted("again1*"), QByteArray("*/0"));
    QCOMPARE(request("ann", "PATCH", "samples?name=eq.again3", R"({"name":"again4"})", {}).status, 204);
    QCOMPARE(request("ann", "GET", "samples?select=name&name=like.again*&order=nope", {}, {}).status, 400);
    QCOMPARE(names(), QStringLiteral("again2,again4"));
}

// Answers longer than the blocks they are sent in arrive whole: the same text as one piece,
// with its length announced exactly, whether rows fill many blocks or one row outgrows a block.
void TestServiceTables::sendsLongAnswersWhole_data()
{
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("nameLength");
    QTest::newRow("many rows across blocks") << 1000 << 200;
    QTest::newRow("rows longer than a block") << 3 << 100'000;
    QTest::newRow("one row just over a block") << 1 << 70'000;
}

void TestServiceTables::sendsLongAnswersWhole()
{
    QFETCH(int, rowCount);
    QFETCH(int, nameLength);
    QJsonArray rows;
    QByteArray expected = "[";
    for (int i = 0; i < rowCount; ++i) {
        const QString name = QStringLiteral("n%1 ").arg(i, 4, 10, QLatin1Char('0')) + QString(nameLength, QLatin1Char('x'));
        rows.append(QJsonObject{{"user_id", m_ann.id}, {"name", name}, {"category_name", "cards"}});
        expected += (i > 0 ? ",{\"name\":\"" : "{\"name\":\"") + name.toUtf8() + "\"}";
    }
    expected += ']';
    QCOMPARE(m_fixture->rest("POST", "samples", &m_ann, QJsonDocument(rows).toJson(QJsonDocument::Compact)).status, 201);
    const HttpAnswer answer = request("ann", "GET", "samples?select=name&name=like.n*&order=name", {}, {});
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.header("Content-Length"), QByteArray::number(expected.size()));
    QCOMPARE(answer.body.size(), expected.size());
    QVERIFY(answer.body == expected);
}

// A row's text byte for byte: texts escaped as JSON, other characters as UTF-8, stored documents
// as they were written, bare numbers in a document as numbers, times in Postgres' form.
void TestServiceTables::writesStoredValuesExactly_data()
{
    QTest::addColumn<QByteArray>("values");   // JSON members of the insert
    QTest::addColumn<QByteArray>("expected"); // the answer's exact text

    QTest::newRow("escapes")
        << QByteArray("\"name\":\"Say \\\"hi\\\"\\\\ \\n\\t\\u0001/\",\"tokens_data\":{\"b\":[1,2.5,null],\"a\":\"x\"}")
        << QByteArray("[{\"name\":\"Say \\\"hi\\\"\\\\ \\n\\t\\u0001/\",\"tokens_data\":{\"a\":\"x\",\"b\":[1,2.5,null]},"
                      "\"created_at\":\"2025-01-01T10:00:00.12+00:00\",\"is_public\":false}]");
    QTest::newRow("beyond ASCII")
        << QByteArray("\"name\":\"Caf\u00e9 \\ud83d\\ude00\",\"tokens_data\":{\"t\":\"\u00fc\"}")
        << QByteArray("[{\"name\":\"Caf\u00e9 \xf0\x9f\x98\x80\",\"tokens_data\":{\"t\":\"\u00fc\"},"
                      "\"created_at\":\"2025-01-01T10:00:00.12+00:00\",\"is_public\":false}]");
    // Characters SQLite's UTF-16 side would change: a leading byte-order mark (dropped), one
    // reversed (the rest read with the wrong byte order), the two non-characters (read as U+FFFD).
    QTest::newRow("leading byte-order mark")
        << QByteArray("\"name\":\"\\ufeffBOM\",\"tokens_data\":{\"\\ufeffk\":\"\\ufeff\"}")
        << QByteArray("[{\"name\":\"\xef\xbb\xbf" "BOM\",\"tokens_data\":{\"\xef\xbb\xbfk\":\"\xef\xbb\xbf\"},"
                      "\"created_at\":\"2025-01-01T10:00:00.12+00:00\",\"is_public\":false}]");
    QTest::newRow("leading byte-order mark as UTF-8")
        << QByteArray("\"name\":\"\xef\xbb\xbfx\"")
        << QByteArray("[{\"name\":\"\xef\xbb\xbfx\",\"tokens_data\":null,\"created_at\":\"2025-01-01T10:00:00.12+00:00\",\"is_public\":false}]");
    QTest::newRow("reversed byte-order mark first")
        << QByteArray("\"name\":\"\\ufffeab\"")
        << QByteArray("[{\"name\":\"\xef\xbf\xbe" "ab\",\"tokens_data\":null,\"created_at\":\"2025-01-01T10:00:00.12+00:00\",\"is_public\":false}]");
    QTest::newRow("non-characters")
        << QByteArray("\"name\":\"a\\ufffe\\uffffb\"")
        << QByteArray("[{\"name\":\"a\xef\xbf\xbe\xef\xbf\xbf" "b\",\"tokens_data\":null,\"created_at\":\"2025-01-01T10:00:00.12+00:00\",\"is_public\":false}]");
    QTest::newRow("bare numbers in a document")
        << QByteArray("\"name\":\"\",\"tokens_data\":3,\"is_public\":true")
        << QByteArray("[{\"name\":\"\",\"tokens_data\":3,\"created_at\":\"2025-01-01T10:00:00.12+00:00\",\"is_public\":true}]");
    QTest::newRow("no document")
        << QByteArray("\"name\":\"x\",\"tokens_data\":2.5")
        << QByteArray("[{\"name\":\"x\",\"tokens_data\":2.5,\"created_at\":\"2025-01-01T10:00:00.12+00:00\",\"is_public\":false}]");
}

void TestServiceTables::writesStoredValuesExactly()
{
    QFETCH(QByteArray, values);
    QFETCH(QByteArray, expected);
    const QByteArray id = "7F000000-0000-4000-8000-0000000000D1";
    const HttpAnswer written = request("ann", "POST", "samples",
                                       "{\"id\":\"" + id + "\",\"user_id\":\"{ANN}\",\"category_name\":\"cards\",\"created_at\":\"2025-01-01T10:00:00.120Z\","
                                           + values + "}",
                                       {});
    QVERIFY2(written.status == 201, written.body.constData());
    const HttpAnswer read = request("ann", "GET", "samples?select=name,tokens_data,created_at,is_public&id=eq." + id, {}, {});
    QCOMPARE(read.status, 200);
    QCOMPARE(read.body, expected);
}




// Four judgments of ann whose consent snapshots say save_archive true, false, nothing, or that
// have no snapshot at all, and one of bob's.
void TestServiceTables::seedInterviews()
{
    const QList<QPair<QByteArray, QByteArray>> rows{
        {"ann", R"({"id":"7F000000-0000-4000-8000-0000000000D1","user_id":"{ANN}","client_platform":"macos","status":"completed",
                    "consent_snapshot":{"save_archive":true,"mcp_summaries":false},"image_metadata":{"name":"Card A","size":{"w":10}}})"},
        {"ann", R"({"id":"7F000000-0000-4000-8000-0000000000D2","user_id":"{ANN}","client_platform":"macos","status":"completed",
                    "consent_snapshot":{"save_archive":false},"image_metadata":{"name":"Card, (B) two","size":{"w":12.5}}})"},
        {"ann", R"({"id":"7F000000-0000-4000-8000-0000000000D3","user_id":"{ANN}","client_platform":"macos","status":"processing",
                    "consent_snapshot":{"allow_training":true}})"},
        {"ann", R"({"id":"7F000000-0000-4000-8000-0000000000D4","user_id":"{ANN}","client_platform":"macos","status":"failed"})"},
        {"bob", R"({"id":"7F000000-0000-4000-8000-0000000000D5","user_id":"{BOB}","client_platform":"macos","status":"completed",
                    "consent_snapshot":{"save_archive":true}})"},
    };
    for (const auto &[who, body] : rows) {
        const HttpAnswer answer = request(who, "POST", "vorla_interviews", body, {});
        QVERIFY2(answer.status == 201, answer.body.constData());
    }
}

void TestServiceTables::filtersOnTextInDocuments_data()
{
    QTest::addColumn<QByteArray>("filter");
    QTest::addColumn<QStringList>("ids"); // the last two hex digits of each id, in id order

    const QByteArray archive = "consent_snapshot->>save_archive";
    QTest::newRow("history: not saved only when the snapshot says false")
        << QByteArray("status=in.(completed,processing,failed)&or=(" + archive + ".neq.false," + archive + ".is.null)")
        << QStringList{"d1", "d3", "d4"};
    QTest::newRow("true and false read as text") << QByteArray(archive + "=eq.true") << QStringList{"d1"};
    QTest::newRow("false") << QByteArray(archive + "=eq.false") << QStringList{"d2"};
    QTest::newRow("missing key and missing document are null") << QByteArray(archive + "=is.null") << QStringList{"d3", "d4"};
    QTest::newRow("negated") << QByteArray(archive + "=not.eq.true") << QStringList{"d2"};
    QTest::newRow("text with a comma inside a group")
        << QByteArray("or=(image_metadata->>name.eq.%22Card,%20(B)%20two%22)") << QStringList{"d2"};
    QTest::newRow("nested path, numbers as text") << QByteArray("image_metadata->size->>w=in.(10,12.5)") << QStringList{"d1", "d2"};
    QTest::newRow("like on a text path") << QByteArray("image_metadata->>name=like.Card*") << QStringList{"d1", "d2"};
    QTest::newRow("a value cannot reach the SQL")
        << QByteArray("image_metadata->>name=eq.x'%20OR%20'1'='1") << QStringList{};
}

void TestServiceTables::filtersOnTextInDocuments()
{
    QFETCH(QByteArray, filter);
    QFETCH(QStringList, ids);
    seedInterviews();
    const HttpAnswer answer = request("ann", "GET", "vorla_interviews?select=id&" + filter + "&order=id.asc", {}, {});
    QVERIFY2(answer.status == 200, answer.body.constData());
    QStringList got;
    for (const QJsonValue &row : answer.json().toArray())
        got.append(row.toObject().value("id").toString().right(2));
    QCOMPARE(got, ids);
}

void TestServiceTables::mixedRowsKeepDefaultsForMissingKeys()
{
    seedInterviews();
    const QByteArray interview = "7F000000-0000-4000-8000-0000000000D3";
    const QByteArray answerTurn = R"({"id":"7F000000-0000-4000-8000-0000000000E1","interview_id":")" + interview
        + R"(","user_id":"{ANN}","turn_index":0,"turn_role":"intent","ai_prompt_text":"Q","user_text":"First",
             "input_method":"typed","user_started_at":"2026-01-01T10:00:00Z","user_ended_at":"2026-01-01T10:01:00Z",
             "prompt_template_id":"core.v2","prompt_template_version":2,"evidence_regions":[{"id":"P","x":0.5,"y":1}]})";
    const QByteArray verdictTurn = R"({"id":"7F000000-0000-4000-8000-0000000000E2","interview_id":")" + interview
        + R"(","user_id":"{ANN}","turn_index":4,"turn_role":"verdict","ai_prompt_text":"Would you ship this?","user_text":"Ship it",
             "input_method":"typed","prompt_template_id":"core.v2","prompt_template_version":2})";
    const QByteArray columns = "columns=%22id%22,%22interview_id%22,%22user_id%22,%22turn_index%22,%22turn_role%22,"
                               "%22ai_prompt_text%22,%22user_text%22,%22input_method%22,%22user_started_at%22,"
                               "%22user_ended_at%22,%22prompt_template_id%22,%22prompt_template_version%22,%22evidence_regions%22";
    const HttpHeaders upsert{{"Prefer", "resolution=merge-duplicates,return=representation"}};
    const QByteArray path = "vorla_interview_turns?on_conflict=id&" + columns + "&select=id,user_text,user_started_at,evidence_regions";
    HttpAnswer answer = request("ann", "POST", path, "[" + answerTurn + "," + verdictTurn + "]", upsert);
    QVERIFY2(answer.status == 201, answer.body.constData());
    const QByteArray expected = R"([{"id":"7f000000-0000-4000-8000-0000000000e1","user_text":"First","user_started_at":"2026-01-01T10:00:00+00:00",
                                     "evidence_regions":[{"id":"P","x":0.5,"y":1}]},
                                    {"id":"7f000000-0000-4000-8000-0000000000e2","user_text":"Ship it","user_started_at":null,
                                     "evidence_regions":null}])";
    VORLA_COMPARE_JSON(answer.json(), JsonAssert::parse(expected));

    // Written again with the verdict's note: the answer's row keeps its time, no row is added.
    QByteArray again = verdictTurn;
    again.replace("\"Ship it\"", "\"Ship it \u2014 Fine\"");
    answer = request("ann", "POST", path, "[" + answerTurn + "," + again + "]", upsert);
    QVERIFY2(answer.status == 201, answer.body.constData());
    answer = request("ann", "GET", "vorla_interview_turns?select=user_text,created_at&interview_id=eq." + interview + "&order=turn_index", {}, {});
    const QJsonArray turns = answer.json().toArray();
    QCOMPARE(turns.size(), 2);
    QCOMPARE(turns[1].toObject().value("user_text").toString(), QStringLiteral("Ship it \u2014 Fine"));
    QVERIFY(!turns[1].toObject().value("created_at").toString().isEmpty());
}

QTEST_GUILESS_MAIN(TestServiceTables)
// Each comment on another's design leaves its author's words in the owner's inbox, with the
// comment's id; deleting the comment takes them out again, also from a notification written
// before comments were named in it.
void TestServiceTables::deletedCommentLeavesTheInbox()
{
    const auto comment = [this](const QByteArray &body) {
        const HttpAnswer posted = request("bob", "POST", "comments", R"({"user_id":"{BOB}","sample_id":"{S1}","body":")" + body + R"("})",
                                          representation);
        m_fixture->clock.advance(1000);
        return posted.json()[0]["id"].toString().toLatin1();
    };
    const QByteArray first = comment("First!");
    const QByteArray second = comment("Second");
    const QByteArray older = comment("Older");
    QSqlQuery unnamed = m_fixture->service->database().prepare(
        QStringLiteral("UPDATE notifications SET metadata = json_remove(metadata, '$.comment_id')"
                       " WHERE json_extract(metadata, '$.comment_id') = ?"),
        {QString::fromLatin1(older)});
    QVERIFY(unnamed.exec());
    const QByteArray inbox = "notifications?select=type,actor_id,sample_id,metadata&type=eq.comment&order=created_at";
    VORLA_COMPARE_JSON(request("ann", "GET", inbox, {}, {}).json(), JsonAssert::parse(expand(R"([
        {"type":"comment","actor_id":"{bob}","sample_id":"{s1}","metadata":{"comment_id":")" + first + R"(","body_preview":"First!"}},
        {"type":"comment","actor_id":"{bob}","sample_id":"{s1}","metadata":{"comment_id":")" + second + R"(","body_preview":"Second"}},
        {"type":"comment","actor_id":"{bob}","sample_id":"{s1}","metadata":{"body_preview":"Older"}}])")));

    QCOMPARE(request("bob", "DELETE", "comments?id=eq." + first, {}, {}).status, 204);
    QCOMPARE(request("bob", "DELETE", "comments?id=eq." + older, {}, {}).status, 204);
    VORLA_COMPARE_JSON(request("ann", "GET", "notifications?select=metadata&type=eq.comment", {}, {}).json(),
                       JsonAssert::parse(R"([{"metadata":{"comment_id":")" + second + R"(","body_preview":"Second"}}])"));
}

#include "tst_servicetables.moc"
