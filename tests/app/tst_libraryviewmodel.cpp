#include "InboxStore.h"
#include "LibraryWindowFixture.h"
#include "PortfolioLibraryItem.h"
#include "Project.h"

#include <QSignalSpy>

using namespace LibraryWindowTest;

Q_DECLARE_METATYPE(std::optional<SidebarItem>)

namespace {

using Page = PageContent::Page;
using Stage = FirstSessionProgress::Stage;

QVariant item(const SidebarItem &value)
{
    return QVariant::fromValue(value);
}

std::optional<SidebarItem> itemFrom(const QVariant &value)
{
    return value.isValid() ? std::optional(value.value<SidebarItem>()) : std::nullopt;
}

} // namespace

class TestLibraryViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // MARK: Value types

    void sidebarItemEqualityAndHash_data()
    {
        QTest::addColumn<QVariant>("a");
        QTest::addColumn<QVariant>("b");
        QTest::addColumn<bool>("equal");
        const SidebarItem cards = SidebarItem::forCategory(SampleCategory::cards);
        QTest::newRow("same case") << item(SidebarItem::discover) << item(SidebarItem::discover) << true;
        QTest::newRow("other case") << item(SidebarItem::discover) << item(SidebarItem::people) << false;
        QTest::newRow("same category") << item(cards) << item(SidebarItem::forCategory(SampleCategory::cards)) << true;
        QTest::newRow("other category") << item(cards) << item(SidebarItem::forCategory(SampleCategory::forms)) << false;
        QTest::newRow("category vs custom of its name")
            << item(cards) << item(SidebarItem::forCustomCategory(QStringLiteral("Cards"))) << false;
        QTest::newRow("same custom") << item(SidebarItem::forCustomCategory("Moodboard"))
                                     << item(SidebarItem::forCustomCategory("Moodboard")) << true;
        QTest::newRow("custom is case-sensitive") << item(SidebarItem::forCustomCategory("Moodboard"))
                                                  << item(SidebarItem::forCustomCategory("moodboard")) << false;
        QTest::newRow("same project") << item(SidebarItem::forProject(id(1))) << item(SidebarItem::forProject(id(1))) << true;
        QTest::newRow("other project") << item(SidebarItem::forProject(id(1))) << item(SidebarItem::forProject(id(2))) << false;
    }

    void sidebarItemEqualityAndHash()
    {
        QFETCH(QVariant, a);
        QFETCH(QVariant, b);
        QFETCH(bool, equal);
        const SidebarItem x = a.value<SidebarItem>();
        const SidebarItem y = b.value<SidebarItem>();
        QCOMPARE(x == y, equal);
        if (equal)
            QCOMPARE(qHash(x, 7), qHash(y, 7));
        QSet<SidebarItem> set{x, y};
        QCOMPARE(set.size(), equal ? 1 : 2);
    }

    void sidebarItemHashFeedsPositionThenPayload()
    {
        QCOMPARE(qHash(SidebarItem(SidebarItem::annotations), 3), qHashMulti(3, 16));
        QCOMPARE(qHash(SidebarItem::forCategory(SampleCategory::cards), 3), qHashMulti(3, 8, QStringLiteral("Cards")));
        QCOMPARE(qHash(SidebarItem::forProject(id(4)), 3), qHashMulti(3, 10, id(4)));
        // An empty selection equals only another empty one.
        QVERIFY(std::optional<SidebarItem>() != std::optional(SidebarItem(SidebarItem::myVorla)));
        QVERIFY(std::optional<SidebarItem>() == std::optional<SidebarItem>());
    }

    void sortOrderRawValues_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<int>("order"); // -1: not a raw value
        QTest::newRow("newest") << "Newest First" << int(SortOrder::dateNewest);
        QTest::newRow("oldest") << "Oldest First" << int(SortOrder::dateOldest);
        QTest::newRow("a-z en dash") << QStringLiteral("Name A\u2013Z") << int(SortOrder::nameAZ);
        QTest::newRow("z-a en dash") << QStringLiteral("Name Z\u2013A") << int(SortOrder::nameZA);
        QTest::newRow("a-z hyphen-minus") << "Name A-Z" << -1;
        QTest::newRow("z-a hyphen-minus") << "Name Z-A" << -1;
        QTest::newRow("lower case") << "newest first" << -1;
    }

    void sortOrderRawValues()
    {
        QFETCH(QString, raw);
        QFETCH(int, order);
        const auto parsed = SortOrder::fromRawValue(raw);
        QCOMPARE(parsed ? int(*parsed) : -1, order);
        if (parsed)
            QCOMPARE(SortOrder::rawValue(*parsed), raw);
    }

    void viewModesAndSortMenu()
    {
        QCOMPARE(ViewMode::fromRawValue(u"grid"), ViewMode::grid);
        QCOMPARE(ViewMode::fromRawValue(u"list"), ViewMode::list);
        QVERIFY(!ViewMode::fromRawValue(u"Grid"));
        LibraryViewModel model;
        QCOMPARE(model.sortOptions(), (QStringList{"Newest First", "Oldest First", QStringLiteral("Name A\u2013Z"),
                                                   QStringLiteral("Name Z\u2013A")}));
        model.setSortOrderLabel(QStringLiteral("Name Z\u2013A"));
        QCOMPARE(model.sortOrder(), SortOrder::nameZA);
        model.setSortOrderLabel("Name A-Z");
        QCOMPARE(model.sortOrder(), SortOrder::nameZA);
    }

    void selectingByCaseName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("selected");
        QTest::newRow("discover") << "discover" << "discover";
        QTest::newRow("ai tools") << "aiTools" << "aiTools";
        QTest::newRow("needs a payload") << "category" << "myVorla";
        QTest::newRow("unknown") << "Discover" << "myVorla";
    }

    void selectingByCaseName()
    {
        QFETCH(QString, name);
        QFETCH(QString, selected);
        LibraryViewModel model;
        model.selectCase(name);
        QCOMPARE(model.selectedCaseName(), selected);
        model.clearSelection();
        QCOMPARE(model.selectedCaseName(), "");
        QVERIFY(!model.selectedSidebarValue().isValid());
    }

    void startsOnMyVorlaWithNothingLoaded()
    {
        LibraryViewModel model;
        QCOMPARE(model.selectedSidebar(), SidebarItem(SidebarItem::myVorla));
        QCOMPARE(model.libraryTab(), LibraryTab::allSaves);
        QCOMPARE(model.viewMode(), ViewMode::grid);
        QCOMPARE(model.sortOrderLabel(), "Newest First");
        QVERIFY(model.isSidebarVisible());
        QVERIFY(!model.isCreatingCollection() && !model.isCreatingProject());
        QVERIFY(model.portfolioProjects().isEmpty() && !model.isLoadingPortfolio());
        QCOMPARE(model.settingsPage(), "general");
        QVERIFY(!model.reference() && !model.history()->canGoBack() && !model.history()->canGoForward());
        QCOMPARE(model.windowTitle(), "My Vorla");
    }

    // MARK: Page host

    void pageTable_data()
    {
        QTest::addColumn<QVariant>("selection"); // invalid: nothing selected
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("collectionLoaded");
        QTest::addColumn<bool>("bookmarked");
        QTest::addColumn<bool>("fullPage");
        QTest::addColumn<QString>("page");
        const auto row = [](const char *name, const QVariant &selection, LibraryTab::Value tab, bool loaded,
                            bool bookmarked, bool full, const char *page) {
            QTest::newRow(name) << selection << int(tab) << loaded << bookmarked << full << QString::fromLatin1(page);
        };
        using S = SidebarItem;
        row("nothing", {}, LibraryTab::allSaves, false, false, false, "LibraryDetail");
        row("upload", item(S::upload), LibraryTab::allSaves, false, false, true, "UploadPageView");
        row("settings", item(S::settings), LibraryTab::allSaves, false, false, true, "SettingsView");
        row("rate", item(S::rate), LibraryTab::allSaves, false, false, true, "RateView");
        row("notifications", item(S::notifications), LibraryTab::allSaves, false, false, true, "NotificationsPage");
        row("people", item(S::people), LibraryTab::allSaves, false, false, true, "FindPeoplePage");
        row("annotations", item(S::annotations), LibraryTab::allSaves, false, false, true, "AnnotationsPage");
        row("judgment", item(S::judgment), LibraryTab::allSaves, false, false, true, "DesignJudgmentView");
        row("ai tools", item(S::aiTools), LibraryTab::allSaves, false, false, true, "AIToolsView");
        row("discover", item(S::discover), LibraryTab::allSaves, false, false, true, "DiscoverView");
        row("my vorla", item(S::myVorla), LibraryTab::allSaves, false, false, true, "VorlaProfileView");
        row("collection loaded", item(S::library), LibraryTab::collections, true, false, false, "CollectionDetailView");
        row("collection loaded, bookmark too", item(S::library), LibraryTab::collections, true, true, false,
            "CollectionDetailView");
        row("collection not loaded", item(S::library), LibraryTab::collections, false, false, false, "LibraryDetail");
        row("portfolio", item(S::library), LibraryTab::portfolio, false, true, false, "PortfolioItemDetail");
        row("bookmark", item(S::library), LibraryTab::allSaves, false, true, false, "SavedSampleDetail");
        row("own design", item(S::library), LibraryTab::allSaves, false, false, false, "LibraryDetail");
        row("favorites with bookmark", item(S::favorites), LibraryTab::allSaves, false, true, false, "LibraryDetail");
        row("saved with bookmark", item(S::saved), LibraryTab::allSaves, false, true, false, "LibraryDetail");
        row("archived", item(S::archived), LibraryTab::allSaves, false, true, false, "LibraryDetail");
        row("category", item(S::forCategory(SampleCategory::cards)), LibraryTab::allSaves, false, true, false, "LibraryDetail");
        row("custom category", item(S::forCustomCategory("Mood")), LibraryTab::allSaves, false, false, false, "LibraryDetail");
        row("project", item(S::forProject(id(9))), LibraryTab::allSaves, false, true, false, "LibraryDetail");
    }

    void pageTable()
    {
        QFETCH(QVariant, selection);
        QFETCH(int, tab);
        QFETCH(bool, collectionLoaded);
        QFETCH(bool, bookmarked);
        QFETCH(bool, fullPage);
        QFETCH(QString, page);
        LibraryViewModel model;
        model.setSelectedSidebar(itemFrom(selection));
        model.setLibraryTab(LibraryTab::Value(tab));
        model.setSelectedSampleID(id(1));
        if (bookmarked)
            model.setSelectedBookmarkedID(id(2));
        model.setSelectedCollectionID(id(3));
        if (collectionLoaded)
            model.setSelectedCollection(collection(3, "Checkout flows"));
        QCOMPARE(model.isFullPage(), fullPage);
        const PageContent content = model.pageContent();
        QCOMPARE(content.name(), page);
        if (page == "LibraryDetail")
            QCOMPARE(content.arguments.value("sampleID").toString(), idText(1));
        if (page == "SavedSampleDetail")
            QCOMPARE(content.arguments.value("savedSampleID").toString(), idText(2));
        if (page == "CollectionDetailView") {
            QCOMPARE(content.identity, idText(3));
            QCOMPARE(content.arguments.value("collectionName").toString(), "Checkout flows");
        }
    }

    void anotherCollectionsRecordCountsAsNotLoaded()
    {
        LibraryViewModel model;
        model.select(SidebarItem::library);
        model.setLibraryTab(LibraryTab::collections);
        model.setSelectedCollectionID(id(3));
        model.setSelectedCollection(collection(3, "A"));
        QVERIFY(model.isCollectionLoaded());
        model.setSelectedCollectionID(id(4)); // B chosen, A's record still held
        QVERIFY(!model.isCollectionLoaded());
        QCOMPARE(model.pageContent().name(), "LibraryDetail");
        QCOMPARE(model.pageTitle(), "Collections");
        QCOMPARE(model.selectedCollectionName(), "");
    }

    void pageArgumentsFollowTheFirstSession_data()
    {
        QTest::addColumn<int>("stage"); // -1: no progress
        QTest::addColumn<bool>("uploadIntroduction");
        QTest::addColumn<int>("ratingCount");
        QTest::addColumn<bool>("rateIntroduction");
        QTest::newRow("no progress") << -1 << false << 0 << false;
        QTest::newRow("swiping") << int(Stage::swiping) << false << 2 << true;
        QTest::newRow("upload") << int(Stage::upload) << true << 3 << false;
        QTest::newRow("complete") << int(Stage::complete) << false << 5 << false;
    }

    void pageArgumentsFollowTheFirstSession()
    {
        QFETCH(int, stage);
        QFETCH(bool, uploadIntroduction);
        QFETCH(int, ratingCount);
        QFETCH(bool, rateIntroduction);
        Fixture f;
        if (stage >= 0)
            f.setProgress(Stage(stage), ratingCount);
        f.model->select(SidebarItem::upload);
        QVariantMap arguments = f.model->pageContent().arguments;
        QCOMPARE(arguments.value("isIntroduction").toBool(), uploadIntroduction);
        QCOMPARE(arguments.value("introductoryRatingCount").toInt(), ratingCount);
        f.model->select(SidebarItem::rate);
        arguments = f.model->pageContent().arguments;
        QCOMPARE(arguments.value("introduction").value<QObject *>(), rateIntroduction ? &f.journey : nullptr);
        f.model->select(SidebarItem::notifications);
        QCOMPARE(f.model->pageContent().arguments.value("inbox").value<QObject *>(), &InboxStore::shared());
        f.model->select(SidebarItem::settings);
        QCOMPARE(f.model->pageContent().arguments.value("page").toString(), "general");
    }

    void pageTitles_data()
    {
        QTest::addColumn<QVariant>("selection");
        QTest::addColumn<QString>("title");
        using S = SidebarItem;
        QTest::newRow("nothing") << QVariant() << "Vorla";
        QTest::newRow("category") << item(S::forCategory(SampleCategory::empty)) << "Empty States";
        QTest::newRow("custom") << item(S::forCustomCategory("Moodboard")) << "Moodboard";
        QTest::newRow("project") << item(S::forProject(id(5))) << "Side project";
        QTest::newRow("deleted project") << item(S::forProject(id(6))) << "Project";
        QTest::newRow("my vorla") << item(S::myVorla) << "My Vorla";
        QTest::newRow("discover") << item(S::discover) << "Discover";
        QTest::newRow("ai tools") << item(S::aiTools) << "AI tools";
        QTest::newRow("judgment") << item(S::judgment) << "Design Judgment";
        QTest::newRow("rate") << item(S::rate) << "Rate";
        QTest::newRow("library") << item(S::library) << "All saves";
        QTest::newRow("favorites") << item(S::favorites) << "Favorites";
        QTest::newRow("saved") << item(S::saved) << "Bookmarked";
        QTest::newRow("archived") << item(S::archived) << "Archived";
        QTest::newRow("settings") << item(S::settings) << "Settings";
        QTest::newRow("upload") << item(S::upload) << "Upload";
        QTest::newRow("notifications") << item(S::notifications) << "Notifications";
        QTest::newRow("people") << item(S::people) << "Find people";
        QTest::newRow("annotations") << item(S::annotations) << "Annotations";
    }

    void pageTitles()
    {
        QFETCH(QVariant, selection);
        QFETCH(QString, title);
        LibraryStore store;
        Project project;
        project.id = id(5);
        project.name = QStringLiteral("Side project");
        store.setProjects({project});
        LibraryViewModel model;
        model.setLibraryStore(&store);
        model.setSelectedSidebar(itemFrom(selection));
        QCOMPARE(model.pageTitle(), title);
        QCOMPARE(model.windowTitle(), title);
    }

    void libraryTitlesByTab()
    {
        Fixture f;
        f.answers.insert(projectsPath, ScriptedResponse::json(QJsonArray{projectRow(7, "Brand refresh")}));
        f.model->select(SidebarItem::library);
        f.model->setLibraryTab(LibraryTab::collections);
        QCOMPARE(f.model->pageTitle(), "Collections"); // before the collection has loaded
        f.model->setSelectedCollectionID(id(3));
        f.model->setSelectedCollection(collection(3, "Checkout flows"));
        QCOMPARE(f.model->pageTitle(), "Checkout flows");

        f.model->setLibraryTab(LibraryTab::portfolio);
        QCOMPARE(f.model->pageTitle(), "Portfolio");
        QCOMPARE(f.model->pageContent().arguments.value("itemCount").toInt(), 0); // no project selected
        f.model->setSelectedPortfolioProjectID(id(8)); // no such project
        QCOMPARE(f.model->pageTitle(), "Portfolio");
        f.model->reloadPortfolioProjects();
        QTRY_COMPARE(f.model->portfolioProjectCount(), 1);
        f.model->setSelectedPortfolioProjectID(id(7));
        QCOMPARE(f.model->pageTitle(), "Brand refresh");
    }

    void firstSessionActions_data()
    {
        QTest::addColumn<bool>("withProgress");
        QTest::newRow("with progress") << true;
        QTest::newRow("without progress") << false;
    }

    void firstSessionActions()
    {
        QFETCH(bool, withProgress);
        Fixture f;
        f.journey.setUser(QUuid(userA));
        if (withProgress)
            f.setProgress(Stage::upload, 4);
        f.model->select(SidebarItem::upload);
        f.model->skipUploadIntroduction();
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::myVorla));
        QCOMPARE(f.journey.hasProgress(), withProgress);
        if (withProgress) {
            QCOMPARE(f.journey.progress()->stage, Stage::complete);
            QCOMPARE(f.journey.loadProgress(QUuid(userA))->stage, Stage::complete); // stored
        }

        if (withProgress)
            f.setProgress(Stage::swiping, 5);
        f.model->select(SidebarItem::rate);
        f.model->continueRatingIntroduction();
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::upload));
        QCOMPARE(f.capture.initialCollectionId(), std::nullopt);
        if (withProgress)
            QCOMPARE(f.journey.loadProgress(QUuid(userA))->stage, Stage::upload);
        else
            QVERIFY(!f.journey.loadProgress(QUuid(userA)));
    }

    void leavingTheUploadPageByCaptureState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("step");
        using State = CaptureManager::CaptureState;
        using Step = LibraryViewModel::LeaveUploadStep;
        QTest::newRow("idle") << int(State::idle) << int(Step::leave);
        QTest::newRow("saved") << int(State::saved) << int(Step::openSavedDesign);
        for (const State state : {State::selecting, State::choosing, State::noting, State::extracting, State::reviewing})
            QTest::newRow(QMetaEnum::fromType<State>().valueToKey(int(state))) << int(state) << int(Step::confirm);
    }

    void leavingTheUploadPageByCaptureState()
    {
        QFETCH(int, state);
        QFETCH(int, step);
        QCOMPARE(int(LibraryViewModel::leaveUploadStep(CaptureManager::CaptureState(state))), step);
    }

    // Leaving the upload page at its saved step ends the capture flow: nothing stays behind to
    // keep the next capture from starting, and the library shows the saved design.
    void leavingTheSavedStepEndsTheFlow()
    {
        Fixture f;
        f.appear();
        f.model->select(SidebarItem::upload);
        f.settle();
        QImage shot(40, 30, QImage::Format_RGB32);
        shot.fill(Qt::darkCyan);
        f.capture.setState(CaptureManager::CaptureState::saved, shot);
        f.model->requestLeaveUpload();
        f.settle();
        QCOMPARE(f.capture.state(), CaptureManager::CaptureState::idle);
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::library));
    }

    void leaveUploadConfirmation_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("left");
        QTest::newRow("discard upload") << 1 << true;
        QTest::newRow("keep editing") << 0 << false;
        QTest::newRow("dismissed") << -1 << false;
    }

    void leaveUploadConfirmation()
    {
        QFETCH(int, choice);
        QFETCH(bool, left);
        Fixture f;
        f.appear();
        f.model->select(SidebarItem::discover);
        f.settle();
        f.model->select(SidebarItem::upload);
        f.settle();
        f.model->setConfirmDiscardUpload(true);
        AlertPresenter *alerts = f.model->alerts();
        QVERIFY(alerts->isPresenting());
        QCOMPARE(alerts->title(), "Leave this upload?");
        QCOMPARE(alerts->message(), "Your unsaved image and edits will be discarded.");
        QCOMPARE(alerts->buttonsForView().at(0).toMap().value("title").toString(), "Keep editing");
        QCOMPARE(alerts->buttonsForView().at(1).toMap().value("title").toString(), "Discard upload");
        if (choice < 0)
            alerts->dismiss();
        else
            alerts->answer(choice);
        QTRY_VERIFY(!f.model->confirmDiscardUpload());
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(left ? SidebarItem::discover : SidebarItem::upload));
    }

    void leavingAnUploadPageThatOpenedFirstShowsTheLibrary()
    {
        Fixture f;
        f.model->select(SidebarItem::upload); // the window opens on the upload page
        f.appear();
        f.model->leaveUpload();
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::library));
    }

    void creatingACollectionAndUploadingIntoIt()
    {
        Fixture f;
        f.appear();
        QSignalSpy posted(&f.notifications, &NotificationCenter::posted);
        f.model->createCollection();
        QVERIFY(f.model->isCreatingCollection());
        f.model->collectionCreated();
        QCOMPARE(posted.first().first().toString(), "libraryCollectionsDidChange");
        f.model->uploadToNewCollection(collection(12, "Onboarding"));
        QCOMPARE(f.model->selectedCollectionID(), id(12));
        QCOMPARE(f.model->selectedCollection()->name, "Onboarding");
        QCOMPARE(f.capture.initialCollectionId(), id(12));
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::upload));
        f.model->createProject();
        f.model->projectCreated();
        QCOMPARE(posted.last().first().toString(), "libraryProjectsDidChange");
    }

    // MARK: Loaders

    void twoQuickPortfolioReloadsApplyOnlyTheSecond_data()
    {
        QTest::addColumn<int>("lateStatus");
        QTest::newRow("late result") << 200;
        QTest::newRow("late failure") << 500;
    }

    void twoQuickPortfolioReloadsApplyOnlyTheSecond()
    {
        QFETCH(int, lateStatus);
        Fixture f;
        f.held = {projectsPath, itemsPath};
        f.model->reloadPortfolioProjects();
        QVERIFY(f.model->isLoadingPortfolio());
        // The first reload's load, awaited by the test.
        QCoro::Task<> first = f.model->loadPortfolioProjects(f.model->portfolioRequestID());
        QTRY_COMPARE(f.fake.heldCount(), 4);
        f.held.clear();
        f.answers.insert(projectsPath, ScriptedResponse::json(QJsonArray{projectRow(2, "Second")}));
        f.model->reloadPortfolioProjects();
        QTRY_COMPARE(f.model->portfolioProjectCount(), 1);
        QVERIFY(!f.model->isLoadingPortfolio());

        const ScriptedResponse late = lateStatus == 200 ? ScriptedResponse::json(QJsonArray{projectRow(1, "First")})
                                                        : ScriptedResponse::error(500, "XX000", "boom");
        while (f.fake.heldCount() > 0)
            f.fake.answerHeld(late);
        FakeBackendSession::await(std::move(first));
        QCOMPARE(f.model->portfolioProjectCount(), 1);
        QCOMPARE(f.model->portfolioProjects().first().title, "Second");
        QCOMPARE(f.model->portfolioError(), std::nullopt);
        QVERIFY(!f.model->isLoadingPortfolio());
    }

    void aFailedRefreshKeepsTheListedProjects()
    {
        Fixture f;
        f.answers.insert(projectsPath, ScriptedResponse::json(QJsonArray{projectRow(2, "Kept")}));
        f.model->reloadPortfolioProjects();
        QTRY_COMPARE(f.model->portfolioProjectCount(), 1);
        f.answers.insert(projectsPath, ScriptedResponse::error(500, "XX000", "boom"));
        bool showedLoading = false;
        QObject::connect(f.model.get(), &LibraryViewModel::portfolioChanged,
                         [&] { showedLoading = showedLoading || f.model->isLoadingPortfolio(); });
        f.model->reloadPortfolioProjects();
        QTRY_COMPARE(f.model->portfolioErrorText(), "Couldn’t refresh your portfolio. Try again.");
        QCOMPARE(f.model->portfolioProjects().first().title, "Kept");
        QVERIFY(!showedLoading); // a list on screen never shows a loading state
    }

    void switchingCollectionsNeverShowsTheFirst()
    {
        Fixture f;
        f.fake.setHandler([](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            if (r.rawQuery.contains(idText(3)))
                return std::nullopt; // A's load is slow
            return ScriptedResponse::json(collectionRow(4, "B"));
        });
        f.model->select(SidebarItem::library);
        f.model->setLibraryTab(LibraryTab::collections);
        f.model->setSelectedCollectionID(id(3));
        QCoro::Task<> loadA = f.model->loadSelectedCollection();
        QTRY_COMPARE(f.fake.heldCount(), 1);
        f.model->setSelectedCollectionID(id(4));
        FakeBackendSession::await(f.model->loadSelectedCollection());
        QVERIFY(f.model->isCollectionLoaded());
        QCOMPARE(f.model->pageTitle(), "B");
        f.fake.answerHeld(ScriptedResponse::json(collectionRow(3, "A")));
        FakeBackendSession::await(std::move(loadA));
        QCOMPARE(f.model->selectedCollection()->name, "B");
        QCOMPARE(f.model->pageTitle(), "B");
    }

    void collectionLoadFailureAndRetry()
    {
        Fixture f;
        f.appear();
        f.answers.insert(collectionsPath, ScriptedResponse::error(500, "XX000", "boom"));
        f.model->select(SidebarItem::library);
        f.model->setLibraryTab(LibraryTab::collections);
        f.model->setSelectedCollectionID(id(3));
        QTRY_COMPARE(f.model->collectionErrorText(),
                     "Couldn’t load this collection. Check your connection and try again.");
        QVERIFY(!f.model->selectedCollection());
        f.held = {collectionsPath};
        f.model->retryCollection();
        QCOMPARE(f.model->collectionError(), std::nullopt); // cleared before loading again
        QTRY_COMPARE(f.fake.heldCount(), 1);
        QVERIFY(!f.model->selectedCollection());
        f.held.clear();
        f.fake.answerHeld(ScriptedResponse::json(collectionRow(3, "A")));
        QTRY_VERIFY(f.model->isCollectionLoaded());
    }

    void clearingTheCollectionMakesNoRequest()
    {
        Fixture f;
        f.appear();
        f.answers.insert(collectionsPath, ScriptedResponse::json(collectionRow(3, "A")));
        f.model->select(SidebarItem::library);
        f.model->setLibraryTab(LibraryTab::collections);
        f.model->setSelectedCollectionID(id(3));
        QTRY_VERIFY(f.model->isCollectionLoaded());
        QCOMPARE(f.capture.initialCollectionId(), id(3));
        const qsizetype requests = f.fake.requestsTo("GET", collectionsPath).size();
        f.model->setSelectedCollectionID(std::nullopt);
        f.settle();
        QVERIFY(!f.model->selectedCollection());
        QCOMPARE(f.model->collectionError(), std::nullopt);
        QCOMPARE(f.fake.requestsTo("GET", collectionsPath).size(), requests);
        QCOMPARE(f.capture.initialCollectionId(), std::nullopt);
    }

    void choosingACollectionOnTheUploadPageKeepsTheUploadsCollection()
    {
        Fixture f;
        f.appear();
        f.capture.setInitialCollectionId(id(1));
        f.model->select(SidebarItem::upload);
        f.model->setSelectedCollectionID(id(3));
        QCOMPARE(f.capture.initialCollectionId(), id(1));
    }
};

QTEST_MAIN(TestLibraryViewModel)
#include "tst_libraryviewmodel.moc"
