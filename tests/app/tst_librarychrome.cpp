#include "LibraryWindowFixture.h"
#include "PngBytes.h"

#include <QDir>
#include <QFile>
#include <QThreadPool>
#include <QImage>
#include <QSemaphore>
#include <QSignalSpy>

using namespace LibraryWindowTest;

namespace {

// Records what a drop hands to the capture flow.
struct RecordingHandOver
{
    LibraryDrop::HandOver handOver()
    {
        return {[this](const QImage &image, const QString &source) {
                    images.append(image);
                    sources.append(source);
                },
                [this](const QList<QUrl> &urls) { batches.append(urls); }};
    }

    QList<QImage> images;
    QStringList sources;
    QList<QList<QUrl>> batches;
};

// A folder of things to drop: two small pictures, a text file, a picture too large to read
// and a folder.
struct DropFiles
{
    DropFiles()
    {
        QImage image(12, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(path("a.png"));
        image.save(path("b.jpg"));
        QFile text(path("notes.txt"));
        text.open(QIODevice::WriteOnly);
        text.write("not a picture");
        text.close();
        QFile big(path("big.png"));
        big.open(QIODevice::WriteOnly);
        big.resize(200LL * 1024 * 1024); // sparse: takes no room
        big.close();
        QDir(dir.path()).mkdir("folder");
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    QUrl url(const QString &name) const
    {
        return name.startsWith("https:") ? QUrl(name) : QUrl::fromLocalFile(path(name));
    }
    QList<QUrl> urls(const QStringList &names) const
    {
        QList<QUrl> list;
        for (const QString &name : names)
            list.append(url(name));
        return list;
    }

    QTemporaryDir dir;
};

QByteArray pngBytes()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    return TestImages::png(image);
}

ReferenceEntry entry(int n, const QString &name)
{
    ReferenceEntry e;
    e.id = id(n);
    e.name = name;
    e.origin = QStringLiteral("All saves");
    return e;
}

} // namespace

// The window's chrome over its model: drops, Escape, the search, settings and upload actions.
class TestLibraryChrome : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drops_data()
    {
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<bool>("imageData");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("images");
        QTest::addColumn<QStringList>("batch");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("onUpload");

        QTest::newRow("one local image") << QStringList{"a.png"} << false << false << true << 1 << QStringList() << "" << true;
        QTest::newRow("image data") << QStringList() << true << false << true << 1 << QStringList() << "" << true;
        QTest::newRow("local file before image data") << QStringList{"a.png"} << true << false << true << 1 << QStringList() << "" << true;
        QTest::newRow("remote address") << QStringList{"https://example.com/shot.png"} << false << false << false << 0
                                        << QStringList() << "shot.png isn’t an image Vorla can open." << false;
        QTest::newRow("remote address with image data") << QStringList{"https://example.com/shot.png"} << true << false << true
                                                        << 1 << QStringList() << "" << true;
        QTest::newRow("200 MB file") << QStringList{"big.png"} << false << false << true << 0 << QStringList()
                                     << "big.png isn’t an image Vorla can open." << false;
        QTest::newRow("folder") << QStringList{"folder"} << false << false << true << 0 << QStringList()
                                << "folder isn’t an image Vorla can open." << false;
        QTest::newRow("text file") << QStringList{"notes.txt"} << false << false << true << 0 << QStringList()
                                   << "notes.txt isn’t an image Vorla can open." << false;
        QTest::newRow("missing file") << QStringList{"gone.png"} << false << false << true << 0 << QStringList()
                                      << "gone.png isn’t an image Vorla can open." << false;
        QTest::newRow("several files") << QStringList{"a.png", "notes.txt", "b.jpg", "folder"} << false << false << true << 0
                                       << QStringList{"a.png", "b.jpg", "folder"}
                                       << "notes.txt isn’t an image Vorla can open." << true;
        QTest::newRow("several, none an image") << QStringList{"notes.txt", "big.png"} << false << false << true << 0
                                                << QStringList() << "notes.txt isn’t an image Vorla can open." << false;
        QTest::newRow("upload in progress") << QStringList{"a.png"} << false << true << false << 0 << QStringList() << ""
                                            << false;
        QTest::newRow("nothing") << QStringList() << false << false << false << 0 << QStringList() << "" << false;
    }
    void drops()
    {
        QFETCH(QStringList, dropped);
        QFETCH(bool, imageData);
        QFETCH(bool, busy);
        Fixture f;
        DropFiles files;
        RecordingHandOver recorded;
        f.model->drop()->setHandOver(recorded.handOver());
        f.model->select(SidebarItem::library);
        f.model->setSelectedCategoryFilter(QStringLiteral("Cards"));
        f.model->setSelectedCollectionID(id(7));
        if (busy)
            f.capture.setState(CaptureManager::CaptureState::reviewing);
        QSignalSpy messages(f.model->drop(), &LibraryDrop::messageChanged);

        const bool taken = f.model->drop()->handleDrop(files.urls(dropped), imageData ? QVariant(pngBytes()) : QVariant());
        QFETCH(bool, accepted);
        QCOMPARE(taken, accepted);
        QFETCH(QString, message);
        QFETCH(int, images);
        QFETCH(QStringList, batch);
        if (accepted)
            QTRY_VERIFY(!message.isEmpty() ? messages.count() > 0 : recorded.images.size() + recorded.batches.size() > 0);
        QCOMPARE(f.model->drop()->message(), message);
        QCOMPARE(recorded.images.size(), images);
        if (images > 0) {
            QCOMPARE(recorded.sources, QStringList{"macos_drop"});
            QVERIFY(!recorded.images.first().isNull());
            QCOMPARE(f.capture.preselectedCategoryName(), std::optional<QString>("Cards"));
            QCOMPARE(f.capture.initialCollectionId(), std::optional<QUuid>(id(7)));
        }
        QCOMPARE(recorded.batches.size(), batch.isEmpty() ? 0 : 1);
        if (!batch.isEmpty())
            QCOMPARE(recorded.batches.first(), files.urls(batch));
        QFETCH(bool, onUpload);
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(onUpload ? SidebarItem::upload : SidebarItem::library));
    }

    void dropOverlayTextsFollowTheCaptureState()
    {
        Fixture f;
        QCOMPARE(f.model->drop()->title(), "Drop to upload");
        QCOMPARE(f.model->drop()->subtitle(), "Add one design, or several at once.");
        QCOMPARE(f.model->drop()->decisionName({QUrl::fromLocalFile("/tmp/x.png")}, false), "accept");
        QCOMPARE(f.model->drop()->decisionName({QUrl("https://example.com/x.png")}, false), "reject");
        f.capture.setState(CaptureManager::CaptureState::extracting);
        QCOMPARE(f.model->drop()->title(), "Finish your current upload first");
        QCOMPARE(f.model->drop()->subtitle(), "Then drop more designs here.");
        QCOMPARE(f.model->drop()->decisionName({QUrl::fromLocalFile("/tmp/x.png")}, true), "busy");
    }

    // An upload that starts while a dropped file is still being read keeps going.
    void anUploadStartedDuringTheReadWins()
    {
        Fixture f;
        DropFiles files;
        RecordingHandOver recorded;
        f.model->drop()->setHandOver(recorded.handOver());
        // Hold every worker so the read cannot finish before the upload starts.
        QThreadPool *pool = QThreadPool::globalInstance();
        QSemaphore release;
        const int workers = pool->maxThreadCount();
        for (int i = 0; i < workers; ++i)
            pool->start([&release] { release.acquire(); });
        QVERIFY(f.model->drop()->handleDrop({files.url("a.png")}, {}));
        f.capture.setState(CaptureManager::CaptureState::choosing);
        release.release(workers);
        QTest::qWait(0);
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(recorded.images.isEmpty());
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::myVorla));
    }

    // Escape on the reference page closes one thing per press, the expanded image first, then
    // pin mode, then the open note; on a plain page it leaves.
    void referenceEscapeChain_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("stillOpen");
        QTest::newRow("expanded image collapses") << "expanded" << true;
        QTest::newRow("pin mode ends") << "placingPin" << true;
        QTest::newRow("open note closes") << "note" << true;
        QTest::newRow("plain page leaves") << "" << false;
    }
    void referenceEscapeChain()
    {
        QFETCH(QString, state);
        QFETCH(bool, stillOpen);
        Fixture f;
        f.model->select(SidebarItem::library);
        f.settle();
        f.model->openReference(entry(1, "R1"));
        f.settle();
        ReferenceStore *store = f.model->reference();
        QVERIFY(store);
        if (state == "note" || state == "expanded")
            store->startNote(std::nullopt, std::nullopt); // stays open under what closes first
        if (state == "placingPin" || state == "expanded")
            store->layout()->setIsPlacingPin(true);
        if (state == "expanded")
            store->layout()->setIsExpanded(true);

        QVERIFY(f.model->handleEscape());
        f.settle();
        QCOMPARE(f.model->reference() != nullptr, stillOpen);
        if (!stillOpen) {
            QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::library));
            return;
        }
        QVERIFY(!store->layout()->isExpanded());
        QCOMPARE(store->layout()->isPlacingPin(), state == "expanded");
        QCOMPARE(store->noteFocus()->hasActiveNote(), state == "expanded");
    }

    void escapeClosesTheDetailPanelOnly()
    {
        Fixture f;
        f.model->select(SidebarItem::library);
        f.model->setLibraryTab(LibraryTab::portfolio);
        f.model->setSelectedPortfolioID(id(3));
        QVERIFY(f.model->isDetailPresented());
        QVERIFY(f.model->handleEscape());
        QVERIFY(!f.model->selectedPortfolioID() && !f.model->isDetailPresented());
        QVERIFY(!f.model->handleEscape()); // nothing left to close
    }

    void detailPanel_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("reference");
        QTest::addColumn<bool>("presented");
        QTest::newRow("portfolio tab") << int(SidebarItem::library) << int(LibraryTab::portfolio) << false << true;
        QTest::newRow("collections tab") << int(SidebarItem::library) << int(LibraryTab::collections) << false << false;
        QTest::newRow("full page") << int(SidebarItem::discover) << int(LibraryTab::portfolio) << false << false;
        QTest::newRow("reference open") << int(SidebarItem::library) << int(LibraryTab::portfolio) << true << false;
    }
    void detailPanel()
    {
        Fixture f;
        QFETCH(int, item);
        f.model->select(SidebarItem::Case(item));
        QFETCH(int, tab);
        f.model->setLibraryTab(LibraryTab::Value(tab));
        f.settle();
        QFETCH(bool, reference);
        if (reference)
            f.model->presentReference(entry(1, "R1"), f.model->currentPlace());
        f.model->setSelectedPortfolioID(id(3)); // after the reactions that clear it
        QFETCH(bool, presented);
        QCOMPARE(f.model->isDetailPresented(), presented);
        f.model->setIsDetailPresented(false); // the panel's close
        QVERIFY(!f.model->selectedPortfolioID());
    }

    void sidebarColumnWidth()
    {
        Fixture f;
        f.model->select(SidebarItem::library);
        QCOMPARE(f.model->sidebarColumnWidth(), 245.0);
        f.model->toggleSidebar();
        QCOMPARE(f.model->sidebarColumnWidth(), 0.0);
        QCOMPARE(f.model->titleBand()->sidebarToggleHelp(), "Show sidebar  Super+Ctrl+S");
        f.model->select(SidebarItem::settings); // the settings sidebar shows regardless
        QCOMPARE(f.model->sidebarColumnWidth(), 245.0);
    }

    void librarySearchFocusesOnTheNextTurn_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("tabAfter");
        QTest::newRow("from discover") << int(SidebarItem::discover) << int(LibraryTab::portfolio) << int(LibraryTab::allSaves);
        QTest::newRow("on the portfolio tab") << int(SidebarItem::library) << int(LibraryTab::portfolio) << int(LibraryTab::portfolio);
    }
    void librarySearchFocusesOnTheNextTurn()
    {
        Fixture f;
        QFETCH(int, item);
        f.model->select(SidebarItem::Case(item));
        QFETCH(int, tab);
        f.model->setLibraryTab(LibraryTab::Value(tab));
        f.model->focusLibrarySearch();
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::library));
        QFETCH(int, tabAfter);
        QCOMPARE(int(f.model->libraryTab()), tabAfter);
        QVERIFY(!f.model->isSearchFocused());
        QTRY_VERIFY(f.model->isSearchFocused());
        QCOMPARE(f.model->titleBand()->searchPlaceholder(),
                 f.model->libraryTab() == LibraryTab::allSaves ? "Search your saves" : "Search your portfolio");
    }

    void closingSettings()
    {
        Fixture f;
        f.appear();
        f.model->select(SidebarItem::settings);
        f.settle();
        f.model->closeSettings(); // back to where the window was
        f.settle();
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::myVorla));

        Fixture fresh;
        fresh.model->select(SidebarItem::settings);
        fresh.model->closeSettings(); // no history: My Vorla
        QCOMPARE(fresh.model->selectedSidebar(), SidebarItem(SidebarItem::myVorla));
    }

    void uploadButton()
    {
        Fixture f;
        f.model->select(SidebarItem::library);
        f.model->setSelectedCategoryFilter(QStringLiteral("Forms"));
        QCOMPARE(f.model->titleBand()->uploadButtonTitle(), "Upload");
        f.model->titleBand()->uploadButtonAction();
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::upload));
        QCOMPARE(f.capture.preselectedCategoryName(), std::optional<QString>("Forms"));
        QVERIFY(!f.model->titleBand()->showsUploadButton() && !f.model->titleBand()->showsSearch());
        QCOMPARE(f.model->titleBand()->titleLead(), ToolbarLayout::TitleLead::UploadBack);
        QCOMPARE(f.model->titleBand()->sidebarToggleX(), 100.0);

        // An upload in progress: "Continue upload" only brings the page back.
        f.model->select(SidebarItem::favorites);
        f.capture.setState(CaptureManager::CaptureState::reviewing);
        f.capture.setPreselectedCategoryName(std::nullopt);
        QCOMPARE(f.model->titleBand()->uploadButtonTitle(), "Continue upload");
        f.model->titleBand()->uploadButtonAction();
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::upload));
        QCOMPARE(f.capture.preselectedCategoryName(), std::nullopt);
    }

    void settingsShowsOnlyTheUploadButton()
    {
        Fixture f;
        f.model->select(SidebarItem::settings);
        QVERIFY(!f.model->titleBand()->showsHistoryArrows() && !f.model->titleBand()->showsSidebarToggle());
        QCOMPARE(f.model->titleBand()->leadingGroup(), ToolbarLayout::LeadingGroup::Nothing);
        QVERIFY(!f.model->titleBand()->showsSearch() && !f.model->titleBand()->showsViewTools());
        QCOMPARE(f.model->titleBand()->newItem(), ToolbarLayout::NewItem::None);
        QVERIFY(f.model->titleBand()->showsUploadButton());
    }

    void backShortcutFollowsTheBand()
    {
        Fixture f;
        f.appear();
        f.model->select(SidebarItem::discover);
        f.settle();
        f.model->titleBand()->backShortcut(); // the Back arrow
        f.settle();
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::myVorla));
        f.model->titleBand()->forwardShortcut();
        f.settle();
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::discover));

        f.model->openReference(entry(2, "R2"));
        f.settle();
        f.model->titleBand()->forwardShortcut(); // no arrows on a reference page
        f.model->titleBand()->backShortcut();    // leaves the reference
        f.settle();
        QVERIFY(!f.model->reference());
        QCOMPARE(f.model->selectedSidebar(), SidebarItem(SidebarItem::discover));
    }
};

QTEST_MAIN(TestLibraryChrome)
#include "tst_librarychrome.moc"
