// Discover and find people end to end: the app's feed store, saves and people store against the
// real local service with its demo community (in-process, on a temporary folder).

#include "AppAccount.h"
#include "BackendClient.h"
#include "DiscoverPageController.h"
#include "DiscoverService.h"
#include "DiscoverStore.h"
#include "NotificationCenter.h"
#include "PeopleStore.h"
#include "SavedSamplesService.h"
#include "ServiceFixture.h"
#include "UuidText.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QTest>

using AppAccount::await;

class TestDiscoverEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<ServiceFixture>();
        QVERIFY2(m_fixture->start(), qPrintable(m_fixture->error));
        QVERIFY(await(m_fixture->service->seedDemoCommunity()));
    }
    void cleanup() { m_fixture.reset(); }

    void browsesSearchesSavesAndFollows()
    {
        std::unique_ptr<BackendClient> ada = signUp(QStringLiteral("ada@example.com"));
        QNetworkAccessManager network;
        DiscoverService service(ada.get(), &network, m_fixture->url());
        DiscoverStore store(&service, &m_fixture->clock);
        NotificationCenter notifications;
        SavedSamplesService saves(*ada, notifications);
        DiscoverPageController page;
        page.setStore(&store);
        page.setSavedSamplesService(&saves);

        // The first page holds the demo designs.
        page.shown();
        QTRY_VERIFY(store.loadedKey().has_value());
        QVERIFY(!store.loadError());
        QVERIFY(store.itemCount() > 0);
        const DiscoverItem first = store.items().first();

        // A search finds a design by its name.
        store.setQuery(first.name);
        page.submitSearch();
        QTRY_COMPARE(store.loadedKey().value_or(QString()), first.name + QStringLiteral("|recommended|false"));
        QVERIFY(!store.loadError());
        int found = -1;
        for (int i = 0; i < store.itemCount(); ++i) {
            if (store.items().at(i).id == first.id)
                found = i;
        }
        QVERIFY2(found >= 0, qPrintable(first.name));

        // Saving and unsaving it changes "saves".
        const auto savesOfDesign = [&] {
            const BackendResult rows = await(ada->from("saves").select("id").eq("sample_id", UuidText::upper(first.id)).execute());
            return rows ? int(rows->rows.size()) : -1;
        };
        page.toggleSave(found);
        QTRY_VERIFY(page.toggling().isEmpty());
        QVERIFY(store.savedIDs().contains(first.id));
        QCOMPARE(savesOfDesign(), 1);
        page.toggleSave(found);
        QTRY_VERIFY(page.toggling().isEmpty());
        QVERIFY(!store.savedIDs().contains(first.id));
        QCOMPARE(savesOfDesign(), 0);

        // A people search finds a demo person, and following them shows in "follows".
        PeopleStore people(ada.get(), &network, m_fixture->url());
        await(people.search(QStringLiteral("mira")));
        QVERIFY(!people.searchFailed());
        QVERIFY(people.searchResults());
        QVERIFY(!people.searchResults()->isEmpty());
        const ReferencePerson mira = people.searchResults()->first();
        QCOMPARE(mira.username, QStringLiteral("mira.demo"));
        await(people.follow(mira));
        QVERIFY(!people.error());
        QVERIFY(people.followedIDs().contains(mira.id));
        const BackendResult follows = await(ada->from("follows").select("following_id").execute());
        QVERIFY(follows);
        QCOMPARE(follows->rows.size(), 1);
        QCOMPARE(UuidText::parse(follows->rows.first().toObject().value("following_id").toString()), mira.id);
    }

private:
    std::unique_ptr<BackendClient> signUp(const QString &email) { return AppAccount::signUp(*m_fixture, email); }

    std::unique_ptr<ServiceFixture> m_fixture;
};

QTEST_GUILESS_MAIN(TestDiscoverEndToEnd)
#include "tst_e2e_discover.moc"
