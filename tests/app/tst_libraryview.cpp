#include "CloudSyncService.h"
#include "LibraryWindowFixture.h"
#include "MotionPreference.h"
#include "NetworkPathMonitor.h"
#include "PageSnapshot.h"

#include <QQuickItem>
#include <QQuickWindow>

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

// The main window's content over the fixture's stores and a cloud sync of its own.
struct ViewFixture : Fixture
{
    ViewFixture()
        : cloudSync(*client, clock, defaults, notifications)
    {
        cloudSync.setNetworkPathMonitorFactory([] { return std::make_unique<OfflineMonitor>(); });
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
                {"collectionService", QVariant::fromValue(&collections)}};
    }

    CloudSyncService cloudSync;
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

} // namespace

// The main window's content drawn offscreen in each of its states.
class TestLibraryView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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

        model->select(SidebarItem::library);
        QVERIFY(shows(snapshot, "LibraryContent"));
        QCOMPARE(snapshot.item("pageTitle")->property("text").toString(), "All saves");
        QVERIFY2(snapshot.write("LibraryView", "signed-in-library"), qPrintable(snapshot.failure()));

        model->setSelectedSampleIDText(idText(4)); // opens the design's reference page
        QVERIFY(shows(snapshot, "ReferenceWorkspace"));
        QCOMPARE(snapshot.item("referenceTitle")->property("text").toString(), "Checkout");
        QVERIFY2(snapshot.write("LibraryView", "reference-page"), qPrintable(snapshot.failure()));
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
        QCOMPARE(snapshot.item("UploadPageView")->property("note").toString(), "Your first upload, after 5 ratings.");
        QVERIFY2(snapshot.write("LibraryView", "upload-page"), qPrintable(snapshot.failure()));

        model->setConfirmDiscardUpload(true);
        QVERIFY2(snapshot.write("LibraryView", "leave-upload-dialog"), qPrintable(snapshot.failure()));
        QVERIFY(shows(snapshot, "alertButton1"));
        model->alerts()->answer(0); // "Keep editing"
        QTRY_VERIFY(!model->confirmDiscardUpload());
        QCOMPARE(model->selectedSidebar(), SidebarItem(SidebarItem::upload));
    }

    void statusBanners()
    {
        ViewFixture f;
        PageSnapshot snapshot(QStringLiteral("app"));
        QVERIFY2(snapshot.load("Vorla.App", "LibraryView", f.properties(), windowSize), qPrintable(snapshot.failure()));
        LibraryViewModel *model = viewModel(snapshot);
        model->select(SidebarItem::library);
        MotionPreference::shared()->setDesktopAnswer(true); // the banners' end state at once

        f.cloudSync.startNetworkMonitoring();
        QTRY_COMPARE(model->statusBanner(), LibraryViewModel::OfflineBanner);
        QVERIFY2(snapshot.write("LibraryView", "offline-banner"), qPrintable(snapshot.failure()));
        QCOMPARE(snapshot.item("statusBanner")->y(), 0.0);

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
};

QTEST_MAIN(TestLibraryView)
#include "tst_libraryview.moc"
