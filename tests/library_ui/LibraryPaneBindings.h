#pragma once

#include "PortfolioProject.h"

#include <QObject>
#include <QVariant>

// Stands in for the library window's side of the pane's bindings, under the window's names.
class LibraryPaneBindings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant selectedCategoryFilter MEMBER selectedCategoryFilter NOTIFY changed)
    Q_PROPERTY(QString selectedSampleID MEMBER selectedSampleID NOTIFY changed)
    Q_PROPERTY(QString selectedBookmarkedID MEMBER selectedBookmarkedID NOTIFY changed)
    Q_PROPERTY(QString selectedPortfolioID MEMBER selectedPortfolioID NOTIFY changed)
    Q_PROPERTY(QString selectedPortfolioProjectID MEMBER selectedPortfolioProjectID NOTIFY changed)
    Q_PROPERTY(QString selectedCollectionID MEMBER selectedCollectionID NOTIFY changed)
    Q_PROPERTY(int libraryTab MEMBER libraryTab NOTIFY changed)
    Q_PROPERTY(QVariant portfolioProjects MEMBER portfolioProjects NOTIFY changed)
    Q_PROPERTY(bool isLoadingPortfolio MEMBER isLoadingPortfolio NOTIFY changed)
    Q_PROPERTY(QString searchText MEMBER searchText NOTIFY changed)
    Q_PROPERTY(int viewMode MEMBER viewMode NOTIFY changed)
    Q_PROPERTY(int sortOrder MEMBER sortOrder NOTIFY changed)

public:
    using QObject::QObject;

    void setProjects(const QList<PortfolioProject> &projects)
    {
        setProperty("portfolioProjects", QVariant::fromValue(projects));
    }

    QVariant selectedCategoryFilter;
    QString selectedSampleID;
    QString selectedBookmarkedID;
    QString selectedPortfolioID;
    QString selectedPortfolioProjectID;
    QString selectedCollectionID;
    int libraryTab = 0;
    QVariant portfolioProjects;
    bool isLoadingPortfolio = false;
    QString searchText;
    int viewMode = 0;
    int sortOrder = 0;

Q_SIGNALS:
    void changed();
};
