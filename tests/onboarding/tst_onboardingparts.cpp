#include "PageSnapshot.h"

#include <QTest>

// The onboarding steps still standing in for their own views, and the globe beside the steps,
// drawn on their own in preview mode.
class TestOnboardingParts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawsWithoutWarnings_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariantMap>("properties");
        QTest::newRow("collect") << "OnboardingCollectStep" << QVariantMap{{"isPreview", true}, {"savedCount", 2}};
        QTest::newRow("notifications") << "OnboardingNotificationsStep" << QVariantMap{{"isPreview", true}};
        QTest::newRow("globe") << "OnboardingGlobe" << QVariantMap{};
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
};

QTEST_MAIN(TestOnboardingParts)
#include "tst_onboardingparts.moc"
