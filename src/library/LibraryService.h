#pragma once

#include "CategoryCounts.h"
#include "Sample.h"
#include "SavedSample.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QUuid>
#include <qqmlintegration.h>

#include <expected>
#include <functional>
#include <optional>

class BackendClient;
class PortfolioService;

// The library's per-category counts and its small portfolio edits. The main window creates one
// and hands it to every page. Lives on the GUI thread.
class LibraryService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main window creates the library service")
    Q_PROPERTY(bool isLoadingCounts READ isLoadingCounts NOTIFY isLoadingCountsChanged)
    Q_PROPERTY(QString countsError READ countsErrorText NOTIFY countsErrorChanged)
    Q_PROPERTY(bool hasCountsError READ hasCountsError NOTIFY countsErrorChanged)
    Q_PROPERTY(CategoryCounts totalCounts READ totalCounts NOTIFY categoryCountsChanged)

public:
    // Rated designs per category, or the message of the failure. The rating subsystem's
    // aggregator provides it (RatingsAggregator.fetchRatedCategoryCounts).
    using FetchRatedCategoryCounts = std::function<QCoro::Task<std::expected<QHash<QString, int>, QString>>()>;

    static inline const QString ratedCountsUnavailableMessage = QStringLiteral("Couldn’t count your rated designs.");

    // On the shared backend client and the shared portfolio service.
    explicit LibraryService(QObject *parent = nullptr);
    LibraryService(BackendClient &client, PortfolioService &portfolio, QObject *parent = nullptr);
    ~LibraryService() override;

    void setFetchRatedCategoryCounts(FetchRatedCategoryCounts fetch) { m_fetchRatedCategoryCounts = std::move(fetch); }

    // Counts by category name; empty until the first successful refresh.
    const QHash<QString, CategoryCounts> &categoryCounts() const { return m_categoryCounts; }
    // One category's counts, or with no category the sum over all; zeros when nothing counted.
    CategoryCounts countsForCategory(const std::optional<QString> &category = std::nullopt) const;
    CategoryCounts totalCounts() const { return countsForCategory(); }
    bool isLoadingCounts() const { return m_isLoadingCounts; }
    const std::optional<QString> &countsError() const { return m_countsError; }
    QString countsErrorText() const { return m_countsError.value_or(QString()); }
    bool hasCountsError() const { return m_countsError.has_value(); }
    // The id of the latest count refresh; an older one's result is dropped.
    QUuid countsRequestID() const { return m_countsRequestID; }

    // Recounts the own non-archived designs, the rated designs, the saves and the portfolio
    // items per category. A failure keeps the previous counts and sets countsError.
    QCoro::Task<> refreshCounts(QList<Sample> ownSamples, QList<SavedSample> savedSamples);
    // Stores the item's category (normalised to a display name). False, with a console line,
    // when the update fails or changes no row.
    QCoro::Task<bool> updatePortfolioCategory(QUuid itemID, QString categoryName);

Q_SIGNALS:
    void categoryCountsChanged();
    void isLoadingCountsChanged();
    void countsErrorChanged();

private:
    void setCategoryCounts(const QHash<QString, CategoryCounts> &counts);
    void setIsLoadingCounts(bool loading);
    void setCountsError(const std::optional<QString> &error);
    // Ends the run `requestID` with `error`, unless a newer run has started.
    void failCounts(const QUuid &requestID, const QString &error);

    BackendClient *m_client;
    PortfolioService *m_portfolio;
    FetchRatedCategoryCounts m_fetchRatedCategoryCounts;
    QHash<QString, CategoryCounts> m_categoryCounts;
    bool m_isLoadingCounts = false;
    std::optional<QString> m_countsError;
    QUuid m_countsRequestID;
};
