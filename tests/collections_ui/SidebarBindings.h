#pragma once

#include "PortfolioProject.h"

#include <QObject>
#include <QVariant>

// Stands in for the window's model as the sidebar's bindings, under the window's names.
class SidebarBindings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString selectedCaseName MEMBER selectedCaseName NOTIFY changed)
    Q_PROPERTY(int libraryTab MEMBER libraryTab NOTIFY changed)
    Q_PROPERTY(QString selectedCollectionID MEMBER selectedCollectionID NOTIFY changed)
    Q_PROPERTY(QString selectedCollectionName MEMBER selectedCollectionName NOTIFY changed)
    Q_PROPERTY(QString selectedPortfolioProjectID MEMBER selectedPortfolioProjectID NOTIFY changed)
    Q_PROPERTY(QVariant portfolioProjects MEMBER portfolioProjects NOTIFY changed)
    Q_PROPERTY(QVariant selectedCategoryFilter MEMBER selectedCategoryFilter NOTIFY changed)

public:
    using QObject::QObject;

    Q_INVOKABLE void selectCase(const QString &name)
    {
        selectedCaseName = name;
        Q_EMIT changed();
    }

    QString selectedCaseName;
    int libraryTab = 0;
    QString selectedCollectionID;
    QString selectedCollectionName;
    QString selectedPortfolioProjectID;
    QVariant portfolioProjects;
    QVariant selectedCategoryFilter;

Q_SIGNALS:
    void changed();
};
