#include "BackendRoundTrip.h"
#include "CommunityFixture.h"
#include "InboxStore.h"
#include "WarningGuard.h"

#include <QJsonDocument>

using namespace CommunityTest;

Q_DECLARE_METATYPE(ScriptedResponse)

namespace {

const QString notificationsPath = QStringLiteral("/rest/v1/notifications");

QJsonObject notification(int n, const QString &type, bool isRead, const QJsonObject &extra = {})
{
    QJsonObject row{{"id", uuid(n)}, {"type", type}, {"is_read", isRead},
                    {"created_at", QStringLiteral("2025-12-31T%1:00:00.000Z").arg(20 - n, 2, 10, QLatin1Char('0'))}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

QJsonObject profile(int n, const QString &username)
{
    return {{"id", uuid(n)}, {"username", username}, {"display_name", username.toUpper()}, {"avatar_path", QJsonValue::Null}};
}

// Designs 50+, collections 60+, people 1..9.
void scriptLookups(Fixture &f)
{
    f.fake.on("GET", "/rest/v1/samples",
              ScriptedResponse::json(QJsonArray{QJsonObject{{"id", uuid(50)}, {"name", "Checkout"},
                                                            {"screenshot_path", "motion/u/abc.mp4"}, {"user_id", userA}}}));
    f.fake.on("GET", "/rest/v1/collections",
              ScriptedResponse::json(QJsonArray{QJsonObject{{"id", uuid(60)}, {"name", "Mood"}, {"slug", "mood"}, {"user_id", uuid(2)}}}));
    f.fake.on("GET", "/rest/v1/profiles",
              ScriptedResponse::json(QJsonArray{profile(1, "ben"), profile(2, "cat"), profile(9, "ana")}));
    f.fake.on("GET", "/rest/v1/follows", ScriptedResponse::json(QJsonArray{QJsonObject{{"following_id", uuid(1)}}}));
}

QString queryOf(const RecordedRequest &request)
{
    return QUrl::fromPercentEncoding(request.rawQuery.toUtf8());
}

} // namespace

class TestInboxStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void loadJoinsLookups()
    {
        Fixture f;
        f.fake.on("GET", notificationsPath,
                  ScriptedResponse::json(QJsonArray{
                      notification(1, "follow", false, {{"actor_id", uuid(1)}}),
                      notification(2, "save", false, {{"actor_id", uuid(2)}, {"sample_id", uuid(50)}}),
                      notification(3, "comment", true, {{"actor_id", uuid(3)}, {"collection_id", uuid(60)},
                                                        {"metadata", QJsonObject{{"body_preview", "Nice"}, {"x", 1}}}}),
                  }));
        scriptLookups(f);
        InboxStore store(f.client.get());
        await(store.load());

        QVERIFY(store.loaded());
        QVERIFY(!store.loadError());
        QCOMPARE(store.unreadCount(), 2);
        QCOMPARE(store.items().size(), 3);
        const InboxItem &save = store.items().at(1);
        QCOMPARE(save.actor->username, QStringLiteral("cat"));
        QCOMPARE(save.sampleName, QStringLiteral("Checkout"));
        QCOMPARE(save.sampleOwner, std::nullopt); // the owner's profile (user A) did not come back
        const InboxItem &comment = store.items().at(2);
        QVERIFY(!comment.actor); // no profile for person 3
        QCOMPARE(comment.collectionName, QStringLiteral("Mood"));
        QCOMPARE(comment.collectionSlug, QStringLiteral("mood"));
        QCOMPARE(comment.collectionOwner, QStringLiteral("cat"));
        QCOMPARE(comment.collectionOwnerID, id(2));
        QCOMPARE(comment.bodyPreview, QStringLiteral("Nice"));
        QCOMPARE(store.followingIDs(), QSet<QUuid>{id(1)});

        const QList<RecordedRequest> notifications = f.tableRequests("notifications");
        QCOMPARE(notifications.size(), 1);
        QCOMPARE(queryOf(notifications.first()),
                 "select=id,type,is_read,created_at,sample_id,collection_id,actor_id,metadata&recipient_id=eq." + userA
                     + "&order=created_at.desc.nullslast&limit=50");
        QCOMPARE(queryOf(f.tableRequests("samples").first()), "select=id,name,screenshot_path,user_id&id=in.(" + uuid(50) + ")");
        QCOMPARE(queryOf(f.tableRequests("profiles").first()),
                 "select=id,username,display_name,avatar_path&id=in.(" + uuid(1) + "," + uuid(2) + "," + uuid(3) + "," + userA + ")");
        QCOMPARE(queryOf(f.tableRequests("follows").first()),
                 "select=following_id&follower_id=eq." + userA + "&following_id=in.(" + uuid(1) + ")");
    }

    void emptyInboxSendsOneRequest()
    {
        Fixture f;
        f.fake.on("GET", notificationsPath, ScriptedResponse::json(QJsonArray{}));
        InboxStore store(f.client.get());
        await(store.load());
        QCOMPARE(f.fake.requests().size(), 1);
        QVERIFY(store.loaded());
        QCOMPARE(store.unreadCount(), 0);
        QVERIFY(!store.loadError());
    }

    void failedLoad_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::newRow("server error") << ScriptedResponse::error(500, "XX000", "down");
        QTest::newRow("row without type") << ScriptedResponse::json(QJsonArray{QJsonObject{{"id", uuid(1)}, {"is_read", false}}});
        QTest::newRow("cut short") << ScriptedResponse::json(QJsonArray{notification(1, "follow", false)}).cutShortAfter(10);
    }
    void failedLoad()
    {
        QFETCH(ScriptedResponse, answer);
        Fixture f;
        f.fake.enqueue("GET", notificationsPath, ScriptedResponse::json(QJsonArray{notification(1, "friend_joined", false)}));
        f.fake.enqueue("GET", notificationsPath, answer);
        InboxStore store(f.client.get());
        await(store.load());
        QCOMPARE(store.items().size(), 1);
        await(store.load());
        QCOMPARE(store.loadError(), QStringLiteral("Your notifications didn’t load. Check your connection and try again."));
        QVERIFY(store.loaded());
        QCOMPARE(store.items().size(), 1); // the earlier items stay
        QCOMPARE(store.unreadCount(), 1);
    }

    void failedLookupsStillLoad()
    {
        Fixture f;
        f.fake.on("GET", notificationsPath,
                  ScriptedResponse::json(QJsonArray{notification(1, "save", false, {{"actor_id", uuid(1)}, {"sample_id", uuid(50)}})}));
        f.fake.on("GET", "/rest/v1/samples", ScriptedResponse::error(500, "XX000", "down"));
        f.fake.on("GET", "/rest/v1/profiles", ScriptedResponse::error(500, "XX000", "down"));
        InboxStore store(f.client.get());
        await(store.load());
        QVERIFY(!store.loadError());
        QCOMPARE(store.items().size(), 1);
        QVERIFY(!store.items().first().actor);
        QCOMPARE(store.items().first().sampleID, id(50));
        QVERIFY(!store.items().first().referenceEntry());
    }

    void signedOutSendsNothing()
    {
        Fixture f(false);
        InboxStore store(f.client.get());
        await(store.load());
        await(store.refreshUnreadCount());
        await(store.markAllRead());
        QVERIFY(f.fake.requests().isEmpty());
        QVERIFY(!store.loaded());
    }

    void resetDuringLoadKeepsStoreEmpty()
    {
        Fixture f;
        f.holdRequestsTo(notificationsPath);
        InboxStore store(f.client.get());
        store.load(); // runs on by itself
        QTRY_COMPARE(f.fake.heldCount(), 1);
        store.reset();
        f.fake.answerHeld(ScriptedResponse::json(QJsonArray{notification(1, "friend_joined", false)}));
        QVERIFY(BackendRoundTrip::roundTrip(f.client->transport()));
        QVERIFY(store.items().isEmpty());
        QVERIFY(!store.loaded());
        QCOMPARE(store.unreadCount(), 0);
    }

    void loadForAnotherAccountIsDropped()
    {
        Fixture f;
        f.holdRequestsTo(notificationsPath);
        InboxStore store(f.client.get());
        store.load();
        QTRY_COMPARE(f.fake.heldCount(), 1);
        f.signInAs(uuid(77));
        f.fake.answerHeld(ScriptedResponse::json(QJsonArray{notification(1, "friend_joined", false)}));
        QVERIFY(BackendRoundTrip::roundTrip(f.client->transport()));
        QVERIFY(store.items().isEmpty());
    }

    void unreadCount_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<int>("count");
        QTest::newRow("count") << ScriptedResponse::empty(200).withHeader("Content-Range", "*/73") << 73;
        QTest::newRow("no count") << ScriptedResponse::empty(200) << 5;
        QTest::newRow("failure") << ScriptedResponse::error(500, "XX000", "down") << 5;
    }
    void unreadCount()
    {
        QFETCH(ScriptedResponse, answer);
        Fixture f;
        f.fake.on("HEAD", notificationsPath, answer);
        InboxStore store(f.client.get());
        store.setUnreadCount(5);
        await(store.refreshUnreadCount());
        QTEST(store.unreadCount(), "count");
        const QList<RecordedRequest> calls = f.tableRequests("notifications");
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().method, QStringLiteral("HEAD"));
        QCOMPARE(queryOf(calls.first()), "select=id&recipient_id=eq." + userA + "&is_read=eq.false");
        QVERIFY(calls.first().header("Prefer").contains("count=exact"));
    }

    void markReadOnce()
    {
        Fixture f;
        f.fake.on("GET", notificationsPath, ScriptedResponse::json(QJsonArray{notification(1, "friend_joined", false)}));
        f.fake.on("PATCH", notificationsPath, ScriptedResponse::empty(204));
        InboxStore store(f.client.get());
        await(store.load());
        const InboxItem item = store.items().first();
        store.markRead(item);
        QVERIFY(store.items().first().isRead);
        QCOMPARE(store.unreadCount(), 0);
        QTRY_COMPARE(f.fake.requestsTo("PATCH", notificationsPath).size(), 1);
        const RecordedRequest patch = f.fake.requestsTo("PATCH", notificationsPath).first();
        QCOMPARE(queryOf(patch), "id=eq." + uuid(1));
        VORLA_COMPARE_JSON(patch.json(), (QJsonObject{{"is_read", true}}));

        store.markRead(item);                  // the row's copy is unread, the store's is read
        store.markRead(store.items().first()); // already read
        InboxItem gone = item;
        gone.id = id(99);
        store.markRead(gone);
        QVERIFY(BackendRoundTrip::roundTrip(f.client->transport()));
        QCOMPARE(f.fake.requestsTo("PATCH", notificationsPath).size(), 1);
    }

    void markAllReadRestoresOnFailure_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<bool>("restored");
        QTest::newRow("accepted") << ScriptedResponse::empty(204) << false;
        QTest::newRow("refused") << ScriptedResponse::error(500, "XX000", "down") << true;
    }
    void markAllReadRestoresOnFailure()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(bool, restored);
        Fixture f;
        f.fake.on("GET", notificationsPath,
                  ScriptedResponse::json(QJsonArray{notification(1, "friend_joined", false), notification(2, "beta_access", true)}));
        f.fake.on("PATCH", notificationsPath, answer);
        InboxStore store(f.client.get());
        await(store.load());
        QSignalSpy counts(&store, &InboxStore::unreadCountChanged);
        await(store.markAllRead());
        QCOMPARE(store.unreadCount(), restored ? 1 : 0);
        QCOMPARE(store.items().first().isRead, !restored);
        QCOMPARE(counts.size(), restored ? 2 : 1);
        const RecordedRequest patch = f.fake.requestsTo("PATCH", notificationsPath).first();
        QCOMPARE(queryOf(patch), "recipient_id=eq." + userA + "&is_read=eq.false");
    }

    void followBack()
    {
        Fixture f;
        f.holdRequestsTo("/rest/v1/follows");
        InboxStore store(f.client.get());
        store.followBack(id(4));
        QCOMPARE(store.pendingFollowIDs(), QSet<QUuid>{id(4)});
        store.followBack(id(4)); // ignored while it runs
        QTRY_COMPARE(f.fake.heldCount(), 1);
        f.fake.answerHeld(ScriptedResponse::json(QJsonArray{}, 201));
        QTRY_VERIFY(store.pendingFollowIDs().isEmpty());
        QCOMPARE(store.followingIDs(), QSet<QUuid>{id(4)});
        store.followBack(id(4)); // ignored once followed
        QVERIFY(BackendRoundTrip::roundTrip(f.client->transport()));
        QCOMPARE(f.fake.requestsTo("POST", "/rest/v1/follows").size(), 1);
        VORLA_COMPARE_JSON(f.fake.requestsTo("POST", "/rest/v1/follows").first().json(),
                           (QJsonObject{{"follower_id", userA}, {"following_id", uuid(4)}}));
    }

    void followBackAcrossReset_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::newRow("success") << ScriptedResponse::json(QJsonArray{}, 201);
        QTest::newRow("failure") << ScriptedResponse::error(500, "XX000", "down");
    }
    void followBackAcrossReset()
    {
        QFETCH(ScriptedResponse, answer);
        Fixture f;
        f.holdRequestsTo("/rest/v1/follows");
        InboxStore store(f.client.get());
        store.followBack(id(4));
        QTRY_COMPARE(f.fake.heldCount(), 1);
        store.reset();
        QCOMPARE(store.pendingFollowIDs(), QSet<QUuid>{id(4)});
        f.fake.answerHeld(answer);
        QTRY_VERIFY(store.pendingFollowIDs().isEmpty());
        QVERIFY(store.followingIDs().isEmpty());
    }

    void referenceEntry_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("version");
        QTest::newRow("motion") << "motion/x/abc.mp4" << "abc";
        QTest::newRow("motion without extension") << "motion/x/abc" << "abc";
        QTest::newRow("still") << "u/abc.png" << "<none>";
    }
    void referenceEntry()
    {
        QFETCH(QString, path);
        InboxItem item;
        item.sampleID = id(5);
        item.sampleName = QStringLiteral("Checkout");
        item.screenshotPath = path;
        item.sampleOwner = QStringLiteral("ana");
        const std::optional<ReferenceEntry> entry = item.referenceEntry();
        QVERIFY(entry);
        QTEST(entry->motionVersion.value_or("<none>"), "version");
        QCOMPARE(entry->origin, QStringLiteral("Notifications"));
        QCOMPARE(entry->id, id(5));
        QCOMPARE(entry->authorUsername, QStringLiteral("ana"));
        QVERIFY(!entry->opensAnnotations);
        item.sampleName.reset();
        QVERIFY(!item.referenceEntry());
    }
};

QTEST_GUILESS_MAIN(TestInboxStore)
#include "tst_inbox_store.moc"
