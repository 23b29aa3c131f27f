#pragma once

#include "RatedSample.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <qqmlintegration.h>

#include <functional>
#include <optional>

class BackendClient;
class NotificationCenter;
class RatingService;

// The rating history: every design the user rated, with their saved designs, narrowed by a
// search text and a rating filter. The rows are the visible designs, in the order the ratings
// were read (newest first). A row can be inspected, saved to the library, handed to a design
// judgment or have its rating removed; saves and removals run on to their end even when the
// model is gone meanwhile.
class RatingHistoryModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QString actionError READ actionError NOTIFY actionErrorChanged)
    Q_PROPERTY(bool hasActionError READ hasActionError NOTIFY actionErrorChanged)
    // The search text exactly as typed.
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // 0 (all), 1 (loved), 2 (OK) or -1 (not for me).
    Q_PROPERTY(int filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(int count READ count NOTIFY visibleChanged)
    Q_PROPERTY(QString countLabel READ countLabel NOTIFY visibleChanged)
    Q_PROPERTY(ListState listState READ listState NOTIFY listStateChanged)
    Q_PROPERTY(bool hasInspected READ hasInspected NOTIFY inspectedChanged)
    Q_PROPERTY(QString inspectedRatingID READ inspectedRatingID NOTIFY inspectedChanged)
    Q_PROPERTY(QString inspectedName READ inspectedName NOTIFY inspectedChanged)
    Q_PROPERTY(QUrl inspectedScreenshotURL READ inspectedScreenshotURL NOTIFY inspectedChanged)

public:
    enum class ListState { Loading, Failed, Rows, NoResults, NoRatings };
    Q_ENUM(ListState)

    enum Role {
        RatingIDRole = Qt::UserRole + 1,
        SampleIDRole,
        RatingRole,
        RatedAtRole,
        NameRole,
        CategoryNameRole,
        ScreenshotURLRole,
        SavedRole,
        BusyRole,
        BadgeTitleRole,
        BadgeSymbolRole,
        DateTextRole,
    };

    static inline const QString loadFailedMessage =
        QStringLiteral("Couldn’t load your rating history. Please try again.");
    static inline const QString bookmarkFailedMessage =
        QStringLiteral("Couldn’t bookmark this design. Please try again.");
    static inline const QString removeFailedMessage = QStringLiteral("Couldn’t remove this rating. Please try again.");

    // Where the model reads and writes; the defaults are the application's.
    struct Services
    {
        BackendClient *client = nullptr;
        NotificationCenter *notifications = nullptr;
        RatingService *ratings = nullptr;
    };

    explicit RatingHistoryModel(QObject *parent = nullptr);
    RatingHistoryModel(Services services, QObject *parent = nullptr);
    ~RatingHistoryModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool loading() const { return m_loading; }
    QString loadError() const { return m_loadError.value_or(QString()); }
    QString actionError() const { return m_actionError.value_or(QString()); }
    bool hasActionError() const { return m_actionError.has_value(); }
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    int filter() const { return m_filter; }
    void setFilter(int filter);
    int count() const { return int(m_visible.size()); }
    QString countLabel() const;
    ListState listState() const;
    bool hasInspected() const { return m_inspected.has_value(); }
    QString inspectedRatingID() const;
    QString inspectedName() const;
    QUrl inspectedScreenshotURL() const;

    const QList<RatedSample> &samples() const { return m_samples; }
    const QSet<QUuid> &bookmarks() const { return m_bookmarks; }
    const QSet<QUuid> &busy() const { return m_busy; }
    // The designs the search and the filter let through, in order.
    QList<RatedSample> visibleSamples() const;
    // Called with each removed rating's id, also when the removal ends after the model is gone.
    void setOnRemoved(std::function<void(QUuid)> onRemoved) { m_onRemoved = std::move(onRemoved); }

    // Reads the rated designs, then the saved design ids; either failing shows the Failed state.
    Q_INVOKABLE void load();
    QCoro::Task<> loadNow();
    Q_INVOKABLE void inspect(const QString &ratingID);
    Q_INVOKABLE void closeInspection();
    Q_INVOKABLE void bookmark(const QString &ratingID);
    Q_INVOKABLE void remove(const QString &ratingID);
    // Closes the history and opens a judgment of the design.
    Q_INVOKABLE void judge(const QString &ratingID);
    Q_INVOKABLE void clearActionError();

    // The badge of a rating: ("Loved", "heart.fill"), ("Not for me", "hand.thumbsdown.fill")
    // or ("It’s OK", "minus.circle.fill"): the words of the rate screen's buttons for the neutral one.
    static std::pair<QString, QString> badge(qint64 rating);

Q_SIGNALS:
    void loadingChanged();
    void loadErrorChanged();
    void actionErrorChanged();
    void queryChanged();
    void filterChanged();
    void visibleChanged();
    void listStateChanged();
    void inspectedChanged();
    void ratingRemoved(QUuid ratingID);
    // The history asks to be closed (after Judge).
    void dismissRequested();

private:
    struct Folded
    {
        QString name;
        QString category;
    };

    static QCoro::Task<> bookmarkTask(QPointer<RatingHistoryModel> self, Services services, RatedSample sample);
    static QCoro::Task<> removeTask(QPointer<RatingHistoryModel> self, Services services,
                                    std::function<void(QUuid)> onRemoved, RatedSample sample);

    std::optional<RatedSample> sample(const QString &ratingID) const;
    bool accepts(qsizetype index, const QString &foldedQuery, bool anyText) const;
    QList<qsizetype> visibleIndices() const;
    void setSamples(const QList<RatedSample> &samples);
    void refilter();
    void setLoading(bool loading);
    void setLoadError(const std::optional<QString> &error);
    void setActionError(const std::optional<QString> &error);
    void setBusy(const QUuid &ratingID, bool busy);
    void addBookmark(const QUuid &sampleID);
    void dropSample(const QUuid &ratingID);
    void rowsChangedFor(const std::function<bool(const RatedSample &)> &matches, int role);
    void updateListState();

    Services m_services;
    std::function<void(QUuid)> m_onRemoved;
    QList<RatedSample> m_samples;
    QList<Folded> m_folded;
    QList<qsizetype> m_visible;
    QSet<QUuid> m_bookmarks;
    QSet<QUuid> m_busy;
    bool m_loading = true;
    std::optional<QString> m_loadError;
    std::optional<QString> m_actionError;
    std::optional<RatedSample> m_inspected;
    QString m_query;
    int m_filter = 0;
    ListState m_listState = ListState::Loading;
    quint64 m_loadGeneration = 0;
};
