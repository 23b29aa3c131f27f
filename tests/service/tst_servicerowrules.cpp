// The row rules: one account never reads another's private rows or writes in another's name,
// and the anonymous key reads public rows only.

#include "JsonAssert.h"
#include "RowRules.h"
#include "ServiceDatabase.h"
#include "ServiceFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTest>

namespace {

const QByteArray privateSample = "7F000000-0000-4000-8000-0000000000A1";
const QByteArray publicSample = "7F000000-0000-4000-8000-0000000000A2";
const QByteArray bobSample = "7F000000-0000-4000-8000-0000000000B1";
const QByteArray privateCollection = "7F000000-0000-4000-8000-0000000000C1";
const QByteArray publicCollection = "7F000000-0000-4000-8000-0000000000C2";
const QByteArray interview = "7F000000-0000-4000-8000-0000000000D1";
const QByteArray portfolio = "7F000000-0000-4000-8000-0000000000E1";
const QByteArray comment = "7F000000-0000-4000-8000-0000000000F1";
// Rows made for the foreign-write cases only.
const QByteArray bobsPrivateSample = "7F000000-0000-4000-8000-0000000000B2";
const QByteArray bobsCollection = "7F000000-0000-4000-8000-0000000000B3";
const QByteArray bobsPortfolio = "7F000000-0000-4000-8000-0000000000B4";
const QByteArray bobsInterview = "7F000000-0000-4000-8000-0000000000B5";
const QByteArray privatePortfolio = "7F000000-0000-4000-8000-0000000000E2";
const QByteArray unknownRow = "7F000000-0000-4000-8000-0000000000FF";

// A foreign key between served tables, and what Bob's new row gets when it names his own row
// and when it names another's public row (0: there is none).
struct ForeignWrite
{
    const char *table;
    const char *column;
    int own;
    int shown;
};

const std::vector<ForeignWrite> &foreignWrites()
{
    static const std::vector<ForeignWrite> keys{
        {"follows", "follower_id", 201, 403},
        {"follows", "following_id", 201, 201},
        {"notifications", "recipient_id", 403, 403}, // written by the service only
        {"notifications", "actor_id", 403, 403},
        {"device_tokens", "user_id", 403, 403},
        {"samples", "user_id", 201, 403},
        {"projects", "user_id", 201, 403},
        {"saves", "user_id", 201, 403},
        {"saves", "sample_id", 201, 201},
        {"collections", "user_id", 201, 403},
        {"collections", "cover_sample_id", 201, 201},
        {"collection_items", "collection_id", 201, 403},
        {"collection_items", "sample_id", 201, 201},
        {"portfolio_projects", "user_id", 201, 403},
        {"portfolio_items", "project_id", 201, 403},
        {"portfolio_items", "user_id", 201, 403},
        {"vorla_profiles", "user_id", 201, 403},
        {"vorla_profile_versions", "user_id", 201, 403},
        {"vorla_vectors", "user_id", 201, 403},
        {"mcp_design_feedback", "user_id", 201, 403},
        {"design_ratings", "user_id", 201, 403},
        {"design_ratings", "sample_id", 201, 201},
        {"vorla_feedback", "user_id", 201, 403},
        {"vorla_feedback", "sample_id", 201, 201},
        {"vorla_design_annotations", "user_id", 201, 403},
        {"vorla_design_annotations", "sample_id", 201, 201},
        {"comments", "user_id", 201, 403},
        {"comments", "sample_id", 201, 201},
        {"sample_views", "sample_id", 201, 201},
        {"sample_views", "viewer_id", 201, 403},
        {"vorla_interviews", "user_id", 201, 403},
        {"vorla_interviews", "sample_id", 201, 201},
        {"vorla_interview_turns", "interview_id", 201, 0},
        {"vorla_interview_turns", "user_id", 201, 403},
    };
    return keys;
}

// The columns other than its foreign keys that a new row of `table` needs.
QJsonObject requiredFields(const QString &table)
{
    static const QHash<QString, QByteArray> fields{
        {"notifications", R"({"type":"follow"})"},
        {"device_tokens", R"({"platform":"linux","token":"t"})"},
        {"samples", R"({"name":"x","category_name":"c"})"},
        {"projects", R"({"name":"x"})"},
        {"collections", R"({"name":"x"})"},
        {"portfolio_projects", R"({"title":"x"})"},
        {"mcp_design_feedback", R"({"statement":"x"})"},
        {"design_ratings", R"({"rating":1})"},
        {"vorla_design_annotations", R"({"body":"x"})"},
        {"comments", R"({"body":"x"})"},
        {"vorla_interviews", R"({"client_platform":"linux"})"},
        {"vorla_interview_turns", R"({"turn_index":0,"turn_role":"intent","ai_prompt_text":"?"})"},
    };
    return QJsonDocument::fromJson(fields.value(table, "{}")).object();
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// An answer as status and body, with the `ids` it may name taken out.
QByteArray withoutIds(const HttpAnswer &answer, const QStringList &ids)
{
    QByteArray body = QByteArray::number(answer.status) + ' ' + answer.body;
    for (const QString &id : ids)
        body.replace(id.toLower().toLatin1(), "<id>");
    return body;
}

} // namespace

class TestServiceRowRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_fixture.reset(); }

    void readsOnlyWhatItMay_data();
    void readsOnlyWhatItMay();

    void writesNothingInAnotherName_data();
    void writesNothingInAnotherName();

    void embeddedRowsFollowTheirOwnRules();

    void upsertsTellNothingOfHiddenRows_data();
    void upsertsTellNothingOfHiddenRows();

    void pointsOnlyAtRowsItMaySee_data();
    void pointsOnlyAtRowsItMaySee();
    void everyForeignKeyIsCovered();

private:
    QByteArray expand(QByteArray text) const;
    const ServiceFixture::Account *account(const QByteArray &who) const;
    // Ann's rows as they are, to compare before and after an attempt.
    QByteArray annsRows();
    // Bob's own rows of each kind a key may name, and a private portfolio of Ann's.
    void addTargets();
    // The row of `table` a key names: Bob's "own", another's "public" or "private" one, or an
    // "unknown" id.
    QString target(const QString &table, const QByteArray &kind) const;
    // A new row of Bob's in `table`: every key names Bob's own row, but `column` names `value`.
    QJsonObject rowOfBob(const QString &table, const QString &column, const QString &value) const;
    QString referencedTable(const QString &table, const QString &column) const;
    int rowCount(const QString &table);

    std::unique_ptr<ServiceFixture> m_fixture;
    ServiceFixture::Account m_ann;
    ServiceFixture::Account m_bob;
    ServiceFixture::Account m_cat;
};

QByteArray TestServiceRowRules::expand(QByteArray text) const
{
    text.replace("{ANN}", m_ann.id.toUpper().toLatin1());
    text.replace("{ann}", m_ann.id.toLower().toLatin1());
    text.replace("{BOB}", m_bob.id.toUpper().toLatin1());
    text.replace("{CAT}", m_cat.id.toUpper().toLatin1());
    const QList<QPair<QByteArray, QByteArray>> ids{{"{PRIVATE}", privateSample}, {"{PUBLIC}", publicSample},
                                                   {"{BOBS}", bobSample}, {"{PRIVATE_COLLECTION}", privateCollection},
                                                   {"{PUBLIC_COLLECTION}", publicCollection}, {"{INTERVIEW}", interview},
                                                   {"{PORTFOLIO}", portfolio}, {"{COMMENT}", comment}};
    for (const auto &[name, id] : ids)
        text.replace(name, id);
    return text;
}

const ServiceFixture::Account *TestServiceRowRules::account(const QByteArray &who) const
{
    return who == "ann" ? &m_ann : who == "bob" ? &m_bob : nullptr;
}

void TestServiceRowRules::init()
{
    m_fixture = std::make_unique<ServiceFixture>();
    QVERIFY2(m_fixture->start(), qPrintable(m_fixture->error));
    m_ann = m_fixture->signUp(QStringLiteral("ann@example.com"), QStringLiteral("secret-pass"), QStringLiteral("ann"));
    m_bob = m_fixture->signUp(QStringLiteral("bob@example.com"), QStringLiteral("secret-pass"), QStringLiteral("bob"));
    m_cat = m_fixture->signUp(QStringLiteral("cat@example.com"), QStringLiteral("secret-pass"), QStringLiteral("cat"));
    const auto post = [this](const ServiceFixture::Account &who, const QByteArray &table, const QByteArray &body) {
        const HttpAnswer answer = m_fixture->rest("POST", table, &who, expand(body));
        QVERIFY2(answer.status == 201, answer.body.constData());
    };
    m_fixture->rest("PATCH", "profiles?id=eq." + m_ann.id.toLatin1(), &m_ann, R"({"is_profile_public":true})");
    post(m_ann, "samples", R"({"id":"{PRIVATE}","user_id":"{ANN}","name":"Secret","category_name":"cards"})");
    post(m_ann, "samples", R"({"id":"{PUBLIC}","user_id":"{ANN}","name":"Shown","category_name":"cards","is_public":true})");
    post(m_bob, "samples", R"({"id":"{BOBS}","user_id":"{BOB}","name":"Bob's","category_name":"cards","is_public":true})");
    post(m_ann, "collections", R"({"id":"{PRIVATE_COLLECTION}","user_id":"{ANN}","name":"Mine"})");
    post(m_ann, "collections", R"({"id":"{PUBLIC_COLLECTION}","user_id":"{ANN}","name":"Ours","is_public":true})");
    post(m_ann, "collection_items", R"({"collection_id":"{PRIVATE_COLLECTION}","sample_id":"{PRIVATE}"})");
    post(m_ann, "collection_items", R"({"collection_id":"{PUBLIC_COLLECTION}","sample_id":"{PUBLIC}"})");
    post(m_ann, "projects", R"({"user_id":"{ANN}","name":"Site"})");
    post(m_ann, "vorla_profiles", R"({"user_id":"{ANN}","profile_text":"Likes grids"})");
    post(m_ann, "design_ratings", R"({"user_id":"{ANN}","sample_id":"{BOBS}","rating":1})");
    post(m_ann, "saves", R"({"user_id":"{ANN}","sample_id":"{BOBS}"})");
    post(m_ann, "vorla_design_annotations", R"({"user_id":"{ANN}","sample_id":"{PUBLIC}","body":"Note"})");
    post(m_ann, "vorla_interviews", R"({"id":"{INTERVIEW}","user_id":"{ANN}","sample_id":"{PUBLIC}","client_platform":"macos"})");
    post(m_ann, "portfolio_projects", R"({"id":"{PORTFOLIO}","user_id":"{ANN}","title":"Work","is_public":true})");
    post(m_ann, "comments", R"({"id":"{COMMENT}","user_id":"{ANN}","sample_id":"{PUBLIC}","body":"Nice"})");
    post(m_ann, "comments", R"({"user_id":"{ANN}","sample_id":"{PRIVATE}","body":"Private thought"})");
    // Ann follows Cat from before Cat's profile went private (a follow is written only to a
    // profile its writer may see); notifications are written by the service itself.
    QSqlQuery follow(m_fixture->service->database().connection());
    follow.prepare(QStringLiteral("INSERT INTO follows (follower_id, following_id) VALUES (?, ?)"));
    follow.addBindValue(m_ann.id);
    follow.addBindValue(m_cat.id);
    QVERIFY(follow.exec());
    QSqlQuery notify(m_fixture->service->database().connection());
    notify.prepare(QStringLiteral("INSERT INTO notifications (recipient_id, actor_id, type) VALUES (?, ?, 'follow')"));
    notify.addBindValue(m_ann.id);
    notify.addBindValue(m_cat.id);
    QVERIFY(notify.exec());
}

QByteArray TestServiceRowRules::annsRows()
{
    return m_fixture->storedRows({"samples", "collections", "collection_items", "projects", "vorla_profiles", "design_ratings", "saves",
                                  "profiles", "comments", "follows", "notifications", "vorla_interview_turns", "portfolio_items"});
}

void TestServiceRowRules::readsOnlyWhatItMay_data()
{
    QTest::addColumn<QByteArray>("who");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("rows");

    const auto row = [](const char *name, const char *who, const char *path, int rows) {
        QTest::newRow(name) << QByteArray(who) << QByteArray(path) << rows;
    };
    row("own private design", "ann", "samples?select=id&id=eq.{PRIVATE}", 1);
    row("another's private design", "bob", "samples?select=id&id=eq.{PRIVATE}", 0);
    row("another's public design", "bob", "samples?select=id&id=eq.{PUBLIC}", 1);
    row("anonymous, private design", "anon", "samples?select=id&id=eq.{PRIVATE}", 0);
    row("anonymous, public designs", "anon", "samples?select=id", 2);
    row("all designs another may see", "bob", "samples?select=id", 2);
    row("another's projects", "bob", "projects?select=id", 0);
    row("another's profile text", "bob", "vorla_profiles?select=id", 0);
    row("another's ratings", "bob", "design_ratings?select=id&user_id=eq.{ANN}", 0);
    row("another's notes", "bob", "vorla_design_annotations?select=id", 0);
    row("another's interviews", "bob", "vorla_interviews?select=id", 0);
    row("another's notifications", "bob", "notifications?select=id&recipient_id=eq.{ANN}", 0);
    row("own notifications", "ann", "notifications?select=id", 1);
    row("another's private collection", "bob", "collections?select=id&id=eq.{PRIVATE_COLLECTION}", 0);
    row("items of another's private collection", "bob", "collection_items?select=id&collection_id=eq.{PRIVATE_COLLECTION}", 0);
    row("another's public collection and items", "bob", "collections?select=id,collection_items!inner(id)&id=eq.{PUBLIC_COLLECTION}", 1);
    row("anonymous, public collection", "anon", "collection_items?select=id", 1);
    row("public profile", "bob", "profiles?select=id&id=eq.{ANN}", 1);
    row("private profile", "bob", "profiles?select=id&id=eq.{CAT}", 0);
    row("anonymous, profiles", "anon", "profiles?select=id", 1);
    // Whether a username is held is anyone's question, a private profile's too; the answer is
    // the row's id and nothing more of it.
    row("username held by a private profile", "bob", "profiles?select=id&username=eq.cat", 1);
    row("username and id of a private profile", "bob", "profiles?select=id,username&username=eq.cat", 1);
    row("free username", "bob", "profiles?select=id&username=eq.dot", 0);
    row("private profile's name by its username", "bob", "profiles?select=id,display_name&username=eq.cat", 0);
    row("private profile's username by its id", "bob", "profiles?select=username&id=eq.{CAT}", 0);
    row("private profiles by username pattern", "bob", "profiles?select=id&username=like.c*", 0);
    row("private usernames not held", "bob", "profiles?select=id&username=neq.bob", 1);
    row("private username, everything", "bob", "profiles?username=eq.cat", 0);
    row("private username, anonymous", "anon", "profiles?select=id&username=eq.cat", 0);
    row("saves of a public saver on a public design", "bob", "saves?select=id&sample_id=eq.{BOBS}", 1);
    row("discussion of a public design", "bob", "comments?select=id&sample_id=eq.{PUBLIC}", 1);
    row("discussion of a private design", "bob", "comments?select=id&sample_id=eq.{PRIVATE}", 0);
    row("follows of others", "bob", "follows?select=id", 0);
    row("follows of me", "cat", "follows?select=id", 0); // cat has no token here: anonymous
    row("counted through a head request", "bob", "samples?select=id&user_id=eq.{ANN}&is_public=eq.false", 0);
    // A filter on the owner's id leaves the rule out only when it names the caller.
    row("own designs by own id", "ann", "samples?select=id&user_id=eq.{ANN}", 2);
    row("own designs by own id in lower case", "ann", "samples?select=id&user_id=eq.{ann}", 2);
    row("another's designs by their id", "bob", "samples?select=id&user_id=eq.{ANN}", 1);
    row("another's designs by their id, anonymous", "anon", "samples?select=id&user_id=eq.{ANN}", 1);
    row("own id and another's", "bob", "samples?select=id&user_id=eq.{BOB}&user_id=eq.{ANN}", 0);
    row("own id among others", "bob", "samples?select=id&or=(user_id.eq.{BOB},user_id.eq.{ANN})", 2);
    row("own id negated", "bob", "samples?select=id&user_id=not.eq.{BOB}", 1);
    row("own id on another's private design", "bob", "samples?select=id&user_id=eq.{BOB}&id=eq.{PRIVATE}", 0);
}

void TestServiceRowRules::readsOnlyWhatItMay()
{
    QFETCH(QByteArray, who);
    QFETCH(QByteArray, path);
    QFETCH(int, rows);
    const HttpAnswer answer = m_fixture->rest("GET", expand(path), account(who));
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.json().toArray().size(), rows);
    const HttpAnswer counted = m_fixture->rest("HEAD", expand(path), account(who), {}, {{"Prefer", "count=exact"}});
    QVERIFY(counted.header("Content-Range").endsWith('/' + QByteArray::number(rows)));
}

void TestServiceRowRules::writesNothingInAnotherName_data()
{
    QTest::addColumn<QByteArray>("who");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<HttpHeaders>("headers");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code"); // empty: no error, and nothing changed

    const HttpHeaders merge{{"Prefer", "resolution=merge-duplicates"}};
    const HttpHeaders rows{{"Prefer", "return=representation"}};
    const auto row = [](const char *name, const char *who, const char *method, const char *path, const char *body,
                        const HttpHeaders &headers, int status, const char *code) {
        QTest::newRow(name) << QByteArray(who) << QByteArray(method) << QByteArray(path) << QByteArray(body) << headers << status
                            << QString::fromLatin1(code);
    };
    row("insert a design as another", "bob", "POST", "samples", R"({"user_id":"{ANN}","name":"x","category_name":"c"})", {}, 403, "42501");
    row("insert a design anonymously", "anon", "POST", "samples", R"({"user_id":"{ANN}","name":"x","category_name":"c"})", {}, 401, "42501");
    row("update another's design", "bob", "PATCH", "samples?id=eq.{PRIVATE}&select=id", R"({"name":"Mine now"})", rows, 200, "");
    row("update another's public design", "bob", "PATCH", "samples?id=eq.{PUBLIC}", R"({"is_public":false})", {}, 204, "");
    row("give own design away", "bob", "PATCH", "samples?id=eq.{BOBS}", R"({"user_id":"{ANN}"})", {}, 403, "42501");
    row("delete another's design", "bob", "DELETE", "samples?id=eq.{PUBLIC}", "", {}, 204, "");
    row("upsert over another's design", "bob", "POST", "samples", R"({"id":"{PUBLIC}","user_id":"{BOB}","name":"x","category_name":"c"})", merge, 403, "42501");
    row("upsert over another's design, ignored", "bob", "POST", "samples", R"({"id":"{PUBLIC}","user_id":"{BOB}","name":"x","category_name":"c"})",
        HttpHeaders{{"Prefer", "resolution=ignore-duplicates"}}, 201, "");
    // A row one may not read is not skipped over: that would tell it is there.
    row("upsert over another's private design, ignored", "bob", "POST", "samples",
        R"({"id":"{PRIVATE}","user_id":"{BOB}","name":"x","category_name":"c"})", HttpHeaders{{"Prefer", "resolution=ignore-duplicates"}},
        403, "42501");
    row("upsert over another's private design", "bob", "POST", "samples",
        R"({"id":"{PRIVATE}","user_id":"{BOB}","name":"x","category_name":"c"})", merge, 403, "42501");
    row("add to another's collection", "bob", "POST", "collection_items", R"({"collection_id":"{PUBLIC_COLLECTION}","sample_id":"{BOBS}"})", {}, 403, "42501");
    row("empty another's collection", "bob", "DELETE", "collection_items?collection_id=eq.{PUBLIC_COLLECTION}", "", {}, 204, "");
    row("rename another's collection", "bob", "PATCH", "collections?id=eq.{PUBLIC_COLLECTION}", R"({"name":"Taken"})", {}, 204, "");
    row("edit another's profile", "bob", "PATCH", "profiles?id=eq.{ANN}", R"({"username":"owned"})", {}, 204, "");
    row("make a profile row", "bob", "POST", "profiles", R"({"id":"{BOB}","username":"second"})", {}, 403, "42501");
    row("notify another", "bob", "POST", "notifications", R"({"recipient_id":"{ANN}","type":"follow"})", {}, 403, "42501");
    row("read another's notifications as read", "bob", "PATCH", "notifications?recipient_id=eq.{ANN}", R"({"is_read":true})", {}, 204, "");
    row("follow in another's name", "bob", "POST", "follows", R"({"follower_id":"{ANN}","following_id":"{BOB}"})", {}, 403, "42501");
    row("unfollow for another", "bob", "DELETE", "follows?follower_id=eq.{ANN}", "", {}, 204, "");
    row("turn in another's interview", "bob", "POST", "vorla_interview_turns",
        R"({"interview_id":"{INTERVIEW}","user_id":"{BOB}","turn_index":0,"turn_role":"intent","ai_prompt_text":"?","user_text":"!"})", {}, 403, "42501");
    row("item in another's portfolio", "bob", "POST", "portfolio_items", R"({"project_id":"{PORTFOLIO}","user_id":"{BOB}","title":"x"})", {}, 403, "42501");
    row("comment in another's name", "bob", "POST", "comments", R"({"user_id":"{ANN}","sample_id":"{PUBLIC}","body":"x"})", {}, 403, "42501");
    row("delete another's comment", "bob", "DELETE", "comments?id=eq.{COMMENT}", "", {}, 204, "");
    row("save in another's name", "bob", "POST", "saves", R"({"user_id":"{ANN}","sample_id":"{BOBS}"})", {}, 403, "42501");
    row("rate in another's name", "bob", "POST", "design_ratings", R"({"user_id":"{ANN}","sample_id":"{PUBLIC}","rating":-1})", {}, 403, "42501");
    row("anonymous update", "anon", "PATCH", "samples?id=eq.{PUBLIC}", R"({"name":"x"})", {}, 204, "");
    row("anonymous delete", "anon", "DELETE", "profiles?id=eq.{ANN}", "", {}, 204, "");
}

void TestServiceRowRules::writesNothingInAnotherName()
{
    QFETCH(QByteArray, who);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, body);
    QFETCH(HttpHeaders, headers);
    QFETCH(int, status);
    QFETCH(QString, code);
    const QByteArray before = annsRows();
    const HttpAnswer answer = m_fixture->rest(method, expand(path), account(who), expand(body), headers);
    QVERIFY2(answer.status == status, qPrintable(QStringLiteral("%1: %2").arg(answer.status).arg(QString::fromUtf8(answer.body))));
    if (!code.isEmpty()) {
        QCOMPARE(answer.json().toObject().value("code").toString(), code);
        QVERIFY(answer.json().toObject().value("message").toString().startsWith(QStringLiteral("new row violates row-level security policy")));
    } else if (!answer.body.isEmpty()) {
        QCOMPARE(answer.json(), QJsonValue(QJsonArray()));
    }
    QCOMPARE(annsRows(), before);
}

void TestServiceRowRules::embeddedRowsFollowTheirOwnRules()
{
    // Bob saved Ann's public design; once she makes it private, his save no longer shows it.
    QCOMPARE(m_fixture->rest("POST", "saves", &m_bob, expand(R"({"user_id":"{BOB}","sample_id":"{PUBLIC}"})")).status, 201);
    const QByteArray path = "saves?select=sample_id,samples(name)&user_id=eq." + m_bob.id.toLatin1();
    VORLA_COMPARE_JSON(m_fixture->rest("GET", path, &m_bob).json(),
                       JsonAssert::parse(expand(R"([{"sample_id":"7f000000-0000-4000-8000-0000000000a2","samples":{"name":"Shown"}}])")));
    m_fixture->rest("PATCH", expand("samples?id=eq.{PUBLIC}"), &m_ann, R"({"is_public":false})");
    VORLA_COMPARE_JSON(m_fixture->rest("GET", path, &m_bob).json(),
                       JsonAssert::parse(R"([{"sample_id":"7f000000-0000-4000-8000-0000000000a2","samples":null}])"));
    // An inner embedding drops the row altogether, and the count agrees.
    const HttpAnswer inner = m_fixture->rest("GET", "saves?select=id,samples!inner(id)&user_id=eq." + m_bob.id.toLatin1(), &m_bob, {},
                                             {{"Prefer", "count=exact"}});
    QCOMPARE(inner.json().toArray().size(), 0);
    QCOMPARE(inner.header("Content-Range"), QByteArray("*/0"));
}

void TestServiceRowRules::upsertsTellNothingOfHiddenRows_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QByteArray>("onConflict");
    QTest::addColumn<QByteArray>("hidden"); // a key of one of Ann's rows that Bob may not read
    QTest::addColumn<QByteArray>("absent"); // a key of no row

    const auto row = [](const char *name, const char *table, const char *onConflict, const char *hidden, const char *absent) {
        QTest::newRow(name) << QByteArray(table) << QByteArray(onConflict) << QByteArray(hidden) << QByteArray(absent);
    };
    row("whom a private profile follows", "follows", "follower_id,following_id", R"({"follower_id":"{ANN}","following_id":"{CAT}"})",
        R"({"follower_id":"{ANN}","following_id":"{BOB}"})");
    row("which designs a private profile saved", "saves", "user_id,sample_id", R"({"user_id":"{ANN}","sample_id":"{BOBS}"})",
        R"({"user_id":"{ANN}","sample_id":"{PUBLIC}"})");
    row("which designs someone rated", "design_ratings", "user_id,sample_id",
        R"({"user_id":"{ANN}","sample_id":"{BOBS}","rating":-1})", R"({"user_id":"{ANN}","sample_id":"{PUBLIC}","rating":-1})");
    row("what a private collection holds", "collection_items", "collection_id,sample_id",
        R"({"collection_id":"{PRIVATE_COLLECTION}","sample_id":"{PRIVATE}"})",
        R"({"collection_id":"{PRIVATE_COLLECTION}","sample_id":"{PUBLIC}"})");
    row("the slug of a private collection", "collections", "user_id,slug", R"({"user_id":"{ANN}","slug":"drafts","name":"x"})",
        R"({"user_id":"{ANN}","slug":"elsewhere","name":"x"})");
}

// Ann's profile is private. Bob's upserts with a key of her rows answer as those with a key of
// no row, whichever way duplicates are resolved, and change nothing.
void TestServiceRowRules::upsertsTellNothingOfHiddenRows()
{
    QFETCH(QByteArray, table);
    QFETCH(QByteArray, onConflict);
    QFETCH(QByteArray, hidden);
    QFETCH(QByteArray, absent);
    QCOMPARE(m_fixture->rest("PATCH", "profiles?id=eq." + m_ann.id.toLatin1(), &m_ann, R"({"is_profile_public":false})").status, 204);
    QCOMPARE(m_fixture->rest("PATCH", expand("collections?id=eq.{PRIVATE_COLLECTION}"), &m_ann, R"({"slug":"drafts"})").status, 204);
    const QByteArray refusal = "403 {\"code\":\"42501\",\"details\":null,\"hint\":null,\"message\":\"new row violates row-level "
                               "security policy for table \\\"" + table + "\\\"\"}";
    const QByteArray before = annsRows();
    for (const QByteArray resolution : {"resolution=ignore-duplicates", "resolution=merge-duplicates"}) {
        const HttpHeaders prefer{{"Prefer", resolution + ",return=representation"}};
        const QByteArray path = table + "?on_conflict=" + onConflict;
        const HttpAnswer toHidden = m_fixture->rest("POST", path, &m_bob, expand(hidden), prefer);
        const HttpAnswer toNothing = m_fixture->rest("POST", path, &m_bob, expand(absent), prefer);
        QCOMPARE(QByteArray::number(toHidden.status) + ' ' + toHidden.body, refusal);
        QCOMPARE(QByteArray::number(toNothing.status) + ' ' + toNothing.body, refusal);
    }
    QCOMPARE(annsRows(), before);
}

QTEST_GUILESS_MAIN(TestServiceRowRules)
void TestServiceRowRules::addTargets()
{
    const auto post = [this](const ServiceFixture::Account &who, const QByteArray &table, const QByteArray &body) {
        const HttpAnswer answer = m_fixture->rest("POST", table, &who, expand(body));
        QVERIFY2(answer.status == 201, answer.body.constData());
    };
    const auto row = [](const QByteArray &id, const QString &owner, std::initializer_list<QPair<QString, QJsonValue>> fields) {
        QJsonObject object(fields);
        object.insert("id", QString::fromLatin1(id));
        object.insert("user_id", owner);
        return compact(object);
    };
    post(m_bob, "samples", row(bobsPrivateSample, m_bob.id, {{"name", "Bob's own"}, {"category_name", "c"}}));
    post(m_bob, "collections", row(bobsCollection, m_bob.id, {{"name", "Bob's"}}));
    post(m_bob, "portfolio_projects", row(bobsPortfolio, m_bob.id, {{"title", "Bob's"}}));
    post(m_bob, "vorla_interviews", row(bobsInterview, m_bob.id, {{"client_platform", "linux"}}));
    post(m_ann, "portfolio_projects", row(privatePortfolio, m_ann.id, {{"title", "Drafts"}}));
}

QString TestServiceRowRules::target(const QString &table, const QByteArray &kind) const
{
    if (kind == "unknown")
        return QString::fromLatin1(unknownRow);
    const QHash<QString, QList<QByteArray>> rows{
        {"profiles", {m_bob.id.toLatin1(), m_ann.id.toLatin1(), m_cat.id.toLatin1()}}, // only Ann's is public
        {"samples", {bobsPrivateSample, publicSample, privateSample}},
        {"collections", {bobsCollection, publicCollection, privateCollection}},
        {"portfolio_projects", {bobsPortfolio, portfolio, privatePortfolio}},
        {"vorla_interviews", {bobsInterview, {}, interview}}, // never public
    };
    const int index = kind == "own" ? 0 : kind == "public" ? 1 : 2;
    return QString::fromLatin1(rows.value(table).value(index));
}

QJsonObject TestServiceRowRules::rowOfBob(const QString &table, const QString &column, const QString &value) const
{
    QJsonObject row = requiredFields(table);
    for (const ForeignKey &key : m_fixture->service->database().catalog().table(table)->foreignKeys)
        row.insert(key.column, key.column == column ? value : target(key.referencedTable, "own"));
    return row;
}

QString TestServiceRowRules::referencedTable(const QString &table, const QString &column) const
{
    for (const ForeignKey &key : m_fixture->service->database().catalog().table(table)->foreignKeys) {
        if (key.column == column)
            return key.referencedTable;
    }
    return {};
}

int TestServiceRowRules::rowCount(const QString &table)
{
    QSqlQuery query(m_fixture->service->database().connection());
    if (!query.exec(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)) || !query.next())
        return -1;
    return query.value(0).toInt();
}

void TestServiceRowRules::pointsOnlyAtRowsItMaySee_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("own");
    QTest::addColumn<int>("shown");
    for (const ForeignWrite &key : foreignWrites()) {
        QTest::addRow("%s.%s", key.table, key.column)
            << QString::fromLatin1(key.table) << QString::fromLatin1(key.column) << key.own << key.shown;
    }
}

// Bob writes a key to his own row, to another's public row, to another's private row and to
// no row. The last two get the same answer (the one of a missing row where the key alone
// decides), and nothing is stored: no row, and no counter of a hidden design moves.
void TestServiceRowRules::pointsOnlyAtRowsItMaySee()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(int, own);
    QFETCH(int, shown);
    addTargets();
    const QString referenced = referencedTable(table, column);
    QVERIFY(!referenced.isEmpty());
    const QByteArray path = table.toLatin1();
    const HttpHeaders rows{{"Prefer", "return=representation"}};

    const QStringList named{target(referenced, "private"), target(referenced, "unknown")};
    const QByteArray before = annsRows() + QByteArray::number(rowCount(table));
    QList<QByteArray> answers;
    for (const char *kind : {"private", "unknown"})
        answers.append(withoutIds(m_fixture->rest("POST", path, &m_bob, compact(rowOfBob(table, column, target(referenced, kind)))), named));
    QCOMPARE(answers[0], answers[1]);
    if (shown == 201) {
        const QString missing = QStringLiteral("409 {\"code\":\"23503\",\"details\":\"Key (%1)=(<id>) is not present in table "
                                               "\\\"%2\\\".\",\"hint\":null,\"message\":\"insert or update on table \\\"%3\\\" "
                                               "violates foreign key constraint \\\"%3_%1_fkey\\\"\"}")
                                    .arg(column, referenced, table);
        QCOMPARE(answers[0], missing.toUtf8());
    }
    QCOMPARE(annsRows() + QByteArray::number(rowCount(table)), before);

    // Bob's own row, then pointed elsewhere by an update and by an upsert.
    const HttpAnswer mine = m_fixture->rest("POST", path, &m_bob, compact(rowOfBob(table, column, target(referenced, "own"))), rows);
    QVERIFY2(mine.status == own, mine.body.constData());
    if (own == 201) {
        const QString id = mine.json()[0]["id"].toString();
        QVERIFY(!id.isEmpty());
        const QByteArray stored = annsRows() + QByteArray::number(rowCount(table));
        QList<QByteArray> changes;
        for (const char *kind : {"private", "unknown"}) {
            const HttpAnswer patched = m_fixture->rest("PATCH", path + "?id=eq." + id.toLatin1(), &m_bob,
                                                       compact({{column, target(referenced, kind)}}), rows);
            QJsonObject whole = rowOfBob(table, column, target(referenced, kind));
            whole.insert("id", id);
            const HttpAnswer upserted = m_fixture->rest("POST", path, &m_bob, compact(whole), {{"Prefer", "resolution=merge-duplicates"}});
            changes.append(withoutIds(patched, named) + " / " + withoutIds(upserted, named));
        }
        QCOMPARE(changes[0], changes[1]);
        QCOMPARE(annsRows() + QByteArray::number(rowCount(table)), stored);
        const HttpAnswer kept = m_fixture->rest("GET", path + "?select=" + column.toLatin1() + "&id=eq." + id.toLatin1(), &m_bob);
        QCOMPARE(kept.json()[0][column].toString(), target(referenced, "own").toLower());
    }
    if (shown != 0) {
        const HttpAnswer answer = m_fixture->rest("POST", path, &m_bob, compact(rowOfBob(table, column, target(referenced, "public"))));
        QVERIFY2(answer.status == shown, answer.body.constData());
    }
}

// The table above names every foreign key between served tables that the schema declares.
void TestServiceRowRules::everyForeignKeyIsCovered()
{
    QStringList declared;
    const SchemaCatalog &catalog = m_fixture->service->database().catalog();
    for (const QString &table : RowRules::tables()) {
        for (const ForeignKey &key : catalog.table(table)->foreignKeys) {
            if (RowRules::forTable(key.referencedTable))
                declared.append(table + QLatin1Char('.') + key.column);
        }
    }
    QStringList listed;
    for (const ForeignWrite &key : foreignWrites())
        listed.append(QStringLiteral("%1.%2").arg(QLatin1String(key.table), QLatin1String(key.column)));
    declared.sort();
    listed.sort();
    QCOMPARE(listed, declared);
}

#include "tst_servicerowrules.moc"
