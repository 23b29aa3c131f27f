// The remote procedures of the local service, with the argument names and result rows the
// app's stores read: the discover feed, follow suggestions, a design's comments and the
// account's own records, and the errors of bad calls.

#include "ServiceDatabase.h"
#include "ServiceFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTest>

namespace {

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString sampleId(int n)
{
    return QStringLiteral("5A000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

QStringList names(const QJsonArray &rows, const QString &inner = {})
{
    QStringList list;
    for (const QJsonValue &row : rows)
        list.append((inner.isEmpty() ? row : row[inner]).toObject().value("name").toString());
    return list;
}

} // namespace

class TestServiceProcedures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_fixture.reset(); }

    void feedsOrderPublicDesignsOfOthers();
    void feedRowsCarryAuthorAndMotion();
    void suggestsPublicPeopleNotFollowedMostFollowedFirst();
    void commentsFollowTheDesignsVisibility();
    void recordsTheCallersOwnAccount();
    void refusesBadCalls_data();
    void refusesBadCalls();

private:
    HttpAnswer rpc(const QByteArray &name, const QJsonObject &arguments, const ServiceFixture::Account *account)
    {
        return m_fixture->rest("POST", "rpc/" + name, account, json(arguments));
    }
    void addSample(const ServiceFixture::Account &owner, int n, const QString &name, bool isPublic, int saves = 0);
    void makePublic(const ServiceFixture::Account &account);
    void follow(const ServiceFixture::Account &follower, const ServiceFixture::Account &followed);
    bool exec(const QString &sql, const QVariantList &params = {});

    std::unique_ptr<ServiceFixture> m_fixture;
    ServiceFixture::Account m_ann, m_bob, m_cat, m_dan;
};

void TestServiceProcedures::init()
{
    m_fixture = std::make_unique<ServiceFixture>();
    QVERIFY2(m_fixture->start(), qPrintable(m_fixture->error));
    m_ann = m_fixture->signUp(QStringLiteral("ann@example.com"), QStringLiteral("secret-pass"), QStringLiteral("ann"));
    m_bob = m_fixture->signUp(QStringLiteral("bob@example.com"), QStringLiteral("secret-pass"), QStringLiteral("bob"));
    m_cat = m_fixture->signUp(QStringLiteral("cat@example.com"), QStringLiteral("secret-pass"), QStringLiteral("cat"));
    m_dan = m_fixture->signUp(QStringLiteral("dan@example.com"), QStringLiteral("secret-pass"), QStringLiteral("dan"));
}

void TestServiceProcedures::addSample(const ServiceFixture::Account &owner, int n, const QString &name, bool isPublic, int saves)
{
    m_fixture->clock.advance(1000);
    const HttpAnswer answer = m_fixture->rest("POST", "samples", &owner,
                                              json({{"id", sampleId(n)}, {"user_id", owner.id.toUpper()}, {"name", name},
                                                    {"category_name", "Cards"}, {"screenshot_path", owner.id + "/" + name + ".png"},
                                                    {"is_public", isPublic}, {"saves_count", saves}}));
    QCOMPARE(answer.status, 201);
}

void TestServiceProcedures::makePublic(const ServiceFixture::Account &account)
{
    QCOMPARE(m_fixture->rest("PATCH", "profiles?id=eq." + account.id.toLatin1(), &account, R"({"is_profile_public":true})").status, 204);
}

void TestServiceProcedures::follow(const ServiceFixture::Account &follower, const ServiceFixture::Account &followed)
{
    m_fixture->clock.advance(1000);
    QCOMPARE(m_fixture->rest("POST", "follows", &follower,
                             json({{"follower_id", follower.id}, {"following_id", followed.id}}))
                 .status,
             201);
}

bool TestServiceProcedures::exec(const QString &sql, const QVariantList &params)
{
    QSqlQuery query = m_fixture->service->database().prepare(sql, params);
    return query.exec();
}

void TestServiceProcedures::feedsOrderPublicDesignsOfOthers()
{
    addSample(m_ann, 1, QStringLiteral("old quiet"), true);
    addSample(m_ann, 2, QStringLiteral("saved"), true, 3);
    addSample(m_ann, 3, QStringLiteral("private"), false, 50);
    addSample(m_cat, 4, QStringLiteral("rated"), true, 1);
    addSample(m_bob, 5, QStringLiteral("bob's own"), true, 90);
    addSample(m_cat, 6, QStringLiteral("newest"), true);
    // Ratings count with saves: "rated" has 1 save and 3 ratings.
    for (const ServiceFixture::Account *rater : {&m_ann, &m_bob, &m_dan})
        QCOMPARE(m_fixture->rest("POST", "design_ratings", rater,
                                 json({{"user_id", rater->id}, {"sample_id", sampleId(4)}, {"rating", 1}}))
                     .status,
                 201);

    const HttpAnswer trending = rpc("get_trending_samples", {{"result_limit", 30}, {"result_offset", 0}}, &m_bob);
    QCOMPARE(trending.status, 200);
    QCOMPARE(names(trending.json().toArray()), QStringList({"rated", "saved", "newest", "old quiet"}));
    const HttpAnswer forYou
        = rpc("get_for_you_feed_v2", {{"result_limit", 30}, {"result_offset", 0}, {"refresh_token", 0}}, &m_bob);
    QCOMPARE(forYou.status, 200);
    QCOMPARE(names(forYou.json().toArray(), "sample"), QStringList({"newest", "rated", "saved", "old quiet"}));
    // Pages, and the anonymous key, which sees every public design.
    QCOMPARE(names(rpc("get_trending_samples", {{"result_limit", 2}, {"result_offset", 1}}, &m_bob).json().toArray()),
             QStringList({"saved", "newest"}));
    QCOMPARE(names(rpc("get_trending_samples", {}, nullptr).json().toArray()),
             QStringList({"bob's own", "rated", "saved", "newest", "old quiet"}));
}

void TestServiceProcedures::feedRowsCarryAuthorAndMotion()
{
    QCOMPARE(m_fixture->rest("PATCH", "profiles?id=eq." + m_ann.id.toLatin1(), &m_ann,
                             R"({"display_name":"Ann A.","avatar_path":"a/face.png","is_profile_public":true})")
                 .status,
             204);
    addSample(m_ann, 1, QStringLiteral("still"), true, 2);
    addSample(m_ann, 2, QStringLiteral("clip"), true);
    QVERIFY(exec(QStringLiteral("INSERT INTO motion_sessions (id, user_id, name, bytes, mime, object_path, upload_token_hash,"
                                " status, version, width, height, duration) VALUES (?, ?, 'clip', 10, 'video/mp4', 'x', 'h',"
                                " 'ready', 'v2', 1280, 720, 4.25)"),
                 {sampleId(2).toLower(), m_ann.id}));

    const QJsonArray rows = rpc("get_trending_samples", {}, &m_bob).json().toArray();
    QCOMPARE(rows.size(), 2);
    const QString clipId = sampleId(2).toLower();
    QCOMPARE(rows[0].toObject(),
             QJsonObject({{"id", sampleId(1).toLower()}, {"name", "still"}, {"category_name", "Cards"},
                          {"screenshot_path", m_ann.id + "/still.png"}, {"saves_count", 2}, {"author_username", "ann"},
                          {"author_display_name", "Ann A."}, {"author_avatar_path", "a/face.png"}, {"motion", QJsonValue::Null}}));
    QCOMPARE(rows[1].toObject().value("motion").toObject(),
             QJsonObject({{"width", 1280}, {"height", 720}, {"version", "v2"},
                          {"poster_url", "/api/motion/" + clipId + "/media?kind=poster"},
                          {"playback_url", "/api/motion/" + clipId + "/media?kind=preview"}, {"duration_ms", 4250}}));
}

void TestServiceProcedures::suggestsPublicPeopleNotFollowedMostFollowedFirst()
{
    for (const ServiceFixture::Account *account : {&m_bob, &m_cat, &m_dan})
        makePublic(*account);
    const ServiceFixture::Account eve = m_fixture->signUp(QStringLiteral("eve@example.com"), QStringLiteral("secret-pass"),
                                                          QStringLiteral("eve")); // private: never suggested
    follow(m_ann, m_bob);
    follow(m_bob, m_cat);
    follow(m_dan, m_cat);
    // Eve was followed while her profile was public.
    makePublic(eve);
    follow(m_bob, eve);
    follow(m_cat, eve);
    follow(m_dan, eve);
    QCOMPARE(m_fixture->rest("PATCH", "profiles?id=eq." + eve.id.toLatin1(), &eve, R"({"is_profile_public":false})").status, 204);

    const auto suggested = [&] {
        QStringList list;
        const HttpAnswer answer = rpc("get_follow_suggestions", {{"result_limit", 40}}, &m_ann);
        for (const QJsonValue &row : answer.json().toArray())
            list.append(row["profile"]["username"].toString() + QLatin1Char(':') + row["reason_code"].toString());
        return list;
    };
    QCOMPARE(suggested(), QStringList({"cat:mutual_follow", "dan:vorla"}));
    const QJsonObject first = rpc("get_follow_suggestions", {{"result_limit", 1}}, &m_ann).json().toArray().first().toObject();
    QCOMPARE(first, QJsonObject({{"profile", QJsonObject{{"id", m_cat.id}, {"username", "cat"}, {"display_name", QJsonValue::Null},
                                                         {"avatar_path", QJsonValue::Null}}},
                                 {"reason", "Followed by people you follow"}, {"reason_code", "mutual_follow"}}));

    QCOMPARE(rpc("dismiss_friend_suggestion", {{"p_hidden_user_id", m_cat.id.toUpper()}}, &m_ann).status, 204);
    QCOMPARE(rpc("dismiss_friend_suggestion", {{"p_hidden_user_id", m_cat.id.toUpper()}, {"p_reason", "not now"}}, &m_ann).status, 204);
    QCOMPARE(suggested(), QStringList({"dan:vorla"}));
    // Hiding is the caller's own: Eve, who follows nobody, still gets Cat.
    QCOMPARE(rpc("get_follow_suggestions", {}, &eve).json()[0]["profile"]["username"].toString(), QStringLiteral("cat"));
    const HttpAnswer unknown = rpc("dismiss_friend_suggestion", {{"p_hidden_user_id", sampleId(99)}}, &m_ann);
    QCOMPARE(unknown.status, 409);
    QCOMPARE(unknown.json()["code"].toString(), QStringLiteral("23503"));
    // An account the caller may not see is answered as one that does not exist.
    const HttpAnswer hidden = rpc("dismiss_friend_suggestion", {{"p_hidden_user_id", eve.id}}, &m_ann);
    QCOMPARE(hidden.status, unknown.status);
    QCOMPARE(hidden.body, unknown.body);
}

void TestServiceProcedures::commentsFollowTheDesignsVisibility()
{
    makePublic(m_bob);
    addSample(m_ann, 1, QStringLiteral("public"), true);
    addSample(m_ann, 2, QStringLiteral("private"), false);
    const auto comment = [&](const ServiceFixture::Account &author, int sample, const QString &body) {
        m_fixture->clock.advance(1000);
        QCOMPARE(m_fixture->rest("POST", "comments", &author,
                                 json({{"user_id", author.id}, {"sample_id", sampleId(sample)}, {"body", body}}))
                     .status,
                 201);
    };
    comment(m_bob, 1, QStringLiteral("first"));
    comment(m_cat, 1, QStringLiteral("second"));
    comment(m_ann, 2, QStringLiteral("note to self"));
    comment(m_bob, 1, QStringLiteral("third"));

    const auto bodies = [&](const QJsonArray &rows) {
        QStringList list;
        for (const QJsonValue &row : rows)
            list.append(row["body"].toString());
        return list;
    };
    const QJsonObject all{{"p_sample_id", sampleId(1)}, {"result_limit", 50}, {"result_offset", 0}};
    const QJsonArray rows = rpc("fetch_comments", all, &m_dan).json().toArray();
    QCOMPARE(bodies(rows), QStringList({"first", "second", "third"}));
    const QJsonObject first = rows[0].toObject();
    QCOMPARE(first.value("user_id").toString(), m_bob.id);
    QCOMPARE(first.value("created_at").toString(), QStringLiteral("2026-01-01T12:00:03+00:00"));
    QCOMPARE(first.value("author").toObject(), QJsonObject({{"id", m_bob.id}, {"username", "bob"}, {"display_name", QJsonValue::Null},
                                                            {"avatar_path", QJsonValue::Null}}));
    // Cat's profile is private: her comment shows without an author to others, with it to her.
    QCOMPARE(rows[1]["author"], QJsonValue(QJsonValue::Null));
    QCOMPARE(rpc("fetch_comments", all, &m_cat).json()[1]["author"]["username"].toString(), QStringLiteral("cat"));
    // The newest page, read oldest first.
    QCOMPARE(bodies(rpc("fetch_comments", {{"p_sample_id", sampleId(1)}, {"result_limit", 2}}, nullptr).json().toArray()),
             QStringList({"second", "third"}));
    // A private design's discussion is its owner's only.
    const QJsonObject hidden{{"p_sample_id", sampleId(2)}, {"result_limit", 50}, {"result_offset", 0}};
    QCOMPARE(bodies(rpc("fetch_comments", hidden, &m_bob).json().toArray()), QStringList());
    QCOMPARE(bodies(rpc("fetch_comments", hidden, &m_ann).json().toArray()), QStringList({"note to self"}));
}

void TestServiceProcedures::recordsTheCallersOwnAccount()
{
    for (int i = 0; i < 2; ++i) {
        const HttpAnswer answer = rpc("record_platform_session", {{"p_platform", "macos"}}, &m_ann);
        QCOMPARE(answer.status, 204);
        QVERIFY(answer.body.isEmpty());
    }
    QSqlQuery sessions = m_fixture->service->database().prepare(
        QStringLiteral("SELECT session_count FROM platform_sessions WHERE user_id = ? AND platform = 'macos'"), {m_ann.id});
    QVERIFY(sessions.exec() && sessions.next());
    QCOMPARE(sessions.value(0).toInt(), 2);

    const QString connection = QStringLiteral("INSERT INTO mcp_connections (user_id, client_name, last_used_at) VALUES (?, ?, ?)");
    QVERIFY(exec(connection, {m_ann.id, QStringLiteral("Cursor"), 1000}));
    QVERIFY(exec(connection, {m_ann.id, QStringLiteral("Claude"), 5000000}));
    QVERIFY(exec(connection, {m_ann.id, QVariant(), QVariant()}));
    QVERIFY(exec(connection, {m_bob.id, QStringLiteral("Other"), 9}));
    for (const QByteArray name : {"mcp_my_connection_status", "mcp_my_connections"}) {
        const QJsonArray rows = rpc(name, {}, &m_ann).json().toArray();
        QCOMPARE(rows, QJsonArray({QJsonObject{{"client_name", "Claude"}, {"last_used_at", "1970-01-01T00:00:05+00:00"}},
                                   QJsonObject{{"client_name", "Cursor"}, {"last_used_at", "1970-01-01T00:00:00.001+00:00"}},
                                   QJsonObject{{"client_name", QJsonValue::Null}, {"last_used_at", QJsonValue::Null}}}));
        QCOMPARE(rpc(name, {}, &m_cat).json().toArray(), QJsonArray());
    }

    const QString hash = QString::fromLatin1(QByteArray(64, 'a'));
    const QJsonObject token{{"p_token_hash", hash}, {"p_token_prefix", "vsk_abcdefghijkl"}};
    QCOMPARE(rpc("register_skill_beacon_token", token, &m_ann).status, 204);
    QCOMPARE(rpc("register_skill_beacon_token", token, &m_ann).status, 204);
    QCOMPARE(rpc("register_skill_beacon_token", token, &m_bob).status, 409);
    QSqlQuery owner = m_fixture->service->database().prepare(
        QStringLiteral("SELECT user_id, token_prefix FROM skill_beacon_tokens WHERE token_hash = ?"), {hash});
    QVERIFY(owner.exec() && owner.next());
    QCOMPARE(owner.value(0).toString(), m_ann.id);
    QCOMPARE(owner.value(1).toString(), QStringLiteral("vsk_abcdefghijkl"));
    const HttpAnswer bad = rpc("register_skill_beacon_token", {{"p_token_hash", "NOT-A-HASH"}, {"p_token_prefix", "vsk_"}}, &m_ann);
    QCOMPARE(bad.status, 400);
    QCOMPARE(bad.json()["code"].toString(), QStringLiteral("22023"));
}

void TestServiceProcedures::refusesBadCalls_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");

    const auto row = [](const char *tag, QByteArray method, QByteArray name, QByteArray body, bool signedIn, int status,
                        const char *code, const char *message) {
        QTest::newRow(tag) << method << name << body << signedIn << status << QString::fromLatin1(code) << QString::fromUtf8(message);
    };
    row("anonymous own-account call", "POST", "record_platform_session", R"({"p_platform":"macos"})", false, 401, "42501",
        "permission denied for function record_platform_session");
    row("anonymous suggestions", "POST", "get_follow_suggestions", R"({"result_limit":40})", false, 401, "42501",
        "permission denied for function get_follow_suggestions");
    row("unknown argument", "POST", "get_trending_samples", R"({"result_limit":30,"user_id":"x"})", true, 404, "PGRST202",
        "Could not find the function public.get_trending_samples(result_limit, user_id) in the schema cache");
    row("missing argument", "POST", "fetch_comments", R"({"result_limit":50})", true, 404, "PGRST202",
        "Could not find the function public.fetch_comments(result_limit) in the schema cache");
    row("unknown procedure", "POST", "drop_everything", "{}", true, 404, "PGRST202",
        "Could not find the function public.drop_everything without parameters in the schema cache");
    row("text for an integer", "POST", "get_trending_samples", R"({"result_limit":"30"})", true, 400, "22P02",
        "invalid input syntax for type integer: \"30\"");
    row("not a uuid", "POST", "fetch_comments", R"({"p_sample_id":"1; DROP TABLE samples"})", true, 400, "22P02",
        "invalid input syntax for type uuid: \"1; DROP TABLE samples\"");
    row("negative comment limit", "POST", "fetch_comments",
        R"({"p_sample_id":"00000000-0000-4000-8000-000000000001","result_limit":-1})", true, 400, "22023",
        "result_limit must be between 0 and 200.");
    row("negative comment offset", "POST", "fetch_comments",
        R"({"p_sample_id":"00000000-0000-4000-8000-000000000001","result_offset":-5})", true, 400, "22023",
        "result_offset must be between 0 and 1099511627776.");
    row("feed limit over a page", "POST", "get_trending_samples", R"({"result_limit":101})", true, 400, "22023",
        "result_limit must be between 0 and 100.");
    row("negative feed offset", "POST", "get_for_you_feed_v2", R"({"result_offset":-1})", true, 400, "22023",
        "result_offset must be between 0 and 1099511627776.");
    row("negative refresh token", "POST", "get_for_you_feed_v2", R"({"refresh_token":-3})", true, 400, "22023",
        "refresh_token must be between 0 and 1099511627776.");
    row("suggestion limit over the most", "POST", "get_follow_suggestions", R"({"result_limit":1000})", true, 400, "22023",
        "result_limit must be between 0 and 100.");
    row("NUL in a text", "POST", "dismiss_friend_suggestion", R"({"p_hidden_user_id":"00000000-0000-4000-8000-000000000001","p_reason":"a\u0000"})",
        true, 400, "22P05", "unsupported Unicode escape sequence");
    row("unpaired surrogate in a text", "POST", "record_platform_session", R"({"p_platform":"\udc00linux"})", true, 400, "22P05",
        "unsupported Unicode escape sequence");
    row("not json", "POST", "get_trending_samples", "{nope", true, 400, "PGRST102", "Empty or invalid json");
    row("read with GET", "GET", "get_trending_samples", "", true, 405, "PGRST117", "Unsupported HTTP method: GET");
}

void TestServiceProcedures::refusesBadCalls()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, body);
    QFETCH(bool, signedIn);
    QFETCH(int, status);
    QFETCH(QString, code);
    QFETCH(QString, message);
    const HttpAnswer answer = m_fixture->rest(method, "rpc/" + name, signedIn ? &m_ann : nullptr, body);
    QCOMPARE(answer.status, status);
    QCOMPARE(answer.json()["code"].toString(), code);
    QCOMPARE(answer.json()["message"].toString(), message);
}

QTEST_GUILESS_MAIN(TestServiceProcedures)
#include "tst_serviceprocedures.moc"
