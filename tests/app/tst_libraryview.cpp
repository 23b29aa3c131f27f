#include "AlertPresenter.h"
#include "CloudSyncService.h"
#include "FinishedRecording.h"
#include "FrameIncubationController.h"
#include "ItemCover.h"
#include "JudgmentStore.h"
#include "LibraryTab.h"
#include "LibraryWindowFixture.h"
#include "MotionPreference.h"
#include "NetworkPathMonitor.h"
#include "PageSnapshot.h"
#include "RateStore.h"
#include "ReferencePageFixture.h"
#include "RatingService.h"
#include "SoftwareUpdater.h"
#include "WindowButtonLayout.h"

#include <QMimeData>
#include <QQuickItem>
#include <QAccessible>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace LibraryWindowTest;

namespace {

// A network path that is never usable.
class OfflineMonitor : public NetworkPathMonitor
{
public:
    void start() override { Q_EMIT pathUpdated(false); }
    void cancel() override {}
};

const QSize windowSize(1060, 700);

// The recorder as the main window sees it: a finished recording it holds until told to clear it.
class FinishedRecordingHolder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant finished READ finished NOTIFY finishedChanged)

public:
    QVariant finished() const { return m_finished ? QVariant::fromValue(*m_finished) : QVariant(); }
    bool holds() const { return m_finished.has_value(); }
    void finish(const FinishedRecording &recording)
    {
        m_finished = recording;
        Q_EMIT finishedChanged();
    }
    Q_INVOKABLE void clearFinished()
    {
        m_finished.reset();
        Q_EMIT finishedChanged();
    }

Q_SIGNALS:
    void finishedChanged();

private:
    std::optional<FinishedRecording> m_finished;
};

// The main window's content over the fixture's stores and a cloud sync of its own.
struct ViewFixture : Fixture
{
    ViewFixture()
        : cloudSync(*client, clock, defaults, notifications)
        , updater(updaterEnvironment())
    {
        cloudSync.setNetworkPathMonitorFactory([] { return std::make_unique<OfflineMonitor>(); });
    }

    SoftwareUpdater::Environment updaterEnvironment()
    {
        SoftwareUpdater::Environment environment;
        environment.defaults = &defaults;
        environment.clock = &clock;
        environment.feedURL = QUrl(QStringLiteral("http://127.0.0.1:9/feed.json"));
        environment.currentVersion = QStringLiteral("1.0");
        return environment;
    }

    QVariantMap properties()
    {
        return {{"firstSessionJourney", QVariant::fromValue(&journey)},
                {"libraryStore", QVariant::fromValue(&store)},
                {"cloudSync", QVariant::fromValue(&cloudSync)},
                {"savedSamplesService", QVariant::fromValue(&saves)},
                {"captureManager", QVariant::fromValue(&capture)},
                {"libraryService", QVariant::fromValue(&libraryService)},
                {"portfolioService", QVariant::fromValue(&portfolio)},
                {"collectionService", QVariant::fromValue(&collections)},
                {"softwareUpdater", QVariant::fromValue(&updater)}};
    }

    CloudSyncService cloudSync;
    SoftwareUpdater updater;
};

LibraryViewModel *viewModel(const PageSnapshot &snapshot)
{
    return snapshot.root()->property("viewModel").value<LibraryViewModel *>();
}

bool shows(const PageSnapshot &snapshot, const QString &objectName)
{
    QQuickItem *item = snapshot.item(objectName);
    return item && item->isVisible();
}

QString accessibleName(QQuickItem *item)
{
    QAccessibleInterface *accessible = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

void click(const PageSnapshot &snapshot, const QString &objectName)
{
    QQuickItem *item = snapshot.item(objectName);
    QVERIFY2(item, qPrintable(objectName));
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, centre.toPoint());
}

// The window buttons in sight and in reach: nothing is drawn over them, and no control of the
// title band overlaps them. Empty when all is well, else what is in the way.
QStringList inTheWayOfTheWindowButtons(const PageSnapshot &snapshot)
{
    QStringList problems;
    const QQuickItem *band = snapshot.item("trailingGroup")->parentItem();
    for (const QString &name : {QStringLiteral("minimizeControl"), QStringLiteral("maximizeControl"),
                               QStringLiteral("closeControl")}) {
        const QQuickItem *button = snapshot.item(name);
        if (!button || !button->isVisible()) {
            problems << name + ": missing";
            continue;
        }
        for (const QString &item : ItemCover::coveringItems(button))
            problems << name + " under " + item;
        for (const QString &item : ItemCover::itemsWithin(band, ItemCover::visibleSceneRect(button)))
            problems << name + " overlapped by " + item;
    }
    return problems;
}

} // namespace

// The main window's content drawn offscreen in each of its states.
class TestLibraryView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pictures whose addresses the window builds from the app's endpoints never leave the
    // machine: they fail at once on a closed local port instead of waiting on a name lookup.
    void initTestCase()
    {
        qputenv("VORLA_BACKEND_URL", "http://127.0.0.1:9");
        qputenv("VORLA_BACKEND_STORAGE_URL", "http://127.0.0.1:9");
    }

    void cleanup()
    {
        MotionPreference::shared()->setDesktopAnswer(std::nullopt);
    }

    void libraryPages()
    {
        ViewFixture f;
        f.store.setSamples({sample(4, "Checkout")});
        PageSnapshot snapshot(QStringLiteral("app"));
        QVERIFY2(snapshot.load("Vorla.App", "LibraryView", f.properties(), windowSize), qPrintable(snapshot.failure()));
        LibraryViewModel *model = viewModel(snapshot);
        QVERIFY(model && model->hasAppeared());
        QVERIFY(shows(snapshot, "VorlaProfileView"));
        QVERIFY2(snapshot.write("LibraryView", "my-vorla"), qPrintable(snapshot.failure()));

        model->select(SidebarItem::aiTools);
        QVERIFY(shows(snapshot, "AIToolsView"));
        QVERIFY2(snapshot.write("LibraryView", "ai-tools"), qPrintable(snapshot.failure()));

        model->select(SidebarItem::library);
        QVERIFY(shows(snapshot, "LibraryContent"));
        QCOMPARE(snapshot.item("pageTitle")->property("text").toString(), "All saves");
        QVERIFY2(snapshot.write("LibraryView", "signed-in-library"), qPrintable(snapshot.failure()));

        model->setSelectedSampleIDText(idText(4)); // opens the design's reference page
        QTRY_VERIFY(shows(snapshot, "ReferenceWorkspace"));
        QCOMPARE(snapshot.item("referenceTitle")->property("text").toString(), "Checkout");
        QVERIFY2(snapshot.write("LibraryView", "reference-page"), qPrintable(snapshot.failure()));

        // "‹ All saves" sits on the title's line and leaves the page.
        QQuickItem *back = snapshot.item("referenceBackButton");
        QVERIFY(back->width() > 40 && back->height() >= 20);
        const auto centreY = [](const QQuickItem *item) { return item->mapToScene(QPointF(0, item->height() / 2)).y(); };
        QVERIFY2(qAbs(centreY(back) - 20) <= 1, qPrintable(QString::number(centreY(back))));
        QVERIFY(qAbs(centreY(snapshot.item("referenceTitle")) - 20) <= 1);
        click(snapshot, "referenceBackButton");
        QTRY_VERIFY(!model->reference());
        QVERIFY(shows(snapshot, "LibraryContent"));
    }

    // The × at the end of the band, beside a reference page's bar, closes the page; with no
    // page open it closes the window.
    void theCloseButtonClosesAReferencePage()
    {
        ViewFixture f;
        f.store.setSamples({sample(4, "Checkout")});
        PageSnapshot snapshot(QStringLiteral("app"));
        QVERIFY2(snapshot.load("Vorla.App", "LibraryView", f.properties(), windowSize), qPrintable(snapshot.failure()));
        LibraryViewModel *model = viewModel(snapshot);
        model->select(SidebarItem::library);
        model->setSelectedSampleIDText(idText(4));
        QTRY_VERIFY(shows(snapshot, "ReferenceWorkspace"));
        QCOMPARE(accessibleName(snapshot.item("closeControl")), "Close page");
        click(snapshot, "closeControl");
        QTRY_VERIFY(!model->reference());
        QVERIFY(snapshot.window()->isVisible());
        QVERIFY(shows(snapshot, "LibraryContent"));
        QCOMPARE(accessibleName(snapshot.item("closeControl")), "Close");
        click(snapshot, "closeControl");
        QTRY_VERIFY(!snapshot.window()->isVisible());
    }

    // A reference page shows its loading state the moment it is asked for (the first one of a
    // session takes a while to build); a click meanwhile reaches nothing on the page, so no note
    // is started on a picture that was not there yet.
    void aReferencePageShowsItsLoadingStateAtOnce()
    {
        ViewFixture f;
        f.store.setSamples({sample(4, "Checkout")});
        PageSnapshot snapshot(QStringLiteral("app"));
        QVERIFY2(snapshot.load("Vorla.App", "LibraryView", f.properties(), windowSize), qPrintable(snapshot.failure()));
        LibraryViewModel *model = viewModel(snapshot);
        model->select(SidebarItem::library);
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        // From here on what QML makes asynchronously is made between frames, as in the app.
        FrameIncubationController::attach(snapshot.qml().engine(), snapshot.window());
        model->setSelectedSampleIDText(idText(4));
        QVERIFY(shows(snapshot, "referencePageLoading"));
        QVERIFY(!shows(snapshot, "ReferenceWorkspace"));
        QVERIFY(!shows(snapshot, "LibraryContent"));
        click(snapshot, "referencePageLoading");
        QTRY_VERIFY(!shows(snapshot, "referencePageLoading"));
        QVERIFY(shows(snapshot, "ReferenceWorkspace"));
        QVERIFY(!model->reference()->noteFocus()->hasComposer());
    }

    // Opening a design shows the whole reference page: the context column with the loaded
    // design, the stage and the side panel.
    void referencePageShowsTheLoadedDesign()
    {
        ViewFixture f;
        Sample design = sample(7, "Checkout");
        design.screenshotPath = QStringLiteral("u/shot.png");
        f.store.setSamples({design});
        PageSnapshot snapshot(QStringLiteral("app"));
        QVERIFY2(snapshot.load("Vorla.App", "LibraryView", f.properties(), {1280, 800}), qPrintable(snapshot.failure()));
        LibraryViewModel *model = viewModel(snapshot);
        model->setReferenceServices(ReferenceStore::Services{f.client.get(), {&f.network, f.fake.url()}});
        const QStringList pagePaths{"/rest/v1/samples", "/rest/v1/profiles", "/rest/v1/saves", "/rest/v1/collection_items",
                                    "/rest/v1/follows", "/rest/v1/rpc/fetch_comments", "/rest/v1/vorla_design_annotations",
                                    "/rest/v1/sample_views"};
        f.fake.setHandler([pagePaths](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            if (pagePaths.contains(r.path) || r.path.startsWith("/api/samples/"))
                return ReferencePage::answer(r, QByteArray());
            if (r.method == QLatin1String("GET") && r.path.startsWith(QLatin1String("/rest/v1/")))
                return ScriptedResponse::json(QJsonArray());
            return ScriptedResponse::error(404, QStringLiteral("PGRST"), QStringLiteral("no route"));
        });
        model->select(SidebarItem::library);
        model->setSelectedSampleIDText(idText(7));
        QTRY_VERIFY(shows(snapshot, "ReferenceWorkspace"));
        QTRY_COMPARE(snapshot.item("authorName")->property("text").toString(), "Bo Reyes");
        QTRY_COMPARE(snapshot.item("savesCount")->property("text").toString(), "5");
        QTRY_VERIFY(model->reference()->hasFollowState());
        QTRY_COMPARE(model->reference()->related()->similar().size(), 3);
        QCOMPARE(snapshot.item("contextColumn")->width(), 320.0);
        QVERIFY(shows(snapshot, "sidePanel"));
        QVERIFY(shows(snapshot, "referenceMediaView"));
        QVERIFY2(snapshot.write("LibraryView", "reference-page-loaded"), qPrintable(snapshot.failure()));
    }

    // Every page keeps the window buttons in sight and clear of the band's controls, wherever
    // the desktop puts them.
    void windowButtonsStayInSight_data()
    {
        QTest::addColumn<QString>("layout"); // GNOME's button-layout text
        QTest::newRow("right") << "appmenu:minimize,maximize,close";
        QTest::newRow("left") << "close,minimize,maximize:";
    }

    void windowButtonsStayInSight()
    {
        QFETCH(QString, layout);
        WindowButtonLayout::shared()->setSides(WindowButtonLayout::fromGnome(layout));
        const auto restore = qScopeGuard([] { WindowButtonLayout::shared()->setSides(WindowButtonLayout::standard()); });
        ViewFixture f;
        f.store.setSamples({sample(4, "Checkout")});
        MotionPreference::shared()->setDesktopAnswer(true);
        PageSnapshot snapshot(QStringLiteral("app"));
        QVERIFY2(snapshot.load("Vorla.App", "LibraryView", f.properties(), windowSize), qPrintable(snapshot.failure()));
        LibraryViewModel *model = viewModel(snapshot);
        const QList<SidebarItem::Case> pages{SidebarItem::myVorla, SidebarItem::aiTools, SidebarItem::library,
                                             SidebarItem::discover, SidebarItem::upload, SidebarItem::settings};
        for (const SidebarItem::Case page : pages) {
            model->select(page);
            QVERIFY(snapshot.settle());
            const QStringList problems = inTheWayOfTheWindowButtons(snapshot);
            QVERIFY2(problems.isEmpty(), qPrintable(model->pageContent().name() + ": " + problems.join("; ")));
        }
        model->select(SidebarItem::library);
        model->setIsSidebarVisible(false);
        QVERIFY(snapshot.settle());
        QVERIFY2(inTheWayOfTheWindowButtons(snapshot).isEmpty(), qPrintable(inTheWayOfTheWindowButtons(snapshot).join("; ")));
        model->setSelectedSampleIDText(idText(4)); // the reference page
        QVERIFY(snapshot.settle());
        QVERIFY2(inTheWayOfTheWindowButtons(snapshot).isEmpty(), qPrintable(inTheWayOfTheWindowButtons(snapshot).join("; ")));
        QVERIFY2(snapshot.write("Shell", "window-buttons-" + QString::fromLatin1(QTest::currentDataTag())),
                 qPrintable(snapshot.failure()));
    }

    void uploadPageAndLeavingIt()
    {
        ViewFixture f;
        f.setProgress(FirstSessionProgress::Stage::upload, 5);
        PageSnapshot snapshot(QStringLiteral("app"));
        QVERIFY2(snapshot.load("Vorla.App", "LibraryView", f.properties(), windowSize), qPrintable(snapshot.failure()));
        LibraryViewModel *model = viewModel(snapshot);
        QCOMPARE(model->selectedSidebar(), SidebarItem(SidebarItem::upload)); // the guide's upload step
        QVERIFY(shows(snapshot, "UploadPageView"));
        QVERIFY(snapshot.item("UploadPageView")->property("isIntroduction").toBool());
        QCOMPARE(snapshot.item("introductionSubtitle")->property("text").toString(),
                 "Your reactions are saved. A personal reference\nhelps make Vorla more yours.");
        QVERIFY2(snapshot.write("LibraryView", "upload-page"), qPrintable(snapshot.failure()));

        model->setConfirmDiscardUpload(true);
        QVERIFY2(snapshot.write("LibraryView", "leave-upload-dialog"), qPrintable(snapshot.failure()));
        QVERIFY(shows(snapshot, "alertButton1"));
        model->alerts()->answer(0); // "Keep editing"
        QTRY_VERIFY(!model->confirmDiscardUpload());
        QCOMPARE(model->selectedSidebar(), SidebarItem(SidebarItem::upload));
    }

    // While a capture flow is under way the upload page is the embedded capture panel; it
    // returns when the flow ends.
    void uploadPageHostsTheCaptureFlow()
    {
        ViewFixture f;
        PageSnapshot snapshot(QStringLiteral("app"));
        QVERIFY2(snapshot.load("Vorla.App", "LibraryView", f.properties(), windowSize), qPrintable(snapshot.failure()));
        LibraryViewModel *model = viewModel(snapshot);
        model->select(SidebarItem::upload);
        QVERIFY(shows(snapshot, "UploadPageView"));
        QVERIFY(!shows(snapshot, "captureFlowView"));

        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(QColor(0x2b, 0x4c, 0x6f));
        f.capture.setState(CaptureManager::CaptureState::choosing, image);
        QTRY_VERIFY(shows(snapshot, "uploadTypeChooserView"));
        QVERIFY(snapshot.item("captureFlowView")->property("isEmbedded").toBool());
        QVERIFY2(snapshot.write("LibraryView", "upload-page-capture"), qPrintable(snapshot.failure()));

        f.capture.closeFlow();
        QTRY_VERIFY(!shows(snapshot, "captureFlowView"));
    }

    // "Explore Vorla first" ends the first session and opens the profile page.
    void uploadIntroductionSkips()
    {
        ViewFixture f;
        f.setProgress(FirstSessionProgress::Stage::upload, 2);
        PageSnapshot snapshot(QStringLiteral("app"));
        QVERIFY2(snapshot.load("Vorla.App", "LibraryView", f.properties(), windowSize), qPrintable(snapshot.failure()));
        LibraryViewModel *model = viewModel(snapshot);
        QVERIFY(shows(snapshot, "exploreFirstButton"));
        click(snapshot, "exploreFirstButton");
        QTRY_COMPARE(model->selectedSidebar(), SidebarItem(SidebarItem::myVorla));
        QCOMPARE(f.journey.progress()->stage, FirstSessionProgress::Stage::complete);
    }

    // A drag over the upload page lights the page's own drop zone, not the window's overlay.
    void uploadPageTakesItsOwnDrops()
    {
        ViewFixture f;
        PageSnapshot snapshot(QStringLiteral("app"));
        QVERIFY2(snapshot.load("Vorla.App", "LibraryView", f.properties(), windowSize), qPrintable(snapshot.failure()));
        LibraryViewModel *model = viewModel(snapshot);
        model->select(SidebarItem::upload);
        QVERIFY(shows(snapshot, "uploadDropTarget"));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/shot.png"))});
        QDragEnterEvent enter(QPoint(600, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(snapshot.window(), &enter);
        QVERIFY(enter.isAccepted());
        QCOMPARE(snapshot.item("dropZoneTitle")->property("text").toString(), "Drop to add it");
        QVERIFY(!model->drop()->isTargeted());
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(snapshot.window(), &leave);
        QCOMPARE(snapshot.item("dropZoneTitle")->property("text").toString(), "Drop a screenshot");
    }

    void statusBanners()
    {
        ViewFixture f;
        PageSnapshot snapshot(QStringLiteral("app"));
        QVERIFY2(snapshot.load("Vorla.App", "LibraryView", f.properties(), windowSize), qPrintable(snapshot.failure()));
        LibraryViewModel *model = viewModel(snapshot);
        model->select(SidebarItem::library);
        MotionPreference::shared()->setDesktopAnswer(true); // the banners' end state at once
        // No banner, no room: the page starts right under the title band.
        QCOMPARE(snapshot.item("statusBannerArea")->height(), 0.0);
        QCOMPARE(snapshot.item("pageLoader")->y(), 0.0);

        f.cloudSync.startNetworkMonitoring();
        QTRY_COMPARE(model->statusBanner(), LibraryViewModel::OfflineBanner);
        QVERIFY2(snapshot.write("LibraryView", "offline-banner"), qPrintable(snapshot.failure()));
        QCOMPARE(snapshot.item("statusBanner")->y(), 0.0);
        QCOMPARE(snapshot.item("pageLoader")->y(), snapshot.item("statusBanner")->height());

        f.cloudSync.setSyncUIState(CloudSyncUIState::failed(QStringLiteral("The network connection was lost.")));
        QCOMPARE(model->statusBanner(), LibraryViewModel::SyncErrorBanner); // the sync error wins
        QVERIFY2(snapshot.write("LibraryView", "sync-error-banner"), qPrintable(snapshot.failure()));
        QCOMPARE(snapshot.item("statusBanner")->property("text").toString(),
                 "Couldn’t refresh your cloud library. Click to retry.");
    }

    void collectionPaneStates()
    {
        ViewFixture f;
        f.answers.insert(collectionsPath, ScriptedResponse::error(500, "XX000", "boom"));
        PageSnapshot snapshot(QStringLiteral("app"));
        QVERIFY2(snapshot.load("Vorla.App", "LibraryView", f.properties(), windowSize), qPrintable(snapshot.failure()));
        LibraryViewModel *model = viewModel(snapshot);
        model->select(SidebarItem::library);
        model->setLibraryTab(LibraryTab::collections);
        model->setSelectedCollectionID(id(3));
        QTRY_VERIFY(model->collectionErrorText() != "");
        QVERIFY(shows(snapshot, "tryAgainButton"));
        QVERIFY2(snapshot.write("LibraryView", "collection-load-error"), qPrintable(snapshot.failure()));

        f.answers.insert(collectionsPath, ScriptedResponse::json(collectionRow(3, "Checkout flows")));
        model->retryCollection();
        QTRY_VERIFY(model->isCollectionLoaded());
        QVERIFY(shows(snapshot, "CollectionDetailView"));
        QVERIFY2(snapshot.write("LibraryView", "collection"), qPrintable(snapshot.failure()));
    }

    void creationSheets()
    {
        ViewFixture f;
        PageSnapshot snapshot(QStringLiteral("app"));
        QVERIFY2(snapshot.load("Vorla.App", "LibraryView", f.properties(), windowSize), qPrintable(snapshot.failure()));
        LibraryViewModel *model = viewModel(snapshot);
        model->createCollection();
        QVERIFY2(snapshot.write("LibraryView", "new-collection-sheet"), qPrintable(snapshot.failure()));
        QObject *sheet = snapshot.root()->findChild<QObject *>("newCollectionSheet");
        QVERIFY(sheet && sheet->property("visible").toBool());
        QMetaObject::invokeMethod(sheet, "close");
        QTRY_VERIFY(!model->isCreatingCollection());
    }

    // The detail column holds the design editor with the judgment button; "Save to" presents
    // the collection picker for that design, and its end reloads the editor's collections.
    void detailColumnHostsTheDesignEditor()
    {
        ViewFixture f;
        PageSnapshot snapshot(QStringLiteral("app"));
        QVERIFY2(snapshot.load("Vorla.App", "LibraryView", f.properties(), windowSize), qPrintable(snapshot.failure()));
        LibraryViewModel *model = viewModel(snapshot);
        // Selected before the library holds it (a held design opens as a reference page).
        model->select(SidebarItem::favorites);
        model->setSelectedPortfolioIDText(idText(9));
        model->setSelectedSampleIDText(idText(4));
        QVERIFY(model->isDetailPresented());
        QTRY_VERIFY(shows(snapshot, "selectSamplePlaceholder"));
        f.store.setSamples({sample(4, "Checkout")});
        QTRY_VERIFY(shows(snapshot, "detailContent"));
        QCOMPARE(snapshot.item("nameField")->property("text").toString(), "Checkout");
        QCOMPARE(snapshot.item("judgeButtonSlot")->property("item").value<QObject *>()->property("text").toString(),
                 "Judge this design");
        const QString items = QStringLiteral("/rest/v1/collection_items");
        QTRY_COMPARE(f.fake.requestsTo("GET", items).size(), 1);
        QVERIFY2(snapshot.write("LibraryView", "design-editor"), qPrintable(snapshot.failure()));

        click(snapshot, "saveToButton");
        QObject *picker = snapshot.root()->findChild<QObject *>("collectionPickerSheet");
        QTRY_VERIFY(picker && picker->property("visible").toBool());
        QCOMPARE(picker->property("sampleId").toString(), idText(4));
        QObject *controller = picker->property("controller").value<QObject *>();
        QVERIFY(controller);
        QTRY_VERIFY(!controller->property("isLoading").toBool());
        const qsizetype beforeClose = f.fake.requestsTo("GET", items).size();
        QMetaObject::invokeMethod(picker, "close");
        QTRY_COMPARE(f.fake.requestsTo("GET", items).size(), beforeClose + 1);
        // The next "Save to" gets a sheet of its own.
        QTRY_VERIFY(!snapshot.root()->findChild<QObject *>("collectionPickerSheet"));
    }

    // The rail, the title band and the columns in the states the window goes through.
    void shellStates()
    {
        ViewFixture f;
        MotionPreference::shared()->setDesktopAnswer(true); // end states at once
        PageSnapshot snapshot(QStringLiteral("app"));
        QVERIFY2(snapshot.load("Vorla.App", "LibraryView", f.properties(), windowSize), qPrintable(snapshot.failure()));
        LibraryViewModel *model = viewModel(snapshot);

        model->select(SidebarItem::library);
        QCOMPARE(snapshot.item("sidebarColumn")->width(), 245.0);
        QCOMPARE(snapshot.item("searchField")->property("placeholderText").toString(), "Search your saves");
        QVERIFY(shows(snapshot, "viewModeButton") && shows(snapshot, "sortButton") && !shows(snapshot, "newItemButton"));
        QVERIFY2(snapshot.write("Shell", "library-grid-sidebar"), qPrintable(snapshot.failure()));
        // The view-mode button offers the other layout.
        QQuickItem *viewModeButton = snapshot.item("viewModeButton");
        QCOMPARE(accessibleName(viewModeButton), "Show as list");
        click(snapshot, "viewModeButton");
        QCOMPARE(model->viewMode(), ViewMode::list);
        QCOMPARE(accessibleName(viewModeButton), "Show as grid");
        QCOMPARE(viewModeButton->property("systemImage").toString(), "square.grid.2x2");
        click(snapshot, "viewModeButton");
        QCOMPARE(accessibleName(viewModeButton), "Show as list");

        click(snapshot, "sidebarToggle");
        QVERIFY(!model->isSidebarVisible());
        QCOMPARE(snapshot.item("sidebarColumn")->width(), 0.0);
        QCOMPARE(accessibleName(snapshot.item("sidebarToggle")), "Show sidebar  Super+Ctrl+S");
        QVERIFY2(snapshot.write("Shell", "sidebar-hidden"), qPrintable(snapshot.failure()));

        click(snapshot, "rail-discover");
        QCOMPARE(model->selectedSidebar(), SidebarItem(SidebarItem::discover));
        QVERIFY(shows(snapshot, "DiscoverView") && !shows(snapshot, "searchBox") && shows(snapshot, "uploadButton"));
        QVERIFY(snapshot.item("rail-discover")->property("isSelected").toBool());
        QVERIFY2(snapshot.write("Shell", "full-page"), qPrintable(snapshot.failure()));

        click(snapshot, "uploadButton");
        QCOMPARE(model->selectedSidebar(), SidebarItem(SidebarItem::upload));
        QVERIFY(!shows(snapshot, "backButton") && !shows(snapshot, "uploadButton") && shows(snapshot, "titleLeadButton"));
        QCOMPARE(accessibleName(snapshot.item("titleLeadButton")), "Back  Ctrl+[");
        QCOMPARE(snapshot.item("sidebarToggle")->x() + snapshot.item("sidebarToggle")->width() / 2, 100.0);
        QVERIFY2(snapshot.write("Shell", "upload-toolbar"), qPrintable(snapshot.failure()));
    }

    // What leads the title band and which new-item button it offers, for each kind of place:
    // the page's glyph, the back button of the upload page or of the judgment workspace, the
    // reference page's own back button, nothing on Settings; "New collection" and "New
    // project" on the library's tabs.
    void titleBandFollowsThePlace_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("help");
        const QStringList glyph{"pageIcon"};
        QTest::newRow("all saves") << "library" << glyph << "";
        QTest::newRow("collections") << "collections" << QStringList{"pageIcon", "newItemButton"} << "New collection";
        QTest::newRow("portfolio") << "portfolio" << QStringList{"pageIcon", "newItemButton"} << "New project";
        QTest::newRow("upload") << "upload" << QStringList{"titleLeadButton"} << "Back  Ctrl+[";
        QTest::newRow("judgment workspace") << "judgment" << QStringList{"titleLeadButton"}
                                            << "Save draft and return to Design Judgment  Ctrl+[";
        QTest::newRow("judgment list") << "judgment list" << glyph << "";
        QTest::newRow("reference page") << "reference" << QStringList{"referenceBackButton"} << "";
        QTest::newRow("settings") << "settings" << QStringList() << "";
    }

    void titleBandFollowsThePlace()
    {
        QFETCH(QString, place);
        QFETCH(QStringList, shown);
        QFETCH(QString, help);
        ViewFixture f;
        f.store.setSamples({sample(4, "Checkout")});
        MotionPreference::shared()->setDesktopAnswer(true);
        PageSnapshot snapshot(QStringLiteral("app"));
        QVERIFY2(snapshot.load("Vorla.App", "LibraryView", f.properties(), windowSize), qPrintable(snapshot.failure()));
        LibraryViewModel *model = viewModel(snapshot);
        if (place == "library" || place == "collections" || place == "portfolio" || place == "reference") {
            model->select(SidebarItem::library);
            model->setLibraryTab(place == "collections" ? LibraryTab::collections
                                 : place == "portfolio" ? LibraryTab::portfolio
                                                        : LibraryTab::allSaves);
            if (place == "reference") {
                model->setSelectedSampleIDText(idText(4));
                QTRY_VERIFY(shows(snapshot, "ReferenceWorkspace"));
            }
        } else if (place == "judgment" || place == "judgment list") {
            model->select(SidebarItem::judgment);
            model->judgmentStore()->setIsWorkspaceOpen(place == "judgment");
        } else {
            model->select(place == "upload" ? SidebarItem::upload : SidebarItem::settings);
        }
        QStringList showing;
        for (const char *name : {"pageIcon", "titleLeadButton", "referenceBackButton", "newItemButton"}) {
            if (shows(snapshot, QLatin1String(name)))
                showing.append(QLatin1String(name));
        }
        QCOMPARE(showing, shown);
        const QString control = shown.contains("newItemButton") ? "newItemButton" : "titleLeadButton";
        if (!help.isEmpty())
            QCOMPARE(accessibleName(snapshot.item(control)), help);
    }

    void overlaysAndMenus()
    {
        ViewFixture f;
        MotionPreference::shared()->setDesktopAnswer(true);
        PageSnapshot snapshot(QStringLiteral("app"));
        QVERIFY2(snapshot.load("Vorla.App", "LibraryView", f.properties(), windowSize), qPrintable(snapshot.failure()));
        LibraryViewModel *model = viewModel(snapshot);
        model->select(SidebarItem::library);

        model->drop()->setIsTargeted(true);
        QCOMPARE(snapshot.item("dropTitle")->property("text").toString(), "Drop to upload");
        QVERIFY2(snapshot.write("Shell", "drop-overlay"), qPrintable(snapshot.failure()));
        f.capture.setState(CaptureManager::CaptureState::reviewing);
        QCOMPARE(snapshot.item("dropTitle")->property("text").toString(), "Finish your current upload first");
        QCOMPARE(snapshot.item("dropSubtitle")->property("text").toString(), "Then drop more designs here.");
        QCOMPARE(snapshot.item("uploadButton")->property("title").toString(), "Continue upload");
        QVERIFY2(snapshot.write("Shell", "drop-overlay-busy"), qPrintable(snapshot.failure()));
        model->drop()->setIsTargeted(false);
        f.capture.setState(CaptureManager::CaptureState::idle);

        click(snapshot, "railAvatar");
        QVERIFY(model->rail()->showAccountMenu());
        QVERIFY(shows(snapshot, "accountMenu"));
        QVERIFY2(snapshot.write("Shell", "account-menu"), qPrintable(snapshot.failure()));
        click(snapshot, "settingsItem"); // closes the menu, then opens Settings
        QVERIFY(!model->rail()->showAccountMenu());
        QCOMPARE(model->selectedSidebar(), SidebarItem(SidebarItem::settings));
        QVERIFY(!shows(snapshot, "sidebarToggle") && !shows(snapshot, "backButton") && !shows(snapshot, "searchBox"));

        click(snapshot, "railAvatar");
        QVERIFY(model->rail()->showAccountMenu());
        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, QPoint(700, 400)); // the backdrop
        QVERIFY(!model->rail()->showAccountMenu());
        QCOMPARE(model->selectedSidebar(), SidebarItem(SidebarItem::settings));

        QVERIFY(!shows(snapshot, "railUpdateButton"));
        f.updater.setAdminSimulateUpdate(true);
        QVERIFY(shows(snapshot, "railUpdateButton"));
        QCOMPARE(snapshot.item("railUpdateButton")->property("version").toString(), "1.1.0");
        model->select(SidebarItem::library);
        QVERIFY2(snapshot.write("Shell", "update-button"), qPrintable(snapshot.failure()));
    }

    // The band's shortcuts reach the history and the sidebar; every control has a name.
    void shortcutsAndNames()
    {
        ViewFixture f;
        PageSnapshot snapshot(QStringLiteral("app"));
        QVERIFY2(snapshot.load("Vorla.App", "LibraryView", f.properties(), windowSize), qPrintable(snapshot.failure()));
        LibraryViewModel *model = viewModel(snapshot);
        model->select(SidebarItem::discover);
        Fixture::settle();
        QQuickWindow *window = snapshot.window();

        QTest::keyClick(window, Qt::Key_BracketLeft, Qt::ControlModifier);
        Fixture::settle();
        QCOMPARE(model->selectedSidebar(), SidebarItem(SidebarItem::myVorla));
        QTest::keyClick(window, Qt::Key_BracketRight, Qt::ControlModifier);
        Fixture::settle();
        QCOMPARE(model->selectedSidebar(), SidebarItem(SidebarItem::discover));
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier | Qt::MetaModifier);
        QVERIFY(!model->isSidebarVisible());
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier | Qt::MetaModifier);
        QVERIFY(model->isSidebarVisible());

        const QList<std::pair<QString, QString>> names = {
            {"rail-myVorla", "My Vorla"},   {"rail-discover", "Discover"},       {"rail-aiTools", "AI Tools"},
            {"rail-rate", "Swipe to rate"}, {"rail-judgment", "Design Judgment"}, {"rail-notifications", "Notifications"},
            {"railAvatar", "Account"},      {"backButton", "Back  Ctrl+["},       {"forwardButton", "Forward  Ctrl+]"},
            {"sidebarToggle", "Hide sidebar  Super+Ctrl+S"},
        };
        for (const auto &[objectName, name] : names)
            QCOMPARE(accessibleName(snapshot.item(objectName)), name);

        // Tab goes rail first, then the band, then the page.
        snapshot.item("rail-myVorla")->forceActiveFocus(Qt::TabFocusReason);
        QStringList order;
        for (int i = 0; i < 12; ++i) {
            QQuickItem *focused = window->activeFocusItem();
            order.append(focused ? focused->objectName() : QString());
            QTest::keyClick(window, Qt::Key_Tab);
        }
        const qsizetype avatar = order.indexOf("railAvatar");
        const qsizetype back = order.indexOf("backButton");
        QVERIFY2(avatar >= 0 && back > avatar, qPrintable(order.join(',')));
    }

    // Ctrl+[ leaves the settings back to the page before them, and so does Esc once the
    // settings search is empty (the first Esc empties it).
    void keysLeaveSettings()
    {
        ViewFixture f;
        PageSnapshot snapshot(QStringLiteral("app"));
        QVERIFY2(snapshot.load("Vorla.App", "LibraryView", f.properties(), windowSize), qPrintable(snapshot.failure()));
        LibraryViewModel *model = viewModel(snapshot);
        QQuickWindow *window = snapshot.window();
        model->select(SidebarItem::discover);
        Fixture::settle();
        model->select(SidebarItem::settings);
        Fixture::settle();
        QVERIFY(shows(snapshot, "SettingsSidebar"));

        QTest::keyClick(window, Qt::Key_BracketLeft, Qt::ControlModifier);
        Fixture::settle();
        QCOMPARE(model->selectedSidebar(), SidebarItem(SidebarItem::discover));

        model->select(SidebarItem::settings);
        Fixture::settle();
        QQuickItem *search = snapshot.item("settingsSearch");
        search->setProperty("text", QStringLiteral("key"));
        QTest::keyClick(window, Qt::Key_Escape);
        Fixture::settle();
        QCOMPARE(model->selectedSidebar(), SidebarItem(SidebarItem::settings));
        QCOMPARE(search->property("text").toString(), QString());
        QTest::keyClick(window, Qt::Key_Escape);
        Fixture::settle();
        QCOMPARE(model->selectedSidebar(), SidebarItem(SidebarItem::discover));

        // The settings pages confirm through the window and sync through the window's service.
        model->select(SidebarItem::settings);
        model->setSettingsPage(QStringLiteral("skills"));
        Fixture::settle();
        QObject *settings = snapshot.item("SettingsView")->property("viewModel").value<QObject *>();
        QCOMPARE(settings->property("alerts").value<QObject *>(), model->alerts());
        QCOMPARE(settings->property("cloudSync").value<QObject *>(), &f.cloudSync);
        model->select(SidebarItem::discover); // the skill files page goes away quietly
        Fixture::settle();
        QVERIFY2(snapshot.write("Shell", "after-settings"), qPrintable(snapshot.failure()));
    }

    // A new account rates five designs on the rate page and moves on to its first upload.
    void firstSessionIntroductionLeadsToTheUpload()
    {
        ViewFixture f;
        MotionPreference::shared()->setDesktopAnswer(true); // the picture without fades
        f.fake.setHandler([](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            if (r.path == QLatin1String("/rest/v1/samples")) {
                QJsonArray designs;
                for (int n = 1; n <= 8; ++n)
                    designs.append(QJsonObject{{"id", idText(500 + n)}, {"user_id", idText(9)}, {"name", QStringLiteral("Design %1").arg(n)}});
                return ScriptedResponse::json(designs);
            }
            if (r.path == QLatin1String("/rest/v1/design_ratings") && r.method == QLatin1String("POST")) {
                const QJsonObject body = r.json().toObject();
                return ScriptedResponse::json(QJsonObject{{"id", body.value("id")}, {"user_id", body.value("user_id")},
                                                          {"sample_id", body.value("sample_id")}, {"rating", body.value("rating")}},
                                              201);
            }
            if (r.method == QLatin1String("GET") && r.path.startsWith(QLatin1String("/rest/v1/")))
                return ScriptedResponse::json(QJsonArray());
            return ScriptedResponse::error(404, QStringLiteral("PGRST"), QStringLiteral("no route"));
        });
        QRandomGenerator random(3);
        RatingService ratings(*f.client, &random);
        f.journey.setUser(QUuid(userA));
        PageSnapshot snapshot(QStringLiteral("app"));
        QVERIFY2(snapshot.load("Vorla.App", "LibraryView", f.properties(), windowSize), qPrintable(snapshot.failure()));
        LibraryViewModel *model = viewModel(snapshot);
        model->setRatingService(&ratings);
        f.setProgress(FirstSessionProgress::Stage::swiping, 0);
        model->select(SidebarItem::rate);
        QTRY_VERIFY(shows(snapshot, "RateView"));
        RateStore *store = model->rateStore();
        QTRY_COMPARE(store->content(), RateStore::Content::Deck);
        QVERIFY(shows(snapshot, "introWelcomeOverlay"));
        QTest::keyClick(snapshot.window(), Qt::Key_Return); // "Start"
        QVERIFY(!shows(snapshot, "introWelcomeOverlay"));
        for (int i = 1; i <= 5; ++i) {
            QTRY_VERIFY(store->canSwipe());
            QTest::keyClick(snapshot.window(), i % 2 ? Qt::Key_Right : Qt::Key_Left);
            QTRY_COMPARE(f.journey.ratingCount(), i);
        }
        QTRY_COMPARE(store->content(), RateStore::Content::Completion);
        QTRY_COMPARE(f.fake.requestsTo("POST", "/rest/v1/design_ratings").size(), 5);
        QVERIFY2(snapshot.write("LibraryView", "rate-introduction-complete"), qPrintable(snapshot.failure()));
        click(snapshot, "addFirstReferenceButton");
        QTRY_COMPARE(model->selectedSidebar(), SidebarItem(SidebarItem::upload));
        QCOMPARE(f.journey.progress()->stage, FirstSessionProgress::Stage::upload);
        QVERIFY(shows(snapshot, "UploadPageView"));
    }

    // A finished recording opens the trim sheet over the window; closing the sheet clears the
    // recording and removes its file.
    void finishedRecordingPresentsTheTrimSheet()
    {
        ViewFixture f;
        FinishedRecordingHolder recorder;
        QVariantMap properties = f.properties();
        properties.insert(QStringLiteral("recorder"), QVariant::fromValue(static_cast<QObject *>(&recorder)));
        PageSnapshot snapshot(QStringLiteral("app"));
        QVERIFY2(snapshot.load("Vorla.App", "LibraryView", properties, windowSize), qPrintable(snapshot.failure()));
        QVERIFY(!snapshot.item(QStringLiteral("discardButton")));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vorla-recording.mov"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        FinishedRecording recording;
        recording.id = QUuid::createUuid();
        recording.url = QUrl::fromLocalFile(path);
        recording.mode = QStringLiteral("display");
        recorder.finish(recording);
        QTRY_VERIFY(snapshot.item(QStringLiteral("discardButton")) && snapshot.item(QStringLiteral("discardButton"))->isVisible());
        // The empty file is no movie: the sheet says so once ffprobe has answered.
        QTRY_COMPARE(snapshot.item(QStringLiteral("sheetErrorLine"))->property("text").toString(),
                     QStringLiteral("This recording couldn’t be opened."));
        QVERIFY2(snapshot.write("LibraryView", "recording-trim-sheet"), qPrintable(snapshot.failure()));

        QVERIFY(QMetaObject::invokeMethod(snapshot.item(QStringLiteral("discardButton")), "clicked"));
        // Discard asks first; the recording goes once the user confirms.
        AlertPresenter *alerts = viewModel(snapshot)->alerts();
        QTRY_VERIFY(alerts->isPresenting());
        QVERIFY(recorder.holds());
        alerts->answer(1);
        QTRY_VERIFY(!recorder.holds());
        QTRY_VERIFY(!snapshot.item(QStringLiteral("discardButton")));
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(TestLibraryView)
#include "tst_libraryview.moc"
