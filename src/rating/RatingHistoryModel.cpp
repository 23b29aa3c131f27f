#include "RatingHistoryModel.h"

#include "BackendClient.h"
#include "BackendConnection.h"
#include "LibraryNotifications.h"
#include "NotificationCenter.h"
#include "RatingService.h"
#include "RatingsAggregator.h"
#include "SavedSamplesService.h"
#include "SearchFold.h"

#include <QLocale>

namespace {


RatingHistoryModel::Services applicationServices()
{
    return {&backendClient(), NotificationCenter::defaultCenter(), &RatingService::shared()};
}

} // namespace

RatingHistoryModel::RatingHistoryModel(QObject *parent)
    : RatingHistoryModel(applicationServices(), parent)
{
}

RatingHistoryModel::RatingHistoryModel(Services services, QObject *parent)
    : QAbstractListModel(parent)
    , m_services(services)
{
}

RatingHistoryModel::~RatingHistoryModel() = default;

int RatingHistoryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_visible.size());
}

QVariant RatingHistoryModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const RatedSample &s = m_samples.at(m_visible.at(index.row()));
    switch (role) {
    case RatingIDRole:
        return s.ratingID.toString(QUuid::WithoutBraces);
    case SampleIDRole:
        return s.sampleID.toString(QUuid::WithoutBraces);
    case RatingRole:
        return int(s.rating);
    case RatedAtRole:
        return s.ratedAt;
    case Qt::DisplayRole:
    case NameRole:
        return s.name;
    case CategoryNameRole:
        return s.categoryName;
    case ScreenshotURLRole:
        return s.screenshotURL.value_or(QUrl());
    case SavedRole:
        return m_bookmarks.contains(s.sampleID);
    case BusyRole:
        return m_busy.contains(s.ratingID);
    case BadgeTitleRole:
        return badge(s.rating).first;
    case BadgeSymbolRole:
        return badge(s.rating).second;
    case DateTextRole:
        return QLocale().toString(s.ratedAt.toLocalTime().date(), QStringLiteral("MMM d"));
    default:
        return {};
    }
}

QHash<int, QByteArray> RatingHistoryModel::roleNames() const
{
    return {{RatingIDRole, "ratingID"},   {SampleIDRole, "sampleID"},
            {RatingRole, "rating"},       {RatedAtRole, "ratedAt"},
            {NameRole, "name"},           {CategoryNameRole, "categoryName"},
            {ScreenshotURLRole, "screenshotURL"}, {SavedRole, "saved"},
            {BusyRole, "busy"},           {BadgeTitleRole, "badgeTitle"},
            {BadgeSymbolRole, "badgeSymbol"}, {DateTextRole, "dateText"}};
}

std::pair<QString, QString> RatingHistoryModel::badge(qint64 rating)
{
    if (rating == 1)
        return {QStringLiteral("Loved"), QStringLiteral("heart.fill")};
    if (rating == -1)
        return {QStringLiteral("Not for me"), QStringLiteral("hand.thumbsdown.fill")};
    return {QStringLiteral("It’s OK"), QStringLiteral("minus.circle.fill")};
}

void RatingHistoryModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    refilter();
}

void RatingHistoryModel::setFilter(int filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    Q_EMIT filterChanged();
    refilter();
}

QString RatingHistoryModel::countLabel() const
{
    const int n = count();
    return QStringLiteral("%1 %2").arg(QLocale().toString(n), n == 1 ? QStringLiteral("design")
                                                                     : QStringLiteral("designs"));
}

RatingHistoryModel::ListState RatingHistoryModel::listState() const
{
    return m_listState;
}

void RatingHistoryModel::updateListState()
{
    ListState state = ListState::NoRatings;
    if (m_loading)
        state = ListState::Loading;
    else if (m_loadError)
        state = ListState::Failed;
    else if (!m_samples.isEmpty())
        state = m_visible.isEmpty() ? ListState::NoResults : ListState::Rows;
    if (state == m_listState)
        return;
    m_listState = state;
    Q_EMIT listStateChanged();
}

QString RatingHistoryModel::inspectedRatingID() const
{
    return m_inspected ? m_inspected->ratingID.toString(QUuid::WithoutBraces) : QString();
}

QString RatingHistoryModel::inspectedName() const
{
    return m_inspected ? m_inspected->name : QString();
}

QUrl RatingHistoryModel::inspectedScreenshotURL() const
{
    return m_inspected ? m_inspected->screenshotURL.value_or(QUrl()) : QUrl();
}

QList<RatedSample> RatingHistoryModel::visibleSamples() const
{
    QList<RatedSample> out;
    out.reserve(m_visible.size());
    for (qsizetype i : m_visible)
        out.append(m_samples.at(i));
    return out;
}

bool RatingHistoryModel::accepts(qsizetype index, const QString &foldedQuery, bool anyText) const
{
    if (m_filter != 0 && m_samples.at(index).rating != m_filter)
        return false;
    if (anyText)
        return true;
    const Folded &f = m_folded.at(index);
    return f.name.contains(foldedQuery) || f.category.contains(foldedQuery);
}

QList<qsizetype> RatingHistoryModel::visibleIndices() const
{
    const bool anyText = m_query.trimmed().isEmpty();
    const QString foldedQuery = anyText ? QString() : SearchFold::folded(m_query);
    QList<qsizetype> visible;
    visible.reserve(m_samples.size());
    for (qsizetype i = 0; i < m_samples.size(); ++i) {
        if (accepts(i, foldedQuery, anyText))
            visible.append(i);
    }
    return visible;
}

void RatingHistoryModel::refilter()
{
    QList<qsizetype> visible = visibleIndices();
    if (visible != m_visible) {
        beginResetModel();
        m_visible = std::move(visible);
        endResetModel();
        Q_EMIT visibleChanged();
    }
    updateListState();
}

void RatingHistoryModel::setSamples(const QList<RatedSample> &samples)
{
    beginResetModel();
    m_samples = samples;
    m_folded.clear();
    m_folded.reserve(samples.size());
    for (const RatedSample &s : samples)
        m_folded.append({SearchFold::folded(s.name), SearchFold::folded(s.categoryName)});
    m_visible = visibleIndices();
    endResetModel();
    Q_EMIT visibleChanged();
    updateListState();
}

void RatingHistoryModel::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
    updateListState();
}

void RatingHistoryModel::setLoadError(const std::optional<QString> &error)
{
    if (error == m_loadError)
        return;
    m_loadError = error;
    Q_EMIT loadErrorChanged();
    updateListState();
}

void RatingHistoryModel::setActionError(const std::optional<QString> &error)
{
    if (error == m_actionError)
        return;
    m_actionError = error;
    Q_EMIT actionErrorChanged();
}

void RatingHistoryModel::clearActionError()
{
    setActionError(std::nullopt);
}

void RatingHistoryModel::load()
{
    loadNow();
}

QCoro::Task<> RatingHistoryModel::loadNow()
{
    QPointer<RatingHistoryModel> self(this);
    const quint64 generation = ++m_loadGeneration;
    setLoading(true);
    setLoadError(std::nullopt);
    const Services services = m_services;
    RatingsAggregator aggregator(*services.client);
    const RatingsAggregator::Result<QList<RatedSample>> rated = co_await aggregator.fetchRatedSamples();
    if (!self || generation != self->m_loadGeneration)
        co_return;
    if (!rated) {
        self->setLoadError(loadFailedMessage);
        self->setLoading(false);
        co_return;
    }
    self->setSamples(*rated);
    SavedSamplesService saves(*services.client, *services.notifications);
    const SavedSamplesService::Result<QSet<QUuid>> saved = co_await saves.fetchSavedSampleIDs();
    if (!self || generation != self->m_loadGeneration)
        co_return;
    if (!saved) {
        self->setLoadError(loadFailedMessage);
        self->setLoading(false);
        co_return;
    }
    self->m_bookmarks = *saved;
    self->rowsChangedFor([](const RatedSample &) { return true; }, SavedRole);
    self->setLoading(false);
}

std::optional<RatedSample> RatingHistoryModel::sample(const QString &ratingID) const
{
    const QUuid id(ratingID);
    for (const RatedSample &s : m_samples) {
        if (s.ratingID == id)
            return s;
    }
    return std::nullopt;
}

void RatingHistoryModel::inspect(const QString &ratingID)
{
    m_inspected = sample(ratingID);
    Q_EMIT inspectedChanged();
}

void RatingHistoryModel::closeInspection()
{
    if (!m_inspected)
        return;
    m_inspected.reset();
    Q_EMIT inspectedChanged();
}

void RatingHistoryModel::rowsChangedFor(const std::function<bool(const RatedSample &)> &matches, int role)
{
    for (qsizetype row = 0; row < m_visible.size(); ++row) {
        if (matches(m_samples.at(m_visible.at(row)))) {
            const QModelIndex i = index(int(row));
            Q_EMIT dataChanged(i, i, {role});
        }
    }
}

void RatingHistoryModel::setBusy(const QUuid &ratingID, bool busy)
{
    if (busy)
        m_busy.insert(ratingID);
    else
        m_busy.remove(ratingID);
    rowsChangedFor([&ratingID](const RatedSample &s) { return s.ratingID == ratingID; }, BusyRole);
}

void RatingHistoryModel::addBookmark(const QUuid &sampleID)
{
    m_bookmarks.insert(sampleID);
    rowsChangedFor([&sampleID](const RatedSample &s) { return s.sampleID == sampleID; }, SavedRole);
}

void RatingHistoryModel::bookmark(const QString &ratingID)
{
    const std::optional<RatedSample> s = sample(ratingID);
    if (!s || m_busy.contains(s->ratingID) || m_bookmarks.contains(s->sampleID))
        return;
    setBusy(s->ratingID, true);
    bookmarkTask(QPointer(this), m_services, *s);
}

QCoro::Task<> RatingHistoryModel::bookmarkTask(QPointer<RatingHistoryModel> self, Services services,
                                               RatedSample sample)
{
    SavedSamplesService saves(*services.client, *services.notifications);
    const SavedSamplesService::Result<QSet<QUuid>> saved = co_await saves.save(sample.sampleID);
    if (!self)
        co_return;
    if (saved)
        self->addBookmark(sample.sampleID);
    else
        self->setActionError(bookmarkFailedMessage);
    self->setBusy(sample.ratingID, false);
}

void RatingHistoryModel::remove(const QString &ratingID)
{
    const std::optional<RatedSample> s = sample(ratingID);
    if (!s || m_busy.contains(s->ratingID))
        return;
    setBusy(s->ratingID, true);
    removeTask(QPointer(this), m_services, m_onRemoved, *s);
}

QCoro::Task<> RatingHistoryModel::removeTask(QPointer<RatingHistoryModel> self, Services services,
                                             std::function<void(QUuid)> onRemoved, RatedSample sample)
{
    const RatingService::Result<void> removed = co_await services.ratings->deleteRating(sample.ratingID);
    if (!removed) {
        if (self) {
            self->setActionError(removeFailedMessage);
            self->setBusy(sample.ratingID, false);
        }
        co_return;
    }
    if (self)
        self->dropSample(sample.ratingID);
    if (onRemoved)
        onRemoved(sample.ratingID);
    if (self)
        Q_EMIT self->ratingRemoved(sample.ratingID);
    services.notifications->post(LibraryNotifications::didSubmitRating);
    if (self)
        self->setBusy(sample.ratingID, false);
}

void RatingHistoryModel::dropSample(const QUuid &ratingID)
{
    for (qsizetype row = m_visible.size() - 1; row >= 0; --row) {
        if (m_samples.at(m_visible.at(row)).ratingID != ratingID)
            continue;
        beginRemoveRows({}, int(row), int(row));
        m_visible.removeAt(row);
        endRemoveRows();
    }
    for (qsizetype i = m_samples.size() - 1; i >= 0; --i) {
        if (m_samples.at(i).ratingID == ratingID) {
            m_samples.removeAt(i);
            m_folded.removeAt(i);
        }
    }
    // Indices past a removed design moved down: renumber them; the rows stay as they are.
    m_visible = visibleIndices();
    Q_EMIT visibleChanged();
    updateListState();
}

void RatingHistoryModel::judge(const QString &ratingID)
{
    const std::optional<RatedSample> s = sample(ratingID);
    if (!s)
        return;
    Q_EMIT dismissRequested();
    m_services.notifications->post(LibraryNotifications::openDesignJudgment, QVariant::fromValue(s->sampleID),
                                   {{QStringLiteral("source"), QStringLiteral("rating_history")}});
}
