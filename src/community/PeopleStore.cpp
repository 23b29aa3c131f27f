#include "PeopleStore.h"

#include "BackendClient.h"
#include "FollowRow.h"
#include "DiscoverSearchPost.h"
#include "JsonFields.h"
#include "LibraryPaging.h"
#include "ReferenceService.h"
#include "TextMetrics.h"
#include "TextTrim.h"
#include "UuidText.h"

#include <QNetworkAccessManager>

namespace {

// A person's name inside a sentence, cut so that the sentence stays short.
constexpr int longestNameInSentence = 200;

QCoro::Task<std::optional<QList<PeopleSuggestion>>> fetchSuggestions(QPointer<BackendClient> client)
{
    if (!client)
        co_return std::nullopt;
    const TableQuery call = client->rpc(QStringLiteral("get_follow_suggestions"),
                                        QJsonObject{{QStringLiteral("result_limit"), PeopleStore::suggestionLimit}});
    const BackendResult answer = co_await call.execute();
    if (!answer || !answer->json.isArray())
        co_return std::nullopt;
    const JsonFields::Field<QList<PeopleSuggestion>> list
        = JsonFields::list<PeopleSuggestion>(answer->json, &PeopleSuggestion::decode);
    if (!list)
        co_return std::nullopt;
    co_return list->value_or(QList<PeopleSuggestion>());
}

QCoro::Task<std::optional<QList<QUuid>>> fetchFollowed(QPointer<BackendClient> client, QUuid user)
{
    if (!client)
        co_return std::nullopt;
    const TableQuery query = client->from(QStringLiteral("follows"))
                                 .select(QStringLiteral("following_id"))
                                 .eq(QStringLiteral("follower_id"), UuidText::upper(user));
    const BackendResult answer = co_await query.execute();
    if (!answer || !answer->json.isArray())
        co_return std::nullopt;
    const JsonFields::Field<QList<QUuid>> ids = JsonFields::list<QUuid>(answer->json, &FollowRow::followingID);
    if (!ids)
        co_return std::nullopt;
    co_return ids->value_or(QList<QUuid>());
}

std::expected<QList<ReferencePerson>, DecodingError> decodePeople(const QByteArray &body)
{
    const std::optional<QJsonValue> json = JsonFields::parse(body);
    if (!json)
        return std::unexpected(DecodingError::notJson);
    if (!json->isObject())
        return std::unexpected(DecodingError::notAnObject);
    const JsonFields::Field<QList<ReferencePerson>> people
        = JsonFields::list<ReferencePerson>(json->toObject().value(QLatin1String("people")), &ReferencePerson::decode);
    if (!people)
        return std::unexpected(people.error());
    return people->value_or(QList<ReferencePerson>());
}

} // namespace

PeopleStore::PeopleStore(BackendClient *client, QNetworkAccessManager *network, QUrl webHost, QObject *parent)
    : QObject(parent)
    , m_client(client)
    , m_network(network)
    , m_webHost(std::move(webHost))
{
}

QString PeopleStore::loadFailureSentence()
{
    return QStringLiteral("Suggestions didn’t load. Try again in a moment.");
}

QString PeopleStore::followFailureSentence(const ReferencePerson &person)
{
    return QStringLiteral("Couldn’t follow ") + TextMetrics::leftGraphemes(person.displayLabel(), longestNameInSentence)
           + QStringLiteral(". Please try again.");
}

QString PeopleStore::dismissFailureSentence()
{
    return QStringLiteral("Couldn’t hide this suggestion. Please try again.");
}

std::optional<QUuid> PeopleStore::signedInUser() const
{
    return m_client ? LibraryPaging::signedInUserID(*m_client) : std::nullopt;
}

QList<PeopleSuggestion> PeopleStore::visibleSuggestions(Section section) const
{
    const std::optional<QUuid> user = signedInUser();
    QList<PeopleSuggestion> visible;
    for (const PeopleSuggestion &suggestion : m_suggestions) {
        if (m_hiddenIDs.contains(suggestion.profile.id) || (user && *user == suggestion.profile.id))
            continue;
        if (suggestion.section() == section)
            visible.append(suggestion);
    }
    return visible;
}

int PeopleStore::visibleSuggestionCount() const
{
    int count = 0;
    for (const Section section : PeopleSuggestion::allSections())
        count += int(visibleSuggestions(section).size());
    return count;
}

QCoro::Task<> PeopleStore::load()
{
    const std::optional<QUuid> user = signedInUser();
    if (!user)
        co_return;
    const QPointer<PeopleStore> self(this);
    QCoro::Task<std::optional<QList<PeopleSuggestion>>> suggestionsTask = fetchSuggestions(m_client);
    QCoro::Task<std::optional<QList<QUuid>>> followsTask = fetchFollowed(m_client, *user);
    const std::optional<QList<PeopleSuggestion>> suggestions = co_await std::move(suggestionsTask);
    const std::optional<QList<QUuid>> follows = co_await std::move(followsTask);
    if (!self)
        co_return;
    if (suggestions) {
        setSuggestions(*suggestions);
        setHiddenIDs({});
        setError(std::nullopt);
    } else if (m_suggestions.isEmpty()) {
        setError(loadFailureSentence());
    }
    if (follows)
        setFollowedIDs(QSet<QUuid>(follows->cbegin(), follows->cend()));
    setLoaded(true);
}

QCoro::Task<> PeopleStore::follow(ReferencePerson person)
{
    if (m_followedIDs.contains(person.id) || m_workingIDs.contains(person.id))
        co_return;
    const QPointer<PeopleStore> self(this);
    insertID(m_workingIDs, person.id, &PeopleStore::workingIDsChanged);
    QCoro::Task<ReferenceService::Result<void>> following = ReferenceService::setFollowing(m_client, true, person.id, {});
    const ReferenceService::Result<void> followed = co_await std::move(following);
    if (!self)
        co_return;
    if (followed)
        insertID(m_followedIDs, person.id, &PeopleStore::followedIDsChanged);
    else
        setError(followFailureSentence(person));
    removeID(m_workingIDs, person.id, &PeopleStore::workingIDsChanged);
}

QCoro::Task<> PeopleStore::dismiss(QUuid personID)
{
    const QPointer<PeopleStore> self(this);
    insertID(m_hiddenIDs, personID, &PeopleStore::hiddenIDsChanged);
    const TableQuery call = m_client ? m_client->rpc(QStringLiteral("dismiss_friend_suggestion"),
                                                     QJsonObject{{QStringLiteral("p_hidden_user_id"), UuidText::upper(personID)}})
                                     : TableQuery(nullptr, QString());
    const BackendResult answer = co_await call.execute();
    if (!self || answer)
        co_return;
    removeID(m_hiddenIDs, personID, &PeopleStore::hiddenIDsChanged);
    setError(dismissFailureSentence());
}

QCoro::Task<> PeopleStore::search(QString query, CancelToken cancel)
{
    const QString trimmed = TextTrim::spacesAndTabs(query);
    if (TextMetrics::graphemeCount(trimmed) < shortestQuery) {
        ++m_searchNumber; // a search still under way no longer applies
        setSearchResults(std::nullopt);
        setIsSearching(false);
        co_return;
    }
    const quint64 number = ++m_searchNumber;
    const QPointer<PeopleStore> self(this);
    setIsSearching(true);
    const QJsonObject body{{QStringLiteral("q"), trimmed}, {QStringLiteral("limit"), 1}};
    QCoro::Task<std::expected<DiscoverSearchPost::Reply, LibraryFailure>> posting
        = DiscoverSearchPost::send(m_network, m_webHost, body, searchTimeoutMs, cancel);
    const std::expected<DiscoverSearchPost::Reply, LibraryFailure> reply = co_await std::move(posting);
    if (!self || number != m_searchNumber)
        co_return;
    const bool cancelled = (!reply && reply.error().isCancelled()) || cancel.isCancelled();
    if (!cancelled) {
        const std::expected<QList<ReferencePerson>, DecodingError> people
            = reply ? decodePeople(reply->body) : std::unexpected(DecodingError::notJson);
        if (people) {
            const std::optional<QUuid> user = signedInUser();
            QList<ReferencePerson> found;
            for (const ReferencePerson &person : *people) {
                if (!user || person.id != *user)
                    found.append(person);
            }
            setSearchResults(found);
            setSearchFailed(false);
        } else {
            setSearchResults(QList<ReferencePerson>());
            setSearchFailed(true);
        }
    }
    setIsSearching(false);
}

void PeopleStore::insertID(QSet<QUuid> &set, const QUuid &id, void (PeopleStore::*changed)())
{
    set.insert(id);
    Q_EMIT(this->*changed)();
}

void PeopleStore::removeID(QSet<QUuid> &set, const QUuid &id, void (PeopleStore::*changed)())
{
    set.remove(id);
    Q_EMIT(this->*changed)();
}

void PeopleStore::setSuggestions(const QList<PeopleSuggestion> &suggestions)
{
    if (m_suggestions == suggestions)
        return;
    m_suggestions = suggestions;
    Q_EMIT suggestionsChanged();
}

void PeopleStore::setLoaded(bool loaded)
{
    if (m_loaded == loaded)
        return;
    m_loaded = loaded;
    Q_EMIT loadedChanged();
}

void PeopleStore::setFollowedIDs(const QSet<QUuid> &ids)
{
    if (m_followedIDs == ids)
        return;
    m_followedIDs = ids;
    Q_EMIT followedIDsChanged();
}

void PeopleStore::setWorkingIDs(const QSet<QUuid> &ids)
{
    if (m_workingIDs == ids)
        return;
    m_workingIDs = ids;
    Q_EMIT workingIDsChanged();
}

void PeopleStore::setHiddenIDs(const QSet<QUuid> &ids)
{
    if (m_hiddenIDs == ids)
        return;
    m_hiddenIDs = ids;
    Q_EMIT hiddenIDsChanged();
}

void PeopleStore::setSearchResults(const std::optional<QList<ReferencePerson>> &results)
{
    if (m_searchResults == results)
        return;
    m_searchResults = results;
    Q_EMIT searchResultsChanged();
}

void PeopleStore::setIsSearching(bool searching)
{
    if (m_isSearching == searching)
        return;
    m_isSearching = searching;
    Q_EMIT isSearchingChanged();
}

void PeopleStore::setSearchFailed(bool failed)
{
    if (m_searchFailed == failed)
        return;
    m_searchFailed = failed;
    Q_EMIT searchFailedChanged();
}

void PeopleStore::setError(const std::optional<QString> &error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}
