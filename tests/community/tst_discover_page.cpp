#include "BackendRoundTrip.h"
#include "CommunityFixture.h"
#include "DiscoverPageController.h"
#include "DiscoverStore.h"
#include "FakeDiscoverService.h"
#include "LibraryNotifications.h"
#include "NotificationCenter.h"
#include "ReferenceEntry.h"
#include "SavedSamplesService.h"
#include "WarningGuard.h"

using namespace CommunityTest;

namespace {

DiscoverItem design(int n, const QJsonObject &extra = {})
{
    QJsonObject object{{"id", uuid(n)}, {"name", QStringLiteral("Design %1").arg(n)}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        object.insert(it.key(), it.value());
    return *DiscoverItem::fromJson(object);
}

// A recording twice as wide as high, of media version "v2".
DiscoverItem wideMotion()
{
    const QJsonObject motion{{"width", 200}, {"height", 100}, {"version", "v2"}};
    return design(7, QJsonObject{{"motion", motion}, {"screenshot_path", "motion/u/v2.mp4"}});
}

DiscoverService::Page page(QList<DiscoverItem> items, bool hasMore)
{
    return DiscoverService::Page{std::move(items), hasMore};
}

// A discover page on a fake feed and the saves of a fake backend.
struct Page : Fixture
{
    Page()
        : store(&service, &clock)
        , saves(*client, notifications)
    {
        controller.setStore(&store);
        controller.setSavedSamplesService(&saves);
    }

    void show(QList<DiscoverItem> items)
    {
        store.load();
        service.answer(page(std::move(items), true));
        QTRY_VERIFY(!store.isLoading());
    }

    FakeDiscoverService service;
    DiscoverStore store;
    NotificationCenter notifications;
    SavedSamplesService saves;
    DiscoverPageController controller;
};

QVariant role(const DiscoverTileList &tiles, int row, DiscoverTileList::Role r)
{
    return tiles.data(tiles.index(row), r);
}

} // namespace

class TestDiscoverPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void tileRoles_data()
    {
        QTest::addColumn<QJsonObject>("fields");
        QTest::addColumn<QString>("authorLine");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<double>("aspect");
        QTest::newRow("nobody, with category") << QJsonObject{{"category_name", "Forms"}} << "Vorla member · Forms" << "V" << 9 / 19.5;
        QTest::newRow("display name wins") << QJsonObject{{"author_display_name", "zoe"}, {"author_username", "z"}} << "zoe" << "Z"
                                           << 9 / 19.5;
        QTest::newRow("empty display name is kept") << QJsonObject{{"author_display_name", ""}, {"author_username", "z"}} << ""
                                                    << "" << 9 / 19.5;
        QTest::newRow("wide clip") << QJsonObject{{"motion", QJsonObject{{"width", 1920}, {"height", 1080}}}} << "Vorla member" << "V"
                                   << 1920 / 1080.0;
        QTest::newRow("zero height") << QJsonObject{{"motion", QJsonObject{{"width", 1920}, {"height", 0}}}} << "Vorla member" << "V"
                                     << 9 / 19.5;
    }
    void tileRoles()
    {
        QFETCH(QJsonObject, fields);
        const DiscoverItem item = design(1, fields);
        QTEST(DiscoverTileList::authorLine(item), "authorLine");
        QTEST(DiscoverTileList::initial(item), "initial");
        QTEST(item.motionAspect(), "aspect");
    }

    void contentState()
    {
        Page p;
        QCOMPARE(p.controller.contentState(), DiscoverPageController::ContentState::Empty);
        p.store.load();
        QCOMPARE(p.controller.contentState(), DiscoverPageController::ContentState::Skeletons);
        p.service.answer(std::unexpected(LibraryFailure(BackendError::make(BackendErrorKind::Network))));
        QTRY_COMPARE(p.controller.contentState(), DiscoverPageController::ContentState::Error);
        p.store.load();
        p.service.answer(page({design(1), design(2)}, true));
        QTRY_COMPARE(p.controller.contentState(), DiscoverPageController::ContentState::Grid);
        QCOMPARE(p.controller.tiles()->count(), 2);
        QCOMPARE(p.controller.trailingSkeletons(), 0);
        p.controller.loadMoreIfLast(0); // not the last tile
        QVERIFY(!p.store.isLoading());
        p.controller.loadMoreIfLast(1);
        QVERIFY(p.store.isLoading());
        QCOMPARE(p.controller.trailingSkeletons(), 3);
        QCOMPARE(p.service.calls.last().offset, 2);
        p.service.answer(page({design(3)}, false));
        QTRY_COMPARE(p.controller.tiles()->count(), 3);
        QVERIFY(!role(*p.controller.tiles(), 1, DiscoverTileList::IsLastRole).toBool());
        QVERIFY(role(*p.controller.tiles(), 2, DiscoverTileList::IsLastRole).toBool());
    }

    void searchSubmitAndClear()
    {
        Page p;
        p.controller.shown();
        QCOMPARE(p.service.calls.size(), 1);
        p.service.answer(page({design(1)}, false));
        QTRY_VERIFY(!p.store.isLoading());
        p.store.setQuery(QStringLiteral("cards"));
        QCOMPARE(p.service.calls.size(), 1); // typing requests nothing
        p.controller.submitSearch();
        QCOMPARE(p.service.calls.size(), 2);
        QCOMPARE(p.service.calls.last().query, QStringLiteral("cards"));
        p.controller.submitSearch(); // the same query again
        QCOMPARE(p.service.calls.size(), 2);
        p.service.answer(page({design(2)}, false));
        QTRY_VERIFY(!p.store.isLoading());
        p.controller.clearSearch();
        QCOMPARE(p.store.query(), QString());
        QCOMPARE(p.service.calls.size(), 3);
        QCOMPARE(p.service.calls.last().kind, QStringLiteral("feed"));
        p.service.answer(page({design(1)}, false));
        QTRY_VERIFY(!p.store.isLoading());
    }

    void openPostsReferenceEntry()
    {
        Page p;
        p.show({wideMotion()});
        QList<ReferenceEntry> opened;
        QObject guard;
        NotificationCenter::defaultCenter()->observe(LibraryNotifications::openReferenceEntry, &guard,
                                                     [&opened](const QVariant &object) { opened.append(object.value<ReferenceEntry>()); });
        p.controller.open(0);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().id, id(7));
        QCOMPARE(opened.first().origin, QStringLiteral("Discover"));
        QCOMPARE(opened.first().motionVersion, QStringLiteral("v2"));
        QCOMPARE(opened.first().motionAspect, 2.0);
    }

    void rejectedSaveEmptiesBookmark()
    {
        Page p;
        p.show({design(1)});
        p.holdRequestsTo("/rest/v1/saves");
        p.controller.toggleSave(0);
        QVERIFY(p.store.savedIDs().contains(id(1)));
        QCOMPARE(role(*p.controller.tiles(), 0, DiscoverTileList::SaveSymbolRole).toString(), QStringLiteral("bookmark.fill"));
        QCOMPARE(role(*p.controller.tiles(), 0, DiscoverTileList::SaveTooltipRole).toString(),
                 QStringLiteral("Remove from your saves"));
        QTRY_COMPARE(p.fake.heldCount(), 1);
        p.controller.toggleSave(0); // ignored while the save runs
        QVERIFY(BackendRoundTrip::roundTrip(p.client->transport()));
        QCOMPARE(p.fake.heldCount(), 1);
        p.fake.answerHeld(ScriptedResponse::error(500, "XX000", "down"));
        QTRY_VERIFY(p.controller.toggling().isEmpty());
        QVERIFY(!p.store.savedIDs().contains(id(1)));
        QCOMPARE(role(*p.controller.tiles(), 0, DiscoverTileList::SaveLabelRole).toString(), QStringLiteral("Save"));
    }

    void unsaveOfUnknownSavePutsItBack()
    {
        Page p;
        p.show({design(1)});
        p.store.setSavedIDs({id(1)});
        p.fake.on("GET", "/rest/v1/saves", ScriptedResponse::json(QJsonArray{}));
        p.controller.toggleSave(0);
        QVERIFY(!p.store.savedIDs().contains(id(1))); // at once
        QTRY_VERIFY(p.controller.toggling().isEmpty());
        QVERIFY(p.store.savedIDs().contains(id(1))); // still not among the saves after a refresh
        QCOMPARE(p.fake.requestsTo("GET", "/rest/v1/saves").size(), 1);
        QVERIFY(p.fake.requestsTo("DELETE", "/rest/v1/saves").isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDiscoverPage)
#include "tst_discover_page.moc"
