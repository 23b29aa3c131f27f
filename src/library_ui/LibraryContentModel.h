#pragma once

#include "CloudSyncService.h"
#include "LibraryEntryListModel.h"
#include "LibraryListDerivation.h"
#include "LibraryTab.h"
#include "LibraryWindowBindings.h"
#include "LibraryStore.h"
#include "PortfolioProject.h"
#include "Sample.h"
#include "SavedSamplesService.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlintegration.h>

// The state and operations behind the library pane (LibraryContent). The window's selection,
// tab, search, view mode, sort order and portfolio stay the window's: `bindings` holds them,
// and the pane reads, follows and changes them there. The pane shows ids as upper-case text,
// empty for none.
//
// The derived lists follow the stores and the bindings as they change. Item actions never
// change a design here: they ask cloud sync, which writes the server's answer into the
// library store; a failure sets `actionError`.
class LibraryContentModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LibraryStore *libraryStore READ libraryStore WRITE setLibraryStore NOTIFY environmentChanged)
    Q_PROPERTY(SavedSamplesService *savedSamplesService READ savedSamplesService WRITE setSavedSamplesService
                   NOTIFY environmentChanged)
    Q_PROPERTY(CloudSyncService *cloudSync READ cloudSync WRITE setCloudSync NOTIFY environmentChanged)
    Q_PROPERTY(LibraryWindowBindings *bindings READ bindings WRITE setBindings NOTIFY environmentChanged)
    // The navigation item: its case name ("library", "category", "favorites", …) and payload.
    Q_PROPERTY(QString sidebarCase READ sidebarCase WRITE setSidebarCase NOTIFY sidebarChanged)
    Q_PROPERTY(QString sidebarCategoryName READ sidebarCategoryName WRITE setSidebarCategoryName NOTIFY sidebarChanged)
    Q_PROPERTY(QString sidebarProjectID READ sidebarProjectID WRITE setSidebarProjectID NOTIFY sidebarChanged)

    Q_PROPERTY(bool isHub READ isHub NOTIFY sidebarChanged)
    // The bindings as the pane's views read them.
    Q_PROPERTY(QString selectedSampleID READ selectedSampleID NOTIFY bindingsChanged)
    Q_PROPERTY(QString selectedBookmarkedID READ selectedBookmarkedID NOTIFY bindingsChanged)
    Q_PROPERTY(QString selectedPortfolioID READ selectedPortfolioID NOTIFY bindingsChanged)
    Q_PROPERTY(QString selectedPortfolioProjectID READ selectedPortfolioProjectID NOTIFY bindingsChanged)
    Q_PROPERTY(QString selectedCollectionID READ selectedCollectionID WRITE setSelectedCollectionID NOTIFY bindingsChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY bindingsChanged)
    Q_PROPERTY(bool isListMode READ isListMode NOTIFY bindingsChanged)
    Q_PROPERTY(bool isLoadingPortfolio READ isLoadingPortfolio NOTIFY bindingsChanged)
    Q_PROPERTY(bool isAllSavesTab READ isAllSavesTab NOTIFY bindingsChanged)
    Q_PROPERTY(bool isCollectionsTab READ isCollectionsTab NOTIFY bindingsChanged)
    Q_PROPERTY(bool isPortfolioTab READ isPortfolioTab NOTIFY bindingsChanged)
    Q_PROPERTY(LibraryEntryListModel *entries READ entries CONSTANT)      // All Saves
    Q_PROPERTY(LibraryEntryListModel *samples READ samples CONSTANT)      // the navigation item's designs
    // "All" and the chips' names; empty when there is no category at all.
    Q_PROPERTY(QStringList categoryOptions READ categoryOptions NOTIFY listsChanged)
    // The chip shown selected: the filter's text, or "All" without one.
    Q_PROPERTY(QString categoryChipSelection READ categoryChipSelection NOTIFY listsChanged)
    // The chip's canonical name; empty without a filter.
    Q_PROPERTY(QString normalizedCategoryFilter READ normalizedCategoryFilterText NOTIFY listsChanged)
    // Projects of the board: {id, title, isPrivate, itemCount, previewURLs}.
    Q_PROPERTY(QVariantList projects READ projects NOTIFY listsChanged)
    // Items of the open project: {id, projectId, title, categoryName, imageURL, description}.
    Q_PROPERTY(QVariantList projectItems READ projectItems NOTIFY listsChanged)

    Q_PROPERTY(QString actionError READ actionError NOTIFY actionErrorChanged)
    Q_PROPERTY(bool hasActionError READ hasActionError NOTIFY actionErrorChanged)
    // The message of the empty list of uploads, with the capture shortcut's keys.
    Q_PROPERTY(QString noUploadsMessage READ noUploadsMessage CONSTANT)

public:
    static inline const QString updateFailedMessage =
        QStringLiteral("Your change wasn\u2019t saved. Check your connection and try again.");
    static inline const QString deleteFailedMessage = QStringLiteral("Couldn\u2019t delete this reference. Please try again.");
    static inline const QString allCategoriesOption = QStringLiteral("All");

    explicit LibraryContentModel(QObject *parent = nullptr);

    LibraryStore *libraryStore() const { return m_libraryStore; }
    void setLibraryStore(LibraryStore *store);
    SavedSamplesService *savedSamplesService() const { return m_savedSamplesService; }
    void setSavedSamplesService(SavedSamplesService *service);
    CloudSyncService *cloudSync() const { return m_cloudSync; }
    void setCloudSync(CloudSyncService *service);
    LibraryWindowBindings *bindings() const { return m_bindings; }
    void setBindings(LibraryWindowBindings *bindings);

    QString sidebarCase() const { return m_sidebarCase; }
    void setSidebarCase(const QString &caseName);
    QString sidebarCategoryName() const { return m_sidebarCategoryName; }
    void setSidebarCategoryName(const QString &name);
    QString sidebarProjectID() const { return m_sidebarProjectID; }
    void setSidebarProjectID(const QString &id);
    bool isHub() const { return m_sidebarCase == u"library"; }

    QString selectedSampleID() const { return idText(&LibraryWindowBindings::selectedSampleID); }
    QString selectedBookmarkedID() const { return idText(&LibraryWindowBindings::selectedBookmarkedID); }
    QString selectedPortfolioID() const { return idText(&LibraryWindowBindings::selectedPortfolioID); }
    QString selectedPortfolioProjectID() const { return idText(&LibraryWindowBindings::selectedPortfolioProjectID); }
    QString selectedCollectionID() const { return idText(&LibraryWindowBindings::selectedCollectionID); }
    void setSelectedCollectionID(const QString &id);
    QString searchText() const { return m_bindings ? m_bindings->searchText() : QString(); }
    bool isListMode() const { return m_bindings && m_bindings->viewMode() == ViewMode::list; }
    bool isLoadingPortfolio() const { return m_bindings && m_bindings->isLoadingPortfolio(); }
    bool isAllSavesTab() const { return tab() == LibraryTab::allSaves; }
    bool isCollectionsTab() const { return tab() == LibraryTab::collections; }
    bool isPortfolioTab() const { return tab() == LibraryTab::portfolio; }

    LibraryEntryListModel *entries() { return &m_entries; }
    LibraryEntryListModel *samples() { return &m_samples; }
    QStringList categoryOptions() const;
    QString categoryChipSelection() const;
    QString normalizedCategoryFilterText() const;
    QVariantList projects() const;
    QVariantList projectItems() const;

    QString actionError() const { return m_actionError.value_or(QString()); }
    bool hasActionError() const { return m_actionError.has_value(); }
    Q_INVOKABLE void clearActionError();
    static QString noUploadsMessage();

    // Selection and keyboard moves.
    Q_INVOKABLE void selectEntry(int row);
    Q_INVOKABLE void moveEntrySelection(int offset);
    Q_INVOKABLE void selectSample(int row);
    Q_INVOKABLE void moveSampleSelection(int offset);
    // The row of the selected entry or design; -1 for none.
    Q_INVOKABLE int selectedEntryRow() const;
    Q_INVOKABLE int selectedSampleRow() const;

    // Chips and portfolio moves.
    Q_INVOKABLE void pickCategory(const QString &option);
    Q_INVOKABLE void clearItemSelections();
    Q_INVOKABLE void selectPortfolioProject(const QString &projectID);
    Q_INVOKABLE void selectPortfolioItem(const QString &itemID);
    Q_INVOKABLE void showAllProjects();

    // The design's state for its menu: the store's copy of it, else the menu's own.
    Q_INVOKABLE bool isFavorite(const Sample &sample) const;
    Q_INVOKABLE bool isArchived(const Sample &sample) const;
    Q_INVOKABLE void toggleSampleFavorite(const Sample &sample);
    Q_INVOKABLE void toggleSampleArchived(const Sample &sample);
    Q_INVOKABLE void deleteOwnSample(const Sample &sample);

    Q_INVOKABLE void retryLibraryLoad();
    Q_INVOKABLE void retrySavedSamples();

Q_SIGNALS:
    void environmentChanged();
    void sidebarChanged();
    void bindingsChanged();
    void listsChanged();
    void actionErrorChanged();
    // A selection was made by a click or a key: the grid or list should take the focus.
    void contentFocusRequested();

private Q_SLOTS:
    void recompute();

private:
    void observeStores();
    // Tells the lists what is selected (see LibraryEntryListModel::selectedOwnRow).
    void updateSelectedRows();
    using IdBinding = const std::optional<QUuid> &(LibraryWindowBindings::*)() const;
    using IdSetter = void (LibraryWindowBindings::*)(const std::optional<QUuid> &);
    std::optional<QUuid> idBinding(IdBinding binding) const;
    void setIdBinding(IdSetter setter, const std::optional<QUuid> &id);
    QString idText(IdBinding binding) const;
    // The window's tab; the first without bindings.
    LibraryTab::Value tab() const;
    std::optional<QString> selectedCategoryFilter() const;
    QList<PortfolioProject> portfolioProjects() const;
    Sample storedCopy(const Sample &sample) const;
    void setActionError(const QString &message);
    void saveSample(const Sample &edited, const Sample &previous);
    static QCoro::Task<> runUpdate(QPointer<LibraryContentModel> self, QPointer<CloudSyncService> sync, Sample edited,
                                   Sample previous);
    static QCoro::Task<> runDelete(QPointer<LibraryContentModel> self, QPointer<CloudSyncService> sync, QUuid id);

    QPointer<LibraryStore> m_libraryStore;
    QPointer<SavedSamplesService> m_savedSamplesService;
    QPointer<CloudSyncService> m_cloudSync;
    QPointer<LibraryWindowBindings> m_bindings;
    QList<QMetaObject::Connection> m_connections;
    QString m_sidebarCase;
    QString m_sidebarCategoryName;
    QString m_sidebarProjectID;

    LibraryEntryListModel m_entries;
    LibraryEntryListModel m_samples;
    QStringList m_categories;
    std::optional<QString> m_categoryFilter;
    QList<PortfolioProject> m_projects;
    QList<PortfolioLibraryItem> m_projectItems;
    std::optional<QString> m_actionError;
};
