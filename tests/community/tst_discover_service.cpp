#include "CommunityFixture.h"
#include "DiscoverService.h"
#include "WarningGuard.h"

#include <QJsonDocument>

using namespace CommunityTest;

Q_DECLARE_METATYPE(ScriptedResponse)

namespace {

const QUrl webHost(QStringLiteral("https://vorla.example"));
const QUrl project(QStringLiteral("https://project.example"));
const QString idText = QStringLiteral("8F14E45F-CEA1-4F5A-9C3B-2A1D6E7F8A90");
const QString lowerID = idText.toLower();

QJsonObject parse(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

QString urlText(const std::optional<QUrl> &url)
{
    return url ? url->toString(QUrl::FullyEncoded) : QStringLiteral("<none>");
}

QJsonObject design(int n)
{
    return {{"id", uuid(n)}, {"name", QStringLiteral("Design %1").arg(n)}, {"screenshot_path", "u/shot.png"}};
}

QJsonArray feedRows(int rows, int withoutSample = 0)
{
    QJsonArray array;
    for (int i = 0; i < rows; ++i)
        array.append(i < withoutSample ? QJsonObject{{"sample", QJsonValue::Null}} : QJsonObject{{"sample", design(i + 1)}});
    return array;
}

} // namespace

class TestDiscoverService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void itemDecoding_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isMotion");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QString>("detail");

        const QString media = webHost.toString() + "/api/motion/" + lowerID + "/media?kind=";
        const QString id = "\"id\":\"" + idText + "\"";
        QTest::newRow("only an id") << "{" + id + "}" << true << "Untitled" << false << "<none>" << "<none>" << "<none>";
        QTest::newRow("null name") << "{" + id + ",\"name\":null}" << true << "Untitled" << false << "<none>" << "<none>" << "<none>";
        QTest::newRow("empty name stays") << "{" + id + ",\"name\":\"\"}" << true << "" << false << "<none>" << "<none>" << "<none>";
        QTest::newRow("still") << "{" + id + ",\"name\":\"A\",\"screenshot_path\":\"u/a.png\"}" << true << "A" << false
                               << project.toString() + "/storage/v1/object/public/screenshots/u/a.png" << "<none>" << "<none>";
        QTest::newRow("empty still path") << "{" + id + ",\"screenshot_path\":\"\"}" << true << "Untitled" << false << "<none>"
                                          << "<none>" << "<none>";
        QTest::newRow("motion path only") << "{" + id + ",\"screenshot_path\":\"motion/u/abc.mp4\"}" << true << "Untitled" << true
                                          << media + "poster" << media + "preview" << media + "detail";
        QTest::newRow("empty motion object") << "{" + id + ",\"motion\":{}}" << true << "Untitled" << true << media + "poster"
                                             << media + "preview" << media + "detail";
        QTest::newRow("motion with a string width is dropped") << "{" + id + ",\"motion\":{\"width\":\"x\"}}" << true << "Untitled"
                                                                << false << "<none>" << "<none>" << "<none>";
        QTest::newRow("poster relative path joins with one slash")
            << "{" + id + ",\"motion\":{\"poster_url\":\"motion/x.jpg\",\"playback_url\":\"/motion/x.mp4\"}}" << true << "Untitled"
            << true << webHost.toString() + "/motion/x.jpg" << webHost.toString() + "/motion/x.mp4" << media + "detail";
        QTest::newRow("poster with two slashes stays on the host")
            << "{" + id + ",\"motion\":{\"poster_url\":\"//evil.example/x.jpg\"}}" << true << "Untitled" << true
            << webHost.toString() + "/evil.example/x.jpg" << media + "preview" << media + "detail";
        QTest::newRow("absolute poster used as it is")
            << "{" + id + ",\"motion\":{\"poster_url\":\"https://cdn.example/p.jpg\"}}" << true << "Untitled" << true
            << "https://cdn.example/p.jpg" << media + "preview" << media + "detail";
        QTest::newRow("string saves count fails") << "{" + id + ",\"saves_count\":\"3\"}" << false << "" << false << "" << "" << "";
        QTest::newRow("number name fails") << "{" + id + ",\"name\":4}" << false << "" << false << "" << "" << "";
        QTest::newRow("id that is no uuid fails") << "{\"id\":\"abc\"}" << false << "" << false << "" << "" << "";
        QTest::newRow("missing id fails") << "{\"name\":\"A\"}" << false << "" << false << "" << "" << "";
    }
    void itemDecoding()
    {
        QFETCH(QString, json);
        QFETCH(bool, decodes);
        const auto item = DiscoverItem::fromJson(parse(json));
        QCOMPARE(item.has_value(), decodes);
        if (!decodes)
            return;
        QTEST(item->name, "name");
        QTEST(item->isMotion(), "isMotion");
        QTEST(urlText(item->imageURL(webHost, project)), "image");
        QTEST(urlText(item->previewURL(webHost)), "preview");
        QTEST(urlText(item->detailURL(webHost)), "detail");
    }

    void authorFallsBackToNestedObject_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("avatar");
        QTest::newRow("nested used when flat is null")
            << R"({"author_username":null,"author":{"username":"ana","avatar_path":"a/1.png"}})" << "ana"
            << "https://project.example/storage/v1/object/public/avatars/a/1.png";
        QTest::newRow("flat wins") << R"({"author_username":"bo","author":{"username":"ana"}})" << "bo" << "<none>";
        QTest::newRow("author as a string is ignored") << R"({"author":"ana"})" << "<none>" << "<none>";
        QTest::newRow("author with a wrong member is ignored") << R"({"author":{"username":3},"author_avatar_path":"p.png"})"
                                                               << "<none>"
                                                               << "https://project.example/storage/v1/object/public/avatars/p.png";
    }
    void authorFallsBackToNestedObject()
    {
        QFETCH(QString, json);
        QJsonObject object = parse(json);
        object.insert("id", idText);
        const auto item = DiscoverItem::fromJson(object);
        QVERIFY(item.has_value());
        QTEST(item->authorUsername.value_or("<none>"), "username");
        QTEST(urlText(item->authorAvatarURL(project)), "avatar");
    }

    void equalityCoversEveryField()
    {
        const auto a = DiscoverItem::fromJson(QJsonObject{{"id", idText}, {"saves_count", 1}});
        const auto b = DiscoverItem::fromJson(QJsonObject{{"id", idText}, {"saves_count", 2}});
        QVERIFY(a && b);
        QVERIFY(!(*a == *b));
        QCOMPARE(a->id, b->id);
    }

    void feedPages_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("withoutSample");
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("hasMore");
        QTest::newRow("full page with two empty rows") << 30 << 2 << 28 << true;
        QTest::newRow("short page") << 29 << 0 << 29 << false;
        QTest::newRow("empty") << 0 << 0 << 0 << false;
    }
    void feedPages()
    {
        QFETCH(int, rows);
        QFETCH(int, withoutSample);
        Fixture f;
        f.fake.on("POST", "/rest/v1/rpc/get_for_you_feed_v2", ScriptedResponse::json(feedRows(rows, withoutSample)));
        DiscoverService service(f.client.get(), &f.network, f.fake.url());
        const auto page = await(service.feed(60));
        QVERIFY(page.has_value());
        QTEST(int(page->items.size()), "items");
        QTEST(page->hasMore, "hasMore");
        const QList<RecordedRequest> calls = f.requestsTo("/rest/v1/rpc/get_for_you_feed_v2");
        QCOMPARE(calls.size(), 1);
        VORLA_COMPARE_JSON(calls.first().json(), parse(R"({"result_limit":30,"result_offset":60,"refresh_token":0})"));
        QVERIFY(f.requestsTo("/rest/v1/rpc/get_trending_samples").isEmpty());
    }

    void feedFallsBackToTrending_data()
    {
        QTest::addColumn<ScriptedResponse>("feed");
        QTest::newRow("server error") << ScriptedResponse::error(500, "XX000", "boom");
        QTest::newRow("row that does not decode") << ScriptedResponse::json(QJsonArray{QJsonObject{{"sample", QJsonObject{{"id", 3}}}}});
        QTest::newRow("not an array") << ScriptedResponse::json(QJsonObject{{"rows", 1}});
    }
    void feedFallsBackToTrending()
    {
        QFETCH(ScriptedResponse, feed);
        Fixture f;
        f.fake.on("POST", "/rest/v1/rpc/get_for_you_feed_v2", feed);
        QJsonArray trending;
        for (int i = 1; i <= 30; ++i)
            trending.append(design(i));
        f.fake.on("POST", "/rest/v1/rpc/get_trending_samples", ScriptedResponse::json(trending));
        DiscoverService service(f.client.get(), &f.network, f.fake.url());
        const auto page = await(service.feed(30));
        QVERIFY(page.has_value());
        QCOMPARE(page->items.size(), 30);
        QVERIFY(page->hasMore);
        const QList<RecordedRequest> calls = f.requestsTo("/rest/v1/rpc/get_trending_samples");
        QCOMPARE(calls.size(), 1);
        VORLA_COMPARE_JSON(calls.first().json(), parse(R"({"result_limit":30,"result_offset":30})"));
    }

    void feedFailsWithTrendingError()
    {
        Fixture f;
        f.fake.on("POST", "/rest/v1/rpc/get_for_you_feed_v2", ScriptedResponse::error(500, "XX000", "feed down"));
        f.fake.on("POST", "/rest/v1/rpc/get_trending_samples", ScriptedResponse::error(503, "XX001", "trending down"));
        DiscoverService service(f.client.get(), &f.network, f.fake.url());
        const auto page = await(service.feed(0));
        QVERIFY(!page.has_value());
        QVERIFY(page.error().backendError());
        QCOMPARE(page.error().backendError()->status, 503);
    }

    void searchBody_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("sort");
        QTest::addColumn<bool>("motionOnly");
        QTest::addColumn<QString>("body");
        QTest::newRow("empty query") << "" << int(DiscoverSort::Value::recommended) << false
                                     << R"({"sort":"recommended","offset":0,"limit":30})";
        QTest::newRow("query and motion") << "blue card" << int(DiscoverSort::Value::popular) << true
                                          << R"({"sort":"popular","offset":0,"limit":30,"q":"blue card","filters":{"media":"motion"}})";
    }
    void searchBody()
    {
        QFETCH(QString, query);
        QFETCH(int, sort);
        QFETCH(bool, motionOnly);
        QFETCH(QString, body);
        Fixture f;
        f.fake.on("POST", "/api/discover/search", ScriptedResponse::json(QJsonObject{{"samples", QJsonArray{design(1)}}}));
        DiscoverService service(f.client.get(), &f.network, f.fake.url());
        const auto page = await(service.search(query, DiscoverSort::Value(sort), motionOnly, 0));
        QVERIFY(page.has_value());
        QCOMPARE(page->items.size(), 1);
        QVERIFY(!page->hasMore);
        const QList<RecordedRequest> calls = f.requestsTo("/api/discover/search");
        QCOMPARE(calls.size(), 1);
        VORLA_COMPARE_JSON(calls.first().json(), parse(body));
        QVERIFY(!calls.first().hasHeader("Authorization"));
        QCOMPARE(calls.first().header("Content-Type"), QByteArray("application/json"));
    }

    void searchAnswers_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("hasMore");
        QTest::newRow("more with no samples") << ScriptedResponse::json(QJsonObject{{"samples", QJsonArray{}}, {"hasMore", true}})
                                              << true << 0 << true;
        QTest::newRow("null hasMore") << ScriptedResponse::json(QJsonObject{{"samples", QJsonArray{design(1)}}, {"hasMore", QJsonValue::Null}})
                                      << true << 1 << false;
        QTest::newRow("status 201") << ScriptedResponse::json(QJsonObject{{"samples", QJsonArray{}}}, 201) << false << 0 << false;
        QTest::newRow("status 204") << ScriptedResponse::empty(204) << false << 0 << false;
        QTest::newRow("status 500") << ScriptedResponse::error(500, "x", "y") << false << 0 << false;
        QTest::newRow("no samples") << ScriptedResponse::json(QJsonObject{{"hasMore", true}}) << false << 0 << false;
        QTest::newRow("a sample that fails") << ScriptedResponse::json(QJsonObject{{"samples", QJsonArray{QJsonObject{{"name", "x"}}}}})
                                             << false << 0 << false;
    }
    void searchAnswers()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(bool, succeeds);
        Fixture f;
        f.fake.on("POST", "/api/discover/search", answer);
        DiscoverService service(f.client.get(), &f.network, f.fake.url());
        const auto page = await(service.search(QString(), DiscoverSort::Value::latest, false, 30));
        QCOMPARE(page.has_value(), succeeds);
        if (!succeeds)
            return;
        QTEST(int(page->items.size()), "items");
        QTEST(page->hasMore, "hasMore");
    }
};

QTEST_GUILESS_MAIN(TestDiscoverService)
#include "tst_discover_service.moc"
