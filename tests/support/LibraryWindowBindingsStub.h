#pragma once

#include "Collection.h"
#include "LibraryWindowBindings.h"
#include "PortfolioProject.h"
#include "UuidText.h"

#include <QList>
#include <QObject>
#include <QVariant>

#include <optional>

// Stands in for the library window's model as the bindings of its panes and sheets: keeps what
// they set, tells them of each change, and records the sheets' answers. Its properties carry
// the window model's names and forms (ids as upper-case text, the filter as a text or
// undefined), for tests that set them as QML would.
class LibraryWindowBindingsStub : public LibraryWindowBindings
{
    Q_OBJECT
    Q_PROPERTY(QString selectedCaseName READ selectedCaseName NOTIFY selectedSidebarChanged)
    Q_PROPERTY(LibraryTab::Value libraryTab READ libraryTab WRITE setLibraryTab NOTIFY libraryTabChanged)
    Q_PROPERTY(QVariant selectedCategoryFilter READ categoryFilterValue WRITE setCategoryFilterValue
                   NOTIFY selectedCategoryFilterChanged)
    Q_PROPERTY(QString selectedSampleID READ selectedSampleIDText WRITE setSelectedSampleIDText NOTIFY selectedSampleIDChanged)
    Q_PROPERTY(QString selectedBookmarkedID READ selectedBookmarkedIDText WRITE setSelectedBookmarkedIDText
                   NOTIFY selectedBookmarkedIDChanged)
    Q_PROPERTY(QString selectedPortfolioID READ selectedPortfolioIDText WRITE setSelectedPortfolioIDText
                   NOTIFY selectedPortfolioIDChanged)
    Q_PROPERTY(QString selectedPortfolioProjectID READ selectedPortfolioProjectIDText
                   WRITE setSelectedPortfolioProjectIDText NOTIFY selectedPortfolioProjectIDChanged)
    Q_PROPERTY(QString selectedCollectionID READ selectedCollectionIDText WRITE setSelectedCollectionIDText
                   NOTIFY selectedCollectionIDChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(ViewMode::Value viewMode READ viewMode WRITE setViewMode NOTIFY viewModeChanged)
    Q_PROPERTY(SortOrder::Value sortOrder READ sortOrder WRITE setSortOrder NOTIFY sortOrderChanged)
    Q_PROPERTY(bool isLoadingPortfolio READ isLoadingPortfolio WRITE setLoadingPortfolio NOTIFY portfolioChanged)

public:
    using LibraryWindowBindings::LibraryWindowBindings;

    QString selectedCaseName() const override { return m_caseName; }
    void selectCase(const QString &caseName) override { change(m_caseName, caseName, &Bindings::selectedSidebarChanged); }
    LibraryTab::Value libraryTab() const override { return m_tab; }
    void setLibraryTab(LibraryTab::Value tab) override { change(m_tab, tab, &Bindings::libraryTabChanged); }

    const std::optional<QString> &selectedCategoryFilter() const override { return m_filter; }
    void setSelectedCategoryFilter(const std::optional<QString> &filter) override
    {
        change(m_filter, filter, &Bindings::selectedCategoryFilterChanged);
    }
    QVariant categoryFilterValue() const { return m_filter ? QVariant(*m_filter) : QVariant(); }
    void setCategoryFilterValue(const QVariant &filter)
    {
        setSelectedCategoryFilter(filter.isValid() && !filter.isNull() ? std::optional(filter.toString()) : std::nullopt);
    }

    const std::optional<QUuid> &selectedSampleID() const override { return m_sample; }
    void setSelectedSampleID(const std::optional<QUuid> &id) override { change(m_sample, id, &Bindings::selectedSampleIDChanged); }
    const std::optional<QUuid> &selectedBookmarkedID() const override { return m_bookmarked; }
    void setSelectedBookmarkedID(const std::optional<QUuid> &id) override
    {
        change(m_bookmarked, id, &Bindings::selectedBookmarkedIDChanged);
    }
    const std::optional<QUuid> &selectedPortfolioID() const override { return m_portfolioItem; }
    void setSelectedPortfolioID(const std::optional<QUuid> &id) override
    {
        change(m_portfolioItem, id, &Bindings::selectedPortfolioIDChanged);
    }
    const std::optional<QUuid> &selectedPortfolioProjectID() const override { return m_project; }
    void setSelectedPortfolioProjectID(const std::optional<QUuid> &id) override
    {
        change(m_project, id, &Bindings::selectedPortfolioProjectIDChanged);
    }
    const std::optional<QUuid> &selectedCollectionID() const override { return m_collection; }
    void setSelectedCollectionID(const std::optional<QUuid> &id) override
    {
        change(m_collection, id, &Bindings::selectedCollectionIDChanged);
    }

    QString selectedSampleIDText() const { return text(m_sample); }
    void setSelectedSampleIDText(const QString &id) { setSelectedSampleID(UuidText::parse(id)); }
    QString selectedBookmarkedIDText() const { return text(m_bookmarked); }
    void setSelectedBookmarkedIDText(const QString &id) { setSelectedBookmarkedID(UuidText::parse(id)); }
    QString selectedPortfolioIDText() const { return text(m_portfolioItem); }
    void setSelectedPortfolioIDText(const QString &id) { setSelectedPortfolioID(UuidText::parse(id)); }
    QString selectedPortfolioProjectIDText() const { return text(m_project); }
    void setSelectedPortfolioProjectIDText(const QString &id) { setSelectedPortfolioProjectID(UuidText::parse(id)); }
    QString selectedCollectionIDText() const { return text(m_collection); }
    void setSelectedCollectionIDText(const QString &id) { setSelectedCollectionID(UuidText::parse(id)); }

    QString selectedCollectionName() const override { return m_collectionName; }
    void setSelectedCollectionName(const QString &name)
    {
        change(m_collectionName, name, &Bindings::selectedCollectionChanged);
    }

    QString searchText() const override { return m_search; }
    void setSearchText(const QString &text) { change(m_search, text, &Bindings::searchTextChanged); }
    ViewMode::Value viewMode() const override { return m_viewMode; }
    void setViewMode(ViewMode::Value mode) { change(m_viewMode, mode, &Bindings::viewModeChanged); }
    SortOrder::Value sortOrder() const override { return m_sortOrder; }
    void setSortOrder(SortOrder::Value order) { change(m_sortOrder, order, &Bindings::sortOrderChanged); }
    const QList<PortfolioProject> &portfolioProjects() const override { return m_projects; }
    void setProjects(const QList<PortfolioProject> &projects)
    {
        m_projects = projects;
        Q_EMIT portfolioChanged();
    }
    bool isLoadingPortfolio() const override { return m_loadingPortfolio; }
    void setLoadingPortfolio(bool loading) { change(m_loadingPortfolio, loading, &Bindings::portfolioChanged); }

    void collectionCreated() override { ++collectionsCreated; }
    void projectCreated() override { ++projectsCreated; }
    void uploadToNewCollection(const Collection &collection) override { uploads.append(collection); }

    int collectionsCreated = 0;
    int projectsCreated = 0;
    QList<Collection> uploads;

private:
    using Bindings = LibraryWindowBindings;

    template<typename T>
    void change(T &field, const T &value, void (Bindings::*changed)())
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT(this->*changed)();
    }
    static QString text(const std::optional<QUuid> &id) { return id ? UuidText::upper(*id) : QString(); }

    QString m_caseName;
    LibraryTab::Value m_tab = LibraryTab::allSaves;
    std::optional<QString> m_filter;
    std::optional<QUuid> m_sample;
    std::optional<QUuid> m_bookmarked;
    std::optional<QUuid> m_portfolioItem;
    std::optional<QUuid> m_project;
    std::optional<QUuid> m_collection;
    QString m_collectionName;
    QString m_search;
    ViewMode::Value m_viewMode = ViewMode::grid;
    SortOrder::Value m_sortOrder = SortOrder::dateNewest;
    QList<PortfolioProject> m_projects;
    bool m_loadingPortfolio = false;
};
