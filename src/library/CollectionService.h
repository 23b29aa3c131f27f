#pragma once

#include "BackendTransport.h"
#include "CancelToken.h"
#include "Collection.h"
#include "LibraryFailure.h"
#include "Sample.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QUuid>
#include <qqmlintegration.h>

#include <expected>

class BackendClient;

// The signed-in user's collections and their items on the backend. Lives on the GUI thread;
// the application uses the one shared() instance. No operation posts a notification: views that
// change collections post "libraryCollectionsDidChange" after a successful change.
class CollectionService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application shares one collection service")

public:
    template<typename T>
    using Result = std::expected<T, LibraryFailure>;

    // The designs of a collection that this account can see, and how many it cannot.
    struct CollectionSamples
    {
        QList<Sample> samples;
        int unavailableCount = 0;
    };

    // The columns of a collection as every read selects them.
    static inline const QString collectionColumns = QStringLiteral("*, cover_sample:samples(id, screenshot_path, name)");

    // The process-wide service on the shared backend client, created on first use.
    static CollectionService &shared();

    explicit CollectionService(BackendClient &client, QObject *parent = nullptr);
    ~CollectionService() override;

    // For the few direct writes the collection sheets make.
    BackendClient &client() const { return *m_client; }

    // The name lowercased, every run of characters outside [a-z0-9] made one "-", "-" trimmed
    // from both ends; "collection" when nothing is left.
    static QString slug(const QString &name);

    // Every collection of the signed-in user, newest update first, in pages of 500; the empty
    // list without a request when nobody is signed in. A cancellation when the task is
    // cancelled or the account changes between pages.
    QCoro::Task<Result<QList<Collection>>> fetchAllCollections(CancelToken cancel = {});
    // The one collection with `id`; a missing row is an error.
    QCoro::Task<Result<Collection>> fetchCollection(QUuid id);
    // The collection's designs in item order. CollectionError::notAuthenticated when nobody is
    // signed in; a cancellation when the task is cancelled or the account changed meanwhile.
    QCoro::Task<Result<CollectionSamples>> fetchCollectionSamples(QUuid collectionId, CancelToken cancel = {});
    // Screenshot paths of the first `limit` items, in item order, skipping designs without one.
    QCoro::Task<Result<QStringList>> fetchPreviewPaths(QUuid collectionId, int limit);
    // For each collection, the screenshot of its most recently added design that has one.
    QCoro::Task<Result<QHash<QUuid, QString>>> fetchLatestScreenshotPaths(QList<QUuid> collectionIds);
    // The collections holding the design; empty without a request when nobody is signed in.
    QCoro::Task<Result<QSet<QUuid>>> fetchCollectionIDsContainingSample(QUuid sampleId);
    // Adds the design to every collection; an existing membership is no error.
    QCoro::Task<Result<void>> addSampleToCollections(QUuid sampleId, QList<QUuid> collectionIds);
    // Creates a collection of the signed-in user and returns it as stored. When another of the
    // account's collections holds the name's slug, the new one gets uniqueSlug() instead (a
    // few times at most).
    QCoro::Task<Result<Collection>> createCollection(QString name, bool isPublic);
    // The slug of a collection whose name's slug is taken: "<slug>-<first 8 of its id>".
    static QString uniqueSlug(const QString &name, const QUuid &id);
    // Takes the design out of the collection.
    QCoro::Task<Result<void>> removeSample(QUuid sampleId, QUuid collectionId);

private:
    static constexpr int slugAttempts = 3;

    QCoro::Task<BackendResult> insertCollection(QJsonObject row);

    BackendClient *m_client;
};
