// The App Store search and lookup against the fake web API: which answers give a list, which
// fail with which text, and what a lookup makes of each answer.
#include "AppStoreApp.h"
#include "FakeBackend.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTest>

namespace {

QJsonObject app(int id, const QString &name, bool withPublisher = true)
{
    QJsonObject object{{"id", id}, {"name", name}, {"url", QStringLiteral("https://apps.apple.com/app/id%1").arg(id)}};
    if (withPublisher)
        object.insert(QStringLiteral("publisher"), QStringLiteral("Acme"));
    return object;
}

} // namespace

class TestAppStoreApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void search_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("failure");
        QTest::newRow("200 with results") << ScriptedResponse::json(QJsonObject{{"results", QJsonArray{app(1, "Linear")}}})
                                          << QStringList{"Linear"} << "";
        QTest::newRow("200 with an empty list") << ScriptedResponse::json(QJsonObject{{"results", QJsonArray{}}})
                                                << QStringList{} << "";
        QTest::newRow("200 without results") << ScriptedResponse::json(QJsonObject{}) << QStringList{} << "";
        QTest::newRow("200 with results and an error text")
            << ScriptedResponse::json(QJsonObject{{"results", QJsonArray{app(1, "Linear")}}, {"error", "Slow"}})
            << QStringList{"Linear"} << "";
        QTest::newRow("404 without a text") << ScriptedResponse::json(QJsonObject{}, 404) << QStringList{}
                                            << "Search unavailable. Paste a link instead.";
        QTest::newRow("429 with a text") << ScriptedResponse::json(QJsonObject{{"error", "Too many searches"}}, 429)
                                         << QStringList{} << "Too many searches";
        QTest::newRow("201 with results") << ScriptedResponse::json(QJsonObject{{"results", QJsonArray{app(1, "Linear")}}},
                                                                    201)
                                          << QStringList{} << "Search unavailable. Paste a link instead.";
        QTest::newRow("an app without its publisher")
            << ScriptedResponse::json(QJsonObject{{"results", QJsonArray{app(1, "Linear", false)}}}) << QStringList{}
            << "The data couldn’t be read because it isn’t in the correct format.";
    }
    void search()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(QStringList, names);
        QFETCH(QString, failure);
        FakeBackend backend;
        QNetworkAccessManager network;
        backend.on(QStringLiteral("GET"), QStringLiteral("/api/apps/search"), answer);
        const AppStoreSearchResult result =
            QCoro::waitFor(AppStoreApp::search(QStringLiteral("lin ear+"), {backend.url(), &network}));
        QCOMPARE(backend.requests().size(), 1);
        QCOMPARE(backend.requests().first().rawQuery, QStringLiteral("q=lin%20ear%2B"));
        QVERIFY(!backend.requests().first().hasHeader("Authorization"));
        QCOMPARE(result.has_value(), failure.isEmpty());
        if (!result) {
            QCOMPARE(result.error().message, failure);
            return;
        }
        QStringList found;
        for (const AppStoreApp &a : *result)
            found.append(a.name);
        QCOMPARE(found, names);
    }

    void lookup_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QString>("name");
        QTest::newRow("two results: the first")
            << ScriptedResponse::json(QJsonObject{{"results", QJsonArray{app(7, "Linear"), app(8, "Figma")}}}) << "Linear";
        QTest::newRow("found on an error status")
            << ScriptedResponse::json(QJsonObject{{"results", QJsonArray{app(7, "Linear")}}}, 500) << "Linear";
        QTest::newRow("without a publisher")
            << ScriptedResponse::json(QJsonObject{{"results", QJsonArray{app(7, "Linear", false)}}}) << "";
        QTest::newRow("no results") << ScriptedResponse::json(QJsonObject{{"results", QJsonArray{}}}) << "";
        QTest::newRow("no JSON") << ScriptedResponse::empty(200) << "";
        QTest::newRow("no answer") << ScriptedResponse::dropped() << "";
    }
    void lookup()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(QString, name);
        FakeBackend backend;
        QNetworkAccessManager network;
        backend.on(QStringLiteral("GET"), QStringLiteral("/api/apps/search"), answer);
        const std::optional<AppStoreApp> found =
            QCoro::waitFor(AppStoreApp::lookup(QStringLiteral("7"), {backend.url(), &network}));
        QCOMPARE(backend.requests().first().rawQuery, QStringLiteral("id=7"));
        QCOMPARE(found ? found->name : QString(), name);
    }
};

QTEST_MAIN(TestAppStoreApp)
#include "tst_appstoreapp.moc"
