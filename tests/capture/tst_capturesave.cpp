// Saving a reviewed capture: the stored row, the collections, the outcome's sentences and
// records, retries under the same id, and saves overtaken by the account or the flow.
#include "CaptureSaveFixture.h"
#include "DateCoding.h"
#include "JsonAssert.h"
#include "RecordingPasteboard.h"

#include <QTest>

using namespace CaptureTest;
using State = CaptureManager::CaptureState;

namespace {

const QString sentenceNone;

DesignTokens analysed()
{
    DesignTokens tokens;
    tokens.suggestedName = QStringLiteral("Pricing");
    tokens.suggestedCategory = QStringLiteral("cards");
    tokens.suggestedTags = {QStringLiteral("grid"), QStringLiteral("dark"), QStringLiteral("grid")};
    tokens.suggestedPlatform = QStringLiteral("web");
    tokens.platformConfidence = 0.75;
    return tokens;
}

QVariantMap propertiesOf(const RecordingAnalyticsClient &client, const QString &event)
{
    for (const RecordingAnalyticsClient::Capture &c : client.captures()) {
        if (c.event == event)
            return c.properties;
    }
    return {};
}

// The properties of "upload_flow_saved" for one attempt of an inspiration upload.
QVariantMap flowSaved(bool saved)
{
    return {{"destination", "inspiration"}, {"saved_count", saved ? 1 : 0}, {"skipped_count", 0},
            {"failed_count", saved ? 0 : 1},  {"image_count", 1},            {"media", "image"},
            {"via", "macos_upload"}};
}

void verifyIncludes(const QVariantMap &actual, const QVariantMap &expected)
{
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(actual.value(it.key()).toString(), it.value().toString());
}

} // namespace

class TestCaptureSave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void savesTheReviewedDesign()
    {
        SaveFixture f;
        QVERIFY(f.auth);
        const QUuid collection = QUuid::createUuid();
        const QUuid project = QUuid::createUuid();
        f.capture->setActiveProjectID(project);
        f.review(analysed(), collection);
        f.answerStore();
        const QUuid id = f.capture->uploadCommit()->referenceID();

        QVERIFY(f.save(f.recordingExport()));

        const QList<RecordedRequest> images = f.fake.requestsTo("POST", f.storagePath());
        QCOMPARE(images.size(), 1);
        QVERIFY(images.first().body.startsWith("\x89PNG"));
        QCOMPARE(QImage::fromData(images.first().body).size(), picture().size());

        const QList<RecordedRequest> rows = f.fake.requestsTo("POST", "/rest/v1/samples");
        QCOMPARE(rows.size(), 1);
        QJsonObject row = rows.first().json().toObject();
        QVERIFY(row.take("tokens_data").isObject());
        VORLA_COMPARE_JSON(row, (QJsonObject{{"id", UuidText::upper(id)},
                                             {"user_id", AccountTest::userIdUpper},
                                             {"name", "Pricing"},
                                             {"category_name", "Cards"},
                                             {"platform", "web"},
                                             {"platform_confidence", 0.75},
                                             {"note", "calm"},
                                             {"tags_raw", "grid, dark"},
                                             {"project_id", UuidText::upper(project)},
                                             {"is_favorite", false},
                                             {"is_archived", false},
                                             {"is_public", true},
                                             {"screenshot_path", f.objectPath()},
                                             {"created_at", DateCoding::toIso8601(f.clock.now())},
                                             {"updated_at", DateCoding::toIso8601(f.clock.now())}}));

        const QList<RecordedRequest> items = f.fake.requestsTo("POST", "/rest/v1/collection_items");
        QCOMPARE(items.size(), 1);
        VORLA_COMPARE_JSON(items.first().json(), (QJsonArray{QJsonObject{
                                                     {"collection_id", UuidText::upper(collection)},
                                                     {"sample_id", UuidText::upper(id)}}}));

        QCOMPARE(f.capture->state(), State::saved);
        QCOMPARE(f.capture->saved().name, QStringLiteral("Pricing"));
        QCOMPARE(f.capture->saved().sampleID, id);
        QCOMPARE(f.capture->saved().shareURL, QUrl("https://vorla.app/ann/" + UuidText::lower(id)));
        QCOMPARE(f.posted, (QStringList{"didSaveSample", "libraryCollectionsDidChange"}));
        QCOMPARE(f.postedObjects.first().value<QUuid>(), id);
        QVERIFY(!f.postedObjects.last().isValid());

        QCOMPARE(f.events(), (QStringList{"upload_flow_saved", "sample_uploaded"}));
        verifyIncludes(propertiesOf(*f.analytics, "upload_flow_saved"), flowSaved(true));
        verifyIncludes(propertiesOf(*f.analytics, "sample_uploaded"),
                       {{"count", 1}, {"via", "macos_upload"}, {"media", "image"}});
        QCOMPARE(propertiesOf(*f.analytics, "sample_uploaded").value("platform"), QVariant("macos"));

        QVERIFY(!f.capture->isSavingCapture());
        QCOMPARE(f.capture->captureSaveError(), std::nullopt);
        QCOMPARE(f.capture->initialCollectionId(), std::nullopt);
        QVERIFY(f.capture->selectedCollectionIdsForSave().isEmpty());
        QVERIFY(!f.capture->uploadCommit()->isSaving());
        QVERIFY(f.capture->uploadCommit()->referenceWasSaved());
        QCOMPARE(f.library.samples().size(), 1);
        QCOMPARE(f.library.samples().first().id, id);

        // The skill files follow later, from the library with the new design in it.
        QTRY_COMPARE(f.exports.size(), 1);
        const SkillExportRequest &request = f.exports.first();
        QCOMPARE(request.samples.size(), 1);
        QCOMPARE(request.savedSample.id, id);
        QCOMPARE(request.savedImagePNG, images.first().body);
        QCOMPARE(request.config, VorlaExportConfig::fromUserDefaults(f.defaults));
    }

    void savesWithoutTagsOrCollections()
    {
        SaveFixture f;
        QVERIFY(f.auth);
        f.review();
        f.answerStore();
        QVERIFY(f.save());
        const QJsonObject row = f.fake.requestsTo("POST", "/rest/v1/samples").first().json().toObject();
        QVERIFY(!row.contains("tags_raw"));
        QCOMPARE(row.value("name"), QJsonValue(""));
        QCOMPARE(row.value("category_name"), QJsonValue("Layout"));
        QVERIFY(f.fake.requestsTo("POST", "/rest/v1/collection_items").isEmpty());
        QVERIFY(f.exports.isEmpty()); // no exporter given
    }

    void failuresKeepTheReview_data()
    {
        QTest::addColumn<int>("imageStatus");
        QTest::addColumn<int>("rowStatus");
        QTest::addColumn<int>("itemsStatus");
        QTest::addColumn<bool>("stored");
        QTest::newRow("image upload fails") << 500 << 201 << 201 << false;
        QTest::newRow("row write fails") << 200 << 403 << 201 << false;
        QTest::newRow("collections fail") << 200 << 201 << 500 << true;
    }

    void failuresKeepTheReview()
    {
        QFETCH(int, imageStatus);
        QFETCH(int, rowStatus);
        QFETCH(int, itemsStatus);
        QFETCH(bool, stored);
        SaveFixture f;
        QVERIFY(f.auth);
        const QUuid collection = QUuid::createUuid();
        f.review(analysed(), collection);
        f.answerStore(imageStatus, rowStatus, itemsStatus);

        QVERIFY(!f.save(f.recordingExport()));
        QCOMPARE(f.capture->captureSaveError(),
                 stored ? CaptureManager::collectionsFailedMessage() : CaptureManager::saveFailedMessage());
        QCOMPARE(f.capture->state(), State::reviewing);
        QCOMPARE(f.capture->review().name, QStringLiteral("Pricing"));
        QCOMPARE(f.capture->selectedCollectionIdsForSave(), QSet<QUuid>{collection});
        QVERIFY(!f.capture->isSavingCapture());
        QVERIFY(!f.capture->uploadCommit()->isSaving());
        QCOMPARE(f.capture->uploadCommit()->referenceWasSaved(), stored);
        QVERIFY(f.posted.isEmpty());
        const QStringList events = stored ? QStringList{"upload_flow_saved", "sample_uploaded"}
                                          : QStringList{"upload_flow_saved"};
        QCOMPARE(f.events(), events);
        verifyIncludes(propertiesOf(*f.analytics, "upload_flow_saved"), flowSaved(stored));
        QCoreApplication::processEvents();
        QVERIFY(f.exports.isEmpty());
    }

    void retriesReuseTheSampleId_data()
    {
        QTest::addColumn<int>("imageStatus");
        QTest::addColumn<int>("itemsStatus");
        QTest::addColumn<QString>("firstSentence");
        QTest::newRow("after a failed upload") << 500 << 201 << CaptureManager::saveFailedMessage();
        QTest::newRow("after failed collections") << 200 << 500 << CaptureManager::collectionsFailedMessage();
    }

    void retriesReuseTheSampleId()
    {
        QFETCH(int, imageStatus);
        QFETCH(int, itemsStatus);
        QFETCH(QString, firstSentence);
        SaveFixture f;
        QVERIFY(f.auth);
        f.review(analysed(), QUuid::createUuid());
        const QUuid id = f.capture->uploadCommit()->referenceID();
        f.answerStore(imageStatus, 201, itemsStatus);
        QVERIFY(!f.save());
        QCOMPARE(f.capture->captureSaveError(), firstSentence);

        f.answerStore();
        QVERIFY(f.save());
        QCOMPARE(f.capture->saved().sampleID, id);
        QCOMPARE(f.capture->captureSaveError(), std::nullopt);
        const QList<RecordedRequest> rows = f.fake.requestsTo("POST", "/rest/v1/samples");
        for (const RecordedRequest &row : rows)
            QCOMPARE(row.json().toObject().value("id").toString(), UuidText::upper(id));
        QCOMPARE(f.fake.requestsTo("POST", f.storagePath()).size(), 2);
        QCOMPARE(f.library.samples().size(), 1);
        QCOMPARE(f.events().count("upload_flow_saved"), 2);
    }

    void uploadFailureAfterAStoredDesignNamesTheCollections()
    {
        SaveFixture f;
        QVERIFY(f.auth);
        f.review(analysed(), QUuid::createUuid());
        f.answerStore(200, 201, 500);
        QVERIFY(!f.save());
        f.answerStore(500, 201, 201);
        QVERIFY(!f.save());
        QCOMPARE(f.capture->captureSaveError(), CaptureManager::collectionsFailedMessage());
        verifyIncludes(f.analytics->captures().at(2).properties, flowSaved(true));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("not reviewing") << "extracting" << sentenceNone;
        QTest::newRow("no account store") << "no auth" << sentenceNone;
        QTest::newRow("signed out") << "signed out" << sentenceNone;
        QTest::newRow("no sync service") << "no sync" << sentenceNone;
        QTest::newRow("no image") << "no image" << CaptureManager::imagePreparationFailedMessage();
    }

    void refusals()
    {
        QFETCH(QString, situation);
        QFETCH(QString, sentence);
        SaveFixture f;
        QVERIFY(f.auth);
        f.review(analysed());
        f.answerStore();
        const State before = situation == "extracting" ? State::extracting : State::reviewing;
        if (situation == "extracting")
            f.capture->analyzeAgain();
        else if (situation == "no auth")
            f.capture->setAuthManager(nullptr);
        else if (situation == "signed out")
            f.auth->resetToSignedOut();
        else if (situation == "no sync")
            f.capture->setCloudSyncService(nullptr);
        else
            f.capture->setReviewing(QImage(), f.capture->review());

        const auto outcome = f.startSave();
        QVERIFY(outcome->has_value()); // decided at once
        QVERIFY(!**outcome);
        QCOMPARE(f.capture->captureSaveError().value_or(QString()), sentence);
        QCOMPARE(f.capture->state(), before);
        QVERIFY(!f.capture->isSavingCapture());
        QVERIFY(f.fake.requests().isEmpty());
        QVERIFY(f.analytics->captures().isEmpty());
    }

    void aSecondSaveWaitsForNone()
    {
        SaveFixture f;
        QVERIFY(f.auth);
        f.review(analysed());
        const auto first = f.startHeldSave();
        QVERIFY(f.capture->isSavingCapture());
        QVERIFY(f.capture->uploadCommit()->isSaving());

        const auto second = f.startSave();
        QVERIFY(second->has_value());
        QVERIFY(!**second);
        f.capture->closeFlow(); // ignored while saving
        QCOMPARE(f.capture->state(), State::reviewing);

        f.answerStore();
        f.fake.answerHeld(ScriptedResponse::json(QJsonObject{}));
        QVERIFY(f.settle([&first] { return first->has_value(); }, 0));
        QVERIFY(**first);
        QCOMPARE(f.fake.requestsTo("POST", f.storagePath()).size(), 1);
    }

    void aCommitSavingElsewhereIsRefusedSilently()
    {
        SaveFixture f;
        QVERIFY(f.auth);
        f.review(analysed());
        f.answerStore();
        QVERIFY(f.capture->uploadCommit()->beginSave()); // e.g. the portfolio save holds it

        QVERIFY(!f.save());
        QVERIFY(f.endedSilently());
        QVERIFY(f.fake.requests().isEmpty());
        QVERIFY(!f.capture->isSavingCapture());
        QVERIFY(f.capture->uploadCommit()->isSaving()); // the holder's mark stays
    }

    // The account store signs out at once, while the image is still being prepared (or, when
    // that was quick, while the backend client still uploads for the former account).
    void accountChangeEarlyInTheSaveEndsIt()
    {
        SaveFixture f;
        QVERIFY(f.auth);
        f.review(analysed());
        f.answerStore();
        const auto outcome = f.startSave();
        f.auth->resetToSignedOut();
        QVERIFY(f.settle([&outcome] { return outcome->has_value(); }, 0));

        QVERIFY(!**outcome);
        QVERIFY(!f.capture->uploadCommit()->isSaving());
        QVERIFY(!f.capture->isSavingCapture());
        QCOMPARE(f.capture->state(), State::reviewing);
        QVERIFY(f.endedSilently());
    }

    void signOutDuringTheUploadEndsTheSaveSilently()
    {
        SaveFixture f;
        QVERIFY(f.auth);
        f.review(analysed(), QUuid::createUuid());
        const auto outcome = f.startHeldSave();

        f.fake.on("POST", "/auth/v1/logout", ScriptedResponse::empty(204));
        const auto signedOut = AccountTest::launch(f.client->auth()->signOut());
        QVERIFY(f.settle([&] { return signedOut->has_value() && !f.auth->currentUser(); }, 0));
        f.fake.answerHeld(ScriptedResponse::json(QJsonObject{}));
        QVERIFY(f.settle([&outcome] { return outcome->has_value(); }, 0));

        QVERIFY(!**outcome);
        QVERIFY(!f.capture->isSavingCapture());
        QVERIFY(!f.capture->uploadCommit()->isSaving());
        QVERIFY(f.endedSilently());
        QVERIFY(f.library.samples().isEmpty());
    }

    // A save overtaken by a reset ends silently and leaves the next flow, and its save, alone.
    void aFlowResetDuringTheSaveDropsItsOutcome()
    {
        SaveFixture f;
        QVERIFY(f.auth);
        f.review(analysed());
        const auto first = f.startHeldSave();
        const auto firstCommit = f.capture->uploadCommit();

        f.capture->resetForSignOut();
        QCOMPARE(f.capture->state(), State::idle);
        QVERIFY(!f.capture->isSavingCapture());
        QVERIFY(f.capture->uploadCommit() != firstCommit);

        f.review(analysed());
        const auto second = f.startSave();
        QVERIFY(f.fake.waitForRequests(2));
        f.answerStore();
        f.fake.answerHeld(ScriptedResponse::json(QJsonObject{})); // the first save's image
        QVERIFY(f.settle([&first] { return first->has_value(); }, 0));
        QVERIFY(!**first);
        QVERIFY(!firstCommit->isSaving());
        QCOMPARE(f.capture->state(), State::reviewing);
        QVERIFY(f.capture->isSavingCapture()); // still the second save's
        QVERIFY(f.endedSilently());

        f.fake.answerHeld(ScriptedResponse::json(QJsonObject{}));
        QVERIFY(f.settle([&second] { return second->has_value(); }, 0));
        QVERIFY(**second);
        QVERIFY(!f.capture->isSavingCapture());
        QCOMPARE(f.posted.count("didSaveSample"), 1);
    }

    void shareLink_data()
    {
        QTest::addColumn<bool>("isPublic");
        QTest::addColumn<QJsonValue>("username");
        QTest::addColumn<bool>("hasLink");
        QTest::newRow("public with a username") << true << QJsonValue("ann") << true;
        QTest::newRow("private") << false << QJsonValue("ann") << false;
        QTest::newRow("public without a username") << true << QJsonValue(QJsonValue::Null) << false;
    }

    void shareLink()
    {
        QFETCH(bool, isPublic);
        QFETCH(QJsonValue, username);
        QFETCH(bool, hasLink);
        SaveFixture f(AccountTest::profileRow(username));
        QVERIFY(f.auth);
        RecordingPasteboard pasteboard;
        f.review(analysed());
        CaptureManager::Review edited = f.capture->review();
        edited.isPublic = isPublic;
        f.capture->updateReview(edited);
        f.answerStore();
        QVERIFY(f.save());

        const QUuid id = f.capture->saved().sampleID;
        const std::optional<QUrl> expected
            = hasLink ? std::optional(QUrl("https://vorla.app/ann/" + UuidText::lower(id))) : std::nullopt;
        QCOMPARE(f.capture->saved().shareURL, expected);
        QCOMPARE(f.capture->copyShareLink(), hasLink);
        QCOMPARE(pasteboard.texts(), hasLink ? QStringList{expected->toString()} : QStringList{});
        QCOMPARE(f.fake.requestsTo("POST", "/rest/v1/samples").first().json().toObject().value("is_public"),
                 QJsonValue(isPublic));
    }
};

QTEST_MAIN(TestCaptureSave)
#include "tst_capturesave.moc"
