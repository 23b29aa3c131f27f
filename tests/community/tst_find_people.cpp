#include "BackendRoundTrip.h"
#include "CommunityFixture.h"
#include "FindPeopleController.h"
#include "ManualClock.h"
#include "PeopleStore.h"
#include "PersonRowModel.h"
#include "RecordingUrlOpener.h"
#include "ServiceEndpoints.h"
#include "WarningGuard.h"

using namespace CommunityTest;

namespace {

const QString searchPath = QStringLiteral("/api/discover/search");

ReferencePerson person(int n, std::optional<QString> username, std::optional<QString> displayName = std::nullopt)
{
    ReferencePerson p;
    p.id = id(n);
    p.username = username;
    p.displayName = displayName;
    return p;
}

QJsonObject suggestion(int n, const QString &code)
{
    return {{"profile", QJsonObject{{"id", uuid(n)}, {"username", QStringLiteral("p%1").arg(n)}}},
            {"reason", "Saves what you save"},
            {"reason_code", code}};
}

// A find-people page on a fake backend and a manual clock.
struct Page : Fixture
{
    Page()
        : store(client.get(), &network, fake.url())
        , controller(&store, &clock)
    {
    }
    PeopleStore store;
    FindPeopleController controller;
};

} // namespace

class TestFindPeople : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void followButton_data()
    {
        QTest::addColumn<bool>("followed");
        QTest::addColumn<bool>("working");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("secondary");
        QTest::newRow("neither") << false << false << "Follow" << true << false;
        QTest::newRow("working") << false << true << "Following…" << false << false;
        QTest::newRow("followed") << true << false << "Following" << false << true;
        QTest::newRow("both") << true << true << "Following" << false << true;
    }
    void followButton()
    {
        QFETCH(bool, followed);
        QFETCH(bool, working);
        Fixture f;
        PeopleStore store(f.client.get(), &f.network, f.fake.url());
        if (followed)
            store.setFollowedIDs({id(1)});
        if (working)
            store.setWorkingIDs({id(1)});
        PersonRowModel row(&store, person(1, "ann"), std::nullopt, false);
        QTEST(row.followTitle(), "title");
        QTEST(row.followEnabled(), "enabled");
        QTEST(row.followSecondary(), "secondary");
    }

    void personRow_data()
    {
        QTest::addColumn<QVariant>("username");
        QTest::addColumn<QVariant>("displayName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("handle");
        QTest::addColumn<QString>("help");
        QTest::addColumn<QString>("opened");
        QTest::newRow("nobody") << QVariant() << QVariant() << "Vorla member" << "" << "" << "";
        QTest::newRow("empty display name") << QVariant("ann") << QVariant("") << "ann" << "@ann" << "Open @ann on the web" << "/ann";
        QTest::newRow("empty username") << QVariant("") << QVariant("Ann Lee") << "Ann Lee" << "@" << "Open @ on the web" << "";
    }
    void personRow()
    {
        QFETCH(QVariant, username);
        QFETCH(QVariant, displayName);
        const auto text = [](const QVariant &v) { return v.isValid() ? std::optional(v.toString()) : std::nullopt; };
        PersonRowModel row(nullptr, person(1, text(username), text(displayName)), std::nullopt, false);
        QTEST(row.name(), "name");
        QTEST(row.handle(), "handle");
        QTEST(row.profileHelp(), "help");
        RecordingUrlOpener opener;
        row.openProfile();
        QFETCH(QString, opened);
        QCOMPARE(opener.opened().size(), opened.isEmpty() ? 0 : 1);
        if (!opened.isEmpty())
            QCOMPARE(opener.opened().first().toString(),
                     ServiceEndpoints::current().webHost.toString(QUrl::StripTrailingSlash) + opened);
    }

    void searchWaitsForTheQueryToRest()
    {
        Page p;
        p.fake.on("POST", searchPath, ScriptedResponse::json(QJsonObject{{"people", QJsonArray{}}}));
        p.controller.setQuery(QStringLiteral("ab"));
        QCOMPARE(p.controller.bodyMode(), FindPeopleController::BodyMode::Search);
        QCOMPARE(p.controller.searchState(), FindPeopleController::SearchState::Searching);
        p.clock.advance(100);
        p.controller.setQuery(QStringLiteral("abc"));
        p.clock.advance(249);
        QVERIFY(BackendRoundTrip::roundTrip(&p.network, p.fake.url()));
        QVERIFY(p.fake.requests().isEmpty());
        p.clock.advance(1);
        QTRY_COMPARE(p.fake.requests().size(), 1);
        VORLA_COMPARE_JSON(p.fake.requests().first().json(), (QJsonObject{{"q", "abc"}, {"limit", 1}}));
        QTRY_COMPARE(p.controller.searchState(), FindPeopleController::SearchState::NoResults);
        QCOMPARE(p.controller.noResultsTitle(), QStringLiteral("No results for “abc”"));

        p.controller.setQuery(QStringLiteral(" a "));
        QCOMPARE(p.controller.bodyMode(), FindPeopleController::BodyMode::Suggestions);
        QVERIFY(!p.store.searchResults());
        p.clock.advance(500);
        QVERIFY(BackendRoundTrip::roundTrip(&p.network, p.fake.url()));
        QCOMPARE(p.fake.requests().size(), 1);
    }

    void failedSearchKeepsQuery()
    {
        Page p;
        p.fake.on("POST", searchPath, ScriptedResponse::error(500, "XX000", "down"));
        p.controller.setQuery(QStringLiteral(" ann "));
        p.clock.advance(250);
        QTRY_COMPARE(p.controller.searchState(), FindPeopleController::SearchState::Failed);
        QCOMPARE(p.controller.query(), QStringLiteral(" ann "));
        QCOMPARE(p.controller.noResultsTitle(), QStringLiteral("No results for “ann”"));
    }

    void sections()
    {
        Page p;
        QCOMPARE(p.controller.suggestionsState(), FindPeopleController::SuggestionsState::Loading);
        p.fake.on("POST", "/rest/v1/rpc/get_follow_suggestions",
                  ScriptedResponse::json(QJsonArray{suggestion(1, "vorla"), suggestion(2, "contact_circle"), suggestion(3, "x")}));
        p.fake.on("GET", "/rest/v1/follows", ScriptedResponse::json(QJsonArray{}));
        p.controller.refresh();
        QTRY_COMPARE(p.controller.suggestionsState(), FindPeopleController::SuggestionsState::Sections);
        const QVariantList sections = p.controller.sections();
        QCOMPARE(sections.size(), 2);
        QCOMPARE(sections.at(0).toMap().value("title").toString(), QStringLiteral("People you may know"));
        QCOMPARE(sections.at(1).toMap().value("title").toString(), QStringLiteral("Matches your vorla"));
        QCOMPARE(sections.at(1).toMap().value("rows").toList().size(), 2);
        auto *row = sections.at(0).toMap().value("rows").toList().first().value<PersonRowModel *>();
        QVERIFY(row && row->canHide());
        QCOMPARE(row->reason(), QStringLiteral("Saves what you save"));
    }
};

QTEST_GUILESS_MAIN(TestFindPeople)
#include "tst_find_people.moc"
