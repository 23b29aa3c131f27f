#include "LibraryStore.h"

#include <QSignalSpy>
#include <QTest>

namespace {

QUuid id(int n)
{
    return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

QDateTime day(int d)
{
    return QDateTime(QDate(2025, 1, d), QTime(12, 0), Qt::UTC);
}

Sample sample(int n, const QString &name = {}, bool archived = false, int createdDay = 1)
{
    Sample s;
    s.id = id(n);
    s.name = name.isEmpty() ? QStringLiteral("S%1").arg(n) : name;
    s.isArchived = archived;
    s.createdAt = day(createdDay);
    return s;
}

Project project(int n, const QString &name)
{
    Project p;
    p.id = id(n);
    p.name = name;
    return p;
}

SavedSample save(int saveN, int sampleN, int savedDay)
{
    SavedSample s;
    s.saveID = id(100 + saveN);
    s.sampleID = id(sampleN);
    s.savedAt = day(savedDay);
    return s;
}

QStringList names(const QList<Sample> &samples)
{
    QStringList out;
    for (const Sample &s : samples)
        out.append(s.name);
    return out;
}

} // namespace

class TestLibraryStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsEmptyAndResetsToEmpty()
    {
        LibraryStore store;
        QVERIFY(store.samples().isEmpty());
        QVERIFY(store.projects().isEmpty());
        QVERIFY(!store.vorlaProfile());
        QVERIFY(!store.isLoading());
        QVERIFY(!store.error());
        QVERIFY(!store.hasCompletedInitialLoad());

        store.setSamples({sample(1)});
        store.setProjects({project(2, "P")});
        store.setVorlaProfile(VorlaProfile{.id = id(3)});
        store.setIsLoading(true);
        store.setError(QStringLiteral("Offline"));
        store.setHasCompletedInitialLoad(true);
        QCOMPARE(store.errorText(), "Offline");

        QSignalSpy loaded(&store, &LibraryStore::hasCompletedInitialLoadChanged);
        store.reset();
        QVERIFY(store.samples().isEmpty());
        QVERIFY(store.projects().isEmpty());
        QVERIFY(!store.vorlaProfile());
        QVERIFY(!store.isLoading());
        QVERIFY(!store.error());
        QVERIFY(!store.hasCompletedInitialLoad());
        QCOMPARE(loaded.size(), 1);
    }

    void settersNotifyOnlyOnRealChange()
    {
        LibraryStore store;
        QSignalSpy samples(&store, &LibraryStore::samplesChanged);
        QSignalSpy projects(&store, &LibraryStore::projectsChanged);
        QSignalSpy profile(&store, &LibraryStore::vorlaProfileChanged);
        QSignalSpy loading(&store, &LibraryStore::isLoadingChanged);
        QSignalSpy error(&store, &LibraryStore::errorChanged);

        store.setSamples({sample(1)});
        store.setSamples({sample(1)});
        store.setProjects({});
        store.setVorlaProfile(std::nullopt);
        store.setVorlaProfile(VorlaProfile{.id = id(3)});
        store.setVorlaProfile(VorlaProfile{.id = id(3)});
        store.setIsLoading(false);
        store.setError(std::nullopt);
        store.setError(QString()); // an empty message is still a message
        store.setError(QString());

        QCOMPARE(samples.size(), 1);
        QCOMPARE(projects.size(), 0);
        QCOMPARE(profile.size(), 1);
        QCOMPARE(loading.size(), 0);
        QCOMPARE(error.size(), 1);
        QVERIFY(store.error().has_value());
    }

    void upsertsReplaceByIdOrAdd()
    {
        LibraryStore store;
        store.setSamples({sample(1, "a"), sample(2, "b"), sample(1, "duplicate")});
        QSignalSpy changed(&store, &LibraryStore::samplesChanged);

        store.upsertSample(sample(1, "A"));
        QCOMPARE(names(store.samples()), (QStringList{"A", "b", "duplicate"}));
        store.upsertSample(sample(9, "new"));
        QCOMPARE(names(store.samples()), (QStringList{"new", "A", "b", "duplicate"}));
        QCOMPARE(changed.size(), 2);

        store.setProjects({project(1, "one"), project(2, "two")});
        store.upsertProject(project(2, "Two"));
        store.upsertProject(project(3, "three"));
        QStringList projectNames;
        for (const Project &p : store.projects())
            projectNames.append(p.name);
        QCOMPARE(projectNames, (QStringList{"one", "Two", "three"}));
    }

    void removalTakesEveryEntryInOneChange()
    {
        LibraryStore store;
        store.setSamples({sample(1, "a"), sample(2, "b"), sample(1, "a again"), sample(3, "c")});
        QSignalSpy changed(&store, &LibraryStore::samplesChanged);

        store.removeSamples({id(1)});
        QCOMPARE(names(store.samples()), (QStringList{"b", "c"}));
        QCOMPARE(changed.size(), 1);

        store.removeSamples({id(42)});
        QCOMPARE(changed.size(), 1);
    }

    void lookupAndWriteById()
    {
        LibraryStore store;
        store.setSamples({sample(1, "a"), sample(2, "b")});
        store.setProjects({project(5, "p")});
        QCOMPARE(store.sample(id(2))->name, "b");
        QVERIFY(!store.sample(id(3)));
        QCOMPARE(store.project(id(5))->name, "p");

        QVERIFY(store.updateSample(sample(2, "B")));
        QVERIFY(!store.updateSample(sample(3, "c")));
        QCOMPARE(names(store.samples()), (QStringList{"a", "B"}));
    }

    void activeSamplesKeepStoreOrder()
    {
        LibraryStore store;
        store.setSamples({sample(3, "c"), sample(1, "a", true), sample(2, "b")});
        QCOMPARE(names(store.activeSamples()), (QStringList{"c", "b"}));
    }

    void allSavesSortsAndDropsOwnDesigns()
    {
        const QList<Sample> own{sample(1, "old", false, 1), sample(2, "archived", true, 9),
                                sample(3, "new", false, 5), sample(4, "tie", false, 1)};
        const QList<SavedSample> saved{save(1, 1, 3),  // an own design: left out
                                       save(2, 2, 4),  // own but archived: stays
                                       save(3, 50, 8), save(4, 51, 2)};
        const LibraryStore::AllSaves all = LibraryStore::allSaves(own, saved);
        QCOMPARE(names(all.samples), (QStringList{"new", "old", "tie"}));
        QList<QUuid> saveIDs;
        for (const SavedSample &s : all.saves)
            saveIDs.append(s.saveID);
        QCOMPARE(saveIDs, (QList<QUuid>{id(103), id(102), id(104)}));
    }
};

QTEST_GUILESS_MAIN(TestLibraryStore)
#include "tst_librarystore.moc"
