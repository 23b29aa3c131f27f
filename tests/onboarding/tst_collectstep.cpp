#include "Analytics.h"
#include "CollectStepController.h"
#include "FakeStarterService.h"
#include "ManualClock.h"
#include "RecordedEvents.h"
#include "RecordingAnalyticsClient.h"
#include "UuidText.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace OnboardingTest;
using SaveError = OnboardingService::SaveError;

namespace {

// The collect step over a scripted service, a manual clock and recorded analytics.
struct StepFixture
{
    explicit StepFixture(bool preview = false)
    {
        Analytics::setClient(analytics);
        step.setIsPreview(preview);
        step.setService(&service);
        step.setClock(&clock);
        service.designs = QList<StarterDesign>{starter(1, "One"), starter(2, "Two", true), starter(3, "Three"),
                                               starter(4, "Four")};
    }
    ~StepFixture() { Analytics::setClient(nullptr); }

    QStringList events() const { return recordedEvents(*analytics); }
    QStringList tileNames() const
    {
        QStringList names;
        for (const StarterDesign &design : step.tiles()->designs())
            names.append(design.item.name);
        return names;
    }
    bool tileSaved(int row) const
    {
        return step.tiles()->data(step.tiles()->index(row), CollectTileList::IsSavedRole).toBool();
    }
    void loaded()
    {
        step.appear();
        QTRY_VERIFY(!step.isLoading());
        analytics = std::make_shared<RecordingAnalyticsClient>();
        Analytics::setClient(analytics);
    }
    // Saves the first `n` tiles and lets every write through.
    void saveFirst(int n)
    {
        for (int i = 0; i < n; ++i)
            step.toggle(i);
        QTRY_COMPARE(service.finishedWrites, n);
    }

    std::shared_ptr<RecordingAnalyticsClient> analytics = std::make_shared<RecordingAnalyticsClient>();
    FakeStarterService service;
    ManualClock clock;
    CollectStepController step;
};

const QString version = QStringLiteral(R"("onboarding_version":1)");
const QString source = QStringLiteral(R"("source":"macos_collect_onboarding")");
const QString tail = version + u',' + source;

QString sampleId(int n)
{
    return UuidText::lower(starter(n, {}).item.id);
}

} // namespace

class TestCollectStep : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tilesShowTheirDesign_data()
    {
        QTest::addColumn<StarterDesign>("design");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("page");
        StarterDesign named = starter(7, "Card", true);
        named.item.authorDisplayName = QStringLiteral("Ann Lee");
        StarterDesign nameless = starter(8, "Board");
        nameless.item.authorUsername.reset();
        StarterDesign emptyName = starter(9, "Grid");
        emptyName.item.authorDisplayName = QString();
        StarterDesign hostile = starter(10, "Menu");
        hostile.item.authorUsername = QStringLiteral("../admin?x=1#y");
        const QString host = QStringLiteral("https://vorla.example/");
        QTest::newRow("motion, display name, saved")
            << named << true << "Ann Lee" << "Motion" << "Unsave Card" << host + "ann/" + sampleId(7);
        QTest::newRow("no author name, no username") << nameless << false << "Vorla member" << "" << "Save Board" << "";
        QTest::newRow("an empty display name is shown")
            << emptyName << false << "" << "" << "Save Grid" << host + "ann/" + sampleId(9);
        QTest::newRow("a username stays one path piece")
            << hostile << false << "../admin?x=1#y" << "" << "Save Menu"
            << host + "..%2Fadmin%3Fx%3D1%23y/" + sampleId(10);
    }

    void tilesShowTheirDesign()
    {
        QFETCH(StarterDesign, design);
        QFETCH(bool, saved);
        QFETCH(QString, subtitle);
        QFETCH(QString, badge);
        QFETCH(QString, label);
        QFETCH(QString, page);
        CollectTileList tiles;
        tiles.setDesigns({design});
        QSignalSpy changes(&tiles, &QAbstractItemModel::dataChanged);
        tiles.setSaved(saved ? QSet<QUuid>{design.item.id} : QSet<QUuid>{});
        QCOMPARE(changes.size(), saved ? 1 : 0);
        const QModelIndex row = tiles.index(0);
        QCOMPARE(tiles.data(row, CollectTileList::SubtitleRole).toString(), subtitle);
        QCOMPARE(tiles.data(row, CollectTileList::BadgeRole).toString(), badge);
        QCOMPARE(tiles.data(row, CollectTileList::IsSavedRole).toBool(), saved);
        QCOMPARE(tiles.data(row, CollectTileList::AccessibleNameRole).toString(), label);
        QCOMPARE(QString::fromLatin1(CollectTileList::pageURL(design.item, QUrl(QStringLiteral("https://vorla.example"))).toEncoded()), page);
    }

    void loadShowsCollectedDesignsFirst()
    {
        StepFixture f;
        f.service.state = OnboardingService::CollectionState{StarterCollection{f.service.firstCollection.id, "Mine"},
                                                             {starter(3, {}).item.id, starter(9, {}).item.id},
                                                             {starter(3, "Three"), starter(9, "Nine")}};
        QSignalSpy counts(&f.step, &CollectStepController::savedCountChanged);
        f.step.appear();
        QTRY_VERIFY(!f.step.isLoading());
        QCOMPARE(f.tileNames(), (QStringList{"Three", "Nine", "One", "Two", "Four"}));
        QCOMPARE(f.step.savedCount(), 2);
        QCOMPARE(counts.size(), 1);
        QVERIFY(f.tileSaved(0) && f.tileSaved(1) && !f.tileSaved(2));
        QCOMPARE(f.step.collection().toMap().value("name").toString(), QStringLiteral("Mine"));
        QCOMPARE(f.step.progressLabel(), QStringLiteral("2 of 10 designs saved"));
        QCOMPARE(f.events(), (QStringList{"collect_onboarding_viewed {" + tail + "}",
                                          "collect_step_viewed {" + tail + ",\"step\":\"save\"}"}));
        QCOMPARE(f.service.stateReads, 1);
    }

    void loadFailureKeepsTheGridAndRetries()
    {
        StepFixture f;
        f.loaded();
        f.service.designs = std::unexpected(LibraryFailure(BackendError::make(BackendErrorKind::Network, "down")));
        f.step.retry();
        QTRY_COMPARE(f.step.bannerMessage(),
                     QStringLiteral("We couldn’t load designs. Check your connection and try again."));
        QCOMPARE(f.tileNames(), (QStringList{"One", "Two", "Three", "Four"}));
        f.service.designs = QList<StarterDesign>{starter(5, "Five")};
        f.step.retry();
        QTRY_COMPARE(f.tileNames(), QStringList{"Five"});
        QCOMPARE(f.step.bannerMessage(), QString());
    }

    void previewWritesNothing()
    {
        StepFixture f(true);
        f.step.appear();
        QTRY_VERIFY(!f.step.isLoading());
        QCOMPARE(f.service.stateReads, 0);
        f.step.toggle(1);
        QCOMPARE(f.step.collection().toMap().value("name").toString(), QStringLiteral("My first collection"));
        QCOMPARE(f.step.notice(), QStringLiteral("Saved in this preview. No notification sent."));
        f.step.toggle(1);
        QCOMPARE(f.step.notice(), QStringLiteral("Removed from this collection."));
        f.step.continueTapped();
        QVERIFY(f.service.writes.isEmpty());
        QVERIFY(f.analytics->captures().isEmpty());
    }

    // Two quick clicks on one tile: the save, then the removal once the save is done.
    void togglesRunInClickOrder()
    {
        StepFixture f;
        f.loaded();
        f.service.writeGate.closed = true;
        f.step.toggle(1);
        f.step.toggle(1);
        QVERIFY(!f.tileSaved(1));
        QTRY_COMPARE(f.service.writeGate.waiting, 1);
        QCOMPARE(f.service.writes, QStringList{"collect Two"});
        f.service.writeGate.open();
        QTRY_COMPARE(f.service.finishedWrites, 2);
        QCOMPARE(f.service.writes, (QStringList{"collect Two", "uncollect Two from My first collection"}));
        QCOMPARE(f.step.notice(), QStringLiteral("Removed from this collection."));
        QCOMPARE(f.events(),
                 (QStringList{"collect_design_saved {\"media_type\":\"motion\"," + version + ",\"sample_id\":\"" + sampleId(2) + "\"," + source + "}",
                              "collect_design_unsaved {\"media_type\":\"motion\"," + version + ",\"sample_id\":\"" + sampleId(2) + "\"," + source + "}"}));
        f.step.toggle(0);
        QTRY_COMPARE(f.service.finishedWrites, 3);
        QCOMPARE(f.service.writes.last(), QStringLiteral("collect One into My first collection"));
        QCOMPARE(f.step.notice(), QStringLiteral("Saved to My first collection."));
    }

    void failedWritesRollBackUnlessTheItemIsGone_data()
    {
        QTest::addColumn<bool>("removing");
        QTest::addColumn<SaveError>("error");
        QTest::addColumn<bool>("savedAfter");
        QTest::addColumn<QString>("banner");
        QTest::newRow("save") << false << SaveError{SaveError::Kind::save} << false
                              << "We couldn’t finish saving this design. Please retry.";
        QTest::newRow("collection") << false << SaveError{SaveError::Kind::collection} << false
                                    << "Your collection couldn’t be created. Please retry.";
        QTest::newRow("removal before the item went") << true << SaveError{SaveError::Kind::remove, false} << true
                                                      << "Couldn’t remove this design. Please retry.";
        QTest::newRow("removal after the item went") << true << SaveError{SaveError::Kind::remove, true} << false
                                                     << "Couldn’t remove this design. Please retry.";
    }

    void failedWritesRollBackUnlessTheItemIsGone()
    {
        QFETCH(bool, removing);
        QFETCH(SaveError, error);
        QFETCH(bool, savedAfter);
        QFETCH(QString, banner);
        StepFixture f;
        f.loaded();
        if (removing) {
            f.saveFirst(1);
            f.service.uncollectError = error;
        } else {
            f.service.collectError = error;
        }
        const int eventsBefore = int(f.analytics->captures().size());
        const QString noticeBefore = f.step.notice();
        f.step.toggle(0);
        QTRY_COMPARE(f.service.finishedWrites, removing ? 2 : 1);
        QCOMPARE(f.tileSaved(0), savedAfter);
        QCOMPARE(f.step.savedCount(), savedAfter ? 1 : 0);
        QCOMPARE(f.step.bannerMessage(), banner);
        QCOMPARE(f.analytics->captures().size(), eventsBefore);
        QCOMPARE(f.step.notice(), noticeBefore);
        f.service.writeGate.closed = true;
        f.step.toggle(1); // the next click clears the banner
        QCOMPARE(f.step.bannerMessage(), QString());
    }

    void continueGate_data()
    {
        QTest::addColumn<int>("saved");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("nudge");
        QTest::addColumn<bool>("reminder");
        QTest::addColumn<bool>("continues");
        QTest::newRow("2 saved") << 2 << "collect_continue_blocked {" + version + ",\"saved_count\":2," + source + "}"
                                 << "Save 1 more design to continue." << 1 << false << false;
        QTest::newRow("3 saved") << 3 << "collect_reminder_viewed {\"kind\":\"save\"," + tail + "}" << "" << 0
                                 << true << false;
        QTest::newRow("5 saved") << 5 << "collect_reminder_viewed {\"kind\":\"save\"," + tail + "}" << "" << 0
                                 << true << false;
        QTest::newRow("10 saved")
            << 10 << "collect_step_transitioned {\"from_step\":\"save\"," + version + ",\"saved_count\":10," + source + ",\"to_step\":\"connect\"}"
            << "" << 0 << false << true;
    }

    void continueGate()
    {
        QFETCH(int, saved);
        QFETCH(QString, event);
        QFETCH(QString, notice);
        QFETCH(int, nudge);
        QFETCH(bool, reminder);
        QFETCH(bool, continues);
        StepFixture f;
        QList<StarterDesign> many;
        for (int i = 1; i <= 12; ++i)
            many.append(starter(i, QStringLiteral("D%1").arg(i)));
        f.service.designs = many;
        f.loaded();
        f.saveFirst(saved);
        f.clock.advance(3500);
        QTRY_COMPARE(f.step.notice(), QString());
        f.analytics = std::make_shared<RecordingAnalyticsClient>();
        Analytics::setClient(f.analytics);
        QSignalSpy continued(&f.step, &CollectStepController::continued);
        f.step.continueTapped();
        QCOMPARE(f.events(), QStringList{event});
        QCOMPARE(f.step.notice(), notice);
        QCOMPARE(f.step.nudge(), nudge);
        QCOMPARE(f.step.showReminder(), reminder);
        QCOMPARE(continued.size(), continues ? 1 : 0);
    }

    void reminderSheetTextsAndActions()
    {
        StepFixture f;
        f.loaded();
        f.saveFirst(1);
        QCOMPARE(f.step.reminderSkipTitle(), QStringLiteral("Skip for now · keep 1 design"));
        QCOMPARE(f.step.reminderProgress(), QStringLiteral("Just 9 more to reach 10"));
        f.step.toggle(2);
        QTRY_COMPARE(f.service.finishedWrites, 2);
        QCOMPARE(f.step.reminderSkipTitle(), QStringLiteral("Skip for now · keep 2 designs"));
        // The slots follow the grid's order, not the order of saving.
        QCOMPARE(f.step.reminderImages(), (QVariantList{starter(1, {}).item.imageURL().value_or(QUrl()),
                                                        starter(3, {}).item.imageURL().value_or(QUrl())}));
        f.step.setShowReminder(true);
        QSignalSpy continued(&f.step, &CollectStepController::continued);
        f.step.skipFromReminder();
        QVERIFY(!f.step.showReminder());
        QCOMPARE(continued.size(), 1);
        QVERIFY(!f.events().join(' ').contains("collect_step_transitioned"));
    }

    void skipReportsAndLeaves()
    {
        StepFixture f;
        f.loaded();
        f.saveFirst(2);
        f.analytics = std::make_shared<RecordingAnalyticsClient>();
        Analytics::setClient(f.analytics);
        QSignalSpy skipped(&f.step, &CollectStepController::skipped);
        f.step.skip();
        QCOMPARE(f.events(), QStringList{"collect_onboarding_skipped {\"annotated_design_count\":0," + version
                                         + ",\"saved_count\":2," + source + ",\"step\":\"save\",\"uploaded_count\":0}"});
        QCOMPARE(skipped.size(), 1);
        QCOMPARE(skipped.first().first().toBool(), true);
    }

    void aNewerNoticeRestartsTheTime()
    {
        StepFixture f;
        f.loaded();
        f.step.toggle(0);
        QTRY_COMPARE(f.step.notice(), QStringLiteral("Saved to My first collection."));
        f.clock.advance(3000);
        f.step.toggle(0);
        QTRY_COMPARE(f.step.notice(), QStringLiteral("Removed from this collection."));
        f.clock.advance(3000);
        ManualClock::flush();
        QCOMPARE(f.step.notice(), QStringLiteral("Removed from this collection."));
        f.clock.advance(500);
        QTRY_COMPARE(f.step.notice(), QString());
    }

    void olderPagesAdvanceByWholePages()
    {
        StepFixture f;
        f.loaded();
        QCOMPARE(f.step.footerState(), CollectStepController::FooterState::More);
        const QDateTime first = f.clock.now();
        f.service.older = OnboardingService::OlderPage{{starter(2, "Two"), starter(20, "Twenty")}, true};
        f.service.readGate.closed = true;
        f.step.loadMore();
        QCOMPARE(f.step.footerState(), CollectStepController::FooterState::Loading);
        f.step.loadMore(); // one page at a time
        f.service.readGate.open();
        QTRY_COMPARE(f.step.footerState(), CollectStepController::FooterState::More);
        QCOMPARE(f.tileNames(), (QStringList{"One", "Two", "Three", "Four", "Twenty"}));
        QCOMPARE(f.step.moreOffset(), 72);

        f.clock.advance(60'000);
        f.service.older = std::unexpected(LibraryFailure(BackendError::make(BackendErrorKind::Network, "down")));
        f.step.loadMore();
        QTRY_COMPARE(f.step.footerState(), CollectStepController::FooterState::Failed);
        QCOMPARE(f.step.moreError(), QStringLiteral("Couldn’t load more designs."));
        QCOMPARE(f.step.moreOffset(), 72);

        f.service.older = OnboardingService::OlderPage{{starter(20, "Twenty")}, false};
        f.step.loadMore();
        QTRY_COMPARE(f.step.footerState(), CollectStepController::FooterState::End);
        QCOMPARE(f.step.moreOffset(), 144);
        f.step.loadMore();
        QCOMPARE(f.service.olderReads, (QList<QPair<int, QDateTime>>{{0, first}, {72, first}, {72, first}}));
    }
};

QTEST_GUILESS_MAIN(TestCollectStep)
#include "tst_collectstep.moc"
