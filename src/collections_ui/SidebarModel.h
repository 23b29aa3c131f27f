#pragma once

#include "CaptureManager.h"
#include "CloudSyncService.h"
#include "Collection.h"
#include "CollectionService.h"
#include "LibraryService.h"
#include "LibraryStore.h"
#include "LibraryWindowBindings.h"
#include "NotificationCenter.h"
#include "NotificationObservers.h"
#include "SavedSamplesService.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <qqmlintegration.h>

// The library sidebar's state: the three counts from the in-memory library, the user's
// collections (the first 8 unless expanded) with their thumbnails, the upload row's title and
// which row is selected. The selection lives in the window: the sidebar reads, follows and
// changes it through `bindings`. Collections load when it appears and on "libraryCollectionsDidChange";
// saves and counts on appearing and on "didSubmitRating", "didSaveSample" and
// "didFetchNewCommunitySaves". Loads fail silently; an older collections load that ends after
// a newer one is dropped.
class SidebarModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LibraryWindowBindings *bindings READ bindings WRITE setBindings NOTIFY environmentChanged)
    Q_PROPERTY(LibraryStore *libraryStore READ libraryStore WRITE setLibraryStore NOTIFY environmentChanged)
    Q_PROPERTY(SavedSamplesService *savedSamplesService READ savedSamplesService WRITE setSavedSamplesService NOTIFY environmentChanged)
    Q_PROPERTY(LibraryService *libraryService READ libraryService WRITE setLibraryService NOTIFY environmentChanged)
    Q_PROPERTY(CaptureManager *captureManager READ captureManager WRITE setCaptureManager NOTIFY environmentChanged)
    Q_PROPERTY(CloudSyncService *cloudSync READ cloudSync WRITE setCloudSync NOTIFY environmentChanged)
    Q_PROPERTY(CollectionService *collectionService READ collectionService WRITE setCollectionService NOTIFY environmentChanged)
    Q_PROPERTY(int allSavesCount READ allSavesCount NOTIFY countsChanged)
    Q_PROPERTY(int favoritesCount READ favoritesCount NOTIFY countsChanged)
    Q_PROPERTY(int archivedCount READ archivedCount NOTIFY countsChanged)
    Q_PROPERTY(QString uploadRowTitle READ uploadRowTitle NOTIFY selectionChanged)
    // [{id, name, itemCount, coverURL}] of the rows shown; a row is selected when selectedRow is
    // Row::Collection and selectedCollectionRowID its id.
    Q_PROPERTY(QVariantList visibleCollections READ visibleCollections NOTIFY collectionsChanged)
    Q_PROPERTY(bool hasMoreRow READ hasMoreRow NOTIFY collectionsChanged)
    Q_PROPERTY(bool showsAllCollections READ showsAllCollections NOTIFY collectionsChanged)
    Q_PROPERTY(Row selectedRow READ selectedRow NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedCollectionRowID READ selectedCollectionRowID NOTIFY selectionChanged)
    Q_PROPERTY(bool isCaptureIdle READ isCaptureIdle NOTIFY selectionChanged)
    Q_PROPERTY(bool isSyncing READ isSyncing NOTIFY syncingChanged)

public:
    // The highlighted row: none (a place the sidebar does not list), a fixed row, the
    // collections overview or one collection's row.
    enum class Row { None, Upload, AllSaves, Favorites, Portfolio, Archived, Collections, Collection };
    Q_ENUM(Row)

    static constexpr int collapsedCount = 8;

    explicit SidebarModel(QObject *parent = nullptr);
    ~SidebarModel() override;

    LibraryWindowBindings *bindings() const { return m_bindings; }
    void setBindings(LibraryWindowBindings *bindings);
    LibraryStore *libraryStore() const { return m_libraryStore; }
    void setLibraryStore(LibraryStore *store);
    SavedSamplesService *savedSamplesService() const { return m_savedSamples; }
    void setSavedSamplesService(SavedSamplesService *service);
    LibraryService *libraryService() const { return m_libraryService; }
    void setLibraryService(LibraryService *service);
    CaptureManager *captureManager() const { return m_captureManager; }
    void setCaptureManager(CaptureManager *capture);
    CloudSyncService *cloudSync() const { return m_cloudSync; }
    void setCloudSync(CloudSyncService *sync);
    CollectionService *collectionService() const { return m_collectionService; }
    void setCollectionService(CollectionService *service);
    void setNotifications(NotificationCenter *notifications);

    int allSavesCount() const;
    // The number of entries LibraryStore::allSaves gives for these lists.
    static int allSavesCount(const QList<Sample> &ownSamples, const QList<SavedSample> &savedSamples);
    int favoritesCount() const;
    int archivedCount() const;
    QString uploadRowTitle() const;
    QVariantList visibleCollections() const;
    bool hasMoreRow() const { return m_collections.size() > collapsedCount; }
    bool showsAllCollections() const { return m_showsAll; }
    Row selectedRow() const;
    // The upper-case id of the collection whose row is selected; empty when none is.
    QString selectedCollectionRowID() const;
    bool isCaptureIdle() const { return !m_captureManager || m_captureManager->isIdle(); }
    bool isSyncing() const { return m_cloudSync && m_cloudSync->isSyncing(); }
    const QList<Collection> &collections() const { return m_collections; }

    // The upload row's title: a running flow, then the open project, then the open collection.
    static QString uploadRowTitle(bool captureIdle, const QString &projectTitle, const QString &collectionName);
    // The row's thumbnail: the cover, else the latest item's screenshot; none without items.
    static std::optional<QUrl> coverURL(const Collection &collection, const QHash<QUuid, QString> &latestItemPaths,
                                        const QUrl &projectURL);

    Q_INVOKABLE void appear();
    Q_INVOKABLE void loadCollections();
    Q_INVOKABLE void reloadCounts();
    Q_INVOKABLE void toggleShowsAll();
    Q_INVOKABLE void selectTab(const QString &tab);
    Q_INVOKABLE void selectItem(const QString &caseName);
    Q_INVOKABLE void selectCollection(const QString &collectionId);
    Q_INVOKABLE void startUpload();
    Q_INVOKABLE void startScreenshot(const QString &surface);
    Q_INVOKABLE void syncNow();

Q_SIGNALS:
    void environmentChanged();
    void countsChanged();
    void selectionChanged();
    void collectionsChanged();
    void syncingChanged();

private:
    using Self = QPointer<SidebarModel>;
    static QCoro::Task<> runCollections(Self self, QPointer<CollectionService> service, quint64 request);
    static QCoro::Task<> runCounts(QPointer<SavedSamplesService> saves, QPointer<LibraryService> library,
                                   QPointer<LibraryStore> store);
    std::optional<QUuid> selectedCollectionID() const;
    // The open project; none when no project is open.
    std::optional<PortfolioProject> selectedProject() const;
    QString projectTitle() const;
    QUrl projectURL() const;

    QPointer<LibraryWindowBindings> m_bindings;
    QPointer<LibraryStore> m_libraryStore;
    QPointer<SavedSamplesService> m_savedSamples;
    QPointer<LibraryService> m_libraryService;
    QPointer<CaptureManager> m_captureManager;
    QPointer<CloudSyncService> m_cloudSync;
    QPointer<CollectionService> m_collectionService;
    NotificationObservers m_observers{this};
    QList<Collection> m_collections;
    QHash<QUuid, QString> m_latestItemPaths;
    bool m_showsAll = false;
    quint64 m_collectionsRequest = 0;
};
