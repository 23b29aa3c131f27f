#include "FindPeopleController.h"

#include "BackendConnection.h"
#include "Clock.h"
#include "LibraryNotifications.h"
#include "NotificationCenter.h"
#include "PeopleStore.h"
#include "PersonRowModel.h"
#include "ServiceEndpoints.h"
#include "TextMetrics.h"
#include "TextTrim.h"

#include <QNetworkAccessManager>

FindPeopleController::FindPeopleController(QObject *parent)
    : QObject(parent)
    , m_network(std::make_unique<QNetworkAccessManager>())
    , m_clock(Clock::system())
{
    m_store = new PeopleStore(&backendClient(), m_network.get(), ServiceEndpoints::current().webHost, this);
    connectStore();
}

FindPeopleController::FindPeopleController(PeopleStore *store, Clock *clock, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_clock(clock)
{
    connectStore();
}

FindPeopleController::~FindPeopleController()
{
    m_searchCancel.cancel();
}

void FindPeopleController::connectStore()
{
    for (auto signal : {&PeopleStore::loadedChanged, &PeopleStore::errorChanged, &PeopleStore::searchFailedChanged,
                        &PeopleStore::isSearchingChanged, &PeopleStore::searchResultsChanged, &PeopleStore::suggestionsChanged,
                        &PeopleStore::hiddenIDsChanged})
        connect(m_store, signal, this, &FindPeopleController::stateChanged);
    for (auto signal : {&PeopleStore::suggestionsChanged, &PeopleStore::hiddenIDsChanged})
        connect(m_store, signal, this, &FindPeopleController::rebuildSections);
    connect(m_store, &PeopleStore::searchResultsChanged, this, &FindPeopleController::rebuildResults);
}

QString FindPeopleController::sectionTitle(PeopleSuggestion::Section section)
{
    switch (section) {
    case PeopleSuggestion::Section::contacts: return QStringLiteral("People you may know");
    case PeopleSuggestion::Section::network: return QStringLiteral("Followed by your network");
    case PeopleSuggestion::Section::vorla: return QStringLiteral("Matches your vorla");
    }
    return {};
}

QString FindPeopleController::sectionDescription(PeopleSuggestion::Section section)
{
    switch (section) {
    case PeopleSuggestion::Section::contacts: return QStringLiteral("From your contacts on Vorla for iPhone");
    case PeopleSuggestion::Section::network: return QStringLiteral("People that creators you follow also follow");
    case PeopleSuggestion::Section::vorla: return QStringLiteral("Curators whose work overlaps with what you save");
    }
    return {};
}

QString FindPeopleController::trimmedQuery() const
{
    return TextTrim::spacesAndTabs(m_query);
}

void FindPeopleController::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    Q_EMIT stateChanged();
    startSearch();
}

FindPeopleController::BodyMode FindPeopleController::bodyMode() const
{
    return TextMetrics::graphemeCount(trimmedQuery()) >= PeopleStore::shortestQuery ? BodyMode::Search
                                                                                    : BodyMode::Suggestions;
}

FindPeopleController::SearchState FindPeopleController::searchState() const
{
    if (!m_store->searchResults())
        return SearchState::Searching;
    if (m_store->searchFailed())
        return SearchState::Failed;
    return m_store->searchResults()->isEmpty() ? SearchState::NoResults : SearchState::Results;
}

FindPeopleController::SuggestionsState FindPeopleController::suggestionsState() const
{
    if (!m_store->loaded())
        return SuggestionsState::Loading;
    return m_store->visibleSuggestionCount() > 0 ? SuggestionsState::Sections : SuggestionsState::NoSuggestions;
}

QString FindPeopleController::noResultsTitle() const
{
    return QStringLiteral("No results for “") + trimmedQuery() + QStringLiteral("”");
}

QString FindPeopleController::error() const
{
    return m_store->errorText();
}

void FindPeopleController::shown()
{
    refresh();
    startSearch();
}

void FindPeopleController::refresh()
{
    m_store->load(); // runs on by itself
}

void FindPeopleController::exploreDiscover()
{
    NotificationCenter::defaultCenter()->post(LibraryNotifications::openDiscover);
}

// Every change of the query restarts the wait; a short query clears the search at once.
void FindPeopleController::startSearch()
{
    m_searchCancel.cancel();
    m_searchCancel = CancelToken::create();
    if (bodyMode() != BodyMode::Search) {
        m_store->setSearchResults(std::nullopt);
        m_store->setSearchFailed(false);
        return;
    }
    searchAfterRest(m_searchCancel, m_query); // runs on by itself
}

QCoro::Task<> FindPeopleController::searchAfterRest(CancelToken cancel, QString query)
{
    const QPointer<FindPeopleController> self(this);
    Clock *clock = m_clock;
    QCoro::Task<bool> resting = clock->sleep(std::chrono::milliseconds(debounceMs), cancel);
    const bool rested = co_await std::move(resting);
    Q_UNUSED(rested); // an interrupted wait is no error; the cancellation decides
    if (!self || cancel.isCancelled())
        co_return;
    QCoro::Task<> searching = m_store->search(query, cancel);
    co_await std::move(searching);
}

void FindPeopleController::rebuildSections()
{
    const QList<PersonRowModel *> old = m_rows;
    m_rows.clear();
    m_sections.clear();
    for (const PeopleSuggestion::Section section : PeopleSuggestion::allSections()) {
        const QList<PeopleSuggestion> visible = m_store->visibleSuggestions(section);
        if (visible.isEmpty())
            continue;
        QVariantList rows;
        for (const PeopleSuggestion &suggestion : visible) {
            auto *row = new PersonRowModel(m_store, suggestion.profile, suggestion.reason, true, this);
            m_rows.append(row);
            rows.append(QVariant::fromValue(row));
        }
        m_sections.append(QVariantMap{{QStringLiteral("key"), PeopleSuggestion::rawValue(section)},
                                      {QStringLiteral("title"), sectionTitle(section)},
                                      {QStringLiteral("description"), sectionDescription(section)},
                                      {QStringLiteral("rows"), rows}});
    }
    Q_EMIT sectionsChanged();
    for (PersonRowModel *row : old)
        row->deleteLater();
}

void FindPeopleController::rebuildResults()
{
    const QList<PersonRowModel *> old = m_resultRows;
    m_resultRows.clear();
    m_results.clear();
    for (const ReferencePerson &person : m_store->searchResults().value_or(QList<ReferencePerson>())) {
        auto *row = new PersonRowModel(m_store, person, std::nullopt, false, this);
        m_resultRows.append(row);
        m_results.append(QVariant::fromValue(row));
    }
    Q_EMIT resultsChanged();
    for (PersonRowModel *row : old)
        row->deleteLater();
}
