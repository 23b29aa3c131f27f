#pragma once

#include "CancelToken.h"
#include "PeopleSuggestion.h"
#include "ReferencePerson.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QUuid>
#include <qqmlintegration.h>

#include <optional>

class BackendClient;
class QNetworkAccessManager;

// The state of one find-people page: the suggested people by section, whom the user follows,
// the follows and dismissals under way, and a people search by name. Each page owns one.
//
// Loads and follows apply when they end; of overlapping searches only the latest applies its
// answer and ends the searching state.
class PeopleStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A find-people page makes its own store")
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY isSearchingChanged)
    Q_PROPERTY(bool searchFailed READ searchFailed WRITE setSearchFailed NOTIFY searchFailedChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)

public:
    using Section = PeopleSuggestion::Section;

    static constexpr int suggestionLimit = 40;
    static constexpr int searchTimeoutMs = 15'000;
    static constexpr int shortestQuery = 2;

    PeopleStore(BackendClient *client, QNetworkAccessManager *network, QUrl webHost, QObject *parent = nullptr);

    const QList<PeopleSuggestion> &suggestions() const { return m_suggestions; }
    bool loaded() const { return m_loaded; }
    const QSet<QUuid> &followedIDs() const { return m_followedIDs; }
    const QSet<QUuid> &workingIDs() const { return m_workingIDs; }
    const QSet<QUuid> &hiddenIDs() const { return m_hiddenIDs; }
    const std::optional<QList<ReferencePerson>> &searchResults() const { return m_searchResults; }
    bool isSearching() const { return m_isSearching; }
    bool searchFailed() const { return m_searchFailed; }
    const std::optional<QString> &error() const { return m_error; }
    QString errorText() const { return m_error.value_or(QString()); }

    // Each setter notifies only of a change.
    void setSuggestions(const QList<PeopleSuggestion> &suggestions);
    void setLoaded(bool loaded);
    void setFollowedIDs(const QSet<QUuid> &ids);
    void setWorkingIDs(const QSet<QUuid> &ids);
    void setHiddenIDs(const QSet<QUuid> &ids);
    void setSearchResults(const std::optional<QList<ReferencePerson>> &results);
    void setIsSearching(bool searching);
    void setSearchFailed(bool failed);
    void setError(const std::optional<QString> &error);

    // The suggestions shown in `section`: not hidden, not the signed-in user, in server order.
    QList<PeopleSuggestion> visibleSuggestions(Section section) const;
    int visibleSuggestionCount() const;

    // The suggestions ("get_follow_suggestions") and the followed ids, asked for together.
    QCoro::Task<> load();
    QCoro::Task<> follow(ReferencePerson person);
    // Hides the suggestion at once and tells the server; it comes back when the server refuses.
    QCoro::Task<> dismiss(QUuid personID);
    // Searches people by name once the trimmed query holds two characters or more.
    QCoro::Task<> search(QString query, CancelToken cancel = {});

    static QString loadFailureSentence();
    static QString followFailureSentence(const ReferencePerson &person);
    static QString dismissFailureSentence();

Q_SIGNALS:
    void suggestionsChanged();
    void loadedChanged();
    void followedIDsChanged();
    void workingIDsChanged();
    void hiddenIDsChanged();
    void searchResultsChanged();
    void isSearchingChanged();
    void searchFailedChanged();
    void errorChanged();

private:
    std::optional<QUuid> signedInUser() const;
    void insertID(QSet<QUuid> &set, const QUuid &id, void (PeopleStore::*changed)());
    void removeID(QSet<QUuid> &set, const QUuid &id, void (PeopleStore::*changed)());

    QPointer<BackendClient> m_client;
    QPointer<QNetworkAccessManager> m_network;
    QUrl m_webHost;
    quint64 m_searchNumber = 0;

    QList<PeopleSuggestion> m_suggestions;
    bool m_loaded = false;
    QSet<QUuid> m_followedIDs;
    QSet<QUuid> m_workingIDs;
    QSet<QUuid> m_hiddenIDs;
    std::optional<QList<ReferencePerson>> m_searchResults;
    bool m_isSearching = false;
    bool m_searchFailed = false;
    std::optional<QString> m_error;
};
