#include "BackendRoundTrip.h"
#include "CommunityFixture.h"
#include "PeopleStore.h"
#include "WarningGuard.h"

#include <QJsonDocument>

using namespace CommunityTest;

Q_DECLARE_METATYPE(ScriptedResponse)

namespace {

const QString suggestionsPath = QStringLiteral("/rest/v1/rpc/get_follow_suggestions");
const QString searchPath = QStringLiteral("/api/discover/search");

QJsonObject person(int n, const QJsonValue &username = QJsonValue::Null, const QJsonValue &displayName = QJsonValue::Null)
{
    return {{"id", n == 0 ? userA : uuid(n)}, {"username", username}, {"display_name", displayName}, {"avatar_path", QJsonValue::Null}};
}

QJsonObject suggestion(int n, const QJsonValue &code)
{
    return {{"profile", person(n, QStringLiteral("p%1").arg(n))}, {"reason", "Saves what you save"}, {"reason_code", code}};
}

QList<QUuid> ids(const QList<PeopleSuggestion> &suggestions)
{
    QList<QUuid> out;
    for (const PeopleSuggestion &s : suggestions)
        out.append(s.profile.id);
    return out;
}

struct Store : Fixture
{
    explicit Store(bool signedIn = true)
        : Fixture(signedIn)
        , store(client.get(), &network, fake.url())
    {
    }
    PeopleStore store;
};

} // namespace

class TestPeopleStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void sections_data()
    {
        QTest::addColumn<QJsonValue>("code");
        QTest::addColumn<int>("section");
        QTest::newRow("contacts") << QJsonValue("contact_circle") << int(PeopleSuggestion::Section::contacts);
        QTest::newRow("network") << QJsonValue("mutual_follow") << int(PeopleSuggestion::Section::network);
        QTest::newRow("other letter case") << QJsonValue("Contact_circle") << int(PeopleSuggestion::Section::vorla);
        QTest::newRow("empty") << QJsonValue("") << int(PeopleSuggestion::Section::vorla);
        QTest::newRow("none") << QJsonValue(QJsonValue::Null) << int(PeopleSuggestion::Section::vorla);
    }
    void sections()
    {
        QFETCH(QJsonValue, code);
        QFETCH(int, section);
        Store s;
        s.fake.on("POST", suggestionsPath, ScriptedResponse::json(QJsonArray{suggestion(1, code), suggestion(0, code)}));
        s.fake.on("GET", "/rest/v1/follows", ScriptedResponse::json(QJsonArray{}));
        await(s.store.load());
        QCOMPARE(s.store.suggestions().size(), 2);
        for (const auto each : PeopleSuggestion::allSections()) {
            const QList<QUuid> expected = int(each) == section ? QList<QUuid>{id(1)} : QList<QUuid>{};
            QCOMPARE(ids(s.store.visibleSuggestions(each)), expected); // never the signed-in user
        }
        QCOMPARE(s.store.visibleSuggestionCount(), 1);
        VORLA_COMPARE_JSON(s.fake.requestsTo("POST", suggestionsPath).first().json(), (QJsonObject{{"result_limit", 40}}));
        QCOMPARE(QUrl::fromPercentEncoding(s.fake.requestsTo("GET", "/rest/v1/follows").first().rawQuery.toUtf8()),
                 "select=following_id&follower_id=eq." + userA);
    }

    void loadFailures()
    {
        Store s;
        s.fake.enqueue("POST", suggestionsPath, ScriptedResponse::error(500, "XX000", "down"));
        s.fake.on("GET", "/rest/v1/follows", ScriptedResponse::json(QJsonArray{QJsonObject{{"following_id", uuid(3)}}}));
        await(s.store.load());
        QCOMPARE(s.store.error(), QStringLiteral("Suggestions didn’t load. Try again in a moment."));
        QVERIFY(s.store.loaded());
        QCOMPARE(s.store.followedIDs(), QSet<QUuid>{id(3)});

        s.fake.enqueue("POST", suggestionsPath, ScriptedResponse::json(QJsonArray{suggestion(1, "vorla")}));
        await(s.store.load());
        QVERIFY(!s.store.error());
        s.store.setError(QStringLiteral("shown"));
        s.fake.enqueue("POST", suggestionsPath, ScriptedResponse::json(QJsonArray{QJsonObject{{"reason", "x"}}}));
        s.fake.on("GET", "/rest/v1/follows", ScriptedResponse::error(500, "XX000", "down"));
        await(s.store.load());
        QCOMPARE(s.store.suggestions().size(), 1); // held suggestions stay
        QCOMPARE(s.store.error(), QStringLiteral("shown"));
        QCOMPARE(s.store.followedIDs(), QSet<QUuid>{id(3)});
    }

    void signedOutLoadSendsNothing()
    {
        Store s(false);
        await(s.store.load());
        QVERIFY(s.fake.requests().isEmpty());
        QVERIFY(!s.store.loaded());
    }

    void follow_data()
    {
        QTest::addColumn<QJsonObject>("who");
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<bool>("followed");
        QTest::addColumn<QString>("error");
        QTest::newRow("followed") << person(4, "dee") << ScriptedResponse::json(QJsonArray{}, 201) << true << "";
        QTest::newRow("already followed") << person(4, "dee") << ScriptedResponse::error(409, "23505", "duplicate") << true << "";
        QTest::newRow("failed, display name") << person(4, "dee", "Dee Ray") << ScriptedResponse::error(500, "XX000", "down") << false
                                              << "Couldn’t follow Dee Ray. Please try again.";
        QTest::newRow("failed, nameless") << person(4) << ScriptedResponse::error(500, "XX000", "down") << false
                                          << "Couldn’t follow Vorla member. Please try again.";
    }
    void follow()
    {
        QFETCH(QJsonObject, who);
        QFETCH(ScriptedResponse, answer);
        QFETCH(bool, followed);
        Store s;
        s.holdRequestsTo("/rest/v1/follows");
        const ReferencePerson target = *ReferencePerson::decode(who);
        s.store.follow(target);
        QCOMPARE(s.store.workingIDs(), QSet<QUuid>{id(4)});
        s.store.follow(target); // ignored while it runs
        QTRY_COMPARE(s.fake.heldCount(), 1);
        s.fake.answerHeld(answer);
        QTRY_VERIFY(s.store.workingIDs().isEmpty());
        QCOMPARE(s.store.followedIDs().contains(id(4)), followed);
        QTEST(s.store.errorText(), "error");
        QCOMPARE(s.fake.requests().size(), 1);
    }

    void dismiss_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QString>("error");
        QTest::newRow("accepted") << ScriptedResponse::empty(204) << true << "";
        QTest::newRow("refused") << ScriptedResponse::error(500, "XX000", "down") << false
                                 << "Couldn’t hide this suggestion. Please try again.";
    }
    void dismiss()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(bool, hidden);
        Store s;
        s.fake.on("POST", suggestionsPath, ScriptedResponse::json(QJsonArray{suggestion(1, "mutual_follow")}));
        s.fake.on("GET", "/rest/v1/follows", ScriptedResponse::json(QJsonArray{}));
        await(s.store.load());
        s.holdRequestsTo("/rest/v1/rpc/dismiss_friend_suggestion");
        s.store.dismiss(id(1));
        QCOMPARE(s.store.visibleSuggestionCount(), 0); // hidden at once
        QTRY_COMPARE(s.fake.heldCount(), 1);
        VORLA_COMPARE_JSON(s.fake.requests().last().json(), (QJsonObject{{"p_hidden_user_id", uuid(1)}}));
        s.fake.answerHeld(answer);
        QTRY_COMPARE(s.store.hiddenIDs().contains(id(1)), hidden);
        QTEST(s.store.errorText(), "error");
    }

    void searchQuery_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("sent");
        QTest::newRow("one letter in spaces") << " a " << "";
        QTest::newRow("one emoji of several code points") << "👩‍👩‍👧" << "";
        QTest::newRow("two letters trimmed") << "\t ab " << "ab";
        QTest::newRow("line break kept") << "ab\n" << "ab\n";
    }
    void searchQuery()
    {
        QFETCH(QString, query);
        QFETCH(QString, sent);
        Store s;
        s.fake.on("POST", searchPath, ScriptedResponse::json(QJsonObject{{"people", QJsonArray{person(5, "eve")}}}));
        s.store.setSearchResults(QList<ReferencePerson>());
        await(s.store.search(query));
        const QList<RecordedRequest> calls = s.fake.requestsTo("POST", searchPath);
        if (sent.isEmpty()) {
            QVERIFY(calls.isEmpty());
            QVERIFY(!s.store.searchResults());
            return;
        }
        QCOMPARE(calls.size(), 1);
        VORLA_COMPARE_JSON(calls.first().json(), (QJsonObject{{"q", sent}, {"limit", 1}}));
        QVERIFY(!calls.first().hasHeader("Authorization"));
        QCOMPARE(s.store.searchResults()->size(), 1);
    }

    void searchAnswers_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<int>("found");
        QTest::addColumn<bool>("failed");
        QTest::newRow("people without the user") << ScriptedResponse::json(QJsonObject{{"people", QJsonArray{person(0, "me"), person(5, "eve")}}})
                                                 << 1 << false;
        QTest::newRow("no people member") << ScriptedResponse::json(QJsonObject{{"samples", QJsonArray{}}}) << 0 << false;
        QTest::newRow("status 201") << ScriptedResponse::json(QJsonObject{{"people", QJsonArray{}}}, 201) << 0 << true;
        QTest::newRow("status 500") << ScriptedResponse::error(500, "XX000", "down") << 0 << true;
        QTest::newRow("array body") << ScriptedResponse::json(QJsonArray{}) << 0 << true;
    }
    void searchAnswers()
    {
        QFETCH(ScriptedResponse, answer);
        Store s;
        s.fake.on("POST", searchPath, answer);
        await(s.store.search(QStringLiteral("ev")));
        QVERIFY(s.store.searchResults());
        QTEST(int(s.store.searchResults()->size()), "found");
        QTEST(s.store.searchFailed(), "failed");
        QVERIFY(!s.store.isSearching());
    }

    void onlyLatestSearchApplies()
    {
        Store s;
        s.holdRequestsTo(searchPath);
        s.store.search(QStringLiteral("ev"));
        QTRY_COMPARE(s.fake.heldCount(), 1);
        s.store.search(QStringLiteral("eve"));
        QTRY_COMPARE(s.fake.heldCount(), 2);
        s.fake.answerHeld(ScriptedResponse::json(QJsonObject{{"people", QJsonArray{person(5, "eve"), person(6, "evan")}}}));
        QVERIFY(BackendRoundTrip::roundTrip(&s.network, s.fake.url()));
        QVERIFY(s.store.isSearching()); // the older answer neither applies nor ends the search
        QVERIFY(!s.store.searchResults());
        s.fake.answerHeld(ScriptedResponse::json(QJsonObject{{"people", QJsonArray{person(5, "eve")}}}));
        QTRY_VERIFY(!s.store.isSearching());
        QCOMPARE(s.store.searchResults()->size(), 1);
    }

    void cancelledSearchOnlyEndsSearching()
    {
        Store s;
        s.holdRequestsTo(searchPath);
        const CancelToken cancel = CancelToken::create();
        s.store.search(QStringLiteral("ev"), cancel);
        QTRY_COMPARE(s.fake.heldCount(), 1);
        cancel.cancel();
        QTRY_VERIFY(!s.store.isSearching());
        QVERIFY(!s.store.searchResults());
        QVERIFY(!s.store.searchFailed());
    }
};

QTEST_GUILESS_MAIN(TestPeopleStore)
#include "tst_people_store.moc"
