// The onboarding's starter designs and first collection end to end: the app's onboarding data
// service against the real local service with its demo community (in-process, on a temporary
// folder).

#include "AppAccount.h"
#include "AuthManager.h"
#include "BackendClient.h"
#include "CollectionService.h"
#include "DiscoverService.h"
#include "OnboardingService.h"
#include "ProfileStepController.h"
#include "ServiceFixture.h"
#include "UuidText.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QTest>

using AppAccount::await;

class TestOnboardingEndToEnd : public QObject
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

    void newAccountFillsItsFirstCollection()
    {
        std::unique_ptr<BackendClient> ada = AppAccount::signUp(*m_fixture, QStringLiteral("ada@example.com"));
        QNetworkAccessManager network;
        DiscoverService discover(ada.get(), &network, m_fixture->url());
        OnboardingService service(ada.get(), &discover, &m_fixture->clock);

        const auto starters = await(service.fetchStarterDesigns());
        QVERIFY2(starters.has_value(), qPrintable(starters ? QString() : starters.error().message()));
        QVERIFY2(starters->size() >= 3, qPrintable(QString::number(starters->size())));
        QSet<QUuid> ids;
        for (const StarterDesign &design : *starters)
            ids.insert(design.item.id);

        const auto older = await(service.fetchOlderStarterDesigns(0, m_fixture->clock.now()));
        QVERIFY2(older.has_value(), qPrintable(older ? QString() : older.error().message()));

        // Three designs collected; the first collection is made once, even when collected twice.
        std::optional<StarterCollection> collection;
        for (int i = 0; i < 3; ++i) {
            const auto collected = await(service.collect(starters->at(i), std::nullopt));
            QVERIFY2(collected.has_value(), qPrintable(collected ? QString() : collected.error().description()));
            if (collection)
                QCOMPARE(collected->id, collection->id);
            collection = *collected;
        }
        QCOMPARE(collection->name, QStringLiteral("My first collection"));
        const auto again = await(service.collect(starters->at(0), collection));
        QVERIFY(again.has_value());
        const QString me = ada->auth()->currentUser()->id.toUpper();
        const BackendResult made = await(ada->from("collections").select("id").eq("user_id", me).execute());
        QVERIFY(made.has_value());
        QCOMPARE(made->rows.size(), 1);

        const auto removed = await(service.uncollect(starters->at(1), *collection));
        QVERIFY2(removed.has_value(), qPrintable(removed ? QString() : removed.error().description()));
        const BackendResult saves = await(ada->from("saves").select("sample_id").eq("user_id", me).execute());
        QVERIFY(saves.has_value());
        QCOMPARE(saves->rows.size(), 2);

        const auto state = await(service.fetchCollectionState());
        QVERIFY2(state.has_value(), qPrintable(state ? QString() : state.error().message()));
        QCOMPARE(state->collection, collection);
        QCOMPARE(state->savedIDs, (QList<QUuid>{starters->at(0).item.id, starters->at(2).item.id}));
        QCOMPARE(state->collected.size(), 2);

        // A second collection by the same name gets a slug of its own (one slug per person):
        // the name's, then the first eight characters of its id.
        CollectionService collections(*ada);
        const auto duplicate = await(collections.createCollection(QStringLiteral("My first collection"), false));
        QVERIFY(duplicate.has_value());
        const BackendResult slugs = await(ada->from("collections").select("slug").eq("user_id", me).order("slug").execute());
        QVERIFY(slugs.has_value());
        QCOMPARE(slugs->rows.size(), 2);
        QCOMPARE(slugs->rows.at(0).toObject().value("slug").toString(), QStringLiteral("my-first-collection"));
        QCOMPARE(slugs->rows.at(1).toObject().value("slug").toString(),
                 QStringLiteral("my-first-collection-") + duplicate->id.toString(QUuid::WithoutBraces).left(8).toLower());
    }

    void signedOutReadsStarterDesignsOnly()
    {
        ServiceEndpoints endpoints;
        endpoints.backendProjectURL = m_fixture->url();
        endpoints.backendAnonKey = m_fixture->anonKey();
        BackendOptions options;
        options.clock = &m_fixture->clock;
        BackendClient anonymous(endpoints, std::make_shared<MemorySessionStorage>(), options);
        QNetworkAccessManager network;
        DiscoverService discover(&anonymous, &network, m_fixture->url());
        OnboardingService service(&anonymous, &discover, &m_fixture->clock);
        const auto starters = await(service.fetchStarterDesigns());
        QVERIFY2(starters.has_value(), qPrintable(starters ? QString() : starters.error().message()));
        QVERIFY(!starters->isEmpty());
        const auto collected = await(service.collect(starters->first(), std::nullopt));
        QCOMPARE(collected.error().description(), QStringLiteral("Sign in to save designs."));
    }

    // The username step asks the service while the name is typed: a name a private profile
    // holds is taken before the step is saved, and never shows as free on the way.
    void usernameStepFindsNamesTakenWhileTyping()
    {
        m_fixture->signUp(QStringLiteral("bea@example.com"), QStringLiteral("secret-pass"), QStringLiteral("bea"));
        m_fixture->signUp(QStringLiteral("ada@example.com"), QStringLiteral("secret-pass"), QStringLiteral("ada"));
        std::unique_ptr<BackendClient> client = AppAccount::client(*m_fixture);
        AuthManager auth(client.get(), &m_fixture->clock);
        // Runs on by itself while the clock moves on.
        [](AuthManager *manager) -> QCoro::Task<> {
            QCoro::Task<> signingIn = manager->signIn(QStringLiteral("ada@example.com"), QStringLiteral("secret-pass"));
            co_await std::move(signingIn);
        }(&auth);
        QVERIFY(settle([&] { return auth.phase() == AuthManager::AuthPhase::ready; }));

        ProfileStepController step;
        step.setClock(&m_fixture->clock);
        step.setAuthManager(&auth);
        QList<ProfileStepController::Availability> shown;
        connect(&step, &ProfileStepController::changed, this, [&] {
            if (shown.isEmpty() || shown.last() != step.availability())
                shown.append(step.availability());
        });
        const auto settled = [&] {
            return step.availability() != ProfileStepController::Availability::checking;
        };

        step.setUsername(QStringLiteral("Be"));
        step.setUsername(QStringLiteral("Bea"));
        QVERIFY(settle(settled));
        QCOMPARE(step.availability(), ProfileStepController::Availability::taken);
        QVERIFY(step.usernameHasError());
        QCOMPARE(step.usernameNote(), QStringLiteral("That username is taken. Try another one."));
        QVERIFY2(!shown.contains(ProfileStepController::Availability::available), qPrintable(QDebug::toString(shown)));

        step.setUsername(QStringLiteral("bea-2"));
        QVERIFY(settle(settled));
        QCOMPARE(step.availability(), ProfileStepController::Availability::available);
        QVERIFY(!step.usernameHasError());
    }

private:
    // Lets the app and the service talk while the manual clock moves on.
    bool settle(const std::function<bool()> &done)
    {
        for (int i = 0; i < 1000; ++i) {
            if (done())
                return true;
            QTest::qWait(5);
            m_fixture->clock.advance(50);
        }
        return done();
    }

    std::unique_ptr<ServiceFixture> m_fixture;
};

QTEST_GUILESS_MAIN(TestOnboardingEndToEnd)
#include "tst_e2e_onboarding.moc"
