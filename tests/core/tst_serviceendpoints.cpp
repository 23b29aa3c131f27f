#include "ServiceEndpoints.h"

#include <QTest>

class TestServiceEndpoints : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void environmentOverridesTheDefaults()
    {
        qputenv("VORLA_BACKEND_URL", "http://127.0.0.1:5555");
        qputenv("VORLA_BACKEND_ANON_KEY", "test-anon");
        qputenv("VORLA_ANALYTICS_KEY", "phc_test");
        qputenv("VORLA_WEB_HOST", "not a url");
        qputenv("VORLA_UPDATE_FEED_URL", "http://127.0.0.1:5556/feed.json");
        const ServiceEndpoints e = ServiceEndpoints::fromEnvironment();
        QCOMPARE(e.backendProjectURL, QUrl("http://127.0.0.1:5555"));
        QCOMPARE(e.backendAnonKey, QStringLiteral("test-anon"));
        QCOMPARE(e.analyticsKey, QStringLiteral("phc_test"));
        // An override that is not a URL keeps the built-in value.
        QCOMPARE(e.webHost, ServiceEndpoints::builtInDefaults().webHost);
        QCOMPARE(e.mcpHost, ServiceEndpoints::builtInDefaults().mcpHost);
        QCOMPARE(e.updateFeedURL, QUrl("http://127.0.0.1:5556/feed.json"));
        QVERIFY(e.companionAppStoreURL.isValid());
        QCOMPARE(e.companionAppStoreURL.scheme(), QStringLiteral("https"));
    }

    void analyticsIsOffWithoutAKey()
    {
        qunsetenv("VORLA_ANALYTICS_KEY");
        QVERIFY(ServiceEndpoints::fromEnvironment().analyticsKey.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestServiceEndpoints)
#include "tst_serviceendpoints.moc"
