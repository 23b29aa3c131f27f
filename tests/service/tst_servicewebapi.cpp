// The web host's API of the local service: video sessions from upload to playable media,
// reminder settings, the public search and similar designs, and the small answers.

#include "MotionApi.h"
#include "ServiceDatabase.h"
#include "ServiceFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>

namespace {

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

const HttpHeaders jsonType{{"Content-Type", "application/json"}};
const HttpHeaders tus{{"Tus-Resumable", "1.0.0"}};

QJsonObject sessionBody(qint64 bytes, const QString &mime = QStringLiteral("video/quicktime"), const QString &name = QStringLiteral("Onboarding"))
{
    return {{"name", name}, {"source", "recording"}, {"platform", "web"}, {"work_type", "Flows"}, {"destination", "inspiration"},
            {"isPublic", true}, {"duration", 1.5}, {"start", 0}, {"end", 1.5}, {"cover", 0.5}, {"bytes", bytes}, {"mime", mime},
            {"permission", true}, {"asTeam", false}};
}

QByteArray uploadMetadata(const QString &name)
{
    return "bucketName " + QByteArray("motion-originals").toBase64() + ",objectName " + name.toUtf8().toBase64()
           + ",contentType " + QByteArray("video/quicktime").toBase64();
}

} // namespace

class TestServiceWebApi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_fixture.reset(); }

    void refusesBadVideoSessions_data();
    void refusesBadVideoSessions();
    void uploadTokenOpensOnlyItsOwnObject();
    void processesAnUploadedVideoIntoADesign();
    void reportsProcessingUnavailableWithoutTools();
    void storesReminderSettingsPerDevice();
    void searchesPublicDesignsAndPeople();
    void findsDesignsOfNearPalette();
    void discoverNamesOnlyPublicAuthors();
    void answersAppSearchAndSkillPings();
    void servesPublicPagesOnly();

private:
    HttpAnswer web(const QByteArray &method, const QByteArray &path, const ServiceFixture::Account *account,
                   const QByteArray &body = {})
    {
        return m_fixture->send(method, "/api/" + path, body, body.isEmpty() ? HttpHeaders{} : jsonType,
                               account ? account->accessToken : QString(), false);
    }
    // Opens a session for `bytes` and sends `clip` with its token; the session's answer.
    QJsonObject uploadClip(const QByteArray &clip);
    void startService(ServiceOptions options = {});

    std::unique_ptr<ServiceFixture> m_fixture;
    ServiceFixture::Account m_ann, m_bob;
};

void TestServiceWebApi::startService(ServiceOptions options)
{
    m_fixture = std::make_unique<ServiceFixture>(options);
    QVERIFY2(m_fixture->start(), qPrintable(m_fixture->error));
    m_ann = m_fixture->signUp(QStringLiteral("ann@example.com"), QStringLiteral("secret-pass"), QStringLiteral("ann"));
    m_bob = m_fixture->signUp(QStringLiteral("bob@example.com"), QStringLiteral("secret-pass"), QStringLiteral("bob"));
}

void TestServiceWebApi::init()
{
    startService();
}

QJsonObject TestServiceWebApi::uploadClip(const QByteArray &clip)
{
    const HttpAnswer opened = web("POST", "motion", &m_ann, json(sessionBody(clip.size())));
    if (opened.status != 200)
        return {};
    const QJsonObject session = opened.json().toObject();
    const QByteArray token = session.value("token").toString().toLatin1();
    const HttpAnswer created = m_fixture->send("POST", "/storage/v1/upload/resumable/sign", {},
                                               tus + HttpHeaders{{"x-signature", token},
                                                                 {"Upload-Length", QByteArray::number(clip.size())},
                                                                 {"Upload-Metadata", uploadMetadata(session.value("path").toString())}});
    if (created.status != 201)
        return {};
    const HttpAnswer sent = m_fixture->send("PATCH", created.header("Location"), clip,
                                            tus + HttpHeaders{{"x-signature", token},
                                                              {"Upload-Offset", "0"},
                                                              {"Content-Type", "application/offset+octet-stream"}});
    return sent.status == 204 ? session : QJsonObject();
}

void TestServiceWebApi::refusesBadVideoSessions_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("error"); // empty: any text

    QTest::newRow("signed out") << json(sessionBody(10)) << false << 401 << "unauthorized" << QString();
    QTest::newRow("not a video") << json(sessionBody(10, "text/plain")) << true << 415 << "invalid_mime_type" << QString();
    QTest::newRow("over 1 GB") << json(sessionBody((qint64(1) << 30) + 1)) << true << 413 << "payload_too_large" << QString();
    QTest::newRow("empty") << json(sessionBody(0)) << true << 413 << "payload_too_large" << QString();
    QTest::newRow("no name") << json(sessionBody(10, "video/mp4", "  ")) << true << 400 << "invalid_name" << QString();
    QTest::newRow("not an object") << QByteArray("[]") << true << 400 << "invalid_body" << "The video’s details need a JSON object.";

    // A detail of the wrong type is refused by name, not read as 0 or false.
    const auto with = [](const char *key, const QJsonValue &value) {
        QJsonObject body = sessionBody(10);
        body.insert(QLatin1String(key), value);
        return json(body);
    };
    QTest::newRow("cover as text") << with("cover", "NaN") << true << 400 << "invalid_field" << "The video’s “cover” must be a number.";
    QTest::newRow("duration as text") << with("duration", "long") << true << 400 << "invalid_field"
                                      << "The video’s “duration” must be a number.";
    QTest::newRow("public as text") << with("isPublic", "yes") << true << 400 << "invalid_field"
                                    << "The video’s “isPublic” must be true or false.";
    QTest::newRow("bytes as text") << with("bytes", "100") << true << 400 << "invalid_field"
                                   << "The video’s “bytes” must be a whole number.";
    QTest::newRow("bytes in part") << with("bytes", 10.5) << true << 400 << "invalid_field"
                                   << "The video’s “bytes” must be a whole number.";
    QTest::newRow("name as a number") << with("name", 7) << true << 400 << "invalid_field" << "The video’s “name” must be text.";
    QTest::newRow("null platform") << with("platform", QJsonValue::Null) << true << 400 << "invalid_field"
                                   << "The video’s “platform” must be text.";
    // Text holds no control character, nor half a surrogate pair.
    QTest::newRow("NUL in the name") << with("name", QStringLiteral("Clip\u0000")) << true << 400 << "invalid_field"
                                     << "The video’s “name” must not hold control characters.";
    QTest::newRow("line break in the name") << with("name", "Clip\nTwo") << true << 400 << "invalid_field"
                                            << "The video’s “name” must not hold control characters.";
    QTest::newRow("bell in the source") << with("source", "rec\u0007") << true << 400 << "invalid_field"
                                        << "The video’s “source” must not hold control characters.";
    QTest::newRow("half a surrogate pair in the name")
        << QByteArray(R"({"name":"Clip\ud800","mime":"video/mp4","bytes":10})") << true << 400 << "invalid_field"
        << "The video’s “name” must not hold control characters.";
}

void TestServiceWebApi::refusesBadVideoSessions()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, signedIn);
    QFETCH(int, status);
    QFETCH(QString, code);
    QFETCH(QString, error);
    const HttpAnswer answer = web("POST", "motion", signedIn ? &m_ann : nullptr, body);
    QCOMPARE(answer.status, status);
    QCOMPARE(answer.json()["code"].toString(), code);
    QVERIFY(!answer.json()["error"].toString().isEmpty());
    if (!error.isEmpty())
        QCOMPARE(answer.json()["error"].toString(), error);
    // Nothing was opened.
    QSqlQuery sessions = m_fixture->service->database().prepare(QStringLiteral("SELECT count(*) FROM motion_sessions"));
    QVERIFY(sessions.exec() && sessions.next());
    QCOMPARE(sessions.value(0).toInt(), 0);
}

void TestServiceWebApi::uploadTokenOpensOnlyItsOwnObject()
{
    const HttpAnswer opened = web("POST", "motion", &m_ann, json(sessionBody(4)));
    QCOMPARE(opened.status, 200);
    const QJsonObject session = opened.json().toObject();
    const QString id = session.value("id").toString();
    QCOMPARE(session.value("path").toString(), m_ann.id + "/" + id + ".mov");
    const QByteArray token = session.value("token").toString().toLatin1();
    const auto create = [&](const QString &name, const QByteArray &signature, const QByteArray &length = "4") {
        return m_fixture->send("POST", "/storage/v1/upload/resumable/sign", {},
                               tus + HttpHeaders{{"x-signature", signature}, {"Upload-Length", length}, {"Upload-Metadata", uploadMetadata(name)}});
    };
    QCOMPARE(create(m_ann.id + "/other.mov", token).status, 403);
    QCOMPARE(create(m_bob.id + "/" + id + ".mov", token).status, 403);
    QCOMPARE(create(session.value("path").toString(), "forged").status, 403);
    // The upload is as long as the session said, not longer nor shorter.
    for (const QByteArray length : {"1073741824", "3", "5"}) {
        const HttpAnswer other = create(session.value("path").toString(), token, length);
        QCOMPARE(other.status, 400);
        QCOMPARE(other.json()["message"].toString(), QStringLiteral("Upload-Length must be the 4 bytes the upload was opened for."));
    }
    // Another account neither sees nor completes the session.
    QCOMPARE(web("GET", "motion/" + id.toLatin1(), &m_bob).status, 404);
    QCOMPARE(web("POST", "motion/" + id.toLatin1(), &m_bob, R"({"action":"complete"})").status, 404);
    // Nothing uploaded yet: completing is refused.
    const HttpAnswer early = web("POST", "motion/" + id.toLatin1(), &m_ann, R"({"action":"complete"})");
    QCOMPARE(early.status, 409);
    QCOMPARE(early.json()["code"].toString(), QStringLiteral("upload_incomplete"));
}

void TestServiceWebApi::processesAnUploadedVideoIntoADesign()
{
    const QString gst = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    if (gst.isEmpty() && QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
        QSKIP("neither ffmpeg nor gst-launch-1.0 is installed");
    if (gst.isEmpty())
        QSKIP("the test clip is made with gst-launch-1.0");
    const QString clipFile = m_fixture->dir.filePath(QStringLiteral("clip.mp4"));
    QProcess maker;
    maker.start(gst, {QStringLiteral("-q"), QStringLiteral("-e"), QStringLiteral("videotestsrc"), QStringLiteral("num-buffers=10"),
                      QStringLiteral("!"), QStringLiteral("video/x-raw,width=160,height=96"), QStringLiteral("!"),
                      QStringLiteral("x264enc"), QStringLiteral("!"), QStringLiteral("mp4mux"), QStringLiteral("!"),
                      QStringLiteral("filesink"), QStringLiteral("location=") + clipFile});
    QVERIFY(maker.waitForFinished(60000) && maker.exitCode() == 0);
    QFile clipData(clipFile);
    QVERIFY(clipData.open(QIODevice::ReadOnly));
    const QJsonObject session = uploadClip(clipData.readAll());
    QVERIFY(!session.isEmpty());
    const QByteArray id = session.value("id").toString().toLatin1();

    QCOMPARE(web("POST", "motion/" + id, &m_ann, R"({"action":"complete"})").body, QByteArray("{}"));
    QTRY_VERIFY_WITH_TIMEOUT(web("GET", "motion/" + id, &m_ann).json()["status"].toString() != QLatin1String("processing"), 120000);
    const QJsonObject state = web("GET", "motion/" + id, &m_ann).json().toObject();
    QVERIFY2(state.value("status").toString() == QLatin1String("ready"), qPrintable(state.value("error").toString()));
    const QString version = state.value("version").toString();
    QVERIFY(version.startsWith(QLatin1Char('v')));
    QCOMPARE(state.value("analysis_status"), QJsonValue(QJsonValue::Null));
    QCOMPARE(web("POST", "motion/" + id, &m_ann, R"({"action":"analyze"})").status, 200);
    QCOMPARE(web("GET", "motion/" + id, &m_ann).json()["analysis_status"].toString(), QStringLiteral("ready"));

    // The video is now a public design of Ann's, analysed from its poster, with its media for
    // anyone.
    QSqlQuery design = m_fixture->service->database().prepare(
        QStringLiteral("SELECT user_id, name, screenshot_path, is_public, tokens_data, color_hexes, category_name FROM samples"
                       " WHERE id = ?"),
        {QString::fromLatin1(id)});
    QVERIFY(design.exec() && design.next());
    QCOMPARE(design.value(0).toString(), m_ann.id);
    QCOMPARE(design.value(2).toString(), "motion/" + id + "/" + version + ".jpg");
    QVERIFY(design.value(3).toBool());
    const QJsonObject tokens = QJsonDocument::fromJson(design.value(4).toString().toUtf8()).object();
    QVERIFY2(tokens.contains("colorAnalysis") && tokens.contains("composition"), qPrintable(design.value(4).toString()));
    QVERIFY(!QJsonDocument::fromJson(design.value(5).toString().toUtf8()).array().isEmpty());
    QCOMPARE(design.value(6).toString(), QStringLiteral("Flows"));
    const HttpAnswer poster = web("GET", "motion/" + id + "/media?kind=poster", nullptr);
    QCOMPARE(poster.status, 200);
    QCOMPARE(poster.header("Content-Type"), QByteArray("image/jpeg"));
    QVERIFY(poster.body.startsWith("\xFF\xD8"));
    const HttpAnswer detail = web("GET", "motion/" + id + "/media?kind=detail", nullptr);
    QCOMPARE(detail.status, 200);
    QCOMPARE(detail.header("Content-Type"), QByteArray("video/mp4"));
    QCOMPARE(detail.body.mid(4, 4), QByteArray("ftyp"));
    QCOMPARE(detail.header("Accept-Ranges"), QByteArray("bytes"));
    // Players seek by asking for a part of the clip.
    const HttpAnswer part = m_fixture->send("GET", "/api/motion/" + id + "/media?kind=detail", {}, {{"Range", "bytes=4-11"}}, {}, false);
    QCOMPARE(part.status, 206);
    QCOMPARE(part.body, detail.body.mid(4, 8));
    QCOMPARE(part.header("Content-Range"), "bytes 4-11/" + QByteArray::number(detail.body.size()));
    QCOMPARE(m_fixture->send("GET", "/api/motion/" + id + "/media?kind=detail", {}, {{"Range", "bytes=999999999-"}}, {}, false).status,
             416);
    QCOMPARE(web("GET", "motion/" + id + "/media?kind=thumbnail", nullptr).status, 400);
    // Once private, only its owner gets the media.
    QVERIFY(m_fixture->service->database().prepare(QStringLiteral("UPDATE samples SET is_public = 0 WHERE id = ?"),
                                                    {QString::fromLatin1(id)}).exec());
    QCOMPARE(web("GET", "motion/" + id + "/media?kind=poster", &m_bob).status, 404);
    QCOMPARE(web("GET", "motion/" + id + "/media?kind=poster", &m_ann).status, 200);
}

void TestServiceWebApi::reportsProcessingUnavailableWithoutTools()
{
    ServiceOptions options;
    options.toolPath = {QDir(QDir::tempPath()).filePath(QStringLiteral("no-tools-here"))};
    m_fixture.reset();
    startService(options);
    const QJsonObject session = uploadClip("not really a video");
    QVERIFY(!session.isEmpty());
    const QByteArray id = session.value("id").toString().toLatin1();
    QCOMPARE(web("POST", "motion/" + id, &m_ann, R"({"action":"complete"})").status, 200);
    const QJsonObject state = web("GET", "motion/" + id, &m_ann).json().toObject();
    QCOMPARE(state.value("status").toString(), QStringLiteral("failed"));
    QCOMPARE(state.value("code").toString(), QStringLiteral("processing_unavailable"));
    QCOMPARE(state.value("error").toString(),
             QStringLiteral("Video processing is unavailable on this computer: install ffmpeg or GStreamer (gst-launch-1.0)."));
}

void TestServiceWebApi::storesReminderSettingsPerDevice()
{
    const QByteArray registration = R"({"device_id":"desk-1","device_secret":"0123456789abcdef0123","platform":"macos",)"
                                    R"("subscription":{"token":"push-token","environment":"production"},"utc_offset_minutes":60,"enable":true})";
    QCOMPARE(web("POST", "push", nullptr, registration).status, 401);
    QCOMPARE(web("POST", "push", &m_ann, registration).status, 200);
    QCOMPARE(web("GET", "push?device_id=desk-1", &m_ann).body, QByteArray(R"({"endpoint":{"growth_enabled":true}})"));
    // Another account does not read it, and cannot take the device over without its secret.
    QCOMPARE(web("GET", "push?device_id=desk-1", &m_bob).body, QByteArray(R"({"endpoint":null})"));
    QByteArray stolen = registration;
    stolen.replace("0123456789abcdef0123", "ffffffffffffffffffff");
    QCOMPARE(web("POST", "push", &m_bob, stolen).status, 403);
    QCOMPARE(web("DELETE", "push", nullptr, R"({"device_id":"desk-1","device_secret":"ffffffffffffffffffff"})").status, 403);
    QSqlQuery stored = m_fixture->service->database().prepare(
        QStringLiteral("SELECT device_secret_hash FROM push_devices WHERE device_id = 'desk-1'"));
    QVERIFY(stored.exec() && stored.next());
    QVERIFY(!stored.value(0).toString().contains(QLatin1String("0123456789abcdef0123")));

    QCOMPARE(web("DELETE", "push", nullptr, R"({"device_id":"desk-1","device_secret":"0123456789abcdef0123"})").status, 200);
    QCOMPARE(web("GET", "push?device_id=desk-1", &m_ann).body, QByteArray(R"({"endpoint":null})"));
}

void TestServiceWebApi::searchesPublicDesignsAndPeople()
{
    QCOMPARE(m_fixture->rest("PATCH", "profiles?id=eq." + m_bob.id.toLatin1(), &m_bob, R"({"is_profile_public":true,"display_name":"Bob Blue"})").status, 204);
    const auto add = [&](int n, const QString &name, bool isPublic) {
        m_fixture->clock.advance(1000);
        QCOMPARE(m_fixture->rest("POST", "samples", &m_bob,
                                 json({{"id", QStringLiteral("5B000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'))},
                                       {"user_id", m_bob.id}, {"name", name}, {"category_name", "Cards"}, {"is_public", isPublic},
                                       {"saves_count", n}}))
                     .status,
                 201);
    };
    add(1, QStringLiteral("Blue checkout"), true);
    add(2, QStringLiteral("Blue login"), true);
    add(3, QStringLiteral("Blue secret"), false);
    add(4, QStringLiteral("Green 100% done"), true);
    const auto search = [&](const QJsonObject &body) {
        const HttpAnswer answer = m_fixture->send("POST", "/api/discover/search", json(body), jsonType, {}, false);
        QStringList names;
        for (const QJsonValue &sample : answer.json()["samples"].toArray())
            names.append(sample["name"].toString());
        return std::make_pair(names, answer.json().toObject());
    };
    const auto [blue, blueAnswer] = search({{"sort", "latest"}, {"offset", 0}, {"limit", 1}, {"q", "blue"}});
    QCOMPARE(blue, QStringList({"Blue login"}));
    QCOMPARE(blueAnswer.value("hasMore").toBool(), true);
    QCOMPARE(search({{"sort", "latest"}, {"offset", 1}, {"limit", 30}, {"q", "blue"}}).first, QStringList({"Blue checkout"}));
    QCOMPARE(search({{"sort", "popular"}, {"offset", 0}, {"limit", 30}}).first, QStringList({"Green 100% done", "Blue login", "Blue checkout"}));
    // Wildcards in the query are plain characters.
    QCOMPARE(search({{"q", "100%"}, {"limit", 30}}).first, QStringList({"Green 100% done"}));
    QCOMPARE(search({{"q", "%"}, {"limit", 30}}).first, QStringList({"Green 100% done"}));
    QCOMPARE(search({{"q", "_"}, {"limit", 30}}).first, QStringList());
    QCOMPARE(search({{"q", "blue"}, {"limit", 30}, {"filters", QJsonObject{{"media", "motion"}}}}).first, QStringList());
    // The people search reads only "people": public profiles whose name matches.
    const QJsonArray people = search({{"q", "bob"}, {"limit", 1}}).second.value("people").toArray();
    QCOMPARE(people, QJsonArray({QJsonObject{{"id", m_bob.id}, {"username", "bob"}, {"display_name", "Bob Blue"}, {"avatar_path", QJsonValue::Null}}}));
    QCOMPARE(search({{"q", "ann"}, {"limit", 1}}).second.value("people").toArray(), QJsonArray());
    // A tag finds the designs that show it: their own tags, else their analysis's.
    const auto tagged = [&](int n, const QString &name, const QJsonObject &tags) {
        QJsonObject row{{"id", QStringLiteral("5B000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'))},
                        {"user_id", m_bob.id}, {"name", name}, {"category_name", "Cards"}, {"is_public", true}};
        for (auto it = tags.begin(); it != tags.end(); ++it)
            row.insert(it.key(), it.value());
        const HttpAnswer made = m_fixture->rest("POST", "samples", &m_bob, json(row));
        QVERIFY2(made.status == 201, made.body.constData());
    };
    tagged(5, QStringLiteral("Quiet card"), {{"style_tags", QJsonArray{"minimal", "dark-mode"}}});
    tagged(6, QStringLiteral("Own tags"), {{"tags_raw", "loud, bold"}, {"style_tags", QJsonArray{"minimal"}}});
    QCOMPARE(search({{"q", "minimal"}, {"limit", 30}}).first, QStringList({"Quiet card"}));
    QCOMPARE(search({{"q", "dark-mode"}, {"limit", 30}}).first, QStringList({"Quiet card"}));
    QCOMPARE(search({{"q", "bold"}, {"limit", 30}}).first, QStringList({"Own tags"}));
}

// A public design of someone whose profile is private shows in every discover list, without
// its author; searching for the author's name does not find it.
void TestServiceWebApi::discoverNamesOnlyPublicAuthors()
{
    QCOMPARE(m_fixture->rest("PATCH", "profiles?id=eq." + m_ann.id.toLatin1(), &m_ann,
                             R"({"is_profile_public":false,"display_name":"Ann Private","avatar_path":"x/face.png"})")
                 .status,
             204);
    QCOMPARE(m_fixture->rest("PATCH", "profiles?id=eq." + m_bob.id.toLatin1(), &m_bob, R"({"is_profile_public":true,"display_name":"Bob"})").status,
             204);
    const auto add = [&](const ServiceFixture::Account &owner, const char *id, const char *name) {
        m_fixture->clock.advance(1000);
        QCOMPARE(m_fixture->rest("POST", "samples", &owner,
                                 json({{"id", id}, {"user_id", owner.id}, {"name", name}, {"category_name", "Cards"}, {"is_public", true},
                                       {"color_hexes", QJsonArray{"#112233"}}}))
                     .status,
                 201);
    };
    add(m_ann, "5d000000-0000-4000-8000-000000000001", "Quiet grid");
    add(m_bob, "5d000000-0000-4000-8000-000000000002", "Bob's grid");
    const QJsonObject hidden{{"author_username", QJsonValue::Null}, {"author_display_name", QJsonValue::Null},
                             {"author_avatar_path", QJsonValue::Null}};
    const QJsonObject shown{{"author_username", "bob"}, {"author_display_name", "Bob"}, {"author_avatar_path", QJsonValue::Null}};
    // Each design of a list as its name and its author's three fields.
    const auto authors = [](const QJsonValue &list) {
        QMap<QString, QJsonObject> found;
        for (const QJsonValue &item : list.toArray()) {
            const QJsonObject design = item.toObject().contains("sample") ? item["sample"].toObject() : item.toObject();
            found.insert(design["name"].toString(), QJsonObject{{"author_username", design["author_username"]},
                                                                {"author_display_name", design["author_display_name"]},
                                                                {"author_avatar_path", design["author_avatar_path"]}});
        }
        return found;
    };
    const QMap<QString, QJsonObject> both{{"Quiet grid", hidden}, {"Bob's grid", shown}};
    const HttpAnswer searched = m_fixture->send("POST", "/api/discover/search", R"({"q":"grid"})", jsonType, {}, false);
    QCOMPARE(authors(searched.json()["samples"]), both);
    QCOMPARE(authors(m_fixture->rest("POST", "rpc/get_trending_samples", nullptr, "{}").json()), both);
    QCOMPARE(authors(m_fixture->rest("POST", "rpc/get_for_you_feed_v2", nullptr, "{}").json()), both);
    const HttpAnswer similar = web("GET", "samples/5d000000-0000-4000-8000-000000000002/similar", nullptr);
    QCOMPARE(authors(similar.json()["samples"]), (QMap<QString, QJsonObject>{{"Quiet grid", hidden}}));
    const HttpAnswer byAnn = m_fixture->send("POST", "/api/discover/search", R"({"q":"ann"})", jsonType, {}, false);
    QCOMPARE(byAnn.json()["samples"].toArray(), QJsonArray());
    const HttpAnswer byBob = m_fixture->send("POST", "/api/discover/search", R"({"q":"bob"})", jsonType, {}, false);
    QCOMPARE(authors(byBob.json()["samples"]), (QMap<QString, QJsonObject>{{"Bob's grid", shown}}));
}

void TestServiceWebApi::findsDesignsOfNearPalette()
{
    const auto add = [&](const ServiceFixture::Account &owner, int n, const QString &name, const QStringList &colors, bool isPublic = true) {
        m_fixture->clock.advance(1000);
        QCOMPARE(m_fixture->rest("POST", "samples", &owner,
                                 json({{"id", QStringLiteral("5C000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'))},
                                       {"user_id", owner.id}, {"name", name}, {"category_name", "Cards"}, {"is_public", isPublic},
                                       {"color_hexes", QJsonArray::fromStringList(colors)}}))
                     .status,
                 201);
    };
    add(m_ann, 1, QStringLiteral("red"), {"#FF0000", "#FFFFFF"});
    add(m_bob, 2, QStringLiteral("dark red"), {"#DD1111", "#F0F0F0"});
    add(m_bob, 3, QStringLiteral("blue"), {"#0000FF"});
    add(m_bob, 4, QStringLiteral("hidden red"), {"#FF0000", "#FFFFFF"}, false);
    add(m_ann, 5, QStringLiteral("ann pink"), {"#FFAAAA"});
    const auto names = [](const QJsonValue &list) {
        QStringList found;
        for (const QJsonValue &sample : list.toArray())
            found.append(sample["name"].toString());
        return found;
    };
    const HttpAnswer answer = m_fixture->send("GET", "/api/samples/5c000000-0000-4000-8000-000000000001/similar", {}, {}, {}, false);
    QCOMPARE(answer.status, 200);
    QCOMPARE(names(answer.json()["samples"]), QStringList({"dark red", "ann pink", "blue"}));
    // Ann's profile is private: nothing lists her designs as hers.
    QCOMPARE(names(answer.json()["more_by_author"]), QStringList());
    QCOMPARE(m_fixture->rest("PATCH", "profiles?id=eq." + m_ann.id.toLatin1(), &m_ann, R"({"is_profile_public":true})").status, 204);
    const HttpAnswer byPublicAuthor = m_fixture->send("GET", "/api/samples/5c000000-0000-4000-8000-000000000001/similar", {}, {}, {}, false);
    QCOMPARE(names(byPublicAuthor.json()["more_by_author"]), QStringList({"ann pink"}));
    const HttpAnswer hidden = m_fixture->send("GET", "/api/samples/5c000000-0000-4000-8000-000000000004/similar", {}, {}, {}, false);
    QCOMPARE(hidden.status, 404);
    QCOMPARE(hidden.json()["code"].toString(), QStringLiteral("not_found"));
}

void TestServiceWebApi::answersAppSearchAndSkillPings()
{
    const HttpAnswer apps = m_fixture->send("GET", "/api/apps/search?q=notes", {}, {}, {}, false);
    QCOMPARE(apps.status, 200);
    QCOMPARE(apps.json()["results"].toArray(), QJsonArray());
    QCOMPARE(apps.json()["note"].toString(), QStringLiteral("App store search needs the internet; this local service has no app catalogue."));

    const QString token = QStringLiteral("vsk_pingtoken123");
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
    QCOMPARE(m_fixture->rest("POST", "rpc/register_skill_beacon_token", &m_ann,
                             json({{"p_token_hash", hash}, {"p_token_prefix", token.left(16)}}))
                 .status,
             204);
    QCOMPARE(m_fixture->send("GET", "/api/skill/ping?k=" + token.toLatin1() + "&ctx=unknown", {}, {}, {}, false).status, 200);
    QCOMPARE(m_fixture->send("GET", "/api/skill/ping?k=vsk_other&ctx=unknown", {}, {}, {}, false).status, 404);
    QSqlQuery pings = m_fixture->service->database().prepare(
        QStringLiteral("SELECT ping_count, last_ping_context FROM skill_beacon_tokens WHERE token_hash = ?"), {hash});
    QVERIFY(pings.exec() && pings.next());
    QCOMPARE(pings.value(0).toInt(), 1);
    QCOMPARE(pings.value(1).toString(), QStringLiteral("unknown"));
    QCOMPARE(m_fixture->send("GET", "/api/nothing", {}, {}, {}, false).status, 404);
}

void TestServiceWebApi::servesPublicPagesOnly()
{
    QCOMPARE(m_fixture->rest("PATCH", "profiles?id=eq." + m_bob.id.toLatin1(), &m_bob,
                             R"({"is_profile_public":true,"display_name":"<b>Bob</b> & co"})")
                 .status,
             204);
    const auto add = [&](const ServiceFixture::Account &owner, const char *id, const QString &name, bool isPublic) {
        QCOMPARE(m_fixture->rest("POST", "samples", &owner,
                                 json({{"id", id}, {"user_id", owner.id}, {"name", name}, {"category_name", "Cards"},
                                       {"is_public", isPublic}, {"screenshot_path", owner.id + "/shot.png"}}))
                     .status,
                 201);
    };
    add(m_bob, "5d000000-0000-4000-8000-000000000001", QStringLiteral("Public <card>"), true);
    add(m_bob, "5d000000-0000-4000-8000-000000000002", QStringLiteral("Private card"), false);
    add(m_ann, "5d000000-0000-4000-8000-000000000003", QStringLiteral("Ann's card"), true);
    QCOMPARE(m_fixture->rest("POST", "collections", &m_bob,
                             json({{"id", "5e000000-0000-4000-8000-000000000001"}, {"user_id", m_bob.id}, {"name", "Checkout ideas"},
                                   {"slug", "checkout-ideas"}, {"is_public", true}}))
                 .status,
             201);
    QCOMPARE(m_fixture->rest("POST", "collection_items", &m_bob,
                             json({{"collection_id", "5e000000-0000-4000-8000-000000000001"},
                                   {"sample_id", "5d000000-0000-4000-8000-000000000001"}}))
                 .status,
             201);

    const struct
    {
        QByteArray path;
        int status;
        QByteArray shows;
        QByteArray hides;
    } pages[] = {
        {"/bob", 200, "&lt;b&gt;Bob&lt;/b&gt; &amp; co", "Private card"},
        {"/ref/bob", 200, "Public &lt;card&gt;", "<card>"},
        {"/bob/5d000000-0000-4000-8000-000000000001", 200, "/storage/v1/object/public/screenshots/" + m_bob.id.toLatin1() + "/shot.png", "<b>"},
        {"/bob/5d000000-0000-4000-8000-000000000002", 404, "Not found", "Private card"},
        {"/bob/5d000000-0000-4000-8000-000000000003", 404, "Not found", "Ann&#x27;s card"},
        {"/ann", 404, "Not found", "Ann"},
        {"/bob/c/checkout-ideas", 200, "Checkout ideas", "Private card"},
        {"/c/checkout-ideas", 200, "Public &lt;card&gt;", "Private card"},
        {"/terms", 200, "runs on your own computer", ""},
        {"/privacy", 200, "salted hashes", ""},
        {"/forgot-password", 200, "sends no e-mail", ""},
        {"/account/integrations", 200, "AI tools page", ""},
        {"/product/mcp", 200, "MCP connection", ""},
        {"/a/b/c/d", 404, "Not found", ""},
    };
    for (const auto &expected : pages) {
        const HttpAnswer answer = m_fixture->send("GET", expected.path, {}, {}, {}, false);
        QVERIFY2(answer.status == expected.status, expected.path.constData());
        QVERIFY2(answer.header("Content-Type").startsWith("text/html"), expected.path.constData());
        QVERIFY2(answer.body.contains(expected.shows), expected.path.constData());
        if (!expected.hides.isEmpty())
            QVERIFY2(!answer.body.contains(expected.hides), expected.path.constData());
    }
}

QTEST_GUILESS_MAIN(TestServiceWebApi)
#include "tst_servicewebapi.moc"
