#include "AuthCallback.h"

#include <QTest>

using namespace AuthCallback;

class TestAuthCallback : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void validity_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("valid");
        QTest::newRow("code in query") << "vorla://auth-callback?code=abc" << true;
        QTest::newRow("code with slash path") << "vorla://auth-callback/?code=abc" << true;
        QTest::newRow("code in fragment") << "vorla://auth-callback#code=abc" << true;
        QTest::newRow("encoded separator in fragment") << "vorla://auth-callback#state=1%26code=abc" << true;
        QTest::newRow("state does not matter") << "vorla://auth-callback?code=abc&state=xyz" << true;
        QTest::newRow("error only") << "vorla://auth-callback?error=access_denied" << true;
        QTest::newRow("blank error") << "vorla://auth-callback?error=%20" << false;
        QTest::newRow("blank code") << "vorla://auth-callback?code=%0A" << false;
        QTest::newRow("two codes") << "vorla://auth-callback?code=a&code=b" << false;
        QTest::newRow("code and error in fragment") << "vorla://auth-callback?code=a#error=x" << false;
        QTest::newRow("two errors") << "vorla://auth-callback?error=a&error=b" << false;
        QTest::newRow("code without equals") << "vorla://auth-callback?code" << false;
        QTest::newRow("no parameters") << "vorla://auth-callback" << false;
        QTest::newRow("upper-case code name") << "vorla://auth-callback?Code=abc" << false;
        QTest::newRow("other host") << "vorla://evil?code=abc" << false;
        QTest::newRow("host with suffix") << "vorla://auth-callback.evil?code=abc" << false;
        QTest::newRow("other path") << "vorla://auth-callback/x?code=abc" << false;
        QTest::newRow("port") << "vorla://auth-callback:80?code=abc" << false;
        QTest::newRow("user") << "vorla://me@auth-callback?code=abc" << false;
        QTest::newRow("user and password") << "vorla://me:pw@auth-callback?code=abc" << false;
        QTest::newRow("upper-case scheme") << "VORLA://auth-callback?code=abc" << false;
        QTest::newRow("upper-case host") << "vorla://AUTH-CALLBACK?code=abc" << false;
        QTest::newRow("other scheme") << "https://auth-callback?code=abc" << false;
        QTest::newRow("not a URL") << "vorla://auth-callback?code=a b" << false;
    }
    void validity()
    {
        QFETCH(QString, url);
        QFETCH(bool, valid);
        QCOMPARE(isValidAuthCallbackURL(url), valid);
    }

    void descriptionHasNoValues_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("description");
        QTest::newRow("code and state") << "vorla://auth-callback?code=SECRET&state=s3" << "vorla://auth-callback [code,state]";
        QTest::newRow("no parameters") << "vorla://auth-callback" << "vorla://auth-callback []";
        QTest::newRow("fragment after query") << "vorla://auth-callback/?a=1#code=SECRET" << "vorla://auth-callback/ [a,code]";
        QTest::newRow("no scheme or host") << "just/a/path?x=SECRET" << "-://-just/a/path [x]";
        QTest::newRow("unparseable") << "vorla://auth-callback?code=a b" << "unparseable";
    }
    void descriptionHasNoValues()
    {
        QFETCH(QString, url);
        QFETCH(QString, description);
        QCOMPARE(authCallbackLogDescription(url), description);
        QVERIFY(!authCallbackLogDescription(url).contains("SECRET"));
    }

    void redirectURL()
    {
        QCOMPARE(authRedirectURL().scheme(), QStringLiteral("vorla"));
        QCOMPARE(authRedirectURL().host(), QStringLiteral("auth-callback"));
        QVERIFY(isValidAuthCallbackURL(QUrl("vorla://auth-callback?code=1")));
    }
};

QTEST_GUILESS_MAIN(TestAuthCallback)
#include "tst_authcallback.moc"
