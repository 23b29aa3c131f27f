#include "../reference/ReferenceFixture.h"
#include "../reference/ReferenceImageRoute.h"
#include "AlertPresenter.h"
#include "MCPStatusService.h"
#include "PageSnapshot.h"
#include "ImageWorkPool.h"
#include "PngBytes.h"
#include "ReferencePinLayerModel.h"
#include "ReferenceTiledImage.h"
#include "ReferenceZoomController.h"
#include "ShellFont.h"
#include "StorageImageLoader.h"
#include "UserDefaults.h"

#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSet>
#include <QThreadPool>

#include <memory>

using namespace ReferenceTest;

namespace {

const QString clipPath = QStringLiteral("motion/abc/v3.mp4");

// A made-up design: a header band, a hero card and two rows of tiles.
QImage designPicture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor("#f4f1ea"));
    QPainter p(&image);
    const double u = size.width() / 12.0;
    p.fillRect(QRectF(0, 0, size.width(), u), QColor("#1f2a44"));
    p.fillRect(QRectF(u, 1.6 * u, 10 * u, 3 * u), QColor("#e76f51"));
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col)
            p.fillRect(QRectF(u + col * 3.5 * u, 5.2 * u + row * 1.6 * u, 3 * u, 1.2 * u), QColor("#2a9d8f"));
    }
    return image;
}

ReferenceNote note(int n, std::optional<double> x, std::optional<qint64> at = std::nullopt)
{
    return ReferenceNote{id(n), QStringLiteral("Note %1: the header could breathe more.").arg(n), x, x, at,
                         QDateTime(QDate(2025, 3, 1), QTime(10, 0), Qt::UTC)};
}

QPoint scenePoint(QQuickItem *item, QPointF local)
{
    return item->mapToScene(local).toPoint();
}

// The expanded view's design, zoomed to a number of device pixels per design pixel and scrolled
// to its middle.
struct ZoomedDesign
{
    ReferenceStore store;
    PageSnapshot snapshot{QStringLiteral("reference_media")};
    ReferenceZoomController *zoom = nullptr;
    ReferenceTiledImage *picture = nullptr;

    explicit ZoomedDesign(Fixture &fixture)
        : store(entry(7), fixture.services())
    {
        store.layout()->setIsExpanded(true);
    }
    bool load()
    {
        if (!snapshot.load("Vorla.ReferenceMedia", "ReferenceExpandedView", {{"store", QVariant::fromValue(&store)}},
                           {1096, 852})
            || !snapshot.settle())
            return false;
        zoom = snapshot.root()->property("zoom").value<ReferenceZoomController *>();
        picture = qobject_cast<ReferenceTiledImage *>(snapshot.item("zoomedImage"));
        return zoom && picture;
    }
    void zoomTo(double scale)
    {
        zoom->zoom(scale / (zoom->magnification() * 0.5 * picture->window()->effectiveDevicePixelRatio()));
        zoom->scrollTo((zoom->contentWidth() - zoom->viewportSize().width()) / 2,
                       (zoom->contentHeight() - zoom->viewportSize().height()) / 2);
        snapshot.window()->grabWindow(); // a frame, in which the picture plans its tiles
    }
    // The part of the design that shows, in design pixels.
    QRectF shownPart() const
    {
        const QRectF view = picture->mapRectFromItem(snapshot.item("zoomFlickable"),
                                                     QRectF(QPointF(0, 0), zoom->viewportSize()));
        const double factor = 1200 / picture->width();
        return QRectF(view.topLeft() * factor, view.size() * factor) & QRectF(0, 0, 1200, 900);
    }
};

} // namespace

// The media stage and the expanded view drawn offscreen from fixture stores; their images come
// from a local server standing in for storage and the web host.
class TestReferenceMediaViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_fixture = std::make_unique<Fixture>();
        const QByteArray still = TestImages::png(designPicture({1200, 900}));
        const QByteArray poster = TestImages::png(designPicture({540, 1170}));
        m_fixture->fake.setHandler([still, poster](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            ScriptedResponse png = ScriptedResponse::empty(200);
            if (r.method == "GET" && r.path.startsWith("/storage/v1/object/"))
                png.body = still;
            else if (r.method == "GET" && r.path.startsWith("/api/motion/") && r.query.queryItemValue("kind") == "poster")
                png.body = poster;
            else if (r.method == "GET" && r.path.startsWith("/api/motion/"))
                return std::nullopt; // the clip itself never arrives: the poster stays
            else
                return ScriptedResponse::empty(204);
            return png.withHeader("Content-Type", "image/png");
        });
        routeImagesTo(m_fixture.get());
    }

    void cleanupTestCase()
    {
        StorageImageLoader::shared().setEnvironment(StorageImageLoader::defaultEnvironment());
        m_fixture.reset();
    }

    void init()
    {
        UserDefaults::standard()->remove(ReferencePinLayerModel::hintSeenKey);
    }

    void stillDesignWithPinsAndCard()
    {
        ReferenceStore store(entry(7), m_fixture->services());
        store.notes()->setLoaded(true);
        store.notes()->setNotes({note(1, 0.3), note(2, std::nullopt), note(3, 0.7)});
        store.layout()->setTab(ReferenceStore::Tab::Annotations);
        MCPStatusService mcp(MCPStatusService::Environment{});
        mcp.setStatus(MCPStatusService::Status::notConnected());
        AlertPresenter alerts;
        PageSnapshot snapshot(QStringLiteral("reference_media"));
        QVERIFY2(snapshot.load("Vorla.ReferenceMedia", "ReferenceMediaView",
                               {{"store", QVariant::fromValue(&store)}, {"mcp", QVariant::fromValue(&mcp)},
                                {"alerts", QVariant::fromValue(&alerts)}},
                               {1100, 760}),
                 qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        QQuickItem *image = snapshot.item("stageImage");
        QVERIFY(image);
        QCOMPARE(image->property("phase").toInt(), 1); // loaded
        // Pins by their place among all notes: the whole-design note has none.
        QVERIFY(snapshot.item("pin-1") && snapshot.item("pin-3"));
        QVERIFY(!snapshot.item("pin-2"));
        const QPointF pin3 = snapshot.item("pin-3")->mapToItem(image, QPointF(18, 18));
        QCOMPARE(pin3.x(), 0.7 * image->width());
        QCOMPARE(snapshot.item("helpLine")->property("text").toString(),
                 "Click a detail to add an annotation. Drag pins to move them.");
        QVERIFY2(snapshot.write("ReferenceMediaView", "image-pins"), qPrintable(snapshot.failure()));

        // A click on a pin selects its note; the card stands beside the pin.
        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, scenePoint(snapshot.item("pin-3"), {18, 18}));
        QTRY_COMPARE(store.noteFocus()->selectedNoteID(), id(3));
        QQuickItem *card = snapshot.item("annotationCard");
        QTRY_COMPARE(card->opacity(), 1.0);
        QCOMPARE(card->property("x").toDouble(), image->x() + 0.7 * image->width() + 18);
        QCOMPARE(snapshot.item("cardTitle")->property("text").toString(), "Your annotation");
        QVERIFY(snapshot.item("connectMcp")->isVisible());
        QVERIFY2(snapshot.write("ReferenceMediaView", "image-selected"), qPrintable(snapshot.failure()));

        // A click elsewhere on the image opens the composer there, its "+" pin at the click.
        const QPointF spot(0.25 * image->width(), 0.8 * image->height());
        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, scenePoint(image, spot));
        QTRY_VERIFY(store.noteFocus()->hasComposer());
        QVERIFY(std::abs(*store.noteFocus()->composer()->x - 0.25) < 0.01);
        QVERIFY(std::abs(*store.noteFocus()->composer()->y - 0.8) < 0.01);
        QVERIFY(UserDefaults::standard()->boolValue(ReferencePinLayerModel::hintSeenKey));
        store.noteFocus()->setComposerText("The header could breathe more.");
        QTRY_COMPARE(snapshot.item("cardTitle")->property("text").toString(), "Add annotation");
        QVERIFY(snapshot.item("saveButton")->isEnabled());
        QVERIFY2(snapshot.write("ReferenceMediaView", "image-composer"), qPrintable(snapshot.failure()));

        // Dragging pin 1 past the image's left edge moves its note to x = 0.
        store.dismissNote();
        QQuickItem *pin1 = snapshot.item("pin-1");
        const QPoint from = scenePoint(pin1, {18, 18});
        QTest::mousePress(snapshot.window(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(snapshot.window(), from - QPoint(step * 60, 0));
        QTest::mouseRelease(snapshot.window(), Qt::LeftButton, {}, from - QPoint(600, 0));
        QTRY_COMPARE(store.notes()->notes().first().x, 0.0);
        QVERIFY(std::abs(*store.notes()->notes().first().y - 0.3) < 0.01); // the pointer's whole pixels
    }

    void stillDesignStates_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("hint") << "image-hint";
        QTest::newRow("placing") << "image-placing";
    }
    void stillDesignStates()
    {
        QFETCH(QString, state);
        ReferenceStore store(entry(8), m_fixture->services());
        store.notes()->setLoaded(true);
        if (state == "image-placing")
            store.startPlacingPin();
        PageSnapshot snapshot(QStringLiteral("reference_media"));
        QVERIFY2(snapshot.load("Vorla.ReferenceMedia", "ReferenceMediaView", {{"store", QVariant::fromValue(&store)}},
                               {1100, 760}),
                 qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        QTRY_VERIFY(snapshot.item("annotationHint")->isVisible()); // no notes yet, none being written
        QTRY_COMPARE(snapshot.item("pinPrompt")->isVisible(), state == "image-placing");
        QVERIFY2(snapshot.write("ReferenceMediaView", state), qPrintable(snapshot.failure()));
        if (state == "image-hint") {
            QTest::mouseClick(snapshot.window(), Qt::LeftButton, {},
                              scenePoint(snapshot.item("dismissTip"), {10, 10}));
            QTRY_VERIFY(!snapshot.item("annotationHint")->isVisible());
            QVERIFY(!store.noteFocus()->hasComposer()); // the tip's button is not a click on the design
        }
    }

    void clipWithTimeline()
    {
        ReferenceEntry clip = entry(9, clipPath);
        clip.motionDurationMs = 20000;
        clip.motionAspect = 0.5;
        ReferenceStore store(clip, m_fixture->services());
        store.notes()->setLoaded(true);
        store.notes()->setNotes({note(1, 0.4, 12000), note(2, std::nullopt, 3000), note(3, 0.6, 18000)});
        store.playback()->setTimeMs(12000);
        store.noteFocus()->setSelectedNoteID(id(1));
        PageSnapshot snapshot(QStringLiteral("reference_media"));
        QVERIFY2(snapshot.load("Vorla.ReferenceMedia", "ReferenceMediaView", {{"store", QVariant::fromValue(&store)}},
                               {1100, 760}),
                 qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        QCOMPARE(store.playback()->loadedURL(), std::optional(store.videoURL())); // showing it starts the clip
        QTRY_COMPARE(snapshot.item("poster")->property("phase").toInt(), 1); // under the video until it plays
        QQuickItem *frame = snapshot.item("clipFrame");
        QCOMPARE(frame->width() * 2, frame->height()); // the entry's aspect until the clip's own is known
        QVERIFY(snapshot.item("pin-1")->isVisible());
        QCOMPARE(snapshot.item("pin-3")->opacity(), 0.0); // far from the playhead
        QCOMPARE(snapshot.item("playhead")->x(), snapshot.item("timelineTrack")->width() * 0.6 - 1);
        // Times are in the interface's typeface, not the desktop's monospaced one.
        QCOMPARE(snapshot.item("timeText")->property("font").value<QFont>().family(), ShellFont::family());
        QCOMPARE(snapshot.item("pinLabel")->property("font").value<QFont>().family(), ShellFont::family());
        QVERIFY2(snapshot.write("ReferenceMediaView", "clip"), qPrintable(snapshot.failure()));

        // Annotate pauses and waits for a click on the frame, which opens the composer there.
        QMetaObject::invokeMethod(snapshot.item("annotateButton"), "clicked");
        QVERIFY(store.layout()->isPlacingPin());
        QTRY_VERIFY(snapshot.item("pinPrompt")->isVisible());
        QCOMPARE(snapshot.item("pinPromptText")->property("text").toString(), "Click the video to pin a note at 0:12.0");
        QVERIFY2(snapshot.write("ReferenceMediaView", "clip-placing"), qPrintable(snapshot.failure()));
        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {},
                          scenePoint(frame, {frame->width() / 2, frame->height() / 4}));
        QTRY_VERIFY(store.noteFocus()->hasComposer());
        QCOMPARE(store.noteFocus()->composer()->timestampMs, 12000);
        QTRY_COMPARE(snapshot.item("composerHint")->property("text").toString(),
                     "At 0:12.0. Pinned to a detail in this frame. Drag the pin to move it.");
        QVERIFY2(snapshot.write("ReferenceMediaView", "clip-composer"), qPrintable(snapshot.failure()));

        // Scrubbing the strip seeks there.
        store.dismissNote();
        QQuickItem *track = snapshot.item("timelineTrack");
        const QPoint quarter = scenePoint(track, {track->width() / 4, 30});
        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, quarter);
        QTRY_COMPARE(store.playback()->timeMs(), track->mapFromScene(quarter).x() / track->width() * 20000);
        store.unloadPlayback();
    }

    void expandedStillZoomsWithTheBarAndKeys()
    {
        ReferenceStore store(entry(7), m_fixture->services());
        store.layout()->setIsExpanded(true);
        PageSnapshot snapshot(QStringLiteral("reference_media"));
        QVERIFY2(snapshot.load("Vorla.ReferenceMedia", "ReferenceExpandedView", {{"store", QVariant::fromValue(&store)}},
                               {1096, 852}),
                 qPrintable(snapshot.failure()));
        auto *zoom = snapshot.root()->property("zoom").value<ReferenceZoomController *>();
        QVERIFY(zoom);
        QCOMPARE(snapshot.item("zoomPercent")->property("text").toString(), "–");
        QVERIFY(!snapshot.item("zoomIn")->isEnabled()); // nothing to zoom before the design is there
        QCOMPARE(snapshot.item("zoomOut")->property("help").toString(), "Zoom out  Ctrl+−");
        QCOMPARE(snapshot.item("zoomIn")->property("help").toString(), "Zoom in  Ctrl++");
        QCOMPARE(snapshot.item("exitExpanded")->property("help").toString(), "Exit expanded view  esc");
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        // A 1200 × 900 design is a 600-wide document in a 1000-wide room: 1.67, on a display of
        // scale 1 that is 83 %.
        QTRY_COMPARE(snapshot.item("zoomPercent")->property("text").toString(),
                     zoom->devicePixelRatio() == 1 ? "83%" : "167%");
        QVERIFY2(snapshot.write("ReferenceExpandedView", "fit-width"), qPrintable(snapshot.failure()));

        QTest::keyClick(snapshot.window(), Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(zoom->magnification(), 1000.0 / 600 * 1.25);
        QTest::keyClick(snapshot.window(), Qt::Key_0, Qt::ControlModifier);
        QVERIFY(!zoom->fitsWidth());
        QCOMPARE(zoom->fitHelp(), "Fit to width  Ctrl+0");
        QVERIFY(std::abs(zoom->magnification() - 700.0 / 450) < 1e-9);
        QVERIFY2(snapshot.write("ReferenceExpandedView", "fit-whole"), qPrintable(snapshot.failure()));

        // Ctrl and the wheel zoom about the pointer, a notch at a time; the wheel alone scrolls.
        const auto wheel = [&](int notches, Qt::KeyboardModifiers modifiers) {
            QQuickItem *view = snapshot.item("zoomFlickable");
            const QPointF at = view->mapToScene(QPointF(view->width() / 2, view->height() / 2));
            QWheelEvent event(at, snapshot.window()->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                              modifiers, Qt::NoScrollPhase, false);
            QGuiApplication::sendEvent(snapshot.window(), &event);
        };
        const double whole = zoom->magnification();
        wheel(1, Qt::ControlModifier);
        QVERIFY2(std::abs(zoom->magnification() - whole * 1.2) < 1e-9, qPrintable(QString::number(zoom->magnification())));
        wheel(-2, Qt::ControlModifier);
        QVERIFY(std::abs(zoom->magnification() - whole / 1.2) < 1e-9);
        QCOMPARE(snapshot.item("zoomPercent")->property("text").toString(), zoom->percentLabel());
        const double before = zoom->magnification();
        wheel(-1, Qt::NoModifier);
        QCOMPARE(zoom->magnification(), before);

        QMetaObject::invokeMethod(snapshot.item("exitExpanded"), "clicked");
        QVERIFY(!store.layout()->isExpanded());
    }

    void zoomedDesignDrawsItsVisibleTilesOnly_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("level");
        QTest::newRow("larger than its pixels") << 2.5 << 0;
        QTest::newRow("a little smaller") << 0.8 << 0;
        QTest::newRow("a third") << 0.3 << 1;
        QTest::newRow("a fifth") << 0.2 << 2;
    }
    void zoomedDesignDrawsItsVisibleTilesOnly()
    {
        ZoomedDesign design(*m_fixture);
        QVERIFY2(design.load(), qPrintable(design.snapshot.failure()));
        QFETCH(double, scale);
        design.zoomTo(scale);
        QVERIFY2(design.snapshot.settle(), qPrintable(design.snapshot.failure()));
        QCOMPARE(design.picture->status(), ReferenceTiledImage::Ready);

        // Every piece from its own tile at the zoom's level, each of them in view, together
        // covering the view.
        const QRectF shown = design.shownPart();
        const double toItem = design.picture->width() / 1200;
        QRectF covered;
        QFETCH(int, level);
        for (const ReferenceTiledImage::Piece &piece : design.picture->pieces()) {
            QCOMPARE(piece.drawnFrom, piece.tile);
            QCOMPARE(piece.tile.level, level);
            const QRectF part(piece.target.topLeft() / toItem, piece.target.size() / toItem);
            QVERIFY2(part.intersects(shown), qPrintable(QStringLiteral("tile %1,%2 is out of view")
                                                            .arg(piece.tile.column)
                                                            .arg(piece.tile.row)));
            covered |= part;
        }
        QVERIFY(covered.contains(shown.adjusted(1, 1, -1, -1)));

        // What shows is the design, each part in its place.
        const QImage screen = design.snapshot.window()->grabWindow();
        const QImage expected = designPicture({1200, 900});
        const qreal ratio = screen.devicePixelRatio();
        for (const QPointF point : {QPointF(600, 50), QPointF(600, 300), QPointF(250, 580), QPointF(1150, 850),
                                    QPointF(425, 700), QPointF(610, 470)}) {
            if (!shown.adjusted(4, 4, -4, -4).contains(point))
                continue;
            const QPointF onScreen = design.picture->mapToScene(point * toItem) * ratio;
            QCOMPARE(QColor(screen.pixel(onScreen.toPoint())), QColor(expected.pixel(point.toPoint())));
        }
    }

    void zoomedDesignStandsInWhileItsTilesAreMade()
    {
        ZoomedDesign design(*m_fixture);
        QVERIFY2(design.load(), qPrintable(design.snapshot.failure()));
        design.zoomTo(0.8);
        QVERIFY2(design.snapshot.settle(), qPrintable(design.snapshot.failure()));

        // Hold every thread that makes pictures.
        QThreadPool *pool = ImageWorkPool::shared();
        QSemaphore release;
        const int workers = pool->maxThreadCount();
        for (int i = 0; i < workers; ++i)
            pool->start([&release] { release.acquire(); });
        const auto drawnFrom = [&design] {
            QSet<int> levels;
            for (const ReferenceTiledImage::Piece &piece : design.picture->pieces())
                levels.insert(piece.drawnFrom.level);
            return levels;
        };
        // Zoomed out to level 1: the level-0 tiles already made stand in until its own are made.
        design.zoomTo(0.3);
        QTRY_COMPARE(design.picture->status(), ReferenceTiledImage::Loading);
        QTRY_COMPARE(drawnFrom(), QSet<int>{0});

        release.release(workers);
        QTRY_COMPARE(design.picture->status(), ReferenceTiledImage::Ready);
        QCOMPARE(drawnFrom(), QSet<int>{1});
    }

    void tiledPictureFollowsItsUrl()
    {
        PageSnapshot snapshot(QStringLiteral("reference_media"));
        QVERIFY2(snapshot.loadData("import QtQuick\nimport Vorla.ReferenceMedia\n"
                                   "ReferenceTiledImage { width: 600; height: 450 }\n",
                                   {}, {600, 450}),
                 qPrintable(snapshot.failure()));
        auto *picture = qobject_cast<ReferenceTiledImage *>(snapshot.root());
        QVERIFY(picture);
        QSignalSpy loaded(picture, &ReferenceTiledImage::loaded);
        const QString server = m_fixture->fake.url().toString();

        // Nothing to decode: an error, nothing drawn.
        picture->setUrl(QUrl(server + QStringLiteral("/nothing.png")));
        QTRY_COMPARE(picture->status(), ReferenceTiledImage::Error);
        QVERIFY(picture->pieces().empty());
        QVERIFY(picture->sourceSize().isEmpty());
        QCOMPARE(loaded.count(), 0);

        // A design: loaded once, drawn once its tiles are made.
        picture->setUrl(QUrl(server + QStringLiteral("/storage/v1/object/public/u/tiled.png")));
        QTRY_COMPARE(picture->status(), ReferenceTiledImage::Ready);
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(picture->sourceSize(), QSize(1200, 900));
        QVERIFY(!picture->pieces().empty());

        // No URL: nothing, not even the earlier design.
        picture->setUrl(QUrl());
        QCOMPARE(picture->status(), ReferenceTiledImage::Null);
        QVERIFY(picture->sourceSize().isEmpty());
        snapshot.window()->grabWindow();
        QVERIFY(picture->pieces().empty());
        QCOMPARE(loaded.count(), 1);
    }

    void expandedClipHasItsTransport()
    {
        ReferenceEntry clip = entry(9, clipPath);
        clip.motionDurationMs = 20000;
        ReferenceStore store(clip, m_fixture->services());
        store.playback()->setTimeMs(12000);
        store.layout()->setIsExpanded(true);
        PageSnapshot snapshot(QStringLiteral("reference_media"));
        QVERIFY2(snapshot.load("Vorla.ReferenceMedia", "ReferenceExpandedView", {{"store", QVariant::fromValue(&store)}},
                               {1096, 852}),
                 qPrintable(snapshot.failure()));
        QVERIFY(!snapshot.item("zoomBar")->isVisible());
        QVERIFY(snapshot.item("transport")->isVisible());
        QVERIFY2(snapshot.write("ReferenceExpandedView", "clip"), qPrintable(snapshot.failure()));

        QQuickItem *scrubber = snapshot.item("scrubber");
        const QPoint middle = scenePoint(scrubber, {scrubber->width() / 2, 15});
        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, middle);
        QTRY_COMPARE(store.playback()->timeMs(), scrubber->mapFromScene(middle).x() / scrubber->width() * 20000);
        QVERIFY(!store.playback()->isPlaying());
        QTest::keyClick(snapshot.window(), Qt::Key_Space);
        QVERIFY(store.playback()->isPlaying());
    }

    void buttonStyles_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QColor>("idle");
        QTest::addColumn<QColor>("hovered");
        QTest::addColumn<QColor>("pressed");
        QTest::addColumn<QColor>("label");
        QTest::newRow("chip") << "chip" << QColor("#232323") << QColor("#2a2a2a") << QColor("#303030") << QColor("#f8f8f8");
        QTest::newRow("filled pill") << "filled" << QColor("#f2f2f2") << QColor("#f2f2f2") << QColor("#d4d4d4")
                                     << QColor("#111111");
        QTest::newRow("outlined pill") << "outlined" << QColor(Qt::transparent) << QColor("#262626")
                                       << QColor("#262626") << QColor("#f8f8f8");
    }
    void buttonStyles()
    {
        QFETCH(QString, button);
        PageSnapshot snapshot(QStringLiteral("reference_ui"));
        QVERIFY2(snapshot.loadData(R"(
import QtQuick
import Vorla.ReferenceUi
import Vorla.UiKit
Column {
    spacing: 12
    padding: 20
    ReferenceChipStyle { objectName: "chip"; text: "Onboarding" }
    ReferenceChipStyle { text: "A much longer tag label than the others" }
    ShellPillButton { objectName: "filled"; text: "Copy prompt"; filled: true }
    ShellPillButton { objectName: "outlined"; text: "Annotate"; systemImage: "mappin.and.ellipse" }
}
)",
                                   {}, {420, 240}),
                 qPrintable(snapshot.failure()));
        if (button == "chip")
            QVERIFY2(snapshot.write("ReferenceButtonStyles", "idle"), qPrintable(snapshot.failure()));
        QQuickItem *item = snapshot.item(button);
        QCOMPARE(item->height(), button == "chip" ? 28.0 : 30.0);
        QTEST(item->property("fillColor").value<QColor>(), "idle");
        const QPoint centre = scenePoint(item, {item->width() / 2, item->height() / 2});
        QTest::mouseMove(snapshot.window(), centre);
        QTRY_VERIFY(item->property("isHovered").toBool());
        QTEST(item->property("fillColor").value<QColor>(), "hovered");
        QTEST(item->property("labelColor").value<QColor>(), "label");
        QTest::mousePress(snapshot.window(), Qt::LeftButton, {}, centre);
        QTEST(item->property("fillColor").value<QColor>(), "pressed");
        QTest::mouseRelease(snapshot.window(), Qt::LeftButton, {}, centre);
    }

private:
    std::unique_ptr<Fixture> m_fixture;
};

QTEST_MAIN(TestReferenceMediaViews)
#include "tst_reference_media_views.moc"
