// The inbox end to end: follows, saves and comments written through the app's own services leave
// notifications on the local service, which the owner's inbox loads, counts and marks read.

#include "AppAccount.h"
#include "BackendClient.h"
#include "InboxStore.h"
#include "MemorySessionStorage.h"
#include "RealtimeChannel.h"
#include "RealtimeClient.h"
#include "ReferenceService.h"
#include "ServiceFixture.h"
#include "UuidText.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using AppAccount::await;

class TestInboxEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<ServiceFixture>();
        QVERIFY2(m_fixture->start(), qPrintable(m_fixture->error));
    }
    void cleanup() { m_fixture.reset(); }

    void followSaveAndCommentReachTheOwner()
    {
        std::unique_ptr<BackendClient> ada = signUp(QStringLiteral("ada@example.com"));
        std::unique_ptr<BackendClient> bob = signUp(QStringLiteral("bob@example.com"));
        const QUuid adaID = *UuidText::parse(ada->auth()->currentUser()->id);
        const QUuid bobID = *UuidText::parse(bob->auth()->currentUser()->id);

        // Only a public profile can be followed.
        for (const auto &[client, name] : {std::pair{ada.get(), "ada"}, std::pair{bob.get(), "bob"}}) {
            const QUuid id = *UuidText::parse(client->auth()->currentUser()->id);
            const QJsonObject profile{{"username", name}, {"is_profile_public", true}};
            QVERIFY(await(client->from("profiles").update(profile).eq("id", UuidText::upper(id)).execute()).has_value());
        }

        const QUuid designID = QUuid::createUuid();
        const BackendResult design = await(ada->from("samples")
                                               .insert(QJsonObject{{"id", UuidText::upper(designID)},
                                                                   {"user_id", UuidText::upper(adaID)}, {"name", "Checkout"},
                                                                   {"category_name", "Forms"}, {"is_public", true}})
                                               .execute());
        QVERIFY2(design.has_value(), qPrintable(design ? QString() : design.error().message));

        const ReferenceService::Result<void> followed = await(ReferenceService::setFollowing(bob.get(), true, adaID, {}));
        QVERIFY2(followed.has_value(), qPrintable(followed ? QString() : followed.error().message()));
        QVERIFY(await(bob->from("saves")
                          .insert(QJsonObject{{"user_id", UuidText::upper(bobID)}, {"sample_id", UuidText::upper(designID)}})
                          .execute()));
        const QString body = QString(150, QLatin1Char('x'));
        QVERIFY(await(ReferenceService::postComment(bob.get(), designID, body, std::nullopt, std::nullopt, {})).has_value());
        const ReferenceService::Result<ReferenceComment> regretted =
            await(ReferenceService::postComment(bob.get(), designID, "Regretted", std::nullopt, std::nullopt, {}));
        QVERIFY(regretted.has_value());
        // Ada's own acts on her design notify nobody.
        QVERIFY(await(ReferenceService::postComment(ada.get(), designID, "mine", std::nullopt, std::nullopt, {})).has_value());

        InboxStore adaInbox(ada.get());
        await(adaInbox.load());
        QVERIFY(!adaInbox.loadError());
        QCOMPARE(adaInbox.items().size(), 4);
        // A deleted comment's words leave the owner's inbox with it.
        QVERIFY(await(ReferenceService::deleteComment(bob.get(), regretted->id, {})).has_value());
        await(adaInbox.load());
        QVERIFY(!adaInbox.loadError());
        QCOMPARE(adaInbox.items().size(), 3);
        QStringList types;
        for (const InboxItem &item : adaInbox.items()) {
            types.append(item.type);
            QVERIFY(item.actor);
            QCOMPARE(item.actor->id, bobID);
            QCOMPARE(item.actor->username, QStringLiteral("bob"));
        }
        types.sort();
        QCOMPARE(types, (QStringList{"comment", "follow", "save"}));
        for (const InboxItem &item : adaInbox.items()) {
            if (item.type == "follow")
                continue;
            QCOMPARE(item.sampleID, designID);
            QCOMPARE(item.sampleName, QStringLiteral("Checkout"));
            if (item.type == "comment")
                QCOMPARE(item.bodyPreview, QString(140, QLatin1Char('x')));
        }
        QCOMPARE(adaInbox.unreadCount(), 3);
        await(adaInbox.refreshUnreadCount());
        QCOMPARE(adaInbox.unreadCount(), 3);

        await(adaInbox.markAllRead());
        QCOMPARE(adaInbox.unreadCount(), 0);
        await(adaInbox.refreshUnreadCount());
        QCOMPARE(adaInbox.unreadCount(), 0);
        await(adaInbox.load());
        QCOMPARE(adaInbox.items().size(), 3);
        QVERIFY(adaInbox.items().first().isRead);

        InboxStore bobInbox(bob.get());
        await(bobInbox.load());
        QVERIFY(bobInbox.loaded());
        QVERIFY(!bobInbox.loadError());
        QVERIFY(bobInbox.items().isEmpty());
    }

    // An open inbox follows the account's change feed: a follow and a comment another account
    // makes while it is open reach its count and its list without a reload.
    void othersActsReachTheOpenInbox()
    {
        std::unique_ptr<BackendClient> ada = signUp(QStringLiteral("ada@example.com"));
        std::unique_ptr<BackendClient> bob = signUp(QStringLiteral("bob@example.com"));
        const QUuid adaID = *UuidText::parse(ada->auth()->currentUser()->id);
        const QUuid bobID = *UuidText::parse(bob->auth()->currentUser()->id);
        for (const auto &[client, name] : {std::pair{ada.get(), "ada"}, std::pair{bob.get(), "bob"}}) {
            const QUuid id = *UuidText::parse(client->auth()->currentUser()->id);
            const QJsonObject profile{{"username", name}, {"is_profile_public", true}};
            QVERIFY(await(client->from("profiles").update(profile).eq("id", UuidText::upper(id)).execute()).has_value());
        }
        const QUuid designID = QUuid::createUuid();
        QVERIFY(await(ada->from("samples")
                          .insert(QJsonObject{{"id", UuidText::upper(designID)}, {"user_id", UuidText::upper(adaID)},
                                              {"name", "Checkout"}, {"category_name", "Forms"}, {"is_public", true}})
                          .execute())
                    .has_value());

        InboxStore adaInbox(ada.get());
        await(adaInbox.load());
        QVERIFY(adaInbox.loaded());
        QCOMPARE(adaInbox.items().size(), 0);
        adaInbox.followNewNotifications();
        RealtimeChannel *feed = nullptr;
        QTRY_VERIFY((feed = ada->realtime()->findChild<RealtimeChannel *>()) && feed->isJoined());

        QVERIFY(await(ReferenceService::setFollowing(bob.get(), true, adaID, {})).has_value());
        QVERIFY(waitWhileTimePasses([&] { return adaInbox.unreadCount() == 1 && adaInbox.items().size() == 1; }));
        QCOMPARE(adaInbox.items().first().type, QStringLiteral("follow"));
        QCOMPARE(adaInbox.items().first().actor->id, bobID);

        QVERIFY(await(ReferenceService::postComment(bob.get(), designID, "Lovely spacing", std::nullopt, std::nullopt, {}))
                    .has_value());
        QVERIFY(waitWhileTimePasses([&] { return adaInbox.unreadCount() == 2 && adaInbox.items().size() == 2; }));
        QCOMPARE(adaInbox.items().first().type, QStringLiteral("comment"));
        QCOMPARE(adaInbox.items().first().bodyPreview, QStringLiteral("Lovely spacing"));
    }

    // An inbox that starts following while the session's token has run out (the app opened
    // after a while away, before the token is renewed) has its first join refused; once the
    // token is renewed the channel joins, and others' acts reach the inbox.
    void theFeedJoinsOnceAnExpiredTokenIsRenewed()
    {
        BackendOptions options;
        options.clock = &m_fixture->clock;
        options.autoRefreshToken = false; // renewed when the test says
        ServiceEndpoints endpoints;
        endpoints.backendProjectURL = m_fixture->url();
        endpoints.backendAnonKey = m_fixture->anonKey();
        BackendClient ada(endpoints, std::make_shared<MemorySessionStorage>(), options);
        QVERIFY(await(ada.auth()->signUp(QStringLiteral("ada@example.com"), QStringLiteral("secret-pass"))).has_value());
        const QUuid adaID = *UuidText::parse(ada.auth()->currentUser()->id);
        const QJsonObject profile{{"username", "ada"}, {"is_profile_public", true}};
        QVERIFY(await(ada.from("profiles").update(profile).eq("id", UuidText::upper(adaID)).execute()).has_value());

        m_fixture->clock.advance(std::chrono::milliseconds(m_fixture->options.accessTokenLifetime).count() + 60'000);
        InboxStore adaInbox(&ada);
        adaInbox.followNewNotifications();
        RealtimeChannel *feed = nullptr;
        QTRY_VERIFY((feed = ada.realtime()->findChild<RealtimeChannel *>()));
        QSignalSpy status(feed, &RealtimeChannel::statusChanged);
        QTRY_VERIFY(!status.isEmpty());
        QCOMPARE(status.first().at(0).value<RealtimeChannelStatus>(), RealtimeChannelStatus::ChannelError);
        QCOMPARE(status.first().at(1).toString(), QStringLiteral("Token has expired"));

        QVERIFY(await(ada.auth()->refreshSession()).has_value());
        QVERIFY(waitWhileTimePasses([&] { return feed->isJoined(); }));

        std::unique_ptr<BackendClient> bob = signUp(QStringLiteral("bob@example.com"));
        QVERIFY(await(ReferenceService::setFollowing(bob.get(), true, adaID, {})).has_value());
        QVERIFY(waitWhileTimePasses([&] { return adaInbox.unreadCount() == 1; }));
    }

private:
    std::unique_ptr<BackendClient> signUp(const QString &email) { return AppAccount::signUp(*m_fixture, email); }

    // Moves the service's clock on while events run (the inbox reads new notifications a moment
    // after they arrive) until `done`, for a few seconds at most.
    bool waitWhileTimePasses(const std::function<bool()> &done)
    {
        return QTest::qWaitFor([&] {
            m_fixture->clock.advance(50);
            return done();
        });
    }

    std::unique_ptr<ServiceFixture> m_fixture;
};

QTEST_GUILESS_MAIN(TestInboxEndToEnd)
#include "tst_e2e_inbox.moc"
