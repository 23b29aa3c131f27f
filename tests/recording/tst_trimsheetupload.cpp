// The trim sheet's details and uploading steps and its upload run, on fake media tools, a fake
// upload and collection service, a manual clock and recorded analytics.
#include "MotionUploadJob.h"
#include "TrimSheetFixture.h"
#include "UuidText.h"

#include <QRegularExpression>
#include <QTest>

using namespace TrimSheetTest;

namespace {

const QUuid boards(QStringLiteral("{11111111-1111-4111-8111-111111111111}"));
const QUuid type(QStringLiteral("{22222222-2222-4222-8222-222222222222}"));

Collection named(const QUuid &id, const QString &name)
{
    Collection collection;
    collection.id = id;
    collection.name = name;
    return collection;
}

// The properties of `sent` that `wanted` names: the common properties travel along.
QVariantMap only(const QVariantMap &sent, const QVariantMap &wanted)
{
    QVariantMap picked;
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        if (sent.contains(it.key()))
            picked.insert(it.key(), sent.value(it.key()));
    }
    return picked;
}

// The sheet on the details step with a name, the user's two collections loaded.
TrimSheetModel &detailsStep(Fixture &f, const QString &name = QStringLiteral("Demo"))
{
    f.uploads->collectionsAnswer = QList<Collection>{named(boards, QStringLiteral("Boards")),
                                                     named(type, QStringLiteral("Type"))};
    TrimSheetModel &sheet = f.open();
    sheet.continueToDetails();
    sheet.details()->setName(name);
    return sheet;
}

} // namespace

class TestTrimSheetUpload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void uploadSendsTheTrimmedNameAndKeptRange_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<double>("playhead");
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("cover");
        QTest::addColumn<double>("seconds");
        QTest::newRow("2.34 to 9.0, cover at the start") << 2.34 << 9.0 << 1.0 << 6.66 << 0.0 << 6.7;
        QTest::newRow("0 to 10, cover at 4") << 0.0 << 10.0 << 4.0 << 10.0 << 4.0 << 10.0;
    }
    void uploadSendsTheTrimmedNameAndKeptRange()
    {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(double, playhead);
        QFETCH(double, duration);
        QFETCH(double, cover);
        QFETCH(double, seconds);
        Fixture f(QStringLiteral("window"));
        f.uploads->collectionsAnswer = QList<Collection>{named(boards, QStringLiteral("Boards"))};
        TrimSheetModel &sheet = f.open();
        sheet.setRange(start, end);
        sheet.seek(playhead);
        sheet.continueToDetails();
        sheet.details()->setName(QStringLiteral("  Demo  "));
        sheet.details()->setSource(QStringLiteral(" Linear"));
        sheet.collections()->choose(UuidText::lower(boards), true);
        f.player->calls.clear();
        sheet.upload();

        QCOMPARE(sheet.details()->name(), QStringLiteral("Demo"));
        QCOMPARE(sheet.step(), TrimSheetModel::Step::Uploading);
        QCOMPARE(sheet.outcome()->kind(), TrimOutcome::Kind::Uploading);
        QVERIFY(sheet.actions()->isWorking());
        QVERIFY(!sheet.actions()->canUpload());
        // The kept range goes to a temporary clip, which the service reads.
        QCOMPARE(f.media->exports.size(), 1);
        QCOMPARE(f.media->exports.first().input, f.recordingPath);
        QCOMPARE(f.media->exports.first().start, std::llround(start * 600));
        QCOMPARE(f.media->exports.first().end, std::llround(end * 600));
        const QString clip = f.media->exports.first().output;
        QCOMPARE(QFileInfo(clip).path(), f.temporaryFolder());
        QVERIFY2(QRegularExpression(QStringLiteral("^vorla-upload-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-"
                                                   "[0-9A-F]{12}\\.mov$"))
                     .match(QFileInfo(clip).fileName())
                     .hasMatch(),
                 qPrintable(clip));
        QCOMPARE(f.uploads->calls.size(), 1);
        const FakeUpload::Call call = f.uploads->calls.first();
        QCOMPARE(call.path, clip);
        QVERIFY(call.clipExisted);
        QCOMPARE(call.clipMode, 0600); // readable by the user alone, like the recording
        QCOMPARE(call.details.name, QStringLiteral("Demo"));
        QCOMPARE(call.details.source, QStringLiteral(" Linear"));
        QCOMPARE(call.details.platform, QStringLiteral("desktop"));
        QCOMPARE(call.details.workType, QStringLiteral("shipped"));
        QCOMPARE(call.details.destination, QStringLiteral("inspiration"));
        QVERIFY(call.details.isPublic);
        QVERIFY(qAbs(call.duration - duration) < 1e-9);
        QCOMPARE(call.cover, cover);
        {
        const QVariantMap wanted{{"via", "macos_recording"}, {"mode", "window"}, {"seconds", seconds},
                              {"platform", "desktop"}, {"work_type", "shipped"}, {"is_public", true},
                              {"collections_count", 1}, {"has_source", true}};
        QCOMPARE(only(f.lastProperties(QStringLiteral("motion_upload_started")), wanted), wanted);
        }
        // The clip plays inside the kept range while the upload runs.
        QCOMPARE(f.player->calls, (QStringList{"pause", QStringLiteral("seek %1").arg(start), "play"}));
        QVERIFY(sheet.playhead()->isPlaying());

        f.clock.advance(1000);
        QCOMPARE(sheet.step(), TrimSheetModel::Step::Done);
        QVERIFY(!QFile::exists(clip));
        QVERIFY(f.temporaryClips().isEmpty());
    }

    void blankNameOrARunningUploadStartsNothing()
    {
        Fixture f;
        TrimSheetModel &sheet = detailsStep(f, QStringLiteral(" \t "));
        sheet.upload();
        QVERIFY(f.media->exports.isEmpty());
        QCOMPARE(sheet.step(), TrimSheetModel::Step::Details);
        sheet.details()->setName(QStringLiteral("Demo"));
        f.media->exportMs = 500;
        sheet.upload();
        sheet.upload();
        QCOMPARE(f.media->exports.size(), 1);
        QCOMPARE(sheet.step(), TrimSheetModel::Step::Details); // still writing the clip
        f.clock.advance(500);
        QCOMPARE(sheet.step(), TrimSheetModel::Step::Uploading);
        QCOMPARE(f.uploads->calls.size(), 1);
    }

    void successAddsToCollectionsThenTellsTheLibrary_data()
    {
        QTest::addColumn<QList<QUuid>>("chosen");
        QTest::addColumn<bool>("addSucceeds");
        QTest::addColumn<QStringList>("posted");
        QTest::addColumn<QString>("title");
        const QString before = QStringLiteral(" after screen_recording_trimmed,upload_flow_started,motion_upload_started");
        QTest::newRow("none") << QList<QUuid>{} << true << QStringList{"cloudLibraryDidRefresh" + before}
                              << QStringLiteral("Uploaded and saved");
        QTest::newRow("two") << QList<QUuid>{boards, type} << true
                             << QStringList{"libraryCollectionsDidChange" + before, "cloudLibraryDidRefresh" + before}
                             << QStringLiteral("Uploaded and saved");
        QTest::newRow("one that fails") << QList<QUuid>{type} << false
                                        << QStringList{"libraryCollectionsDidChange" + before,
                                                       "cloudLibraryDidRefresh" + before}
                                        << QStringLiteral("Uploaded and saved to “Type”");
    }
    void successAddsToCollectionsThenTellsTheLibrary()
    {
        QFETCH(QList<QUuid>, chosen);
        QFETCH(bool, addSucceeds);
        QFETCH(QStringList, posted);
        QFETCH(QString, title);
        Fixture f;
        f.uploads->addSucceeds = addSucceeds;
        TrimSheetModel &sheet = detailsStep(f);
        for (const QUuid &id : chosen)
            sheet.collections()->choose(UuidText::lower(id), true);
        sheet.upload();
        f.clock.advance(1000);

        const QUuid design = f.uploads->answer->id;
        if (chosen.isEmpty())
            QVERIFY(f.uploads->added.isEmpty());
        else
            QCOMPARE(f.uploads->added, (QList<QPair<QUuid, QList<QUuid>>>{{design, chosen}}));
        QCOMPARE(f.posted, posted);
        QCOMPARE(f.eventNames().mid(3), (QStringList{"upload_flow_saved", "sample_uploaded"}));
        {
        const QVariantMap wanted{{"destination", "inspiration"}, {"saved_count", 1}, {"skipped_count", 0},
                              {"failed_count", 0}, {"image_count", 1}, {"media", "motion"}, {"via", "macos_recording"}};
        QCOMPARE(only(f.lastProperties(QStringLiteral("upload_flow_saved")), wanted), wanted);
        }
        {
        const QVariantMap wanted{{"count", 1}, {"via", "macos_recording"}, {"media", "motion"}};
        QCOMPARE(only(f.lastProperties(QStringLiteral("sample_uploaded")), wanted), wanted);
        }
        QCOMPARE(sheet.step(), TrimSheetModel::Step::Done);
        QCOMPARE(sheet.outcome()->result()->id, design);
        QCOMPARE(sheet.outcome()->kind(), TrimOutcome::Kind::Uploaded);
        QCOMPARE(sheet.outcome()->doneTitle(), title);
        QVERIFY(!sheet.actions()->isWorking());
        QVERIFY(!sheet.playhead()->isPlaying());
        QCOMPARE(f.player->calls.last(), QStringLiteral("pause"));
        // Done: nothing is recorded as discarded.
        sheet.handleDisappear();
        QVERIFY(!f.eventNames().contains(QStringLiteral("screen_recording_discarded")));
    }

    void failedUploadReturnsToDetails_data()
    {
        QTest::addColumn<QList<MotionUploadStage>>("stages");
        QTest::addColumn<MotionUploadError>("error");
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("code");
        QTest::newRow("network error while uploading")
            << QList<MotionUploadStage>{MotionUploadStage::preparing(), MotionUploadStage::uploading(40)}
            << MotionUploadError::platform(MotionUploadError::Kind::network, QStringLiteral("Connection refused"))
            << "uploading" << "Connection refused" << "";
        QTest::newRow("service failure while processing")
            << QList<MotionUploadStage>{MotionUploadStage::uploading(100), MotionUploadStage::processing()}
            << MotionUploadError::of({MotionUploadFailure::processingFailed(), QStringLiteral("processing_failed")})
            << "processing" << MotionUploadFailure::processingFailed() << "processing_failed";
        QTest::newRow("failure without a code")
            << QList<MotionUploadStage>{}
            << MotionUploadError::failed(MotionUploadFailure::clipTooLarge())
            << "preparing" << MotionUploadFailure::clipTooLarge() << "";
    }
    void failedUploadReturnsToDetails()
    {
        QFETCH(QList<MotionUploadStage>, stages);
        QFETCH(MotionUploadError, error);
        QFETCH(QString, stage);
        QFETCH(QString, message);
        QFETCH(QString, code);
        Fixture f(QStringLiteral("area"));
        f.uploads->stages = stages;
        f.uploads->answer = std::unexpected(error);
        TrimSheetModel &sheet = detailsStep(f);
        sheet.collections()->choose(UuidText::lower(boards), true);
        sheet.upload();
        f.clock.advance(1000);

        {
        const QVariantMap wanted{{"stage", stage}, {"via", "macos_recording"}, {"message", message}, {"code", code}};
        QCOMPARE(only(f.lastProperties(QStringLiteral("motion_upload_failed")), wanted), wanted);
        }
        QCOMPARE(sheet.step(), TrimSheetModel::Step::Details);
        QCOMPARE(sheet.actions()->error(), message);
        QCOMPARE(sheet.outcome()->kind(), TrimOutcome::Kind::None);
        QVERIFY(!sheet.actions()->isWorking());
        QVERIFY(!sheet.playhead()->isPlaying());
        QVERIFY(f.uploads->added.isEmpty());
        QVERIFY(f.posted.isEmpty());
        QVERIFY(f.temporaryClips().isEmpty());
        // What was typed stays, and closing now discards the details step.
        QCOMPARE(sheet.details()->name(), QStringLiteral("Demo"));
        QCOMPARE(sheet.collections()->label(), QStringLiteral("Boards"));
        QVERIFY(sheet.actions()->canUpload());
        sheet.handleDisappear();
        {
        const QVariantMap wanted{{"step", "details"}, {"mode", "area"}};
        QCOMPARE(only(f.lastProperties(QStringLiteral("screen_recording_discarded")), wanted), wanted);
        }
    }

    void retryWritesANewClip()
    {
        Fixture f;
        f.uploads->answer = std::unexpected(MotionUploadError::failed(MotionUploadFailure::interrupted()));
        TrimSheetModel &sheet = detailsStep(f);
        sheet.upload();
        f.clock.advance(1000);
        sheet.upload();
        QCOMPARE(f.media->exports.size(), 2);
        QVERIFY(f.media->exports.at(0).output != f.media->exports.at(1).output);
        QCOMPARE(sheet.actions()->error(), QString());
        QCOMPARE(sheet.step(), TrimSheetModel::Step::Uploading);
    }

    void failedExportStaysOnDetails()
    {
        Fixture f;
        f.media->exportSucceeds = false;
        TrimSheetModel &sheet = detailsStep(f);
        sheet.upload();
        QCOMPARE(sheet.actions()->error(), QStringLiteral("Couldn’t prepare the clip. Please try again."));
        QCOMPARE(sheet.step(), TrimSheetModel::Step::Details);
        QVERIFY(!sheet.actions()->isWorking());
        QVERIFY(f.uploads->calls.isEmpty());
        QCOMPARE(f.eventNames(), (QStringList{"screen_recording_trimmed", "upload_flow_started"}));
        // The partial clip the export left is removed.
        QCOMPARE(f.media->exports.size(), 1);
        QVERIFY(!QFile::exists(f.media->exports.first().output));
        QVERIFY(f.temporaryClips().isEmpty());
    }

    void hiddenUploadFinishesWithoutTheSheet()
    {
        Fixture f(QStringLiteral("display"));
        f.uploads->stages = {MotionUploadStage::preparing(), MotionUploadStage::uploading(100),
                             MotionUploadStage::processing()};
        TrimSheetModel &sheet = detailsStep(f);
        sheet.collections()->choose(UuidText::lower(type), true);
        sheet.upload();
        QCOMPARE(sheet.uploading()->stage(), MotionUploadStage::processing());
        const QPointer<MotionUploadJob> job = sheet.job();
        QVERIFY(job);
        QCOMPARE(job->parent(), &f.jobOwner);
        sheet.handleDisappear();
        {
        const QVariantMap wanted{{"stage", "processing"}, {"via", "macos_recording"}};
        QCOMPARE(only(f.lastProperties(QStringLiteral("motion_upload_hidden")), wanted), wanted);
        }
        QVERIFY(!f.eventNames().contains(QStringLiteral("screen_recording_discarded")));
        // The recording's own file goes once nothing reads it; the clip stays for the upload.
        QVERIFY(!QFile::exists(f.recordingPath));
        QCOMPARE(f.temporaryClips().size(), 1);
        f.sheet.reset();

        f.clock.advance(1000);
        QCOMPARE(f.uploads->added, (QList<QPair<QUuid, QList<QUuid>>>{{f.uploads->answer->id, {type}}}));
        QCOMPARE(f.posted.size(), 2);
        QVERIFY(f.posted.at(0).startsWith(QStringLiteral("libraryCollectionsDidChange after")));
        QVERIFY(f.posted.at(1).startsWith(QStringLiteral("cloudLibraryDidRefresh after")));
        QCOMPARE(f.eventNames().mid(4), (QStringList{"upload_flow_saved", "sample_uploaded"}));
        QVERIFY(f.temporaryClips().isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!job);
    }

    void closingWhileTheClipIsWrittenStillUploads()
    {
        Fixture f;
        f.media->exportMs = 300;
        TrimSheetModel &sheet = detailsStep(f);
        sheet.upload();
        sheet.handleDisappear();
        f.sheet.reset();
        // The export still reads the recording; it goes afterwards.
        QVERIFY(QFile::exists(f.recordingPath));
        f.clock.advance(300);
        QVERIFY(f.media->inputExistedAtEnd);
        QVERIFY(!QFile::exists(f.recordingPath));
        QCOMPARE(f.uploads->calls.size(), 1);
        f.clock.advance(1000);
        QCOMPARE(f.eventNames().mid(3),
                 (QStringList{"motion_upload_started", "upload_flow_saved", "sample_uploaded"}));
    }

    // MARK: Details

    void collectionsLoadOnce_data()
    {
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QVariantList>("items");
        QTest::newRow("loaded") << true
                                << QVariantList{QVariantMap{{"id", UuidText::lower(boards)}, {"name", "Boards"}, {"chosen", true}},
                                                QVariantMap{{"id", UuidText::lower(type)}, {"name", "Type"}, {"chosen", false}}};
        QTest::newRow("failed") << false << QVariantList{};
    }
    void collectionsLoadOnce()
    {
        QFETCH(bool, loads);
        QFETCH(QVariantList, items);
        Fixture f;
        if (loads)
            f.uploads->collectionsAnswer = QList<Collection>{named(boards, QStringLiteral("Boards")),
                                                             named(type, QStringLiteral("Type"))};
        TrimSheetModel &sheet = f.open();
        sheet.collections()->choose(UuidText::lower(boards), true);
        QCOMPARE(sheet.collections()->items(), items);
        sheet.collections()->choose(UuidText::lower(boards), false);
        QCOMPARE(sheet.collections()->label(), QStringLiteral("None"));
    }

    void optionMenus_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("workType");
        QTest::addColumn<QString>("platformTitle");
        QTest::addColumn<QString>("workTypeTitle");
        QTest::newRow("defaults") << "desktop" << "shipped" << "Desktop" << "Shipped product";
        QTest::newRow("chosen") << "detail" << "concept" << "UI detail" << "Concept";
        QTest::newRow("unknown values show the first") << "tv" << "draft" << "iOS" << "Shipped product";
    }
    void optionMenus()
    {
        QFETCH(QString, platform);
        QFETCH(QString, workType);
        QFETCH(QString, platformTitle);
        QFETCH(QString, workTypeTitle);
        Fixture f;
        TrimSheetModel &sheet = f.open();
        sheet.details()->setPlatform(platform);
        sheet.details()->setWorkType(workType);
        QCOMPARE(sheet.details()->platformOption().value("title").toString(), platformTitle);
        QCOMPARE(sheet.details()->workTypeOption().value("title").toString(), workTypeTitle);
        QCOMPARE(sheet.details()->platform(), platform); // the field keeps its value
    }

    void visibilityDetail()
    {
        Fixture f;
        TrimSheetModel &sheet = f.open();
        QCOMPARE(sheet.details()->visibilityDetail(), QStringLiteral("Public videos appear in Discover when processing finishes."));
        sheet.details()->setIsPublic(false);
        QCOMPARE(sheet.details()->visibilityDetail(), QStringLiteral("Only you can see it."));
    }

    // MARK: Uploading

    void clipBox_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::newRow("portrait 0.46") << QSize(460, 1000) << 156.4 << 340.0;
        QTest::newRow("16:9") << QSize(1920, 1080) << 292.0 << 164.25;
    }
    void clipBox()
    {
        QFETCH(QSize, size);
        QFETCH(double, width);
        QFETCH(double, height);
        Fixture f;
        f.media->probeAnswer = MediaProbe{10, size};
        TrimSheetModel &sheet = f.open();
        QVERIFY(qAbs(sheet.clip()->boxWidth() - width) < 1e-9);
        QVERIFY(qAbs(sheet.clip()->boxHeight() - height) < 1e-9);
    }

    void readingStatusSteps_data()
    {
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<QString>("text");
        QTest::newRow("at once") << qint64(0) << QStringLiteral("Reading the colors…");
        QTest::newRow("2.2 s") << qint64(2200) << QStringLiteral("Reading the type…");
        QTest::newRow("4.4 s") << qint64(4400) << QStringLiteral("Reading the motion and timing…");
        QTest::newRow("6.7 s") << qint64(6700) << QStringLiteral("Naming what makes it work…");
        QTest::newRow("a minute") << qint64(60000) << QStringLiteral("Naming what makes it work…");
    }
    void readingStatusSteps()
    {
        QFETCH(qint64, elapsedMs);
        QFETCH(QString, text);
        Fixture f;
        TrimSheetModel &sheet = f.open();
        sheet.uploading()->setStage(MotionUploadStage::processing());
        sheet.uploading()->setStage(MotionUploadStage::analyzing());
        for (qint64 ms = 0; ms < elapsedMs; ms += 100)
            f.clock.advance(100);
        QCOMPARE(sheet.uploading()->readingStatus()->text(), text);
    }

    void readingStatusStartsOverWithAnalysis()
    {
        Fixture f;
        TrimSheetModel &sheet = f.open();
        sheet.uploading()->setStage(MotionUploadStage::analyzing());
        f.clock.advance(2200);
        QCOMPARE(sheet.uploading()->readingStatus()->index(), 1);
        sheet.uploading()->setStage(MotionUploadStage::preparing());
        f.clock.advance(2200);
        QCOMPARE(sheet.uploading()->readingStatus()->index(), 1);
        sheet.uploading()->setStage(MotionUploadStage::analyzing());
        QCOMPARE(sheet.uploading()->readingStatus()->index(), 0);
    }
};

QTEST_MAIN(TestTrimSheetUpload)
#include "tst_trimsheetupload.moc"
