#include "CommunityFixture.h"
#include "InboxRowPresenter.h"
#include "InboxStore.h"
#include "LibraryNavigationRequest.h"
#include "ManualClock.h"
#include "NotificationCenter.h"
#include "NotificationRowList.h"
#include "NotificationsPageModel.h"
#include "RecordingUrlOpener.h"
#include "RelativeDateFormatter.h"
#include "ServiceEndpoints.h"
#include "WarningGuard.h"

using namespace CommunityTest;

namespace {

ReferencePerson actor(const QString &username, int n = 1)
{
    ReferencePerson person;
    person.id = id(n);
    person.username = username;
    return person;
}

InboxItem item(const QString &type, std::optional<ReferencePerson> who = actor(QStringLiteral("ana")))
{
    InboxItem i;
    i.id = id(100);
    i.type = type;
    i.createdAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
    i.actor = who;
    return i;
}

// Every post on the default center while it lives.
struct Posts : QObject
{
    Posts()
    {
        connect(NotificationCenter::defaultCenter(), &NotificationCenter::posted, this,
                [this](const QString &name, const QVariant &object) { posted.append({name, object}); });
    }
    QList<QPair<QString, QVariant>> posted;
};

QString headlineText(const InboxRowPresenter &row)
{
    QString text;
    for (const QVariant &piece : row.headlinePieces())
        text += piece.toMap().value("text").toString();
    return text;
}

QString webHost()
{
    return ServiceEndpoints::current().webHost.toString(QUrl::StripTrailingSlash);
}

} // namespace

class TestNotificationsPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void rowByKind_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("hasActor");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<bool>("tile");
        QTest::addColumn<bool>("showsBadge");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<InboxRowPresenter::Accessory>("accessory");
        QTest::addColumn<QString>("followNote");

        QTest::newRow("unknown kind") << "poke" << true << "bell.fill" << "#4587ec" << false << true
                                      << "ana interacted with your profile" << InboxRowPresenter::Accessory::None << "";
        QTest::newRow("follow") << "follow" << true << "person.fill.badge.plus" << "#22c55e" << false << true
                                << "ana started following you" << InboxRowPresenter::Accessory::Follow << "";
        QTest::newRow("follow without actor") << "follow" << false << "person.fill.badge.plus" << "#22c55e" << true << false
                                              << "Someone started following you" << InboxRowPresenter::Accessory::None
                                              << "Their profile is private, so you can’t follow them back.";
        QTest::newRow("save") << "save" << true << "bookmark.fill" << "#4587ec" << false << true
                              << "ana saved your screenshot ‘Checkout’" << InboxRowPresenter::Accessory::Thumbnail << "";
        QTest::newRow("save without actor") << "save" << false << "bookmark.fill" << "#4587ec" << true << false
                                            << "Someone saved your screenshot ‘Checkout’" << InboxRowPresenter::Accessory::Thumbnail << "";
        QTest::newRow("comment on a design") << "comment" << true << "bubble.left.fill" << "#f8f8f8" << false << true
                                             << "ana commented on your screenshot ‘Checkout’" << InboxRowPresenter::Accessory::Thumbnail << "";
        QTest::newRow("friend joined") << "friend_joined" << true << "person.2.fill" << "#22c55e" << false << true
                                       << "ana joined Vorla" << InboxRowPresenter::Accessory::None << "";
        QTest::newRow("collection annotation without actor")
            << "collection_annotation" << false << "bubble.left.fill" << "#f8f8f8" << true << false
            << "A collaborator annotated a design in a shared collection" << InboxRowPresenter::Accessory::None << "";
        QTest::newRow("collection reply") << "collection_reply" << true << "bubble.left.fill" << "#f8f8f8" << false << true
                                          << "ana replied to an annotation in a shared collection" << InboxRowPresenter::Accessory::None << "";
        QTest::newRow("collection update") << "collection_update" << true << "sparkles" << "#4587ec" << false << true
                                           << "ana added to " << InboxRowPresenter::Accessory::None << "";
        QTest::newRow("nudge") << "find_friends_nudge" << true << "person.fill.badge.plus" << "#4587ec" << true << true
                               << "Find your friends on Vorla — see what they’re saving" << InboxRowPresenter::Accessory::None << "";
        QTest::newRow("suggested follows") << "suggested_follows" << false << "person.fill.badge.plus" << "#4587ec" << true
                                           << false << "People you might like based on your vorla" << InboxRowPresenter::Accessory::None << "";
        QTest::newRow("beta access") << "beta_access" << false << "checkmark.seal.fill" << "#22c55e" << true << true
                                     << "You’re off the waitlist! Welcome to Vorla." << InboxRowPresenter::Accessory::None << "";
    }
    void rowByKind()
    {
        QFETCH(QString, type);
        QFETCH(bool, hasActor);
        InboxItem i = item(type, hasActor ? std::optional(actor("ana")) : std::nullopt);
        if (type == "save" || type == "comment") {
            i.sampleID = id(50);
            i.sampleName = QStringLiteral("Checkout");
        }
        InboxRowPresenter row(nullptr);
        row.update(i, false, false, NotificationsPageModel::opensProfile(i));
        QTEST(row.kindIcon(), "icon");
        QTEST(row.badgeColor(), "badge");
        QTEST(row.showsKindTile(), "tile");
        QTEST(row.showsBadge(), "showsBadge");
        QTEST(headlineText(row), "headline");
        QTEST(row.accessory(), "accessory");
        QTEST(row.followNote(), "followNote");
        QCOMPARE(row.tileEmoji(), type == "beta_access" ? QStringLiteral("👅") : QString());
        QCOMPARE(row.badgeGlyphColor(), row.badgeColor() == "#f8f8f8" ? QStringLiteral("#111111") : QStringLiteral("#ffffff"));
    }

    void commentOnCollection()
    {
        InboxItem i = item("comment");
        i.collectionID = id(60);
        i.collectionName = QStringLiteral("Mood");
        i.sampleName = QStringLiteral("Checkout");
        i.bodyPreview = QStringLiteral("Love <this>");
        InboxRowPresenter row(nullptr);
        row.update(i, false, false, true);
        QCOMPARE(headlineText(row), QStringLiteral("ana commented on your collection ‘Mood’"));
        QCOMPARE(row.commentPreview(), QStringLiteral("“Love <this>”"));
        QVERIFY(row.headline(true).contains("text-decoration:underline"));
        QVERIFY(!row.headline(false).contains("underline"));
        QCOMPARE(row.profileHelp(), QStringLiteral("Open @ana on the web"));
        QCOMPARE(row.profileAccessibleName(), QStringLiteral("Open ana’s profile"));
    }

    void followButton_data()
    {
        QTest::addColumn<bool>("following");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("secondary");
        QTest::newRow("idle") << false << false << "Follow back" << true << false;
        QTest::newRow("pending") << false << true << "Following…" << false << false;
        QTest::newRow("following") << true << false << "Following" << false << true;
    }
    void followButton()
    {
        QFETCH(bool, following);
        QFETCH(bool, pending);
        InboxRowPresenter row(nullptr);
        row.update(item("follow"), following, pending, true);
        QTEST(row.followTitle(), "title");
        QTEST(row.followEnabled(), "enabled");
        QTEST(row.followSecondary(), "secondary");
    }

    void routing_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("actorName");
        QTest::addColumn<QString>("owner"); // "me", "other", "" (no collection)
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("posted");
        QTest::addColumn<QString>("opened");

        QTest::newRow("follow opens the profile") << "follow" << "ana" << "" << "" << "" << "/ana";
        QTest::newRow("follow without username") << "follow" << "" << "" << "" << "" << "";
        QTest::newRow("nudge") << "find_friends_nudge" << "ana" << "" << "" << "vorlaOpenFindPeople" << "";
        QTest::newRow("save") << "save" << "ana" << "" << "" << "vorlaOpenReferenceEntry" << "";
        QTest::newRow("comment on a collection of mine") << "comment" << "ana" << "me" << "mood" << "openLibraryWithFilter" << "";
        QTest::newRow("own collection save") << "collection_save" << "ana" << "me" << "mood" << "openLibraryWithFilter" << "";
        QTest::newRow("someone else's collection") << "collection_save" << "ana" << "other" << "mood" << "" << "/ana/c/mood";
        QTest::newRow("no slug") << "collection_update" << "ana" << "other" << "" << "" << "";
        QTest::newRow("owner id unknown") << "collection_reply" << "ana" << "unknown" << "mood" << "" << "/ana/c/mood";
        QTest::newRow("unknown kind") << "poke" << "ana" << "" << "" << "" << "";
    }
    void routing()
    {
        QFETCH(QString, type);
        QFETCH(QString, actorName);
        QFETCH(QString, owner);
        QFETCH(QString, slug);
        Fixture f;
        f.fake.on("PATCH", "/rest/v1/notifications", ScriptedResponse::empty(204));
        InboxStore inbox(f.client.get());
        InboxItem i = item(type, actor(actorName));
        i.sampleID = id(50);
        i.sampleName = QStringLiteral("Checkout");
        if (!owner.isEmpty()) {
            i.collectionID = id(60);
            i.collectionOwner = QStringLiteral("ana");
            if (owner != "unknown")
                i.collectionOwnerID = owner == "me" ? QUuid(userA) : id(9);
            if (!slug.isEmpty())
                i.collectionSlug = slug;
        }
        inbox.setItems({i});
        inbox.setUnreadCount(1);
        NotificationsPageModel page;
        page.setInbox(&inbox);
        Posts posts;
        RecordingUrlOpener opener;

        page.open(i);

        QVERIFY(inbox.items().first().isRead);
        QCOMPARE(inbox.unreadCount(), 0);
        QFETCH(QString, posted);
        QCOMPARE(posts.posted.size(), posted.isEmpty() ? 0 : 1);
        if (!posted.isEmpty()) {
            QCOMPARE(posts.posted.first().first, posted);
            const QVariant object = posts.posted.first().second;
            if (posted == "openLibraryWithFilter") {
                const auto request = LibraryNavigationRequest::fromVariant(object);
                QVERIFY(request);
                QCOMPARE(request->libraryTab, LibraryTab::collections);
                QCOMPARE(request->collectionID, id(60));
            } else if (posted == "vorlaOpenReferenceEntry") {
                QCOMPARE(object.value<ReferenceEntry>().id, id(50));
                QCOMPARE(object.value<ReferenceEntry>().origin, QStringLiteral("Notifications"));
            }
        }
        QFETCH(QString, opened);
        QCOMPARE(opener.opened().size(), opened.isEmpty() ? 0 : 1);
        if (!opened.isEmpty())
            QCOMPARE(opener.opened().first().toString(), webHost() + opened);
    }

    void profileAction_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("username");
        QTest::addColumn<bool>("opens");
        QTest::newRow("follow") << "follow" << "ana" << true;
        QTest::newRow("empty username") << "save" << "" << false;
        QTest::newRow("nudge") << "find_friends_nudge" << "ana" << false;
        QTest::newRow("beta") << "beta_access" << "ana" << false;
    }
    void profileAction()
    {
        QFETCH(QString, type);
        QFETCH(QString, username);
        QFETCH(bool, opens);
        QCOMPARE(NotificationsPageModel::opensProfile(item(type, actor(username))), opens);
        QVERIFY(!NotificationsPageModel::opensProfile(item(type, std::nullopt)));
    }

    void betaAccessTapDoesNothing()
    {
        Fixture f;
        InboxStore inbox(f.client.get());
        const InboxItem beta = item("beta_access", std::nullopt);
        inbox.setItems({beta});
        NotificationsPageModel page;
        page.setInbox(&inbox);
        QCOMPARE(page.rows()->rowCount(), 1);
        page.rows()->entries().first().row->tap();
        QVERIFY(!inbox.items().first().isRead);
    }

    void contentState()
    {
        Fixture f;
        InboxStore inbox(f.client.get());
        NotificationsPageModel page;
        page.setInbox(&inbox);
        QCOMPARE(page.contentState(), NotificationsPageModel::ContentState::Loading);
        inbox.setLoaded(true);
        QCOMPARE(page.contentState(), NotificationsPageModel::ContentState::Empty);
        inbox.setLoadError(InboxStore::loadFailureSentence());
        QCOMPARE(page.contentState(), NotificationsPageModel::ContentState::Error);
        QCOMPARE(page.loadError(), InboxStore::loadFailureSentence());
        inbox.setItems({item("follow")});
        QCOMPARE(page.contentState(), NotificationsPageModel::ContentState::Groups);
        QVERIFY(!page.showsMarkAll());
        inbox.setUnreadCount(1);
        QVERIFY(page.showsMarkAll());
        inbox.reset();
        QCOMPARE(page.contentState(), NotificationsPageModel::ContentState::Loading);
    }

    void rowsFollowTheStore()
    {
        Fixture f;
        InboxStore inbox(f.client.get());
        InboxItem a = item("follow");
        InboxItem b = item("save");
        b.id = id(101);
        inbox.setItems({a, b});
        NotificationsPageModel page;
        page.setInbox(&inbox);
        QCOMPARE(page.rows()->rowCount(), 2);
        InboxRowPresenter *first = page.rows()->entries().first().row;
        QSignalSpy resets(page.rows(), &QAbstractItemModel::modelReset);
        QSignalSpy changed(first, &InboxRowPresenter::changed);
        inbox.setPendingFollowIDs({id(1)});
        QCOMPARE(first->followTitle(), QStringLiteral("Following…"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(resets.size(), 0); // updated in place
        inbox.setItems({b});
        QCOMPARE(resets.size(), 1);
        QCOMPARE(page.rows()->rowCount(), 1);
    }

    void dayGroups_data()
    {
        QTest::addColumn<QList<QDateTime>>("dates");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<int>>("sizes");
        const QTimeZone zone("America/New_York");
        const auto at = [&zone](int y, int m, int d, int h, int min = 0, int s = 0) {
            return QDateTime(QDate(y, m, d), QTime(h, min, s), zone);
        };
        QTest::newRow("empty") << QList<QDateTime>{} << QStringList{} << QList<int>{};
        QTest::newRow("today, yesterday, older")
            << QList<QDateTime>{at(2026, 3, 5, 9), at(2026, 3, 5, 8), at(2026, 3, 4, 23, 59), at(2026, 2, 1, 10), at(2026, 2, 1, 9)}
            << QStringList{"Today", "Yesterday", "February 1, 2026"} << QList<int>{2, 1, 2};
        QTest::newRow("midnight edges") << QList<QDateTime>{at(2026, 3, 5, 0, 0, 1), at(2026, 3, 4, 23, 59, 59)}
                                        << QStringList{"Today", "Yesterday"} << QList<int>{1, 1};
        QTest::newRow("a future date") << QList<QDateTime>{at(2026, 3, 6, 1)} << QStringList{"March 6, 2026"} << QList<int>{1};
        QTest::newRow("same day, another year") << QList<QDateTime>{at(2025, 1, 10, 9), at(2024, 1, 10, 9)}
                                                << QStringList{"January 10, 2025", "January 10, 2024"} << QList<int>{1, 1};
        QTest::newRow("a title coming back starts a new group")
            << QList<QDateTime>{at(2026, 3, 5, 9), at(2026, 3, 4, 9), at(2026, 3, 5, 8)}
            << QStringList{"Today", "Yesterday", "Today"} << QList<int>{1, 1, 1};
        QTest::newRow("utc date of the next day") << QList<QDateTime>{QDateTime(QDate(2026, 3, 6), QTime(2, 0), Qt::UTC)}
                                                  << QStringList{"Today"} << QList<int>{1};
    }
    void dayGroups()
    {
        QFETCH(QList<QDateTime>, dates);
        QFETCH(QStringList, titles);
        QFETCH(QList<int>, sizes);
        ManualClock clock(QDateTime(QDate(2026, 3, 5), QTime(12, 0), QTimeZone("America/New_York")));
        const RelativeDateFormatter formatter(&clock, QLocale(QLocale::English, QLocale::UnitedStates),
                                              QTimeZone("America/New_York"));
        QList<InboxItem> items;
        for (int i = 0; i < dates.size(); ++i) {
            InboxItem each = item("follow");
            each.id = id(i + 1);
            each.createdAt = dates.at(i);
            items.append(each);
        }
        const QList<NotificationsPageModel::DayGroup> groups = NotificationsPageModel::dayGroups(items, formatter);
        QStringList gotTitles;
        QList<int> gotSizes;
        QList<QUuid> order;
        for (const auto &group : groups) {
            gotTitles.append(group.title);
            gotSizes.append(int(group.items.size()));
            for (const InboxItem &each : group.items)
                order.append(each.id);
        }
        QCOMPARE(gotTitles, titles);
        QCOMPARE(gotSizes, sizes);
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(order.at(i), id(i + 1));
    }
};

QTEST_GUILESS_MAIN(TestNotificationsPage)
#include "tst_notifications_page.moc"
