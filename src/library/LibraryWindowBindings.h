#pragma once

#include "Collection.h"
#include "LibraryTab.h"
#include "PortfolioProject.h"
#include "SortOrder.h"
#include "ViewMode.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <qqmlintegration.h>

#include <optional>

// What the library window shares with the panes and sheets it shows (the library pane, the
// sidebar, the creation sheets): the window's selection, tab, search, view mode, sort order and
// portfolio, which they read, follow and change, and the window's answers to the creation
// sheets. The window's model is one; the panes hold it as `bindings`.
class LibraryWindowBindings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The library window's model is its bindings")

public:
    using QObject::QObject;
    ~LibraryWindowBindings() override;

    // The navigation item's case name ("library", "discover", …; empty for none) and the way to
    // select one without payload.
    virtual QString selectedCaseName() const = 0;
    virtual void selectCase(const QString &caseName) = 0;
    virtual LibraryTab::Value libraryTab() const = 0;
    virtual void setLibraryTab(LibraryTab::Value tab) = 0;

    // A category name; none for no filter.
    virtual const std::optional<QString> &selectedCategoryFilter() const = 0;
    virtual void setSelectedCategoryFilter(const std::optional<QString> &filter) = 0;
    virtual const std::optional<QUuid> &selectedSampleID() const = 0;
    virtual void setSelectedSampleID(const std::optional<QUuid> &id) = 0;
    virtual const std::optional<QUuid> &selectedBookmarkedID() const = 0;
    virtual void setSelectedBookmarkedID(const std::optional<QUuid> &id) = 0;
    virtual const std::optional<QUuid> &selectedPortfolioID() const = 0;
    virtual void setSelectedPortfolioID(const std::optional<QUuid> &id) = 0;
    virtual const std::optional<QUuid> &selectedPortfolioProjectID() const = 0;
    virtual void setSelectedPortfolioProjectID(const std::optional<QUuid> &id) = 0;
    virtual const std::optional<QUuid> &selectedCollectionID() const = 0;
    virtual void setSelectedCollectionID(const std::optional<QUuid> &id) = 0;
    // The loaded selected collection's name; empty while none is loaded.
    virtual QString selectedCollectionName() const = 0;

    virtual QString searchText() const = 0;
    virtual ViewMode::Value viewMode() const = 0;
    virtual SortOrder::Value sortOrder() const = 0;
    // The projects with their items.
    virtual const QList<PortfolioProject> &portfolioProjects() const = 0;
    virtual bool isLoadingPortfolio() const = 0;

    // The new-collection sheet created a collection / the new-project sheet a project; the
    // new-collection sheet's upload to the collection it made. These may come after the sheet
    // has closed.
    virtual void collectionCreated() = 0;
    virtual void projectCreated() = 0;
    virtual void uploadToNewCollection(const Collection &collection) = 0;

Q_SIGNALS:
    void selectedSidebarChanged();
    void libraryTabChanged();
    void selectedCategoryFilterChanged();
    void selectedSampleIDChanged();
    void selectedBookmarkedIDChanged();
    void selectedPortfolioIDChanged();
    void selectedPortfolioProjectIDChanged();
    void selectedCollectionIDChanged();
    void selectedCollectionChanged();
    void searchTextChanged();
    void viewModeChanged();
    void sortOrderChanged();
    void portfolioChanged();
};
