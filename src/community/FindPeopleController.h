#pragma once

#include "CancelToken.h"
#include "PeopleStore.h"
#include "PeopleSuggestion.h"

#include <QCoroTask>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <qqmlintegration.h>

#include <memory>

class Clock;
class PersonRowModel;
class QNetworkAccessManager;

// The find-people page: the search field's query, which body shows (search or suggestions)
// and in which state, the suggestion sections with their people, and the search that goes out
// once the query has rested for 250 ms. Each page makes its own people store.
class FindPeopleController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(PeopleStore *store READ store CONSTANT)
    Q_PROPERTY(BodyMode bodyMode READ bodyMode NOTIFY stateChanged)
    Q_PROPERTY(SearchState searchState READ searchState NOTIFY stateChanged)
    Q_PROPERTY(SuggestionsState suggestionsState READ suggestionsState NOTIFY stateChanged)
    Q_PROPERTY(QString noResultsTitle READ noResultsTitle NOTIFY queryChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(QVariantList sections READ sections NOTIFY sectionsChanged)
    Q_PROPERTY(QVariantList results READ results NOTIFY resultsChanged)

public:
    // Search while the trimmed query holds two characters or more, else the suggestions.
    enum class BodyMode { Search, Suggestions };
    Q_ENUM(BodyMode)
    // No answer yet, a failed search, people found, or nobody. (QML also knows a type's enum
    // values by their short names, so no two of its enums share a value's name.)
    enum class SearchState { Searching, Failed, Results, NoResults };
    Q_ENUM(SearchState)
    // The first load under way, sections with people, or none.
    enum class SuggestionsState { Loading, Sections, NoSuggestions };
    Q_ENUM(SuggestionsState)

    static constexpr int debounceMs = 250;

    explicit FindPeopleController(QObject *parent = nullptr);
    // A page on its own store and clock (tests); both must outlive it.
    FindPeopleController(PeopleStore *store, Clock *clock, QObject *parent = nullptr);
    ~FindPeopleController() override;

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    PeopleStore *store() const { return m_store; }
    BodyMode bodyMode() const;
    SearchState searchState() const;
    SuggestionsState suggestionsState() const;
    QString noResultsTitle() const;
    QString error() const;
    // {"key", "title", "description", "rows": [PersonRowModel]} for each section with people.
    QVariantList sections() const { return m_sections; }
    QVariantList results() const { return m_results; }

    static QString sectionTitle(PeopleSuggestion::Section section);
    static QString sectionDescription(PeopleSuggestion::Section section);

    // The page came into view: loads the suggestions and runs the query's search.
    Q_INVOKABLE void shown();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void exploreDiscover();

Q_SIGNALS:
    void queryChanged();
    void stateChanged();
    void sectionsChanged();
    void resultsChanged();

private:
    void connectStore();
    void startSearch();
    QCoro::Task<> searchAfterRest(CancelToken cancel, QString query);
    void rebuildSections();
    void rebuildResults();
    QString trimmedQuery() const;

    std::unique_ptr<QNetworkAccessManager> m_network;
    PeopleStore *m_store = nullptr;
    Clock *m_clock = nullptr;
    QString m_query;
    CancelToken m_searchCancel;
    QVariantList m_sections;
    QVariantList m_results;
    QList<PersonRowModel *> m_rows;
    QList<PersonRowModel *> m_resultRows;
};
