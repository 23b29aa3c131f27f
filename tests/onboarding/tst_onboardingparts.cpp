#include "FakeOnboardingServices.h"
#include "GlobeThumbnailLoader.h"
#include "PageSnapshot.h"

#include <QQuickItem>
#include <QTest>

// The onboarding steps drawn on their own: the collect step still standing in for its view, the
// reminders step in its states, and the welcome globe beside the steps.
class TestOnboardingParts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The globe draws its bundled pictures; nothing is asked of a backend.
        GlobeThumbnailLoader::Environment offline = GlobeThumbnailLoader::defaultEnvironment();
        offline.backend = [] { return nullptr; };
        GlobeThumbnailLoader::shared().setEnvironment(offline);
    }

    void drawsWithoutWarnings_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariantMap>("properties");
        QTest::newRow("collect") << "OnboardingCollectStep" << QVariantMap{{"isPreview", true}, {"savedCount", 2}};
        QTest::newRow("notifications") << "OnboardingNotificationsStep" << QVariantMap{{"isPreview", true}};
    }

    void drawsWithoutWarnings()
    {
        QFETCH(QString, type);
        QFETCH(QVariantMap, properties);
        PageSnapshot snapshot(QStringLiteral("onboarding"));
        QVERIFY2(snapshot.load(QStringLiteral("Vorla.Onboarding"), type, properties, QSize(560, 620)),
                 qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.write(type, QStringLiteral("preview")), qPrintable(snapshot.failure()));
    }

    void notificationsStepStates_data()
    {
        QTest::addColumn<OnboardingTest::Permission>("permission");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("secondary");
        QTest::addColumn<bool>("caption");
        QTest::newRow("ask") << OnboardingTest::Permission::notDetermined << "ask" << "Turn on notifications"
                             << "Not now" << false;
        QTest::newRow("denied") << OnboardingTest::Permission::denied << "denied" << "Open system settings"
                                << "Continue" << true;
    }

    void notificationsStepStates()
    {
        QFETCH(OnboardingTest::Permission, permission);
        QFETCH(QString, state);
        QFETCH(QString, primary);
        QFETCH(QString, secondary);
        QFETCH(bool, caption);
        OnboardingTest::FakeOnboardingServices fake;
        fake.reminders.permission = permission;
        PageSnapshot snapshot(QStringLiteral("onboarding"));
        QVERIFY2(snapshot.load(QStringLiteral("Vorla.Onboarding"), QStringLiteral("OnboardingNotificationsStep"),
                               {{"services", QVariant::fromValue<QObject *>(&fake.services)}}, QSize(900, 720)),
                 qPrintable(snapshot.failure()));
        QTRY_COMPARE(fake.reminderRefreshes, 1);
        QTRY_COMPARE(snapshot.item("primaryButton")->property("title").toString(), primary);
        QCOMPARE(snapshot.item("secondaryButton")->property("title").toString(), secondary);
        QCOMPARE(snapshot.item("deniedCaption")->isVisible(), caption);
        QCOMPARE(snapshot.item("bannerTitle")->property("text").toString(), "Start with a design you love");
        QVERIFY2(snapshot.write(QStringLiteral("OnboardingNotificationsStep"), state), qPrintable(snapshot.failure()));
    }

    void globeDrawsItsPictures()
    {
        PageSnapshot snapshot(QStringLiteral("onboarding"));
        QVERIFY2(snapshot.load(QStringLiteral("Vorla.Onboarding"), QStringLiteral("OnboardingGlobe"), {},
                               QSize(560, 620)),
                 qPrintable(snapshot.failure()));
        QTRY_COMPARE(snapshot.root()->property("pictureCount").toInt(), 5);
        QCOMPARE(snapshot.root()->property("radius").toDouble(), 224.0); // min(0.38 · 620, 0.4 · 560)
        QCOMPARE(snapshot.item("tongue")->width(), 0.8 * 224);
        QVERIFY2(snapshot.write(QStringLiteral("OnboardingGlobe"), QStringLiteral("fallback")),
                 qPrintable(snapshot.failure()));
    }
};


QTEST_MAIN(TestOnboardingParts)
#include "tst_onboardingparts.moc"
