#pragma once

#include "AccountFixture.h"
#include "Analytics.h"
#include "CaptureManager.h"
#include "CloudSyncService.h"
#include "CollectionService.h"
#include "LibraryStore.h"
#include "RecordingAnalyticsClient.h"
#include "UserDefaults.h"
#include "UuidText.h"

#include <QTemporaryDir>

namespace CaptureTest {

inline QImage picture()
{
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

inline QCoro::Task<> finished()
{
    co_return;
}

// A signed-in, ready account ("ann", user AccountTest::userId) on a fake backend, with the
// capture manager linked to a sync service, a library and a collection service on that
// backend, its own user defaults and notification center, and the analytics recorded.
struct SaveFixture : AccountTest::AccountFixture
{
    explicit SaveFixture(const QJsonObject &profile = AccountTest::profileRow())
        : AccountFixture(true)
        , defaults(dir.filePath(QStringLiteral("defaults.ini")))
        , analytics(std::make_shared<RecordingAnalyticsClient>())
    {
        auth = startReady(profile);
        sync = std::make_unique<CloudSyncService>(*client, clock, defaults, notifications);
        sync->setLibraryStore(&library);
        collections = std::make_unique<CollectionService>(*client);
        capture = std::make_unique<CaptureManager>(clock, defaults, notifications);
        capture->setAuthManager(auth);
        capture->setCloudSyncService(sync.get());
        capture->setLibraryStore(&library);
        capture->setCollectionService(collections.get());
        Analytics::setClient(analytics);
        QObject::connect(&notifications, &NotificationCenter::posted, [this](const QString &name, const QVariant &object) {
            posted.append(name);
            postedObjects.append(object);
        });
    }

    ~SaveFixture() { Analytics::setClient(nullptr); }

    QString objectPath() const
    {
        return AccountTest::userId + QLatin1Char('/') + UuidText::lower(capture->uploadCommit()->referenceID())
               + QStringLiteral(".png");
    }
    QString storagePath() const { return QStringLiteral("/storage/v1/object/screenshots/") + objectPath(); }

    // Standing answers for the image, the row and the collection items.
    void answerStore(int imageStatus = 200, int rowStatus = 201, int itemsStatus = 201)
    {
        fake.on("POST", storagePath(),
                imageStatus < 300 ? ScriptedResponse::json(QJsonObject{{"Key", objectPath()}}, imageStatus)
                                  : ScriptedResponse::error(imageStatus, "500", "storage down"));
        fake.on("POST", "/rest/v1/samples",
                rowStatus < 300 ? ScriptedResponse::json(QJsonArray{}, rowStatus)
                                : ScriptedResponse::error(rowStatus, "42501", "row-level security"));
        fake.on("POST", "/rest/v1/collection_items",
                itemsStatus < 300 ? ScriptedResponse::empty(itemsStatus)
                                  : ScriptedResponse::error(itemsStatus, "500", "collections down"));
    }

    // Leaves image uploads without a standing answer unanswered until fake.answerHeld().
    void holdImageUpload()
    {
        fake.setHandler([](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            if (r.path.startsWith(QStringLiteral("/storage/v1/object/screenshots/")))
                return std::nullopt;
            return ScriptedResponse::error(404, "PGRST", "no route");
        });
    }

    // An analysed capture in review: prepared (into `collection` when given), analysed, shown.
    void review(const DesignTokens &tokens = {}, const std::optional<QUuid> &collection = std::nullopt)
    {
        capture->prepareNewUpload(collection, std::nullopt);
        capture->setExtracting(picture(), QStringLiteral("calm"));
        capture->showReview(tokens);
    }

    std::shared_ptr<std::optional<bool>> startSave(SkillExport exporter = {})
    {
        return AccountTest::launch(capture->saveCapture(std::move(exporter)));
    }

    // Saves and waits for the outcome.
    bool save(SkillExport exporter = {})
    {
        const auto outcome = startSave(std::move(exporter));
        settle([&outcome] { return outcome->has_value(); }, 0);
        return outcome->value_or(false);
    }

    // Starts a save whose image upload the fake backend holds until fake.answerHeld().
    std::shared_ptr<std::optional<bool>> startHeldSave()
    {
        holdImageUpload();
        const auto outcome = startSave();
        const int before = int(fake.requests().size());
        if (!fake.waitForRequests(before + 1))
            qWarning("The image upload did not arrive.");
        return outcome;
    }

    // Nothing of a save that ended without an outcome reaches the user or the records.
    bool endedSilently() const
    {
        return !capture->captureSaveError() && posted.isEmpty() && analytics->captures().isEmpty();
    }

    SkillExport recordingExport()
    {
        return [this](SkillExportRequest request) {
            exports.append(request);
            return finished();
        };
    }

    QStringList events() const
    {
        QStringList names;
        for (const RecordingAnalyticsClient::Capture &c : analytics->captures())
            names.append(c.event);
        return names;
    }

    QTemporaryDir dir;
    UserDefaults defaults;
    NotificationCenter notifications;
    LibraryStore library;
    std::unique_ptr<CloudSyncService> sync;
    std::unique_ptr<CollectionService> collections;
    std::unique_ptr<CaptureManager> capture;
    std::shared_ptr<RecordingAnalyticsClient> analytics;
    AuthManager *auth = nullptr;
    QStringList posted;
    QVariantList postedObjects;
    QList<SkillExportRequest> exports;
};

} // namespace CaptureTest
