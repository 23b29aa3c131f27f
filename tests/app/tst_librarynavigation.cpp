#include "BackendRoundTrip.h"
#include "LibraryNavigationRequest.h"
#include "LibraryNotifications.h"
#include "LibraryPlaceMemory.h"
#include "LibraryWindowFixture.h"
#include "ReferenceStore.h"

#include <QMediaPlayer>

using namespace LibraryWindowTest;

Q_DECLARE_METATYPE(Place)

namespace {

using Stage = FirstSessionProgress::Stage;

Place libraryPlace(LibraryTab::Value tab = LibraryTab::allSaves, std::optional<QUuid> collectionID = std::nullopt)
{
    Place place;
    place.item = SidebarItem(SidebarItem::library);
    place.tab = tab;
    place.collectionID = collectionID;
    return place;
}

Place pagePlace(SidebarItem::Case item)
{
    Place place;
    place.item = SidebarItem(item);
    return place;
}

ReferenceEntry entry(int n, const QString &name, const QString &origin = QStringLiteral("Discover"))
{
    ReferenceEntry e;
    e.id = id(n);
    e.name = name;
    e.origin = origin;
    return e;
}

// Navigates and lets the window record the new place.
void go(Fixture &f, SidebarItem::Case item)
{
    f.model->select(item);
    f.settle();
}

} // namespace

class TestLibraryNavigation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // MARK: History

    void firstAppearanceRecordsTheStartingPlace()
    {
        Fixture f;
        f.appear();
        QCOMPARE(f.model->history()->lastPlace(), pagePlace(SidebarItem::myVorla));
        QVERIFY(f.model->history()->backStack().isEmpty() && f.model->history()->forwardStack().isEmpty());
    }

    void backAndForwardWalkTheRecordedPlaces()
    {
        Fixture f;
        f.appear();
        go(f, SidebarItem::discover);
        go(f, SidebarItem::rate);
        go(f, SidebarItem::rate); // the same place again records nothing
        QCOMPARE(f.model->history()->backStack(), (QList<Place>{pagePlace(SidebarItem::myVorla), pagePlace(SidebarItem::discover)}));

        f.model->goBack();
        f.settle();
        f.model->goBack();
        f.settle();
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::myVorla));
        QCOMPARE(f.model->history()->forwardStack(), (QList<Place>{pagePlace(SidebarItem::rate), pagePlace(SidebarItem::discover)}));
        QVERIFY(!f.model->history()->canGoBack());
        f.model->goBack(); // nothing to go back to
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::myVorla));

        f.model->goForward();
        f.settle();
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::discover));
        go(f, SidebarItem::people); // a new place empties the forward history
        QVERIFY(f.model->history()->forwardStack().isEmpty());
        QCOMPARE(f.model->history()->backStack().last(), pagePlace(SidebarItem::discover));
    }

    void theUploadPageIsNeverRecorded()
    {
        Fixture f;
        f.appear();
        go(f, SidebarItem::discover);
        go(f, SidebarItem::upload);
        QCOMPARE(f.model->history()->lastPlace(), pagePlace(SidebarItem::discover));
        go(f, SidebarItem::rate);
        QCOMPARE(f.model->history()->backStack(), (QList<Place>{pagePlace(SidebarItem::myVorla), pagePlace(SidebarItem::discover)}));
        f.model->goBack();
        f.settle();
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::discover));

        go(f, SidebarItem::upload);
        f.model->leaveUpload();
        f.settle();
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::discover));
    }

    void restoringIgnoresChangesUntilItSettles()
    {
        Fixture f;
        f.appear();
        go(f, SidebarItem::discover);
        f.model->restorePlace(libraryPlace(LibraryTab::allSaves, std::nullopt));
        QCOMPARE(f.model->history()->restoringPlace(), libraryPlace());
        f.settle(); // the window reached the place: the guard ends
        QCOMPARE(f.model->history()->restoringPlace(), std::nullopt);

        // A place whose reference page is gone never arrives: the clock ends the guard.
        Place withReference = pagePlace(SidebarItem::people);
        withReference.reference = id(77);
        f.model->restorePlace(withReference);
        f.settle();
        QCOMPARE(f.model->history()->restoringPlace(), withReference);
        go(f, SidebarItem::aiTools); // ignored while restoring
        QCOMPARE(f.model->history()->lastPlace(), withReference);
        f.clock.advance(299);
        QCOMPARE(f.model->history()->restoringPlace(), withReference);
        f.clock.advance(1);
        QCOMPARE(f.model->history()->restoringPlace(), std::nullopt);
        go(f, SidebarItem::rate); // recorded again, after the place the restore asked for
        QCOMPARE(f.model->history()->backStack().last(), withReference);
        QCOMPARE(f.model->history()->lastPlace(), pagePlace(SidebarItem::rate));
    }

    void aNewerRestoreKeepsItsGuard()
    {
        Fixture f;
        f.appear();
        Place first = pagePlace(SidebarItem::people);
        first.reference = id(70);
        Place second = pagePlace(SidebarItem::rate);
        second.reference = id(71);
        f.model->restorePlace(first);
        f.clock.advance(200);
        f.model->restorePlace(second);
        f.clock.advance(100); // the first restore's time is up
        QCOMPARE(f.model->history()->restoringPlace(), second);
        f.clock.advance(200);
        QCOMPARE(f.model->history()->restoringPlace(), std::nullopt);
    }

    void restoringAnotherPageKeepsTheLibraryTab()
    {
        Fixture f;
        f.appear();
        f.model->select(SidebarItem::library);
        f.model->setLibraryTab(LibraryTab::portfolio);
        f.model->restorePlace(pagePlace(SidebarItem::discover));
        QCOMPARE(f.model->libraryTab(), LibraryTab::portfolio);
    }

    void referencePagesOverTheLibrary()
    {
        Fixture f;
        f.appear();
        go(f, SidebarItem::library);
        f.model->setIsSidebarVisible(true);
        f.model->openReference(entry(1, "R1", "All saves"));
        f.settle();
        QVERIFY(!f.model->isSidebarVisible());
        QCOMPARE(f.model->windowTitle(), "R1");
        f.model->openReference(entry(2, "R2", "R1"));
        f.settle();
        QCOMPARE(f.model->referenceBase(), libraryPlace()); // the first base is kept

        f.model->goBack();
        f.settle();
        QCOMPARE(f.model->reference()->entry().id, id(1));
        QCOMPARE(f.model->referenceBase(), libraryPlace());
        f.model->leaveReference(); // the same as Back
        f.settle();
        QVERIFY(!f.model->reference());
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::library));
        QVERIFY(f.model->isSidebarVisible());
        QCOMPARE(f.model->windowTitle(), "All saves");
    }

    void presentingTheOpenReferenceOnlyUpdatesItsRecord()
    {
        Fixture f;
        f.appear();
        f.model->openReference(entry(1, "R1"));
        ReferenceStore *store = f.model->reference();
        f.model->presentReference(entry(1, "R1 renamed"), pagePlace(SidebarItem::rate));
        QCOMPARE(f.model->reference(), store);
        QCOMPARE(f.model->referenceHistory().value(id(1)).name, "R1 renamed");
        QCOMPARE(f.model->referenceBase(), pagePlace(SidebarItem::rate));
    }

    void leavingTheReferenceWithoutHistoryClosesIt()
    {
        Fixture f;
        f.appear();
        f.model->setIsSidebarVisible(false);
        f.model->openReference(entry(1, "R1"));
        QCOMPARE(f.model->sidebarBeforeReference(), false);
        f.model->leaveReference();
        QVERIFY(!f.model->reference());
        QVERIFY(!f.model->isSidebarVisible());
        QCOMPARE(f.model->referenceHistory().size(), 1); // kept for the history
    }

    void leavingThePageUnderAReferenceClosesItAndRecordsBoth()
    {
        Fixture f;
        f.appear();
        go(f, SidebarItem::library);
        f.model->openReference(entry(1, "R1"));
        f.settle();
        go(f, SidebarItem::discover);
        QVERIFY(!f.model->reference());
        Place withReference = libraryPlace();
        withReference.reference = id(1);
        QCOMPARE(f.model->history()->backStack().last(), withReference);
        QCOMPARE(f.model->history()->lastPlace(), pagePlace(SidebarItem::discover));
    }

    // A reference opened from Discover lies over Discover: asking for Discover again (its rail
    // button, a tag's search) shows Discover, and the history keeps the page with its reference.
    void askingForThePageUnderAReferenceShowsIt_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("rail") << "rail";
        QTest::newRow("tag search") << "search:minimal";
    }
    void askingForThePageUnderAReferenceShowsIt()
    {
        QFETCH(QString, how);
        Fixture f;
        f.appear();
        go(f, SidebarItem::discover);
        f.model->openReference(entry(1, "R1"));
        f.settle();
        if (how == "rail")
            f.model->selectCase(QStringLiteral("discover"));
        else
            f.notifications.post(LibraryNotifications::openDiscover, how);
        f.settle();
        QVERIFY(!f.model->reference());
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::discover));
        Place withReference = pagePlace(SidebarItem::discover);
        withReference.reference = id(1);
        QCOMPARE(f.model->history()->backStack().last(), withReference);
        QCOMPARE(f.model->history()->lastPlace(), pagePlace(SidebarItem::discover));
    }

    void aRecordedReferenceThatIsGoneRestoresThePageUnderIt()
    {
        Fixture f;
        f.appear();
        go(f, SidebarItem::library);
        f.model->openReference(entry(1, "R1"));
        f.settle();
        f.model->openReference(entry(2, "R2"));
        f.settle();
        f.notifications.post(LibraryNotifications::closeReferenceEntry); // R2 closes and leaves the history
        f.settle();
        QVERIFY(!f.model->reference());
        QVERIFY(!f.model->referenceHistory().contains(id(2)));

        f.model->goBack(); // the library with R2, whose entry is gone: the library alone
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::library));
        QVERIFY(!f.model->reference());
        f.model->goBack(); // the library with R1
        QCOMPARE(f.model->reference()->entry().id, id(1));
        f.model->goForward(); // R2 again: the open R1 closes
        QVERIFY(!f.model->reference());
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::library));
    }

    // MARK: Notifications

    void pageNotificationsSelectTheirPage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("item");
        QTest::newRow("ai tools") << LibraryNotifications::openAITools << int(SidebarItem::aiTools);
        QTest::newRow("rate") << LibraryNotifications::openRateView << int(SidebarItem::rate);
        QTest::newRow("api key") << LibraryNotifications::openSettingsForAPIKey << int(SidebarItem::settings);
        QTest::newRow("settings") << LibraryNotifications::openSettings << int(SidebarItem::settings);
        QTest::newRow("notifications") << LibraryNotifications::openNotifications << int(SidebarItem::notifications);
        QTest::newRow("find people") << LibraryNotifications::openFindPeople << int(SidebarItem::people);
        QTest::newRow("annotations") << LibraryNotifications::openAnnotations << int(SidebarItem::annotations);
        QTest::newRow("upload") << LibraryNotifications::openLibraryUpload << int(SidebarItem::upload);
    }

    void pageNotificationsSelectTheirPage()
    {
        QFETCH(QString, name);
        QFETCH(int, item);
        Fixture f;
        f.appear();
        f.model->setSettingsPage(QStringLiteral("account"));
        f.notifications.post(name);
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::Case(item)));
        QCOMPARE(f.model->settingsPage(), "account");
    }

    void openDiscoverPayloads_data()
    {
        QTest::addColumn<QVariant>("object");
        QTest::addColumn<bool>("motionOnly");
        QTest::addColumn<QString>("query");
        QTest::newRow("none") << QVariant() << true << "old";
        QTest::newRow("motion") << QVariant("motion") << true << "old";
        QTest::newRow("Motion") << QVariant("Motion") << true << "old";
        QTest::newRow("search") << QVariant("search: neon cards") << false << " neon cards";
        QTest::newRow("empty search") << QVariant("search:") << false << "";
        QTest::newRow("not text") << QVariant(42) << true << "old";
    }

    void openDiscoverPayloads()
    {
        QFETCH(QVariant, object);
        QFETCH(bool, motionOnly);
        QFETCH(QString, query);
        Fixture f;
        f.appear();
        DiscoverStore *discover = f.model->discoverStore();
        discover->setMotionOnly(true);
        discover->setQuery(QStringLiteral("old"));
        discover->setSubmittedQuery(QStringLiteral("old"));
        if (object.toString() == "motion")
            discover->setMotionOnly(false);
        f.notifications.post(LibraryNotifications::openDiscover, object);
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::discover));
        QCOMPARE(discover->motionOnly(), motionOnly);
        QCOMPARE(discover->query(), query);
        QCOMPARE(discover->submittedQuery(), query);
    }

    void openLibraryWithFilter_data()
    {
        QTest::addColumn<QVariant>("request");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("collection");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("portfolioItem");
        LibraryNavigationRequest category;
        category.category = QStringLiteral("Cards");
        LibraryNavigationRequest collection;
        collection.libraryTab = LibraryTab::portfolio;
        collection.collectionID = id(3);
        LibraryNavigationRequest portfolio;
        portfolio.libraryTab = LibraryTab::portfolio;
        portfolio.portfolioProjectID = id(5);
        portfolio.portfolioItemID = id(6);
        QTest::newRow("category, no tab") << category.toVariant() << int(LibraryTab::allSaves) << "" << "Cards" << "";
        QTest::newRow("collection wins over the tab")
            << collection.toVariant() << int(LibraryTab::collections) << idText(3) << "" << "";
        QTest::newRow("portfolio item") << portfolio.toVariant() << int(LibraryTab::portfolio) << "" << "" << idText(6);
    }

    void openLibraryWithFilter()
    {
        QFETCH(QVariant, request);
        QFETCH(int, tab);
        QFETCH(QString, collection);
        QFETCH(QString, filter);
        QFETCH(QString, portfolioItem);
        Fixture f;
        f.appear();
        f.model->select(SidebarItem::discover);
        const qsizetype portfolioReads = f.fake.requestsTo("GET", projectsPath).size();
        f.notifications.post(LibraryNotifications::openLibraryWithFilter, request);
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::library));
        QCOMPARE(int(f.model->libraryTab()), tab);
        QCOMPARE(f.model->selectedCollectionIDText(), collection);
        QCOMPARE(f.model->selectedCategoryFilterValue().toString(), filter);
        QCOMPARE(f.model->selectedPortfolioIDText(), portfolioItem);
        if (!portfolioItem.isEmpty()) {
            QCOMPARE(f.model->selectedPortfolioProjectIDText(), idText(5));
            QTRY_COMPARE(f.fake.requestsTo("GET", projectsPath).size(), portfolioReads + 1);
        }

        f.notifications.post(LibraryNotifications::openLibraryWithFilter, QStringLiteral("Cards")); // not a request
        QCOMPARE(int(f.model->libraryTab()), tab);
    }

    void openDesignJudgment_data()
    {
        QTest::addColumn<QVariant>("object");
        QTest::addColumn<QVariantMap>("userInfo");
        QTest::addColumn<QString>("source"); // empty: nothing happens
        QTest::newRow("uuid with source") << QVariant(id(9)) << QVariantMap{{"source", "rate"}} << "rate";
        QTest::newRow("uuid text") << QVariant(idText(9)) << QVariantMap() << "sample_detail";
        QTest::newRow("source not text") << QVariant(id(9)) << QVariantMap{{"source", 3}} << "sample_detail";
        QTest::newRow("no design") << QVariant() << QVariantMap() << "";
        QTest::newRow("not an id") << QVariant("design") << QVariantMap() << "";
    }

    void openDesignJudgment()
    {
        QFETCH(QVariant, object);
        QFETCH(QVariantMap, userInfo);
        QFETCH(QString, source);
        Fixture f;
        f.appear();
        f.model->setIsSidebarVisible(true);
        // The account may judge, and the design is there to be judged.
        f.answers.insert(QStringLiteral("/rest/v1/profiles"), ScriptedResponse::json(QJsonObject{{"interviews_enabled", true}}));
        f.answers.insert(QStringLiteral("/rest/v1/samples"), ScriptedResponse::json(QJsonArray{QJsonObject{
            {"id", idText(9)}, {"name", "Checkout"}, {"screenshot_path", "a/9.png"}}}));
        f.notifications.post(LibraryNotifications::openDesignJudgment, object, userInfo);
        JudgmentStore *judgment = f.model->judgmentStore();
        if (source.isEmpty()) {
            QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::myVorla));
            QVERIFY(BackendRoundTrip::roundTrip(f.client->transport()));
            QVERIFY(!judgment->isWorkspaceOpen());
            QVERIFY(!judgment->hasDraft());
            return;
        }
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::judgment));
        QCOMPARE(judgment->designID(), id(9));
        QCOMPARE(judgment->source(), source);
        QTRY_VERIFY(judgment->isWorkspaceOpen());
        QCOMPARE(judgment->draft()->source, source); // the judgment started from that source
        QCOMPARE(judgment->draft()->design.id, id(9));
        QVERIFY(!f.model->isSidebarVisible()); // hidden while the workspace is open
        go(f, SidebarItem::discover);          // leaving closes the workspace
        QVERIFY(!judgment->isWorkspaceOpen());
        QVERIFY(f.model->isSidebarVisible());
    }

    void didSaveSampleShowsTheDesign()
    {
        Fixture f;
        f.store.setSamples({sample(4, "Checkout")});
        f.appear();
        f.journey.setUser(QUuid(userA));
        f.setProgress(Stage::upload, 5);
        f.model->select(SidebarItem::library);
        f.model->setLibraryTab(LibraryTab::collections);
        f.model->setSelectedCategoryFilter(QStringLiteral("Cards"));
        const qsizetype savesReads = f.fake.requestsTo("GET", savesPath).size();
        f.notifications.post(LibraryNotifications::didSaveSample, QVariant(id(4)));
        QCOMPARE(f.journey.progress()->stage, Stage::complete);
        QCOMPARE(f.journey.loadProgress(QUuid(userA))->stage, Stage::complete);
        QCOMPARE(f.model->libraryTab(), LibraryTab::allSaves);
        QCOMPARE(f.model->selectedCategoryFilter(), std::nullopt);
        QCOMPARE(f.model->selectedSampleID(), id(4));
        QCOMPARE(f.model->reference()->entry().id, id(4)); // its reference page opens
        QCOMPARE(f.model->reference()->entryOrigin(), "All saves");
        QTRY_COMPARE(f.fake.requestsTo("GET", savesPath).size(), savesReads + 1);
    }

    void didSaveSampleOnTheUploadPageWaitsForTheFlowToEnd()
    {
        Fixture f;
        f.store.setSamples({sample(4, "Checkout")});
        f.appear();
        go(f, SidebarItem::upload);
        f.notifications.post(LibraryNotifications::didSaveSample, QVariant(id(4)));
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::upload));
        QCOMPARE(f.model->pendingSavedSampleID(), id(4));
        f.capture.closeFlow(); // already idle: nothing changes
        QCOMPARE(f.model->pendingSavedSampleID(), id(4));

        f.notifications.post(LibraryNotifications::didSaveSample); // no design: only the refresh
        QCOMPARE(f.model->pendingSavedSampleID(), id(4));
    }

    void openingAReferenceEntry()
    {
        Fixture f;
        f.appear();
        ReferenceEntry video = entry(8, "Loop");
        video.motionVersion = QStringLiteral("v2");
        f.notifications.post(LibraryNotifications::openReferenceEntry, QVariant::fromValue(video));
        QCOMPARE(f.model->reference()->entry(), video);
        f.notifications.post(LibraryNotifications::openReferenceEntry, QVariant(id(8))); // not an entry
        QCOMPARE(f.model->reference()->entry(), video);
        f.notifications.post(LibraryNotifications::closeReferenceEntry);
        QVERIFY(!f.model->reference());
        f.notifications.post(LibraryNotifications::closeReferenceEntry); // nothing open: nothing changes
        QVERIFY(!f.model->reference());
    }

    // A page that is replaced or closed stops its clip at once; the same entry keeps its page.
    void replacingOrClosingAPageStopsItsClip_data()
    {
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("sameStore");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<bool>("inHistory");
        QTest::newRow("the same entry again") << "open A" << true << false << true;
        QTest::newRow("another entry") << "open B" << false << true << true;
        QTest::newRow("closed after a delete") << "close" << false << true << false;
        QTest::newRow("not an entry") << "open an id" << true << false << true;
    }
    void replacingOrClosingAPageStopsItsClip()
    {
        QFETCH(QString, next);
        Fixture f;
        f.appear();
        ReferenceEntry a = entry(8, "Loop");
        a.motionVersion = QStringLiteral("v2");
        f.notifications.post(LibraryNotifications::openReferenceEntry, QVariant::fromValue(a));
        const QPointer<ReferenceStore> first = f.model->reference();
        first->playback()->load(QUrl::fromLocalFile(QStringLiteral("/nonexistent/clip.mp4")));
        QVERIFY(first->playback()->loadedURL());

        if (next == "open A")
            f.notifications.post(LibraryNotifications::openReferenceEntry, QVariant::fromValue(a));
        else if (next == "open B")
            f.notifications.post(LibraryNotifications::openReferenceEntry, QVariant::fromValue(entry(9, "Other")));
        else if (next == "close")
            f.notifications.post(LibraryNotifications::closeReferenceEntry);
        else
            f.notifications.post(LibraryNotifications::openReferenceEntry, QVariant(id(9)));

        QVERIFY(first);
        QTEST(f.model->reference() == first.data(), "sameStore");
        QTEST(!first->playback()->loadedURL().has_value(), "stopped");
        if (!first->playback()->loadedURL())
            QCOMPARE(first->playback()->player()->playbackState(), QMediaPlayer::StoppedState);
        QTEST(f.model->referenceHistory().contains(id(8)), "inHistory");
        first->playback()->unload();
    }

    void libraryChangeNotificationsReload()
    {
        Fixture f;
        f.appear();
        f.model->select(SidebarItem::library);
        f.model->setLibraryTab(LibraryTab::collections);
        f.model->setSelectedCollectionID(id(3));
        QTRY_COMPARE(f.fake.requestsTo("GET", collectionsPath).size(), 1);
        const qsizetype projectReads = f.fake.requestsTo("GET", projectsPath).size();
        f.notifications.post(LibraryNotifications::libraryCollectionsDidChange);
        QTRY_COMPARE(f.fake.requestsTo("GET", collectionsPath).size(), 2);
        f.notifications.post(LibraryNotifications::libraryProjectsDidChange);
        QTRY_COMPARE(f.fake.requestsTo("GET", projectsPath).size(), projectReads + 1);
        f.notifications.post(LibraryNotifications::cloudLibraryDidRefresh); // saves, counts, then the portfolio
        QTRY_VERIFY(f.fake.requestsTo("GET", projectsPath).size() >= projectReads + 2);
    }

    // MARK: Reactions

    void theNewLibraryLandsOnDiscover_data()
    {
        QTest::addColumn<int>("ownDesigns");
        QTest::addColumn<int>("saves");
        QTest::addColumn<bool>("discover");
        QTest::newRow("4 own") << 4 << 0 << true;
        QTest::newRow("2 own and 2 saves") << 2 << 2 << true;
        QTest::newRow("5 own") << 5 << 0 << false;
        QTest::newRow("3 own and 2 saves") << 3 << 2 << false;
    }

    void theNewLibraryLandsOnDiscover()
    {
        QFETCH(int, ownDesigns);
        QFETCH(int, saves);
        QFETCH(bool, discover);
        Fixture f;
        QList<Sample> samples;
        for (int i = 0; i < ownDesigns; ++i)
            samples.append(sample(i + 1, QStringLiteral("S%1").arg(i)));
        samples.append(sample(50, "Archived", true)); // archived designs do not count
        f.store.setSamples(samples);
        f.store.setHasCompletedInitialLoad(true);
        QJsonArray rows;
        for (int i = 0; i < saves; ++i)
            rows.append(saveRow(i + 1));
        f.answers.insert(savesPath, ScriptedResponse::json(rows));
        f.appear();
        QCOMPARE(f.saves.savedSampleCount(), saves);
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(discover ? SidebarItem::discover : SidebarItem::myVorla));
    }

    void theLandingRuleNeedsALoadedLibraryAndNoGuide()
    {
        Fixture f;
        f.store.setHasCompletedInitialLoad(false);
        f.appear();
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::myVorla));

        Fixture guided;
        guided.store.setHasCompletedInitialLoad(true);
        guided.setProgress(Stage::upload);
        guided.appear();
        QCOMPARE(guided.model->selectedSidebar(), SidebarItem(SidebarItem::upload)); // routed by the guide
    }

    void theFirstSessionRoutesOnSwiping()
    {
        Fixture f;
        f.appear();
        f.setProgress(Stage::swiping);
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::rate));
        go(f, SidebarItem::discover);
        f.setProgress(Stage::upload); // only the move to swiping routes
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::discover));
    }

    // The introduction's end card does not come back: once its five reactions are in, moving
    // on ends it, and so does the window opening again with it still pending.
    void aFinishedIntroductionEnds()
    {
        Fixture f;
        f.setProgress(Stage::swiping, 4);
        f.appear();
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::rate));
        f.journey.setUser(QUuid(userA)); // from here on the progress is stored for this user
        f.setProgress(Stage::swiping, 4);
        f.journey.recordRating();
        QCOMPARE(f.journey.progress()->stage, Stage::swiping); // the end card shows
        go(f, SidebarItem::discover);
        QCOMPARE(f.journey.progress()->stage, Stage::complete);
        const std::optional<FirstSessionProgress> saved = f.journey.loadProgress(QUuid(userA));
        QVERIFY(saved);
        QCOMPARE(saved->stage, Stage::complete);

        Fixture reopened;
        reopened.setProgress(Stage::swiping, 5);
        reopened.appear();
        QVERIFY(reopened.model->selectedSidebar() != SidebarItem(SidebarItem::rate));
        QCOMPARE(reopened.journey.progress()->stage, Stage::complete);

        Fixture unfinished;
        unfinished.setProgress(Stage::swiping, 3);
        unfinished.appear();
        QCOMPARE(unfinished.model->selectedSidebar(), SidebarItem(SidebarItem::rate));
        go(unfinished, SidebarItem::discover);
        QCOMPARE(unfinished.journey.progress()->stage, Stage::swiping);
    }

    void keptPlacesReadBack_data()
    {
        QTest::addColumn<Place>("place");
        QTest::newRow("a page") << pagePlace(SidebarItem::settings);
        QTest::newRow("a collection") << libraryPlace(LibraryTab::collections, id(7));
        QTest::newRow("portfolio") << libraryPlace(LibraryTab::portfolio);
        Place project;
        project.item = SidebarItem::forProject(id(9));
        QTest::newRow("a project") << project;
        Place custom;
        custom.item = SidebarItem::forCustomCategory(QStringLiteral("Émoji ✦"));
        QTest::newRow("a category of one's own") << custom;
    }

    void keptPlacesReadBack()
    {
        QFETCH(Place, place);
        QCOMPARE(LibraryPlaceMemory::decode(LibraryPlaceMemory::encode(place)), std::optional(place));
    }

    void selectingACategoryEndsOnTheLibrary_data()
    {
        QTest::addColumn<QVariant>("selection");
        QTest::addColumn<QVariant>("filter");
        QTest::newRow("category") << QVariant::fromValue(SidebarItem::forCategory(SampleCategory::empty))
                                  << QVariant("Empty States");
        QTest::newRow("custom") << QVariant::fromValue(SidebarItem::forCustomCategory("Mood")) << QVariant("Mood");
        QTest::newRow("saved") << QVariant::fromValue(SidebarItem(SidebarItem::saved)) << QVariant();
    }

    void selectingACategoryEndsOnTheLibrary()
    {
        QFETCH(QVariant, selection);
        QFETCH(QVariant, filter);
        Fixture f;
        f.appear();
        f.model->setLibraryTab(LibraryTab::portfolio);
        f.model->setSearchText(QStringLiteral("neon"));
        f.model->setSelectedSidebar(selection.value<SidebarItem>());
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::library));
        QCOMPARE(f.model->libraryTab(), LibraryTab::allSaves);
        QCOMPARE(f.model->selectedCategoryFilterValue(), filter);
        QCOMPARE(f.model->searchText(), "");
    }

    void pageAndTabChangesClearTheirSelections()
    {
        Fixture f;
        f.appear();
        f.model->select(SidebarItem::library);
        f.model->setLibraryTab(LibraryTab::collections);
        f.model->setSelectedCollectionID(id(3));
        f.model->setSearchText(QStringLiteral("neon"));
        f.model->setLibraryTab(LibraryTab::portfolio);
        QCOMPARE(f.model->searchText(), "");
        QCOMPARE(f.model->selectedCollectionID(), std::nullopt);
        f.model->setSelectedPortfolioProjectID(id(5));
        f.model->setSelectedPortfolioID(id(6));
        f.model->setLibraryTab(LibraryTab::allSaves);
        QCOMPARE(f.model->selectedPortfolioProjectID(), std::nullopt);
        QCOMPARE(f.model->selectedPortfolioID(), std::nullopt);

        f.model->setSelectedCategoryFilter(QStringLiteral("Cards"));
        f.model->select(SidebarItem::discover);
        QCOMPARE(f.model->selectedCategoryFilter(), std::nullopt);
    }

    void theUploadPageHidesTheSidebarUntilLeft()
    {
        Fixture f;
        f.appear();
        go(f, SidebarItem::upload);
        QVERIFY(!f.model->isSidebarVisible());
        go(f, SidebarItem::library);
        QVERIFY(f.model->isSidebarVisible());

        // Left while a reference page is open: the sidebar returns when the page closes.
        go(f, SidebarItem::upload);
        f.model->openReference(entry(1, "R1"));
        f.model->select(SidebarItem::rate);
        QVERIFY(!f.model->isSidebarVisible());
        f.model->closeReference();
        QVERIFY(f.model->isSidebarVisible());
    }

    void selectingTheOpenDesignDoesNotReopenIt()
    {
        Fixture f;
        f.store.setSamples({sample(4, "Checkout")});
        f.answers.insert(savesPath, ScriptedResponse::json(QJsonArray{saveRow(1)}));
        f.appear();
        go(f, SidebarItem::library);
        f.model->setSelectedSampleID(id(4));
        ReferenceStore *opened = f.model->reference();
        QVERIFY(opened);
        f.model->presentReference(entry(4, "Checkout"), libraryPlace()); // the same page
        QCOMPARE(f.model->reference(), opened);

        f.model->setSelectedSampleID(id(99)); // not in the store: nothing opens
        QCOMPARE(f.model->reference(), opened);

        f.model->setSelectedBookmarkedID(id(1)); // a save opens its design's page
        QCOMPARE(f.model->reference()->entry().id, id(101));
        ReferenceStore *saved = f.model->reference();
        f.model->setSelectedBookmarkedID(std::nullopt);
        f.model->setSelectedBookmarkedID(id(1)); // the open page stays
        QCOMPARE(f.model->reference(), saved);
    }

    void openLibraryUploadTakesTheSelectedCollection()
    {
        Fixture f;
        f.appear();
        f.capture.setInitialCollectionId(id(1));
        f.notifications.post(LibraryNotifications::openLibraryUpload);
        QCOMPARE(f.capture.initialCollectionId(), std::nullopt); // no collection chosen
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::upload));
    }
};

QTEST_MAIN(TestLibraryNavigation)
#include "tst_librarynavigation.moc"
