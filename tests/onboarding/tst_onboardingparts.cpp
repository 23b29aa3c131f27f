#include "PendingWork.h"
#include "CollectStepController.h"
#include "FakeOnboardingServices.h"
#include "FakeStarterService.h"
#include "GlobeThumbnailLoader.h"
#include "PageSnapshot.h"
#include "RecordingUrlOpener.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The onboarding steps drawn on their own: the collect step and its reminder sheet, the reminders
// step in its states, and the welcome globe beside the steps.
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

    // The grid's footer: "More designs" while older pages remain, a spinner while one loads,
    // the failure with Retry, and the closing line after the last page.
    void collectStepFooterFollowsTheOlderPages()
    {
        OnboardingTest::FakeOnboardingServices fake;
        OnboardingTest::FakeStarterService service;
        fake.services.starterDesigns = &service;
        QList<StarterDesign> designs;
        for (int i = 1; i <= 14; ++i)
            designs.append(OnboardingTest::starter(i, QStringLiteral("Design %1").arg(i)));
        service.designs = designs;
        PageSnapshot snapshot(QStringLiteral("onboarding"));
        QVERIFY2(snapshot.load(QStringLiteral("Vorla.Onboarding"), QStringLiteral("OnboardingCollectStep"),
                               {{"services", QVariant::fromValue<QObject *>(&fake.services)}}, QSize(1000, 760)),
                 qPrintable(snapshot.failure()));
        auto *step = snapshot.root()->property("controller").value<CollectStepController *>();
        QVERIFY(step);
        QTRY_VERIFY(!step->isLoading());
        const auto footer = [&snapshot] {
            QStringList shown;
            for (const char *name : {"moreFailed", "moreRetry", "moreLoading", "moreDesigns", "moreEnd"}) {
                const QQuickItem *item = snapshot.item(QLatin1String(name));
                if (item && item->isVisible())
                    shown.append(QLatin1String(name));
            }
            return shown;
        };
        QCOMPARE(footer(), QStringList{"moreDesigns"});

        service.readGate.closed = true;
        step->loadMore();
        QCOMPARE(footer(), QStringList{"moreLoading"});
        service.older = std::unexpected(LibraryFailure(BackendError::make(BackendErrorKind::Network, "down")));
        service.readGate.open();
        QTRY_COMPARE(footer(), (QStringList{"moreFailed", "moreRetry"}));

        service.older = OnboardingService::OlderPage{{}, false};
        step->loadMore();
        QTRY_COMPARE(footer(), QStringList{"moreEnd"});
    }

    void collectStepStates_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("saved");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("columns");
        QTest::newRow("loading") << "loading" << 0 << QSize(1000, 760) << 4;
        QTest::newRow("grid") << "grid" << 2 << QSize(1000, 760) << 4;
        QTest::newRow("narrow") << "narrow" << 3 << QSize(500, 700) << 1;
        QTest::newRow("wide") << "wide" << 4 << QSize(1500, 800) << 5;
        QTest::newRow("failed") << "failed" << 0 << QSize(1000, 760) << 4;
        QTest::newRow("reminder") << "reminder" << 4 << QSize(1000, 760) << 4;
        QTest::newRow("end") << "end" << 12 << QSize(1000, 760) << 4;
    }

    void collectStepStates()
    {
        QFETCH(QString, state);
        QFETCH(int, saved);
        QFETCH(QSize, size);
        QFETCH(int, columns);
        OnboardingTest::FakeOnboardingServices fake;
        OnboardingTest::FakeStarterService service;
        fake.services.starterDesigns = &service;
        QList<StarterDesign> designs;
        for (int i = 1; i <= 14; ++i) {
            StarterDesign design = OnboardingTest::starter(i, QStringLiteral("Design %1").arg(i), i % 5 == 2);
            design.item.screenshotPath.reset(); // drawn on the placeholder grey
            if (i % 3 == 0)
                design.item.authorUsername.reset();
            designs.append(design);
        }
        service.designs = designs;
        service.readGate.closed = state == QLatin1String("loading");
        if (state == QLatin1String("failed"))
            service.designs = std::unexpected(LibraryFailure(BackendError::make(BackendErrorKind::Network, "down")));
        PageSnapshot snapshot(QStringLiteral("onboarding"));
        QVERIFY2(snapshot.load(QStringLiteral("Vorla.Onboarding"), QStringLiteral("OnboardingCollectStep"),
                               {{"services", QVariant::fromValue<QObject *>(&fake.services)}}, size),
                 qPrintable(snapshot.failure()));
        auto *step = snapshot.root()->property("controller").value<CollectStepController *>();
        QVERIFY(step);
        QCOMPARE(snapshot.root()->property("columns").toInt(), columns);
        QTRY_COMPARE(step->isLoading(), state == QLatin1String("loading"));
        for (int i = 0; i < saved; ++i)
            step->toggle(i);
        QTRY_COMPARE(service.finishedWrites, saved);
        if (state == QLatin1String("reminder"))
            step->continueTapped();
        if (state == QLatin1String("end")) {
            service.older = OnboardingService::OlderPage{{}, false};
            step->loadMore();
            QTRY_COMPARE(step->footerState(), CollectStepController::FooterState::End);
        }
        QCOMPARE(snapshot.item("collectBanner")->isVisible(), state == QLatin1String("failed"));
        if (state == QLatin1String("failed")) {
            // The empty grid's footer is on screen at once and asks for the first older page.
            QTRY_COMPARE(service.olderReads.size(), 1);
        }
        QVERIFY2(snapshot.write(QStringLiteral("OnboardingCollectStep"), state), qPrintable(snapshot.failure()));
        if (state == QLatin1String("reminder")) {
            QVERIFY(snapshot.item("reminderSkip")->isVisible());
            QCOMPARE(snapshot.item("reminderSkip")->property("title").toString(),
                     QStringLiteral("Skip for now · keep 4 designs"));
            QCOMPARE(snapshot.item("reminderMissing")->property("text").toString(),
                     QStringLiteral("Just 6 more to reach 10"));
        }
    }

    // A right-click on a collect tile opens its menu, whose one entry opens the design's page
    // on the website; a tile without a page opens no menu.
    void collectTileMenu_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("page") << "https://example.com/ana/00000000-0000-4000-8000-000000000001";
        QTest::newRow("no page") << "";
    }

    void collectTileMenu()
    {
        QFETCH(QString, page);
        RecordingUrlOpener opener;
        PageSnapshot snapshot(QStringLiteral("onboarding"));
        QVERIFY2(snapshot.loadData("import QtQuick\nimport Vorla.Onboarding\n"
                                   "Item { property url page\n"
                                   "  CollectTile { objectName: \"tile\"; x: 20; y: 20; width: 220; title: \"Pricing\"; "
                                   "pageURL: parent.page } }",
                                   {{"page", QUrl(page)}}, QSize(400, 360)),
                 qPrintable(snapshot.failure()));
        QQuickItem *tile = snapshot.item(QStringLiteral("tile"));
        QVERIFY(tile);
        QTest::mouseClick(snapshot.window(), Qt::RightButton, {},
                          tile->mapToScene(QPointF(60, 60)).toPoint());
        if (page.isEmpty()) {
            PendingWork::finish();
            QVERIFY(!snapshot.item(QStringLiteral("openDesignPage")));
            return;
        }
        QTRY_VERIFY(snapshot.item(QStringLiteral("openDesignPage")));
        QQuickItem *entry = snapshot.item(QStringLiteral("openDesignPage"));
        QTRY_VERIFY(entry->isVisible());
        QCOMPARE(entry->property("text").toString(), QStringLiteral("Open on Vorla"));
        QVERIFY2(snapshot.write(QStringLiteral("CollectTile"), QStringLiteral("menu")), qPrintable(snapshot.failure()));
        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {},
                          entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2)).toPoint());
        QCOMPARE(opener.opened(), QList<QUrl>{QUrl(page)});
    }

    // The save badge animates a change of its own design's saved state; a tile handed another
    // design, as a grid reusing it does (the design and its state in either order), shows that
    // design's state at once.
    void collectTileBadge_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<bool>("animates");
        QTest::newRow("saved") << QStringList{"saved"} << true;
        QTest::newRow("design, then saved") << QStringList{"design", "saved"} << false;
        QTest::newRow("saved, then design") << QStringList{"saved", "design"} << false;
    }

    void collectTileBadge()
    {
        QFETCH(QStringList, changes);
        QFETCH(bool, animates);
        PageSnapshot snapshot(QStringLiteral("onboarding"));
        QVERIFY2(snapshot.load(QStringLiteral("Vorla.Onboarding"), QStringLiteral("CollectTile"),
                               {{"designID", "a"}, {"title", "Pricing"}, {"width", 220}}, QSize(260, 260)),
                 qPrintable(snapshot.failure()));
        QObject *swap = snapshot.root()->findChild<QObject *>(QStringLiteral("badgeSwap"));
        QQuickItem *badge = snapshot.item(QStringLiteral("saveBadge"));
        QVERIFY(swap && badge);
        for (const QString &change : changes) {
            if (change == QLatin1String("design"))
                snapshot.root()->setProperty("designID", QStringLiteral("b"));
            else
                snapshot.root()->setProperty("isSaved", true);
        }
        QCoreApplication::processEvents(); // the badge settles once both are in
        QCOMPARE(swap->property("running").toBool(), animates);
        QTRY_COMPARE(badge->property("color").value<QColor>(), QColor(QStringLiteral("#4587ec")));
        QVERIFY(!swap->property("running").toBool());
    }

    void reminderSheetDrawsItsSlots_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("skip");
        QTest::newRow("none") << 0 << "Skip for now · keep 0 designs";
        QTest::newRow("one") << 1 << "Skip for now · keep 1 design";
    }

    void reminderSheetDrawsItsSlots()
    {
        QFETCH(int, count);
        QFETCH(QString, skip);
        PageSnapshot snapshot(QStringLiteral("onboarding"));
        const QString qml = QStringLiteral(
            "import QtQuick\nimport Vorla.Onboarding\nItem { width: 600; height: 600\n"
            "CollectReminderSheet { visible: true; count: %1; images: %2; progressText: \"Just %3 more to reach 10\"; "
            "skipTitle: \"%4\" } }")
                                .arg(count)
                                .arg(count ? QStringLiteral("[\"\"]") : QStringLiteral("[]"))
                                .arg(10 - count)
                                .arg(skip);
        QVERIFY2(snapshot.loadData(qml.toUtf8(), {}, QSize(600, 600)), qPrintable(snapshot.failure()));
        QCOMPARE(snapshot.item("reminderSkip")->property("title").toString(), skip);
        QCOMPARE(snapshot.item("reminderSavedCount")->property("text").toString(), QStringLiteral("%1 saved").arg(count));
        QVERIFY2(snapshot.write(QStringLiteral("CollectReminderSheet"), QStringLiteral("count-%1").arg(count)),
                 qPrintable(snapshot.failure()));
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
