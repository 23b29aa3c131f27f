#pragma once

#include <QMetaType>
#include <QString>
#include <QVariantMap>
#include <qqmlintegration.h>

// What the main window's page area shows for the current selection: one page, named after
// its view, and the values the page is built with.
class PageContent
{
    Q_GADGET
    QML_VALUE_TYPE(pageContent)
    Q_PROPERTY(Page page MEMBER page FINAL)
    // The view's type name ("DiscoverView", "LibraryDetail", …).
    Q_PROPERTY(QString name READ name FINAL)
    Q_PROPERTY(QVariantMap arguments MEMBER arguments FINAL)
    // Pages keyed by a value start afresh when the key changes (one collection to another).
    Q_PROPERTY(QString identity MEMBER identity FINAL)

public:
    enum Page {
        UploadPageView,
        SettingsView,
        RateView,
        NotificationsPage,
        FindPeoplePage,
        AnnotationsPage,
        DesignJudgmentView,
        AIToolsView,
        DiscoverView,
        VorlaProfileView,
        CollectionDetailView,
        PortfolioItemDetail,
        SavedSampleDetail,
        LibraryDetail,
    };
    Q_ENUM(Page)

    Page page = LibraryDetail;
    QVariantMap arguments;
    QString identity;

    QString name() const;

    friend bool operator==(const PageContent &, const PageContent &) = default;
};

Q_DECLARE_METATYPE(PageContent)
