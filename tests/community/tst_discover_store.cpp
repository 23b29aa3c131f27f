#include "DiscoverStore.h"
#include "FakeDiscoverService.h"
#include "ManualClock.h"
#include "WarningGuard.h"

#include <QCoroSignal>
#include <QSignalSpy>
#include <QTest>

#include <deque>

namespace {

QUuid id(int n)
{
    return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

DiscoverItem design(int n)
{
    DiscoverItem item;
    item.id = id(n);
    item.name = QStringLiteral("Design %1").arg(n);
    return item;
}

QList<DiscoverItem> designs(std::initializer_list<int> numbers)
{
    QList<DiscoverItem> items;
    for (const int n : numbers)
        items.append(design(n));
    return items;
}

DiscoverService::Page page(std::initializer_list<int> numbers, bool hasMore)
{
    return DiscoverService::Page{designs(numbers), hasMore};
}

DiscoverService::Result<DiscoverService::Page> failure()
{
    return std::unexpected(LibraryFailure(BackendError::make(BackendErrorKind::Network)));
}

QList<QUuid> ids(const QList<DiscoverItem> &items)
{
    QList<QUuid> out;
    for (const DiscoverItem &item : items)
        out.append(item.id);
    return out;
}

} // namespace

class TestDiscoverStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void source_data()
    {
        QTest::addColumn<QString>("submitted");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<bool>("motionOnly");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("key");
        QTest::newRow("initial") << "" << "recommended" << false << "feed" << "" << "|recommended|false";
        QTest::newRow("spaces only") << " \n" << "recommended" << false << "feed" << "" << " \n|recommended|false";
        QTest::newRow("query trimmed") << " cards " << "recommended" << false << "search" << "cards" << " cards |recommended|false";
        QTest::newRow("latest") << "" << "latest" << false << "search" << "" << "|latest|false";
        QTest::newRow("motion") << "" << "recommended" << true << "search" << "" << "|recommended|true";
    }
    void source()
    {
        QFETCH(QString, submitted);
        QFETCH(QString, sort);
        QFETCH(bool, motionOnly);
        FakeDiscoverService service;
        ManualClock clock;
        DiscoverStore store(&service, &clock);
        store.setSubmittedQuery(submitted);
        store.setSortName(sort);
        store.setMotionOnly(motionOnly);
        QTEST(store.requestKey(), "key");
        store.load();
        QCOMPARE(service.calls.size(), 1);
        QTEST(service.calls.first().kind, "kind");
        QTEST(service.calls.first().query, "query");
        QCOMPARE(service.calls.first().offset, 0);
        QVERIFY(store.isLoading());
        service.answer(page({1}, true));
        QTRY_VERIFY(!store.isLoading());
    }

    void freshness_data()
    {
        QTest::addColumn<qint64>("after");
        QTest::addColumn<int>("fetches");
        QTest::newRow("599 s") << qint64(599) << 1;
        QTest::newRow("600 s") << qint64(600) << 2;
    }
    void freshness()
    {
        QFETCH(qint64, after);
        FakeDiscoverService service;
        ManualClock clock;
        DiscoverStore store(&service, &clock);
        store.loadIfNeeded();
        service.answer(page({1, 2}, true));
        QTRY_COMPARE(store.itemCount(), 2);
        QCOMPARE(store.loadedKey(), QStringLiteral("|recommended|false"));
        clock.advance(after * 1000);
        store.loadIfNeeded();
        QTEST(int(service.calls.size()), "fetches");
        store.setMotionOnly(true); // another key is never fresh
        store.loadIfNeeded();
        QVERIFY(service.calls.last().motionOnly);
    }

    void loadMoreDropsHeldDesigns()
    {
        FakeDiscoverService service;
        ManualClock clock;
        DiscoverStore store(&service, &clock);
        store.load();
        service.answer(page({1, 2}, true));
        QTRY_VERIFY(!store.isLoading());
        store.loadMore();
        store.loadMore(); // ignored while loading
        QCOMPARE(service.calls.size(), 2);
        QCOMPARE(service.calls.last().offset, 2);
        service.answer(page({2, 3, 3}, true));
        QTRY_VERIFY(!store.isLoading());
        QCOMPARE(ids(store.items()), (QList<QUuid>{id(1), id(2), id(3), id(3)}));
        QVERIFY(store.hasMore());
        store.loadMore();
        QCOMPARE(service.calls.last().offset, 4);
        service.answer(page({}, true)); // an empty page ends paging
        QTRY_VERIFY(!store.isLoading());
        QVERIFY(!store.hasMore());
        store.loadMore();
        QCOMPARE(service.calls.size(), 3);
    }

    void failures()
    {
        FakeDiscoverService service;
        ManualClock clock;
        DiscoverStore store(&service, &clock);
        store.load();
        service.answer(page({1}, true));
        QTRY_VERIFY(!store.isLoading());
        store.loadMore();
        service.answer(failure()); // a further page fails silently
        QTRY_VERIFY(!store.isLoading());
        QCOMPARE(store.itemCount(), 1);
        QVERIFY(!store.loadError());
        store.load();
        service.answer(failure());
        QTRY_VERIFY(!store.isLoading());
        QCOMPARE(store.itemCount(), 0);
        QCOMPARE(store.loadError(), QStringLiteral("Check your connection and try again."));
        store.load();
        QVERIFY(!store.loadError()); // cleared as the next first page starts
        service.answer(page({4}, true));
        QTRY_VERIFY(!store.isLoading());
        store.load();
        service.answer(std::unexpected(LibraryFailure(CancellationError()))); // a cancelled fetch is no failure
        QTRY_VERIFY(!store.isLoading());
        QCOMPARE(store.itemCount(), 1);
        QVERIFY(!store.loadError());
    }

    void staleAnswersAreDropped()
    {
        FakeDiscoverService service;
        ManualClock clock;
        DiscoverStore store(&service, &clock);
        store.load();
        store.setSubmittedQuery(QStringLiteral("cards"));
        store.load();
        service.answer(page({1}, true)); // the older fetch
        ManualClock::flush();
        QVERIFY(store.isLoading());
        QCOMPARE(store.itemCount(), 0);
        service.answer(page({2}, false));
        QTRY_VERIFY(!store.isLoading());
        QCOMPARE(ids(store.items()), QList<QUuid>{id(2)});
        QCOMPARE(store.loadedKey(), QStringLiteral("cards|recommended|false"));
    }

    void resetDropsFetchAndLoading_data()
    {
        QTest::addColumn<bool>("further"); // the page under way is a further one
        QTest::addColumn<bool>("fails");
        QTest::newRow("first page, failed") << false << true;
        QTest::newRow("first page") << false << false;
        QTest::newRow("further page") << true << false;
    }
    void resetDropsFetchAndLoading()
    {
        QFETCH(bool, further);
        QFETCH(bool, fails);
        FakeDiscoverService service;
        ManualClock clock;
        DiscoverStore store(&service, &clock);
        store.setSavedIDs({id(9)});
        store.load();
        if (further) {
            service.answer(page({1, 2}, true));
            QTRY_VERIFY(!store.isLoading());
            store.loadMore();
            QVERIFY(store.isLoading());
        }
        const quint64 before = store.generation();
        store.reset();
        QVERIFY(store.generation() > before);
        QVERIFY(!store.isLoading());
        QVERIFY(store.savedIDs().isEmpty());
        QCOMPARE(store.itemCount(), 0);
        QSignalSpy loading(&store, &DiscoverStore::isLoadingChanged);
        QSignalSpy items(&store, &DiscoverStore::itemsChanged);
        service.answer(fails ? failure() : page({3, 4}, false)); // the answer under way ends
        ManualClock::flush();
        QVERIFY(!store.loadError());
        QCOMPARE(store.itemCount(), 0);
        QVERIFY(!store.isLoading());
        QVERIFY(store.hasMore()); // paging is not ended by a page of the past
        QVERIFY(!store.loadedKey());
        QCOMPARE(loading.size(), 0);
        QCOMPARE(items.size(), 0);
    }

    void settersNotifyOnlyChanges()
    {
        FakeDiscoverService service;
        ManualClock clock;
        DiscoverStore store(&service, &clock);
        QSignalSpy keys(&store, &DiscoverStore::requestKeyChanged);
        QSignalSpy queries(&store, &DiscoverStore::queryChanged);
        store.setQuery(QString());
        store.setSortName(QStringLiteral("recommended"));
        store.setMotionOnly(false);
        QCOMPARE(keys.size(), 0);
        store.setQuery(QStringLiteral("a"));
        QCOMPARE(queries.size(), 1);
        QCOMPARE(keys.size(), 0); // typing alone changes no fetch
        store.setSubmittedQuery(QStringLiteral("a"));
        QCOMPARE(keys.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDiscoverStore)
#include "tst_discover_store.moc"
