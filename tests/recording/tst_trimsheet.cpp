// The trim sheet's steps, texts, enabling rules, clip loading, Save to Videos, closing and
// analytics, on fake media tools and player, a manual clock and recorded analytics.
#include "AlertPresenter.h"
#include "ReferenceEntry.h"
#include "TrimSheetFixture.h"
#include "TrimTrackModel.h"

#include <QSignalSpy>
#include <QTest>

using namespace TrimSheetTest;

namespace {

const QString discarded = QStringLiteral("screen_recording_discarded");
const QString trimmedEvent = QStringLiteral("screen_recording_trimmed");
const QString flowStarted = QStringLiteral("upload_flow_started");

Collection collection(const QString &name)
{
    Collection c;
    c.id = QUuid::createUuid();
    c.name = name;
    return c;
}

} // namespace

class TestTrimSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // MARK: Loading

    void loadingSetsTheRange_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("isDevice");
        QTest::addColumn<double>("end");
        QTest::addColumn<double>("aspect");
        QTest::addColumn<QString>("platform");
        QTest::newRow("12 s display") << 12.0 << QSize(1920, 1080) << false << 12.0 << 1920.0 / 1080 << "desktop";
        QTest::newRow("95 s keeps the first 30") << 95.0 << QSize(1280, 720) << false << 30.0 << 1280.0 / 720 << "desktop";
        QTest::newRow("portrait device") << 8.0 << QSize(886, 1920) << true << 8.0 << 886.0 / 1920 << "ios";
        QTest::newRow("no picture size keeps 16:9") << 5.0 << QSize() << false << 5.0 << 16.0 / 9 << "desktop";
    }
    void loadingSetsTheRange()
    {
        QFETCH(double, seconds);
        QFETCH(QSize, size);
        QFETCH(bool, isDevice);
        QFETCH(double, end);
        QFETCH(double, aspect);
        QFETCH(QString, platform);
        Fixture f(QStringLiteral("device"), isDevice);
        f.media->probeAnswer = MediaProbe{seconds, size};
        TrimSheetModel &sheet = f.open();
        QCOMPARE(f.media->probed, QStringList{f.recordingPath});
        QCOMPARE(sheet.clip()->duration(), seconds);
        QCOMPARE(sheet.clip()->start(), 0.0);
        QCOMPARE(sheet.clip()->end(), end);
        QCOMPARE(sheet.clip()->aspect(), aspect);
        QCOMPARE(sheet.details()->platform(), platform);
        QCOMPARE(sheet.actions()->error(), QString());
        QVERIFY(sheet.actions()->canGoNext());
        QVERIFY(sheet.actions()->canSave());
        // Paused on its first frame, not stopped on a black picture.
        QCOMPARE(f.player->calls, (QStringList{"load vorla-recording.mov", "pause"}));
        // Ten frames from the middles of ten equal slices, at most 240 × 240, made in one go.
        QCOMPARE(f.media->frameRuns, 1);
        QCOMPARE(f.media->frameTimes.size(), 10);
        QCOMPARE(f.media->frameTimes.first(), seconds / 20);
        QCOMPARE(f.media->frameTimes.last(), 9.5 * seconds / 10);
        QCOMPARE(f.media->frameSizes.first(), QSize(240, 240));
        QCOMPARE(sheet.playhead()->frames().size(), 10);
    }

    void framesThatFailAreLeftOut()
    {
        Fixture f;
        f.media->failingFrames = {0, 4};
        TrimSheetModel &sheet = f.open();
        QCOMPARE(sheet.playhead()->frames().size(), 8);
    }

    void unreadableRecording()
    {
        Fixture f;
        f.media->probeAnswer = std::nullopt;
        TrimSheetModel &sheet = f.open();
        QCOMPARE(sheet.actions()->error(), QStringLiteral("This recording couldn’t be opened."));
        QCOMPARE(sheet.clip()->duration(), 0.0);
        QVERIFY(!sheet.actions()->canGoNext());
        QVERIFY(!sheet.actions()->canSave());
        QVERIFY(f.player->calls.isEmpty());
        QVERIFY(f.media->frameTimes.isEmpty());
        sheet.continueToDetails();
        sheet.saveToVideos();
        QCOMPARE(sheet.step(), TrimSheetModel::Step::Trim);
        QVERIFY(f.media->exports.isEmpty());
    }

    void beforeLoadingNothingGoesOn()
    {
        Fixture f;
        TrimSheetModel sheet(f.ports(), f.recording);
        QVERIFY(!sheet.actions()->canGoNext());
        QVERIFY(!sheet.actions()->canSave());
        QCOMPARE(sheet.title(), QStringLiteral("Trim recording"));
        QCOMPARE(sheet.subtitle(), QStringLiteral("Keep the part that shows the motion: 1 to 30 seconds. The "
                                                  "cover is the frame at the playhead."));
    }

    // MARK: Playback and texts

    void rangeAndPlayheadTexts_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<QString>("range");
        QTest::newRow("2.0 to 9.5") << 2.0 << 9.5 << QStringLiteral("0:02.0 – 0:09.5  ·  7.5 s");
        QTest::newRow("exactly one second") << 3.0 << 4.0 << QStringLiteral("0:03.0 – 0:04.0  ·  1.0 s");
        QTest::newRow("past a minute") << 61.25 << 83.5 << QStringLiteral("1:01.3 – 1:23.5  ·  22.3 s");
    }
    void rangeAndPlayheadTexts()
    {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(QString, range);
        Fixture f;
        f.media->probeAnswer = MediaProbe{95, QSize(1920, 1080)};
        TrimSheetModel &sheet = f.open();
        sheet.setRange(start, end);
        QCOMPARE(sheet.clip()->rangeText(), range);
        f.player->tick(83.5);
        QCOMPARE(sheet.playhead()->timeText(), QStringLiteral("1:23.5"));
    }

    void playbackLoopsInsideTheRange()
    {
        Fixture f;
        TrimSheetModel &sheet = f.open();
        sheet.setRange(2, 6);
        f.player->calls.clear();
        QCOMPARE(sheet.playhead()->playHelp(), QStringLiteral("Play the clip  space"));
        // The playhead before the range: play starts from the range's start.
        sheet.togglePlayback();
        QCOMPARE(f.player->calls, (QStringList{"pause", "seek 2", "play"}));
        QVERIFY(sheet.playhead()->isPlaying());
        QCOMPARE(sheet.playhead()->playHelp(), QStringLiteral("Pause  space"));
        f.player->calls.clear();
        f.player->tick(4);
        QCOMPARE(sheet.playhead()->time(), 4.0);
        QVERIFY(f.player->calls.isEmpty());
        f.player->tick(6);
        QCOMPARE(f.player->calls, QStringList{"seek 2"});
        QVERIFY(sheet.playhead()->isPlaying());
        // A scrub stops playback at the exact frame.
        f.player->calls.clear();
        sheet.seek(5.5);
        QCOMPARE(f.player->calls, (QStringList{"pause", "seek 5.5"}));
        QVERIFY(!sheet.playhead()->isPlaying());
        QCOMPARE(sheet.playhead()->time(), 5.5);
        // Paused ticks never loop.
        f.player->calls.clear();
        f.player->tick(7);
        QVERIFY(f.player->calls.isEmpty());
    }

    // MARK: Next and Back

    void nextReportsTheTrim_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<bool>("trimmed");
        QTest::addColumn<double>("kept");
        QTest::newRow("whole recording") << 0.0 << 10.0 << false << 10.0;
        QTest::newRow("start 0.06") << 0.06 << 10.0 << true << 9.9;
        QTest::newRow("start 0.05") << 0.05 << 10.0 << false << 10.0;
        QTest::newRow("end 0.06 before the end") << 0.0 << 9.94 << true << 9.9;
        QTest::newRow("kept 1.25 rounds away from zero") << 2.0 << 3.25 << true << 1.3;
    }
    void nextReportsTheTrim()
    {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(bool, trimmed);
        QFETCH(double, kept);
        Fixture f;
        f.media->probeAnswer = MediaProbe{10, QSize(1920, 1080)};
        TrimSheetModel &sheet = f.open();
        sheet.setRange(start, end);
        sheet.continueToDetails();
        const QVariantMap properties = f.lastProperties(trimmedEvent);
        QCOMPARE(properties.value("trimmed").toBool(), trimmed);
        QCOMPARE(properties.value("original_seconds").toDouble(), 10.0);
        QCOMPARE(properties.value("kept_seconds").toDouble(), kept);
        QCOMPARE(properties.value("mode").toString(), QStringLiteral("display"));
        QCOMPARE(properties.value("platform").toString(), QStringLiteral("macos"));
    }

    void nextBackNextStartsTheFlowOnce()
    {
        Fixture f{QString()};
        TrimSheetModel &sheet = f.open();
        QSignalSpy focus(&sheet, &TrimSheetModel::nameFocusRequested);
        sheet.continueToDetails();
        QCOMPARE(sheet.step(), TrimSheetModel::Step::Details);
        QCOMPARE(sheet.title(), QStringLiteral("Add to Vorla"));
        QCOMPARE(sheet.subtitle(), QStringLiteral("Name it so you and your AI tools can find it."));
        QCOMPARE(focus.size(), 0); // on the next turn of the event loop
        QTRY_COMPARE(focus.size(), 1);
        sheet.goBack();
        QCOMPARE(sheet.step(), TrimSheetModel::Step::Trim);
        sheet.continueToDetails();
        QCOMPARE(f.eventNames(), (QStringList{trimmedEvent, flowStarted, trimmedEvent}));
        const QVariantMap started = f.lastProperties(flowStarted);
        QCOMPARE(started.value("media").toString(), QStringLiteral("motion"));
        QCOMPARE(started.value("via").toString(), QStringLiteral("macos_recording"));
        QVERIFY(!started.contains("mode"));
        QVERIFY(started.contains("app_version"));
        // The sheet's own events carry the mode, "unknown" when the recording has none.
        QCOMPARE(f.lastProperties(trimmedEvent).value("mode").toString(), QStringLiteral("unknown"));
    }

    void nextTakesTheCoverAtThePlayhead_data()
    {
        QTest::addColumn<double>("playhead");
        QTest::addColumn<double>("cover");
        QTest::newRow("before the range") << 1.0 << 0.0;
        QTest::newRow("inside") << 4.5 << 2.5;
        QTest::newRow("after the range") << 11.0 << 4.0;
    }
    void nextTakesTheCoverAtThePlayhead()
    {
        QFETCH(double, playhead);
        QFETCH(double, cover);
        Fixture f;
        TrimSheetModel &sheet = f.open();
        sheet.setRange(2, 6);
        sheet.togglePlayback();
        f.player->tick(playhead);
        f.player->calls.clear();
        f.media->frameTimes.clear();
        sheet.continueToDetails();
        QCOMPARE(sheet.clip()->cover(), cover);
        QVERIFY(!sheet.playhead()->isPlaying());
        QCOMPARE(f.player->calls, QStringList{"pause"});
        // The cover frame is rendered from the recording at start + cover.
        QCOMPARE(f.media->frameTimes, QList<double>{2 + cover});
        QCOMPARE(f.media->frameSizes.last(), QSize(900, 900));
        QVERIFY(!sheet.clip()->coverImage().isNull());
    }

    void nextClearsTheErrorAndBackKeepsEverything()
    {
        Fixture f;
        f.media->exportSucceeds = false;
        TrimSheetModel &sheet = f.open();
        sheet.saveToVideos();
        QVERIFY(!sheet.actions()->error().isEmpty());
        sheet.setRange(1, 5);
        sheet.details()->setName(QStringLiteral("Demo"));
        sheet.continueToDetails();
        QCOMPARE(sheet.actions()->error(), QString());
        sheet.goBack();
        QCOMPARE(sheet.clip()->start(), 1.0);
        QCOMPARE(sheet.clip()->end(), 5.0);
        QCOMPARE(sheet.details()->name(), QStringLiteral("Demo"));
    }

    // MARK: Save to Videos

    void saveWritesTheKeptRange()
    {
        Fixture f(QStringLiteral("area"));
        f.media->probeAnswer = MediaProbe{20, QSize(1920, 1080)};
        TrimSheetModel &sheet = f.open();
        sheet.setRange(1.24, 3.0);
        QSignalSpy working(sheet.actions(), &TrimSheetActions::isWorkingChanged);
        sheet.saveToVideos();
        QCOMPARE(f.media->exports.size(), 1);
        const FakeMediaTools::Export &written = f.media->exports.first();
        QCOMPARE(written.input, f.recordingPath);
        QCOMPARE(written.start, 744);
        QCOMPARE(written.end, 1800);
        const QString expected = f.videosFolder() + QStringLiteral("/Vorla recording 2026-03-07 at 09.05.07.mov");
        QCOMPARE(written.output, expected);
        QCOMPARE(working.size(), 2);
        QCOMPARE(sheet.step(), TrimSheetModel::Step::Saved);
        QCOMPARE(sheet.title(), QStringLiteral("Saved to Videos"));
        QCOMPARE(sheet.subtitle(), QString());
        QCOMPARE(sheet.outcome()->savedPath(), expected);
        QCOMPARE(sheet.outcome()->savedFileName(), QStringLiteral("Vorla recording 2026-03-07 at 09.05.07.mov"));
        QCOMPARE(sheet.outcome()->kind(), TrimOutcome::Kind::SavedFile);
        QVERIFY(!sheet.actions()->isWorking());
        QVERIFY(QFile::exists(expected));
        QCOMPARE(f.eventNames(), QStringList{"screen_recording_saved_to_file"});
        const QVariantMap saved = f.lastProperties("screen_recording_saved_to_file");
        QCOMPARE(saved.value("kept_seconds").toDouble(), 1.8);
        QCOMPARE(saved.value("mode").toString(), QStringLiteral("area"));
        sheet.showInFileManager();
        QCOMPARE(f.revealed, QStringList{expected});
        // Done after saving sends no discard; the saved clip stays, the recording goes.
        sheet.close();
        sheet.handleDisappear();
        QCOMPARE(f.eventNames(), QStringList{"screen_recording_saved_to_file"});
        QVERIFY(QFile::exists(expected));
        QVERIFY(!QFile::exists(f.recordingPath));
    }

    void saveNeverOverwrites()
    {
        Fixture f;
        f.open().saveToVideos();
        TrimSheetModel second(f.ports(), f.recording);
        second.appear();
        second.saveToVideos();
        QCOMPARE(f.media->exports.size(), 2);
        QCOMPARE(QFileInfo(f.media->exports.at(1).output).fileName(),
                 QStringLiteral("Vorla recording 2026-03-07 at 09.05.07 2.mov"));
        QCOMPARE(QFileInfo(TrimSheetModel::savePath(f.videosFolder(), f.clock.now())).fileName(),
                 QStringLiteral("Vorla recording 2026-03-07 at 09.05.07 3.mov"));
    }

    void saveRunsOnceAtATime()
    {
        Fixture f;
        f.media->exportMs = 2000;
        TrimSheetModel &sheet = f.open();
        sheet.togglePlayback();
        sheet.saveToVideos();
        QVERIFY(sheet.actions()->isWorking());
        QVERIFY(!sheet.playhead()->isPlaying());
        QVERIFY(!sheet.actions()->canSave());
        QVERIFY(!sheet.actions()->canGoNext());
        sheet.saveToVideos();
        sheet.continueToDetails();
        QCOMPARE(f.media->exports.size(), 1);
        QCOMPARE(sheet.step(), TrimSheetModel::Step::Trim);
        f.clock.advance(2000);
        QCOMPARE(sheet.step(), TrimSheetModel::Step::Saved);
    }

    void failedSave_data()
    {
        QTest::addColumn<bool>("folderBlocked");
        QTest::newRow("export fails") << false;
        QTest::newRow("folder cannot be made") << true;
    }
    void failedSave()
    {
        QFETCH(bool, folderBlocked);
        Fixture f;
        if (folderBlocked) {
            QFile blocker(f.dir.filePath(QStringLiteral("Videos")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        f.media->exportSucceeds = false;
        TrimSheetModel &sheet = f.open();
        sheet.saveToVideos();
        QCOMPARE(sheet.actions()->error(), QStringLiteral("Couldn’t save the clip. Please try again."));
        QCOMPARE(sheet.step(), TrimSheetModel::Step::Trim);
        QCOMPARE(sheet.outcome()->kind(), TrimOutcome::Kind::None);
        QVERIFY(!sheet.actions()->isWorking());
        QVERIFY(sheet.actions()->canSave());
        QCOMPARE(f.media->exports.size(), folderBlocked ? 0 : 1);
        if (!folderBlocked) // the partial file the export left is gone
            QVERIFY(QDir(f.videosFolder()).isEmpty());
        QVERIFY(f.eventNames().isEmpty());
        // Closing afterwards is a discard from the trim step.
        sheet.handleDisappear();
        QCOMPARE(f.eventNames(), QStringList{discarded});
        QCOMPARE(f.lastProperties(discarded).value("step").toString(), QStringLiteral("trim"));
    }

    void closingMidExportRemovesTheRecordingAfterTheExport()
    {
        Fixture f;
        f.media->exportMs = 3000;
        f.open().saveToVideos();
        f.sheet->close();
        f.sheet.reset(); // the main window takes the sheet away
        QVERIFY(QFile::exists(f.recordingPath));
        QVERIFY(f.removed.isEmpty());
        f.clock.advance(3000);
        QVERIFY(f.media->inputExistedAtEnd);
        QCOMPARE(f.removed, QStringList{"vorla-recording.mov"});
        QVERIFY(!QFile::exists(f.recordingPath));
        QVERIFY(QFile::exists(f.media->exports.first().output));
        QCOMPARE(f.eventNames(), (QStringList{discarded, "screen_recording_saved_to_file"}));
    }

    // MARK: Closing

    void closingRecordsWhatWasLeft_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QVariantMap>("properties");
        QTest::newRow("trim") << "trim" << QStringList{discarded}
                              << QVariantMap{{"step", "trim"}, {"mode", "window"}};
        QTest::newRow("details") << "details" << QStringList{trimmedEvent, flowStarted, discarded}
                                 << QVariantMap{{"step", "details"}, {"mode", "window"}};
        QTest::newRow("done") << "done" << QStringList{discarded} << QVariantMap{{"step", "done"}, {"mode", "window"}};
    }
    void closingRecordsWhatWasLeft()
    {
        QFETCH(QString, step);
        QFETCH(QStringList, events);
        QFETCH(QVariantMap, properties);
        Fixture f(QStringLiteral("window"));
        TrimSheetModel &sheet = f.open();
        if (step == QLatin1String("details"))
            sheet.continueToDetails();
        if (step == QLatin1String("done"))
            sheet.showDone({QUuid::createUuid(), std::nullopt});
        QSignalSpy dismiss(&sheet, &TrimSheetModel::dismissRequested);
        sheet.close();
        QCOMPARE(dismiss.size(), 1);
        QVERIFY(QFile::exists(f.recordingPath)); // until the sheet has gone
        f.player->calls.clear();
        sheet.handleDisappear();
        sheet.handleDisappear();
        QCOMPARE(f.eventNames(), events);
        const QVariantMap sent = f.lastProperties(discarded);
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            QCOMPARE(sent.value(it.key()), it.value());
        QCOMPARE(f.player->calls, (QStringList{"pause", "stop"}));
        QVERIFY(!QFile::exists(f.recordingPath));
    }

    // Discard asks first: "Cancel" keeps the sheet and the recording, "Discard" takes it down.
    void discardAsksFirst()
    {
        Fixture f;
        TrimSheetModel &sheet = f.open();
        AlertPresenter alerts;
        sheet.setAlerts(&alerts);
        QSignalSpy dismiss(&sheet, &TrimSheetModel::dismissRequested);
        sheet.discard();
        QVERIFY(alerts.isPresenting());
        QCOMPARE(alerts.title(), "Discard this recording?");
        QCOMPARE(alerts.message(), "It hasn’t been saved or uploaded, and it can’t be brought back.");
        QCOMPARE(alerts.buttonsForView().size(), 2);
        QCOMPARE(alerts.buttonsForView().at(1).toMap().value("title").toString(), "Discard");
        alerts.dismiss(); // Cancel
        QTRY_VERIFY(!alerts.isPresenting());
        QCoreApplication::processEvents();
        QCOMPARE(dismiss.size(), 0);
        QVERIFY(QFile::exists(f.recordingPath));

        sheet.discard();
        alerts.answer(1);
        QTRY_COMPARE(dismiss.size(), 1);
        sheet.handleDisappear();
        QVERIFY(!QFile::exists(f.recordingPath));
    }

    void sheetDestroyedWithoutClosingStillCleansUp()
    {
        Fixture f;
        f.open();
        f.sheet.reset();
        QCOMPARE(f.eventNames(), QStringList{discarded});
        QVERIFY(!QFile::exists(f.recordingPath));
    }

    // MARK: Done and saved steps

    void doneCoverBox_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::newRow("aspect 4") << QSize(400, 100) << 340.0 << 85.0;
        QTest::newRow("aspect 0.5625") << QSize(1080, 1920) << 168.75 << 300.0;
        QTest::newRow("aspect 0.05") << QSize(50, 1000) << 30.0 << 300.0;
        QTest::newRow("aspect 0.1") << QSize(100, 1000) << 30.0 << 300.0;
    }
    void doneCoverBox()
    {
        QFETCH(QSize, size);
        QFETCH(double, width);
        QFETCH(double, height);
        Fixture f;
        f.media->probeAnswer = MediaProbe{10, size};
        TrimSheetModel &sheet = f.open();
        QCOMPARE(sheet.clip()->coverBoxWidth(), width);
        QCOMPARE(sheet.clip()->coverBoxHeight(), height);
    }

    void doneTitle_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("chosen");
        QTest::addColumn<bool>("unknownChosen");
        QTest::addColumn<QString>("title");
        QTest::newRow("one") << QStringList{"Boards", "Type"} << QList<int>{0} << false
                             << QStringLiteral("Uploaded and saved to “Boards”");
        QTest::newRow("none") << QStringList{"Boards"} << QList<int>{} << false << QStringLiteral("Uploaded and saved");
        QTest::newRow("two") << QStringList{"Boards", "Type"} << QList<int>{0, 1} << false
                             << QStringLiteral("Uploaded and saved");
        QTest::newRow("one and an unknown id") << QStringList{"Boards", "Type"} << QList<int>{1} << true
                                               << QStringLiteral("Uploaded and saved to “Type”");
    }
    void doneTitle()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<int>, chosen);
        QFETCH(bool, unknownChosen);
        QFETCH(QString, title);
        Fixture f;
        TrimSheetModel &sheet = f.open();
        QList<Collection> collections;
        for (const QString &name : names)
            collections.append(collection(name));
        QSet<QUuid> ids;
        for (int index : chosen)
            ids.insert(collections.at(index).id);
        if (unknownChosen)
            ids.insert(QUuid::createUuid());
        sheet.collections()->setCollections(collections);
        sheet.collections()->setChosen(ids);
        QCOMPARE(sheet.outcome()->doneTitle(), title);
    }

    void doneVisibilityAndShareLink_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<bool>("isPublic");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("text");
        const QString publicText = QStringLiteral("Vorla pulled out the colors, type and motion. Once it’s reviewed, "
                                                  "it shows in Discover and your link opens for anyone.");
        QTest::newRow("ana") << "ana" << true << "http://127.0.0.1:54321/ana/6f1c2d3e-4b5a-4c6d-8e7f-a1b2c3d4e5f6"
                             << publicText;
        QTest::newRow("no username") << "" << true << "" << publicText;
        QTest::newRow("private") << "ana" << false << "http://127.0.0.1:54321/ana/6f1c2d3e-4b5a-4c6d-8e7f-a1b2c3d4e5f6"
                                 << QStringLiteral("Vorla pulled out the colors, type and motion. It’s private, so "
                                                   "only you can see it.");
    }
    void doneVisibilityAndShareLink()
    {
        QFETCH(QString, username);
        QFETCH(bool, isPublic);
        QFETCH(QString, link);
        QFETCH(QString, text);
        Fixture f;
        TrimSheetModel &sheet = f.open();
        sheet.setUsername(username);
        sheet.details()->setIsPublic(isPublic);
        sheet.showDone({QUuid(QStringLiteral("{6F1C2D3E-4B5A-4C6D-8E7F-A1B2C3D4E5F6}")), std::nullopt});
        QCOMPARE(sheet.outcome()->shareUrl().toString(), link);
        QCOMPARE(sheet.outcome()->doneText(), text);
        sheet.trackShared();
        QCOMPARE(f.eventNames(), QStringList{"upload_shared"});
        const QVariantMap shared = f.lastProperties("upload_shared");
        QCOMPARE(shared.value("destination").toString(), QStringLiteral("inspiration"));
        QCOMPARE(shared.value("saved").toInt(), 1);
        QCOMPARE(shared.value("media").toString(), QStringLiteral("motion"));
        QCOMPARE(shared.value("via").toString(), QStringLiteral("macos_recording"));
        QVERIFY(!shared.contains("mode"));
    }

    void doneShowsTheCheckAfterADelay()
    {
        Fixture f;
        TrimSheetModel &sheet = f.open();
        sheet.showDone({QUuid::createUuid(), std::nullopt});
        QCOMPARE(sheet.step(), TrimSheetModel::Step::Done);
        QCOMPARE(sheet.title(), QStringLiteral("Add to Vorla"));
        f.clock.advance(949);
        QVERIFY(!sheet.outcome()->showsCheck());
        f.clock.advance(1);
        QVERIFY(sheet.outcome()->showsCheck());
    }

    void openBuildsTheReferenceEntry_data()
    {
        QTest::addColumn<QString>("poster");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("version");
        QTest::newRow("motion poster") << "motion/abc/v3.jpg" << "ana" << "v3";
        QTest::newRow("still poster, no username") << "screens/abc.png" << "" << "";
    }
    void openBuildsTheReferenceEntry()
    {
        QFETCH(QString, poster);
        QFETCH(QString, username);
        QFETCH(QString, version);
        Fixture f;
        TrimSheetModel &sheet = f.open();
        sheet.details()->setName(QStringLiteral("Demo"));
        sheet.setUsername(username);
        const QUuid id = QUuid::createUuid();
        sheet.showDone({id, poster});
        QList<QString> order;
        QVariant posted;
        connect(&sheet, &TrimSheetModel::dismissRequested, this, [&] { order.append("dismiss"); });
        f.notifications.observe(QStringLiteral("vorlaOpenReferenceEntry"), this, [&](const QVariant &object) {
            order.append("open");
            posted = object;
        });
        sheet.openResult();
        QCOMPARE(order, (QList<QString>{"dismiss", "open"}));
        const ReferenceEntry entry = posted.value<ReferenceEntry>();
        QCOMPARE(entry.id, id);
        QCOMPARE(entry.name, QStringLiteral("Demo"));
        QCOMPARE(entry.screenshotPath, std::optional<QString>(poster));
        QCOMPARE(entry.authorUsername, username.isEmpty() ? std::nullopt : std::optional<QString>(username));
        QCOMPARE(entry.motionVersion, version.isEmpty() ? std::nullopt : std::optional<QString>(version));
        QCOMPARE(entry.origin, QStringLiteral("Upload"));
        QVERIFY(!entry.opensAnnotations);
        QVERIFY(!entry.authorDisplayName && !entry.motionDurationMs && !entry.motionAspect);
    }

    void recordAnotherOpensTheBarAfterTheSheet()
    {
        Fixture f;
        TrimSheetModel &sheet = f.open();
        sheet.showDone({QUuid::createUuid(), std::nullopt});
        QSignalSpy dismiss(&sheet, &TrimSheetModel::dismissRequested);
        sheet.recordAnother();
        QCOMPARE(dismiss.size(), 1);
        f.sheet.reset();
        f.clock.advance(349);
        QCOMPARE(f.recordAnotherCount, 0);
        f.clock.advance(1);
        QCOMPARE(f.recordAnotherCount, 1);
    }

    // MARK: Details and uploading

    void uploadNeedsAName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("three spaces") << "   " << false;
        QTest::newRow("spaces and a tab") << " \t " << false;
        QTest::newRow("letters with spaces around") << "  Demo  " << true;
    }
    void uploadNeedsAName()
    {
        QFETCH(QString, name);
        QFETCH(bool, enabled);
        Fixture f;
        TrimSheetModel &sheet = f.open();
        sheet.details()->setName(name);
        QCOMPARE(sheet.actions()->canUpload(), enabled);
    }

    void collectionsLabel_data()
    {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("label");
        QTest::newRow("none") << 0 << QStringLiteral("None");
        QTest::newRow("one") << 1 << QStringLiteral("Boards");
        QTest::newRow("two") << 2 << QStringLiteral("2 collections");
    }
    void collectionsLabel()
    {
        QFETCH(int, chosen);
        QFETCH(QString, label);
        Fixture f;
        TrimSheetModel &sheet = f.open();
        const QList<Collection> collections{collection("Boards"), collection("Type"), collection("Motion")};
        QSet<QUuid> ids{QUuid::createUuid()}; // an id that is not among the collections never counts
        for (int i = 0; i < chosen; ++i)
            ids.insert(collections.at(i).id);
        sheet.collections()->setCollections(collections);
        sheet.collections()->setChosen(ids);
        QCOMPARE(sheet.collections()->label(), label);
    }

    void thumbnailWidth_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("width");
        QTest::newRow("aspect 0.46") << QSize(460, 1000) << 54.0;
        QTest::newRow("aspect 2.4") << QSize(2400, 1000) << 170.0;
        QTest::newRow("aspect 1") << QSize(1000, 1000) << 96.0;
    }
    void thumbnailWidth()
    {
        QFETCH(QSize, size);
        QFETCH(double, width);
        Fixture f;
        f.media->probeAnswer = MediaProbe{10, size};
        QCOMPARE(f.open().clip()->thumbnailWidth(), width);
    }

    void uploadingStage_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("percentText");
        QTest::addColumn<bool>("bar");
        QTest::addColumn<double>("progress");
        QTest::newRow("preparing") << int(MotionUploadStage::Kind::preparing) << 0 << "Uploading your video" << 0 << ""
                                   << true << 0.0;
        QTest::newRow("uploading 42") << int(MotionUploadStage::Kind::uploading) << 42 << "Uploading your video" << 0
                                      << "42%" << true << 0.42;
        QTest::newRow("processing") << int(MotionUploadStage::Kind::processing) << 0 << "Preparing your video" << 1 << ""
                                    << false << 0.0;
        QTest::newRow("analyzing") << int(MotionUploadStage::Kind::analyzing) << 0 << "Vorlaing your video" << 2 << ""
                                   << false << 0.0;
    }
    void uploadingStage()
    {
        QFETCH(int, kind);
        QFETCH(int, percent);
        QFETCH(QString, title);
        QFETCH(int, row);
        QFETCH(QString, percentText);
        QFETCH(bool, bar);
        QFETCH(double, progress);
        Fixture f;
        TrimSheetModel &sheet = f.open();
        sheet.uploading()->setStage(MotionUploadStage::uploading(1));
        sheet.uploading()->setStage({MotionUploadStage::Kind(kind), percent});
        QCOMPARE(sheet.uploading()->stageTitle(), title);
        QCOMPARE(sheet.uploading()->currentUploadStep(), row);
        QCOMPARE(sheet.uploading()->percentText(), percentText);
        QCOMPARE(sheet.uploading()->showsProgress(), bar);
        QCOMPARE(sheet.uploading()->progress(), progress);
    }

    // MARK: Trim track

    void trimTrackDrags_data()
    {
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<QString>("handle");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("newStart");
        QTest::addColumn<double>("newEnd");
        QTest::addColumn<double>("scrub");
        QTest::newRow("start past the end stops a second before") << 60.0 << 10.0 << 20.0 << "start" << 250.0 << 19.0 << 20.0 << 19.0;
        QTest::newRow("end beyond 30 s pulls the start") << 60.0 << 19.0 << 20.0 << "end" << 550.0 << 25.0 << 55.0 << 55.0;
        QTest::newRow("start before the strip") << 60.0 << 10.0 << 20.0 << "start" << -50.0 << 0.0 << 20.0 << 0.0;
        QTest::newRow("start far left pulls the end") << 60.0 << 25.0 << 55.0 << "start" << -50.0 << 0.0 << 30.0 << 0.0;
        QTest::newRow("end past the start stops a second after") << 60.0 << 10.0 << 20.0 << "end" << 0.0 << 10.0 << 11.0 << 11.0;
        QTest::newRow("end beyond the strip") << 60.0 << 40.0 << 50.0 << "end" << 700.0 << 40.0 << 60.0 << 60.0;
        QTest::newRow("0.4 s recording, start") << 0.4 << 0.0 << 0.4 << "start" << 300.0 << 0.0 << 0.4 << 0.0;
        QTest::newRow("0.4 s recording, end") << 0.4 << 0.0 << 0.4 << "end" << -300.0 << 0.0 << 0.4 << 0.4;
    }
    void trimTrackDrags()
    {
        QFETCH(double, duration);
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(QString, handle);
        QFETCH(double, x);
        QFETCH(double, newStart);
        QFETCH(double, newEnd);
        QFETCH(double, scrub);
        TrimTrackModel track;
        track.setDuration(duration);
        track.setStart(start);
        track.setEnd(end);
        track.setTrackWidth(600);
        QSignalSpy scrubbed(&track, &TrimTrackModel::scrubbed);
        QSignalSpy edited(&track, &TrimTrackModel::rangeEdited);
        if (handle == QLatin1String("start"))
            track.moveStart(x);
        else
            track.moveEnd(x);
        QCOMPARE(track.start(), newStart);
        QCOMPARE(track.end(), newEnd);
        QCOMPARE(scrubbed.size(), 1);
        QCOMPARE(scrubbed.first().first().toDouble(), scrub);
        QCOMPARE(edited.size(), 1);
        QCOMPARE(edited.first().at(0).toDouble(), newStart);
        QCOMPARE(edited.first().at(1).toDouble(), newEnd);
    }

    void trimTrackGeometry()
    {
        TrimTrackModel track;
        QCOMPARE(track.xOf(10), 0.0); // no duration yet
        track.setDuration(60);
        track.setTrackWidth(600);
        track.setStart(10);
        track.setEnd(20);
        QCOMPARE(track.startX(), 100.0);
        QCOMPARE(track.endX(), 200.0);
        track.setTrackWidth(0);
        QCOMPARE(track.trackWidth(), 1.0);
    }

    void trimTrackEditsReachTheSheet()
    {
        Fixture f;
        f.media->probeAnswer = MediaProbe{60, QSize(1920, 1080)};
        TrimSheetModel &sheet = f.open();
        TrimTrackModel track;
        track.setDuration(sheet.clip()->duration());
        track.setStart(10);
        track.setEnd(20);
        track.setTrackWidth(600);
        connect(&track, &TrimTrackModel::rangeEdited, &sheet, &TrimSheetModel::setRange);
        connect(&track, &TrimTrackModel::scrubbed, &sheet, &TrimSheetModel::seek);
        f.player->calls.clear();
        track.moveStart(250);
        QCOMPARE(sheet.clip()->start(), 19.0);
        QCOMPARE(sheet.clip()->end(), 20.0);
        QCOMPARE(sheet.playhead()->time(), 19.0);
        QCOMPARE(f.player->calls, (QStringList{"pause", "seek 19"}));
    }
};

QTEST_MAIN(TestTrimSheet)
#include "tst_trimsheet.moc"
