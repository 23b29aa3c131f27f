#include "CloudSampleImageLoader.h"
#include "FrameIncubationController.h"
#include "LibraryContentModel.h"
#include "LibraryWindowBindingsStub.h"
#include "LibraryStore.h"
#include "LibraryTestFixture.h"
#include "LibraryUiFixtures.h"
#include "PageSnapshot.h"
#include "SavedSamplesService.h"
#include "ScreenshotCacheService.h"
#include "StorageImageLoader.h"
#include "WarningGuard.h"

#include <algorithm>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace LibraryUiFixtures;

namespace {

const QStringList palette{"#F25C54", "#F7B267", "#4587EC", "#2A9D8F", "#264653", "#E9C46A"};
const QColor colours[] = {QColor(0xf2, 0x5c, 0x54), QColor(0x45, 0x87, 0xec), QColor(0x2a, 0x9d, 0x8f),
                          QColor(0xe9, 0xc4, 0x6a), QColor(0x26, 0x46, 0x53), QColor(0xf7, 0xb2, 0x67)};

QJsonObject saveRow(int n, const QString &name, const QString &category, const QString &owner)
{
    return {{"id", LibraryTest::uuid(n)},
            {"sample_id", LibraryTest::uuid(100 + n)},
            {"created_at", QStringLiteral("2025-12-%1T10:00:00.000Z").arg(20 + n)},
            {"samples", QJsonObject{{"id", LibraryTest::uuid(100 + n)}, {"is_public", true}, {"name", name},
                                    {"category_name", category}, {"color_hexes", QJsonArray::fromStringList(palette)},
                                    {"profiles", QJsonObject{{"username", owner}, {"display_name", QJsonValue::Null}}}}}};
}

} // namespace

// Draws the library window's gate and its content pane (All Saves, the empty states, the
// banners and the alert) to <build>/snapshots/library_ui/.
class TestLibraryContentGallery : public QObject
{
    Q_OBJECT

    LibraryTest::Fixture m_backend;
    QTemporaryDir m_cacheFolder;
    std::unique_ptr<ScreenshotCacheService> m_cache;
    LibraryStore m_library;
    std::unique_ptr<SavedSamplesService> m_saves;
    LibraryWindowBindingsStub m_bindings;

    QList<Sample> designs()
    {
        const QStringList names{"Checkout summary", "Pricing table", "Onboarding carousel", "Settings list",
                                "Music player", "Map sheet"};
        const QStringList categories{"Forms", "Cards", "Onboarding", "Settings", "Media", "Maps"};
        QList<Sample> out;
        for (int i = 0; i < names.size(); ++i) {
            Sample s = sample(uuid(i + 1), names[i], at(-3600 * (i + 1) * 7));
            s.categoryName = categories[i];
            s.screenshotPath = QStringLiteral("u1/%1.png").arg(i + 1);
            s.tokensData = tokensWithColors(palette);
            s.isFavorite = i == 1;
            writePng(m_cache->cacheDirectory() + u'/' + ScreenshotCacheService::cacheFileName(s.id), {640, 400}, colours[i]);
            out.append(s);
        }
        return out;
    }

    // "Design 1" … "Design <count>", a minute apart, newest first.
    static QList<Sample> numberedDesigns(int count)
    {
        QList<Sample> out;
        for (int i = 0; i < count; ++i)
            out.append(sample(uuid(i + 1), QStringLiteral("Design %1").arg(i + 1), at(-60 * (i + 1))));
        return out;
    }

    void loadSaves(bool fails)
    {
        m_backend.fake.on("GET", "/rest/v1/saves",
                          fails ? ScriptedResponse::error(500, "500", "The saves service is down")
                                : ScriptedResponse::json(QJsonArray{saveRow(1, "Banking dashboard", "Charts", "ana"),
                                                                    saveRow(2, "Travel booking", "Forms", "ben")}));
        LibraryTest::await(m_saves->refresh());
    }

    void resetBindings(const QString &sidebarCase = QStringLiteral("library"))
    {
        for (const char *name : {"selectedSampleID", "selectedBookmarkedID", "selectedPortfolioID",
                                 "selectedPortfolioProjectID", "selectedCollectionID", "searchText"})
            m_bindings.setProperty(name, QString());
        m_bindings.setProperty("selectedCategoryFilter", QVariant());
        m_bindings.setProperty("viewMode", 0);
        m_bindings.setProperty("libraryTab", 0);
        Q_UNUSED(sidebarCase)
    }

    bool loadPane(PageSnapshot &snapshot, const QString &sidebarCase, QVariantMap extra = {})
    {
        QVariantMap properties{{"libraryStore", QVariant::fromValue(&m_library)},
                               {"savedSamplesService", QVariant::fromValue(m_saves.get())},
                               {"bindings", QVariant::fromValue<QObject *>(&m_bindings)},
                               {"sidebarCase", sidebarCase}};
        properties.insert(extra);
        return snapshot.load("Vorla.LibraryUi", "LibraryContent", properties, {980, 640});
    }

    // The grid's cards, which the snapshot's own wait does not reach, have their thumbnails.
    static bool thumbnailsShown(QQuickItem *item)
    {
        if (const auto *loader = qobject_cast<CloudSampleImageLoader *>(item)) {
            if (loader->phase() == CloudSampleImageLoader::Waiting)
                return false;
        }
        const QList<QQuickItem *> children = item->childItems();
        return std::all_of(children.cbegin(), children.cend(), [](QQuickItem *child) { return thumbnailsShown(child); });
    }

    static void write(PageSnapshot &snapshot, const QString &state)
    {
        QTRY_VERIFY(thumbnailsShown(snapshot.window()->contentItem()));
        QVERIFY2(snapshot.write("LibraryContent", state), qPrintable(state + QStringLiteral(": ") + snapshot.failure()));
    }

    static void collect(QQuickItem *item, const QString &objectName, QList<QQuickItem *> &found)
    {
        if (item->objectName() == objectName)
            found.append(item);
        const QList<QQuickItem *> children = item->childItems();
        for (QQuickItem *child : children)
            collect(child, objectName, found);
    }

    // The design cards (or a list's rows) on screen with the index of the design their tile
    // shows: images named `imageName` in a grid's tiles or a list's rows.
    static QList<std::pair<int, QQuickItem *>> cardsOnScreen(QQuickItem *grid,
                                                             const QString &imageName = QStringLiteral("sampleCardImage"))
    {
        QList<std::pair<int, QQuickItem *>> cards;
        const QRectF viewport(0, 0, grid->width(), grid->height());
        QList<QQuickItem *> images;
        collect(grid, imageName, images);
        for (QQuickItem *image : std::as_const(images)) {
            // A grid's tile has its place in `tileIndex`, a list's row in `index`.
            const auto place = [](QQuickItem *item) {
                const QVariant tileIndex = item->property("tileIndex");
                return tileIndex.isValid() && tileIndex.toInt() >= 0 ? tileIndex : item->property("index");
            };
            QQuickItem *cell = image;
            while (cell && !place(cell).isValid())
                cell = cell->parentItem();
            if (!cell || !image->isVisible() || !viewport.intersects(image->mapRectToItem(grid, image->boundingRect())))
                continue;
            cards.append({place(cell).toInt(), image});
        }
        return cards;
    }

    // The titles of the tiles in the grid's rows on screen, in reading order.
    static QStringList captionsOnScreen(QQuickItem *grid)
    {
        const QRectF viewport(0, 0, grid->width(), grid->height());
        QList<std::pair<QPointF, QString>> shown;
        for (int row = 0; row < grid->property("count").toInt(); ++row) {
            QQuickItem *rowItem = nullptr;
            QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, rowItem), Q_ARG(int, row));
            if (!rowItem)
                continue;
            QList<QQuickItem *> faces;
            collect(rowItem, QStringLiteral("tileFace"), faces);
            for (QQuickItem *face : std::as_const(faces)) {
                const QRectF place = face->mapRectToItem(grid, face->boundingRect());
                if (face->isVisible() && viewport.intersects(place))
                    shown.append({place.topLeft(), face->property("title").toString()});
            }
        }
        std::sort(shown.begin(), shown.end(), [](const auto &a, const auto &b) {
            return std::pair(a.first.y(), a.first.x()) < std::pair(b.first.y(), b.first.x());
        });
        QStringList titles;
        for (const auto &[place, title] : std::as_const(shown))
            titles.append(title);
        return titles;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_cache = std::make_unique<ScreenshotCacheService>(ScreenshotCacheService::Environment{
            [this] { return m_backend.client.get(); }, m_cacheFolder.path() + QStringLiteral("/ScreenshotCache")});
        CloudSampleImageLoader::setCache(m_cache.get());
        m_saves = std::make_unique<SavedSamplesService>(*m_backend.client, m_backend.notifications);
        m_library.setHasCompletedInitialLoad(true);
    }

    void cleanupTestCase()
    {
        QTRY_COMPARE(m_cache->activeLoads(), 0);
        CloudSampleImageLoader::setCache(nullptr);
        m_cache.reset();
    }

    void init()
    {
        resetBindings();
        m_library.setSamples({});
        m_saves->reset();
    }

    void gate()
    {
        PageSnapshot snapshot(QStringLiteral("library_ui"));
        QVERIFY2(snapshot.load("Vorla.LibraryUi", "AuthenticatedLibraryGate", {}, {700, 480}),
                 qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.write("AuthenticatedLibraryGate", "signing-in"), qPrintable(snapshot.failure()));
        QCOMPARE(snapshot.item("bootstrapLabel")->property("text").toString(), QStringLiteral("Signing you in…"));
        snapshot.root()->setProperty("phase", 3); // signed out
        QVERIFY2(snapshot.write("AuthenticatedLibraryGate", "signed-out"), qPrintable(snapshot.failure()));
        QCOMPARE(snapshot.item("signedOutLabel")->property("text").toString(),
                 QStringLiteral("Sign in to open your library"));
    }

    void allSaves()
    {
        m_library.setSamples(designs());
        loadSaves(false);
        PageSnapshot snapshot(QStringLiteral("library_ui"));
        QVERIFY2(loadPane(snapshot, QStringLiteral("library")), qPrintable(snapshot.failure()));
        QCOMPARE(snapshot.item("categoryChips")->property("options").toStringList(),
                 (QStringList{"All", "Cards", "Charts", "Forms", "Maps", "Media", "Onboarding", "Settings"}));
        write(snapshot, "all-saves-grid");

        // Arrow keys walk the merged list: nothing selected, Down takes the first.
        QQuickItem *grid = snapshot.item("allSavesGrid");
        grid->forceActiveFocus();
        QTest::keyClick(snapshot.window(), Qt::Key_Down);
        QCOMPARE(m_bindings.selectedSampleIDText(), uuid(1).toString(QUuid::WithoutBraces).toUpper());
        QTest::keyClick(snapshot.window(), Qt::Key_Down);
        QCOMPARE(m_bindings.selectedSampleIDText(), uuid(2).toString(QUuid::WithoutBraces).toUpper());
        QVERIFY(snapshot.root()->property("isContentFocused").toBool());
        write(snapshot, "all-saves-selected");

        m_bindings.setProperty("viewMode", 1);
        write(snapshot, "all-saves-list");

        m_bindings.setProperty("viewMode", 0);
        m_bindings.setProperty("selectedCategoryFilter", QStringLiteral("Forms"));
        write(snapshot, "all-saves-chip");

        m_bindings.setProperty("searchText", QStringLiteral("zebra"));
        QVERIFY(snapshot.item("noSearchResults"));
        write(snapshot, "no-results");
    }

    void emptyStates_data()
    {
        QTest::addColumn<QString>("sidebarCase");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("title");
        QTest::newRow("none") << "library" << 0 << "allSavesEmptyState" << "Nothing saved yet";
        QTest::newRow("favorites") << "favorites" << 0 << "samplesEmptyState" << "No Favorites";
        QTest::newRow("archived") << "archived" << 0 << "samplesEmptyState" << "Nothing Archived";
        QTest::newRow("project") << "project" << 0 << "samplesEmptyState" << "No Uploads Yet";
        QTest::newRow("no-projects") << "library" << 2 << "noProjectsEmptyState" << "No projects yet";
    }
    void emptyStates()
    {
        QFETCH(QString, sidebarCase);
        QFETCH(int, tab);
        QFETCH(QString, item);
        QFETCH(QString, title);
        m_bindings.setProperty("libraryTab", tab);
        PageSnapshot snapshot(QStringLiteral("library_ui"));
        QVERIFY2(loadPane(snapshot, sidebarCase, {{"sidebarProjectID", uuid(900).toString(QUuid::WithoutBraces)}}),
                 qPrintable(snapshot.failure()));
        QQuickItem *state = snapshot.item(item);
        QVERIFY(state);
        QCOMPARE(state->property("title").toString(), title);
        if (sidebarCase == u"project")
            QCOMPARE(state->property("message").toString(), LibraryContentModel::noUploadsMessage());
        write(snapshot, QStringLiteral("empty-") + QString::fromLatin1(QTest::currentDataTag()));
    }

    // The projects board: a cell per project in rows of reused cells; a new list (one project
    // renamed) updates the cell that shows it, and a click on a cell opens its project.
    void portfolioBoard()
    {
        QList<PortfolioProject> projects;
        for (int i = 1; i <= 6; ++i) {
            PortfolioProject p;
            p.id = uuid(700 + i);
            p.title = QStringLiteral("Project %1").arg(i);
            p.isPublic = i % 2 == 0;
            p.items = QList<PortfolioItem>{};
            projects.append(p);
        }
        m_bindings.setProjects(projects);
        m_bindings.setProperty("libraryTab", 2);
        PageSnapshot snapshot(QStringLiteral("library_ui"));
        QVERIFY2(loadPane(snapshot, QStringLiteral("library")), qPrintable(snapshot.failure()));
        write(snapshot, "portfolio-board");
        QVERIFY(snapshot.item("projectsBoard"));

        projects[4].title = QStringLiteral("Renamed");
        m_bindings.setProjects(projects);
        QTRY_VERIFY(snapshot.item("portfolioCell-Renamed"));
        QVERIFY(!snapshot.item("portfolioCell-Project 5"));
        write(snapshot, "portfolio-board-renamed");

        QQuickItem *cell = snapshot.item("portfolioCell-Renamed");
        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {},
                          cell->mapToScene({cell->width() / 2, cell->height() / 2}).toPoint());
        QCOMPARE(m_bindings.selectedPortfolioProjectIDText(), uuid(705).toString(QUuid::WithoutBraces).toUpper());
    }

    void refreshErrorAndActionAlert()
    {
        m_library.setSamples(designs().mid(0, 2));
        loadSaves(true);
        QVERIFY(m_saves->hasError());
        PageSnapshot snapshot(QStringLiteral("library_ui"));
        QVERIFY2(loadPane(snapshot, QStringLiteral("library")), qPrintable(snapshot.failure()));
        QVERIFY(snapshot.item("savesRefreshBanner")->isVisible());
        write(snapshot, "saves-refresh-error");

        // Without cloud sync the star fails at once.
        auto *model = snapshot.root()->property("paneModel").value<LibraryContentModel *>();
        model->toggleSampleFavorite(m_library.samples().first());
        QTRY_VERIFY(snapshot.item("actionErrorMessage"));
        QCOMPARE(snapshot.item("actionErrorMessage")->property("text").toString(), LibraryContentModel::updateFailedMessage);
        write(snapshot, "action-error");
        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {},
                          snapshot.item("actionErrorOK")->mapToScene({10, 10}).toPoint());
        QVERIFY(!model->hasActionError());
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
    }

    // Tiles the scrolled grid reuses, and rows a scrolled list reuses, show the design of their
    // place in the list, picture and name alike, and follow a design that changes while it is
    // shown.
    void scrolledGridShowsEachTilesDesign_data()
    {
        QTest::addColumn<QString>("sidebarCase");
        QTest::addColumn<int>("viewMode");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("image");
        QTest::newRow("all saves, grid") << "library" << 0 << "allSavesGrid" << "sampleCardImage";
        QTest::newRow("all saves, list") << "library" << 1 << "allSavesGrid" << "rowThumbnail";
        QTest::newRow("a category, list") << "category" << 1 << "sampleList" << "rowThumbnail";
    }
    void scrolledGridShowsEachTilesDesign()
    {
        QFETCH(QString, sidebarCase);
        QFETCH(int, viewMode);
        QFETCH(QString, view);
        QFETCH(QString, image);
        QList<Sample> own = numberedDesigns(60);
        for (Sample &s : own)
            s.categoryName = QStringLiteral("Cards");
        m_library.setSamples(own); // newest first: Design 1, Design 2, …
        m_bindings.setProperty("viewMode", viewMode);
        PageSnapshot snapshot(QStringLiteral("library_ui"));
        QVERIFY2(loadPane(snapshot, sidebarCase, {{"sidebarCategoryName", "Cards"}}), qPrintable(snapshot.failure()));
        QQuickItem *grid = snapshot.item(view);
        QVERIFY(grid);
        // The design the picture shows, and the name beside it: a card's caption or a row's name.
        const auto shown = [](QQuickItem *image) {
            const auto *loader = image->findChild<CloudSampleImageLoader *>(QStringLiteral("cloudSampleImageLoader"));
            QQuickItem *card = image->parentItem();
            const auto nameOf = [](QQuickItem *item) -> QQuickItem * {
                if (auto *face = item->findChild<QQuickItem *>(QStringLiteral("tileFace")))
                    return face;
                return item->findChild<QQuickItem *>(QStringLiteral("rowName"));
            };
            while (card && !nameOf(card))
                card = card->parentItem();
            QQuickItem *name = card ? nameOf(card) : nullptr;
            return std::pair{loader ? loader->sample().name : QString(),
                             !name ? QString()
                             : name->objectName() == QLatin1String("tileFace") ? name->property("title").toString()
                                                                                : name->property("text").toString()};
        };

        const qreal end = grid->property("contentHeight").toReal() - grid->height();
        QVERIFY(end > 4 * grid->height());
        for (const qreal part : {0.5, 1.0, 0.25}) {
            grid->setProperty("contentY", part * end);
            QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
            const QList<std::pair<int, QQuickItem *>> cards = cardsOnScreen(grid, image);
            QVERIFY(cards.size() >= 4);
            for (const auto &[index, picture] : cards) {
                const QString name = QStringLiteral("Design %1").arg(index + 1);
                QCOMPARE(shown(picture), std::pair(name, name));
                // A grid's tile is named after its place, as the journeys find it.
                QQuickItem *tile = picture;
                while (tile && !tile->property("tileIndex").isValid())
                    tile = tile->parentItem();
                if (tile && view == QLatin1String("allSavesGrid"))
                    QCOMPARE(tile->objectName(), QStringLiteral("libraryTile-%1").arg(index));
            }
        }

        const auto [index, picture] = cardsOnScreen(grid, image).first();
        own[index].name = QStringLiteral("Renamed");
        m_library.setSamples(own);
        QTRY_COMPARE(shown(picture), std::pair(QStringLiteral("Renamed"), QStringLiteral("Renamed")));
        if (sidebarCase != QLatin1String("library"))
            return;

        // The pane keeps where the grid was when another tab takes its place.
        grid->setProperty("contentY", 0.5 * end);
        m_bindings.setProperty("libraryTab", 1);
        QTRY_VERIFY(!snapshot.item(view));
        QTRY_COMPARE(snapshot.root()->property("allSavesScrollY").toReal(), 0.5 * end);
    }

    // After the layout and the category chip changed, the All Saves grid shows one tile for
    // each design the chip leaves, in list order, each with its own design's caption: a tile
    // a row drops as the chip thins the list out leaves the row at once, not only when it is
    // deleted, so it is never drawn with the caption of a design the chip left out.
    void captionsAfterLayoutAndChipChanges_data()
    {
        QTest::addColumn<bool>("fromList");
        QTest::addColumn<bool>("settleInGrid");
        QTest::addColumn<bool>("betweenFrames");
        QTest::newRow("grid, chip") << false << false << false;
        QTest::newRow("list, grid, chip") << true << true << false;
        QTest::newRow("list, grid with chip") << true << false << false;
        // As in the app: the chip drops tiles still being made.
        QTest::newRow("list, grid with chip, made between frames") << true << false << true;
    }
    void captionsAfterLayoutAndChipChanges()
    {
        QFETCH(bool, fromList);
        QFETCH(bool, settleInGrid);
        QFETCH(bool, betweenFrames);
        m_library.setSamples(designs());
        loadSaves(false);
        PageSnapshot snapshot(QStringLiteral("library_ui"));
        if (betweenFrames)
            FrameIncubationController::attach(snapshot.qml().engine(), nullptr);
        QVERIFY2(loadPane(snapshot, QStringLiteral("library")), qPrintable(snapshot.failure()));
        if (fromList) {
            m_bindings.setProperty("viewMode", 1);
            QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        }
        m_bindings.setProperty("viewMode", 0);
        if (settleInGrid)
            QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        m_bindings.setProperty("selectedCategoryFilter", QStringLiteral("Forms"));
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        QQuickItem *grid = snapshot.item("allSavesGrid");
        QVERIFY(grid);
        QCOMPARE(captionsOnScreen(grid), (QStringList{"Checkout summary", "Travel booking"}));
    }

    // Leaving All saves while its grid still makes rows between frames, as the app's engine
    // makes them: the page goes without a warning. The grid's rows follow the pane's model, so
    // the grid must go before the model does; a grid whose rows had all gone while it waited
    // for one warned as it was deleted ("DelegateModel::cancel: index out range").
    void leavingAllSavesWhileRowsAreMade_data()
    {
        QTest::addColumn<int>("designs");
        QTest::addColumn<qreal>("scrollTo");
        QTest::newRow("one row, just shown") << 2 << qreal(-1);
        QTest::newRow("just shown") << 60 << qreal(-1);
        QTest::newRow("scrolled") << 60 << qreal(400);
    }
    void leavingAllSavesWhileRowsAreMade()
    {
        QFETCH(int, designs);
        QFETCH(qreal, scrollTo);
        failOnUnexpectedWarnings();
        m_library.setSamples(numberedDesigns(designs));
        PageSnapshot snapshot(QStringLiteral("library_ui"));
        FrameIncubationController::attach(snapshot.qml().engine(), nullptr);
        QVERIFY2(loadPane(snapshot, QStringLiteral("library")), qPrintable(snapshot.failure()));
        QQuickItem *grid = snapshot.item("allSavesGrid");
        QVERIFY(grid);
        if (scrollTo >= 0) {
            QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
            grid->setProperty("contentY", scrollTo);
            QCoreApplication::processEvents();
        }
        delete snapshot.root();
        QVERIFY(!snapshot.root());
    }

    // A right click on a list's row opens the design's menu and selects nothing; a left click
    // selects the design.
    void rightClickOnARowOpensOnlyItsMenu_data()
    {
        QTest::addColumn<QString>("sidebarCase");
        QTest::addColumn<QString>("view");
        QTest::newRow("all saves") << "library" << "allSavesGrid";
        QTest::newRow("a category") << "category" << "sampleList";
    }
    void rightClickOnARowOpensOnlyItsMenu()
    {
        QFETCH(QString, sidebarCase);
        QFETCH(QString, view);
        QList<Sample> own = designs();
        for (Sample &s : own)
            s.categoryName = QStringLiteral("Cards");
        m_library.setSamples(own);
        m_bindings.setProperty("viewMode", 1);
        PageSnapshot snapshot(QStringLiteral("library_ui"));
        QVERIFY2(loadPane(snapshot, sidebarCase, {{"sidebarCategoryName", "Cards"}}), qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        QList<std::pair<int, QQuickItem *>> rows = cardsOnScreen(snapshot.item(view), QStringLiteral("rowThumbnail"));
        QVERIFY(!rows.isEmpty());
        std::sort(rows.begin(), rows.end());
        QQuickItem *thumbnail = rows.first().second;
        const QPoint onRow = thumbnail->mapToScene({thumbnail->width() + 40, thumbnail->height() / 2}).toPoint();

        QTest::mouseClick(snapshot.window(), Qt::RightButton, {}, onRow);
        QTRY_VERIFY(snapshot.item("favoriteMenuItem") && snapshot.item("favoriteMenuItem")->isVisible());
        QCOMPARE(m_bindings.selectedSampleIDText(), QString());
        QVERIFY(QMetaObject::invokeMethod(snapshot.root()->findChild<QObject *>("sampleMenu"), "close"));
        QTRY_VERIFY(!snapshot.item("favoriteMenuItem") || !snapshot.item("favoriteMenuItem")->isVisible());

        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, onRow);
        QCOMPARE(m_bindings.selectedSampleIDText(), own.first().id.toString(QUuid::WithoutBraces).toUpper());
    }

    void categoryGridAndMenu()
    {
        QList<Sample> own = designs();
        for (Sample &s : own)
            s.categoryName = QStringLiteral("Cards");
        m_library.setSamples(own);
        PageSnapshot snapshot(QStringLiteral("library_ui"));
        QVERIFY2(loadPane(snapshot, QStringLiteral("category"), {{"sidebarCategoryName", "Cards"}}),
                 qPrintable(snapshot.failure()));
        QVERIFY(!snapshot.item("hubHeader")->isVisible());
        QQuickItem *grid = snapshot.item("sampleGrid");
        QVERIFY(grid);
        grid->forceActiveFocus();
        QTest::keyClick(snapshot.window(), Qt::Key_Down);
        QTest::keyClick(snapshot.window(), Qt::Key_Down);
        QCOMPARE(m_bindings.selectedSampleIDText(), uuid(2).toString(QUuid::WithoutBraces).toUpper());
        write(snapshot, "category-grid");

        QVERIFY(QMetaObject::invokeMethod(snapshot.root()->findChild<QObject *>("sampleMenu"), "openFor",
                                          Q_ARG(QVariant, QVariant::fromValue(own.at(1)))));
        QTRY_VERIFY(snapshot.item("favoriteMenuItem"));
        QCOMPARE(snapshot.item("favoriteMenuItem")->property("text").toString(), QStringLiteral("Unstar"));
        QCOMPARE(snapshot.item("archiveMenuItem")->property("text").toString(), QStringLiteral("Archive"));
        write(snapshot, "sample-menu");
        QVERIFY(QMetaObject::invokeMethod(snapshot.root()->findChild<QObject *>("sampleMenu"), "close"));

        m_bindings.setProperty("viewMode", 1);
        write(snapshot, "category-list");
    }
};

QTEST_MAIN(TestLibraryContentGallery)
#include "tst_librarycontent_gallery.moc"
