#pragma once

#include "DiscoverStore.h"
#include "DiscoverTileList.h"
#include "SavedSamplesService.h"

#include <QCoroTask>

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <qqmlintegration.h>

// The discover page: which content it shows (error, skeletons, grid, no results), the search
// field's submit and clear, the filter and order, opening a design, saving and unsaving one
// with the bookmark changed at once, the next page when the last tile shows, and the saved
// ids fetched each time the page is shown. The feed state itself is the store's.
class DiscoverPageController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DiscoverStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(SavedSamplesService *savedSamplesService READ savedSamplesService WRITE setSavedSamplesService NOTIFY
                   savedSamplesServiceChanged)
    Q_PROPERTY(DiscoverTileList *tiles READ tiles CONSTANT)
    Q_PROPERTY(ContentState contentState READ contentState NOTIFY contentStateChanged)
    Q_PROPERTY(int trailingSkeletons READ trailingSkeletons NOTIFY contentStateChanged)

public:
    // What the page shows: placeholder tiles (the first page loading), a failed first page
    // with nothing held, the grid, or "no results".
    enum class ContentState { Skeletons, Error, Grid, Empty };
    Q_ENUM(ContentState)

    explicit DiscoverPageController(QObject *parent = nullptr);

    DiscoverStore *store() const { return m_store; }
    void setStore(DiscoverStore *store);
    SavedSamplesService *savedSamplesService() const { return m_saves; }
    void setSavedSamplesService(SavedSamplesService *service);
    DiscoverTileList *tiles() const { return m_tiles; }
    ContentState contentState() const;
    // Placeholder tiles after the grid while a further page loads.
    int trailingSkeletons() const;

    // The page came into view: loads the first page unless fresh, and fetches the saved ids.
    Q_INVOKABLE void shown();
    Q_INVOKABLE void submitSearch();
    Q_INVOKABLE void clearSearch();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void open(int row);
    Q_INVOKABLE void toggleSave(int row);
    // Asks for the next page when the tile of `row` is the last one.
    Q_INVOKABLE void loadMoreIfLast(int row);

    // Ids whose save or unsave is still under way: their clicks are ignored.
    const QSet<QUuid> &toggling() const { return m_toggling; }

Q_SIGNALS:
    void storeChanged();
    void savedSamplesServiceChanged();
    void contentStateChanged();

private:
    void keyChanged();
    QCoro::Task<> fetchSavedIDs();
    QCoro::Task<> save(QUuid id);
    QCoro::Task<> unsave(QUuid id);

    QPointer<DiscoverStore> m_store;
    QPointer<SavedSamplesService> m_saves;
    DiscoverTileList *m_tiles;
    QSet<QUuid> m_toggling;
    bool m_shown = false;
    QList<QMetaObject::Connection> m_connections;
};
