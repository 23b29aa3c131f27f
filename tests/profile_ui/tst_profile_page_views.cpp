// The profile page's header and retry-saving banner, drawn offscreen over a store on a fake
// account in each of their states.
#include "ProfilePageFixture.h"

#include "PageSnapshot.h"

#include <QQuickItem>
#include <QTest>

using namespace ProfilePageTest;

class TestProfilePageViews : public QObject
{
    Q_OBJECT

    static QVariantMap withStore(ProfilePageStore *store) { return {{"store", QVariant::fromValue(store)}}; }

private Q_SLOTS:
    void init() { ManualClock::flush(); }

    void header_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("idle") << "idle";
        QTest::newRow("cooldown") << "cooldown";
        QTest::newRow("updating") << "updating";
    }

    void header()
    {
        QFETCH(QString, state);
        PageFixture f;
        f.holdProfile(state == "cooldown" ? 180 : 3 * 3600, 5);
        f.store->refreshCooldown();
        if (state == "updating")
            f.sync->beginProfileGeneration();

        PageSnapshot snapshot(QStringLiteral("profile_ui"));
        QVERIFY2(snapshot.load("Vorla.ProfileUi", "VorlaProfileHeader", withStore(f.store.get()), {760, 80}),
                 qPrintable(snapshot.failure()));
        QQuickItem *subtitle = snapshot.item("headerSubtitle");
        QQuickItem *update = snapshot.item("updateButton");
        QVERIFY(subtitle && update && snapshot.item("shareButton"));
        QCOMPARE(subtitle->property("text").toString(), f.store->headerSubtitle());
        QCOMPARE(update->isVisible(), state != "cooldown");
        QCOMPARE(update->isEnabled(), state == "idle");
        QCOMPARE(snapshot.item("updateSpinner")->isVisible(), state == "updating");
        QVERIFY(snapshot.item("shareButton")->isVisible());
        QVERIFY2(snapshot.write("VorlaProfileHeader", state), qPrintable(snapshot.failure()));
    }

    void retryBanner_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("save failed") << "saveFailed";
        QTest::newRow("ready to save") << "ready";
        QTest::newRow("generation failed") << "generationFailed";
    }

    void retryBanner()
    {
        QFETCH(QString, state);
        PageFixture f;
        if (state == "saveFailed") {
            f.fake.on("POST", profilesPath, ScriptedResponse::error(503, "XX000", "Saving offline"));
            QVERIFY(f.update());
        } else if (state == "ready") {
            f.sync->setPendingGeneratedProfile(PendingGeneratedProfile{{}, {}, QUuid(AccountTest::userId)});
        } else {
            f.script->summaryFails = true;
            QVERIFY(f.update());
        }

        PageSnapshot snapshot(QStringLiteral("profile_ui"));
        QVERIFY2(snapshot.load("Vorla.ProfileUi", "VorlaSaveRetryBanner", withStore(f.store.get()), {520, 110}),
                 qPrintable(snapshot.failure()));
        QCOMPARE(snapshot.item("retryMessage")->property("text").toString(), f.store->retryBannerText());
        QCOMPARE(snapshot.item("retryButton")->isVisible(), state != "generationFailed");
        QVERIFY2(snapshot.write("VorlaSaveRetryBanner", state), qPrintable(snapshot.failure()));
    }
};

QTEST_MAIN(TestProfilePageViews)
#include "tst_profile_page_views.moc"
