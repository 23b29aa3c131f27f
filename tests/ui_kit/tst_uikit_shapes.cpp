#include "FakeBackend.h"
#include "ImageFixtures.h"
#include "PageSnapshot.h"
#include "QmlTestHelper.h"
#include "RoundedImage.h"
#include "RoundedImageItem.h"
#include "StorageImageLoader.h"
#include "ViewInWindow.h"

#include <QDir>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>

namespace {

const QColor pageBackground(0x18, 0x18, 0x18);
const QColor artwork(0xe0, 0x40, 0x30);

QRect sceneRect(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
}

bool sameColour(QRgb pixel, const QColor &colour)
{
    const QColor seen(pixel);
    return qAbs(seen.red() - colour.red()) <= 2 && qAbs(seen.green() - colour.green()) <= 2
           && qAbs(seen.blue() - colour.blue()) <= 2;
}

int lightness(QRgb pixel)
{
    return qGray(pixel);
}

// A rounded picture shown from a QImage, as the kit's image views show theirs.
class PictureItem : public RoundedImageItem
{
public:
    using RoundedImageItem::image;
    using RoundedImageItem::setImage;
    bool isDrawn() const { return m_drawn; }

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override
    {
        QSGNode *node = RoundedImageItem::updatePaintNode(oldNode, data);
        m_drawn = m_drawn || node;
        return node;
    }

private:
    bool m_drawn = false;
};

} // namespace

// Rounded corners and shadows drawn by the software scene graph renderer, which has no
// shader effects: a corner pixel of each rounded view shows the page behind it, and the
// tooltip and the dialog darken what lies under their lower edge. The pictures go to the
// gallery folder as shapes.png and shapes-dialog.png.
class TestUiKitShapes : public QObject
{
    Q_OBJECT

    FakeBackend m_images;
    QmlTestHelper m_qml;
    QQuickWindow *m_window = nullptr;

    QImage snapshot(const QString &name)
    {
        const QImage shot = m_window->grabWindow();
        const QDir out(PageSnapshot::folder() + QStringLiteral("/ui_kit"));
        out.mkpath(QStringLiteral("."));
        shot.save(out.filePath(QStringLiteral("Shapes-") + name + QStringLiteral(".png")));
        return shot;
    }

    QQuickItem *item(const char *name) { return m_window->findChild<QQuickItem *>(QLatin1String(name)); }

private Q_SLOTS:
    void initTestCase()
    {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        ScriptedResponse png = ScriptedResponse::empty(200);
        png.body = pngBytes(300, 200, artwork);
        m_images.on("GET", "/art.png", png.withHeader("Content-Type", "image/png"));
        png.body = pngBytes(1200, 900, artwork);
        m_images.on("GET", "/large.png", png.withHeader("Content-Type", "image/png"));
        StorageImageLoader::Environment environment;
        environment.backend = [] { return nullptr; };
        environment.currentUserId = [] { return QString(); };
        StorageImageLoader::shared().setEnvironment(environment);

        m_window = qobject_cast<QQuickWindow *>(m_qml.loadUrl(
            QUrl(QStringLiteral("qrc:/shapes/Shapes.qml")),
            {{"imageUrl", m_images.url().toString() + "/art.png"}, {"largeImageUrl", m_images.url().toString() + "/large.png"}}));
        QVERIFY2(m_window, qPrintable(m_qml.warnings().join('\n')));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QCOMPARE(m_window->rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
        for (QQuickItem *image : m_window->findChildren<QQuickItem *>())
            if (image->inherits("StorageAsyncImage"))
                QTRY_COMPARE(image->property("phase").toInt(), 1); // Success
        QObject *tooltip = m_window->findChild<QObject *>(QStringLiteral("tooltip"));
        QTRY_VERIFY(tooltip->property("opened").toBool());
    }

    void roundedViewsShowThePageInTheirCorners_data()
    {
        QTest::addColumn<QByteArray>("view");
        QTest::addColumn<int>("inset"); // from the corner, inside the view's bounds
        QTest::newRow("avatar") << QByteArray("avatar") << 3;
        QTest::newRow("thumbnail") << QByteArray("thumbnail") << 1;
        QTest::newRow("thumbnail of a large image") << QByteArray("largeThumbnail") << 1;
        QTest::newRow("tile") << QByteArray("tile") << 2;
    }
    void roundedViewsShowThePageInTheirCorners()
    {
        QFETCH(QByteArray, view);
        QFETCH(int, inset);
        QQuickItem *shown = item(view.constData());
        QRect frame = sceneRect(shown);
        if (view == "tile") // the artwork frame: as wide as the tile, width : height = 1.18
            frame.setHeight(qRound(frame.width() / 1.18));
        QTRY_VERIFY(sameColour(m_window->grabWindow().pixel(frame.center()), artwork)); // drawn, perhaps later
        const QImage shot = snapshot(QStringLiteral("shapes"));

        const QPoint corners[] = {frame.topLeft() + QPoint(inset, inset), frame.topRight() + QPoint(-inset, inset),
                                  frame.bottomLeft() + QPoint(inset, -inset),
                                  frame.bottomRight() + QPoint(-inset, -inset)};
        for (const QPoint corner : corners)
            QVERIFY2(sameColour(shot.pixel(corner), pageBackground),
                     qPrintable(QStringLiteral("%1 at %2,%3: %4").arg(QString::fromLatin1(view)).arg(corner.x())
                                    .arg(corner.y()).arg(QColor(shot.pixel(corner)).name())));
    }

    // The picture is the shown part of the image at the size it covers, transparent outside
    // the radius, which stops at half the shorter side.
    void roundedPictureIsCutToItsRadius_data()
    {
        QTest::addColumn<QRectF>("shown");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<QPoint>("outside");
        QTest::addColumn<QPoint>("inside");
        QTest::addColumn<QColor>("leftEdge"); // the source is blue with a middle square of artwork
        const QColor blue(Qt::blue);
        QTest::newRow("rounded") << QRectF(0, 0, 300, 200) << QSize(90, 60) << 12.0 << QPoint(1, 1) << QPoint(5, 5) << blue;
        QTest::newRow("cropped") << QRectF(50, 0, 200, 200) << QSize(40, 40) << 6.0 << QPoint(39, 39) << QPoint(35, 35)
                                 << artwork;
        QTest::newRow("circle") << QRectF(50, 0, 200, 200) << QSize(40, 40) << 20.0 << QPoint(4, 4) << QPoint(20, 1)
                                << artwork;
        QTest::newRow("radius past half") << QRectF(0, 0, 300, 200) << QSize(60, 20) << 40.0 << QPoint(2, 1)
                                          << QPoint(30, 0) << blue;
    }
    void roundedPictureIsCutToItsRadius()
    {
        QFETCH(QRectF, shown);
        QFETCH(QSize, size);
        QFETCH(qreal, radius);
        QFETCH(QPoint, outside);
        QFETCH(QPoint, inside);
        QFETCH(QColor, leftEdge);
        QImage source(300, 200, QImage::Format_RGB32);
        source.fill(Qt::blue);
        QPainter(&source).fillRect(QRect(50, 0, 200, 200), artwork);
        const QImage picture = RoundedImage::render({source, shown, size, radius});
        QCOMPARE(picture.size(), size);
        QCOMPARE(qAlpha(picture.pixel(outside)), 0);
        QCOMPARE(qAlpha(picture.pixel(inside)), 255);
        QVERIFY(sameColour(picture.pixel(size.width() / 2, size.height() / 2), artwork));
        QVERIFY(sameColour(picture.pixel(3, size.height() / 2), leftEdge));
    }

    // On an opaque backdrop the picture has no alpha: its cut corners show the backdrop, and
    // the frame's outline is drawn over it where it crosses the picture (here the frame
    // reaches 10 pixels past the picture's top and bottom, as a fitted picture's does).
    void opaquePictureShowsItsBackdropAndTheFramesOutline()
    {
        QImage source(300, 200, QImage::Format_RGB32);
        source.fill(Qt::blue);
        QPainter(&source).fillRect(QRect(50, 0, 200, 200), artwork);
        RoundedImage::Request request{source, QRectF(0, 0, 300, 200), QSize(90, 60), 12};
        request.backdrop = QColor(0x1f, 0x1f, 0x1f);
        request.borderColor = Qt::red;
        request.borderWidth = 2;
        request.frame = QRectF(0, -10, 90, 80);
        request.frameRadius = 12;
        const QImage picture = RoundedImage::render(request);
        QCOMPARE(picture.size(), QSize(90, 60));
        QVERIFY(!picture.hasAlphaChannel());
        QCOMPARE(QColor(picture.pixel(3, 1)).name(), QStringLiteral("#1f1f1f")); // a cut corner
        QCOMPARE(QColor(picture.pixel(0, 30)).name(), QStringLiteral("#ff0000")); // the outline's left edge
        QCOMPARE(QColor(picture.pixel(89, 30)).name(), QStringLiteral("#ff0000"));
        QVERIFY(sameColour(picture.pixel(45, 0), artwork)); // the frame's top is off the picture
        QVERIFY(sameColour(picture.pixel(4, 30), Qt::blue));
        QVERIFY(RoundedImage::cacheKey(request) != RoundedImage::cacheKey({source, QRectF(0, 0, 300, 200), QSize(90, 60), 12}));
    }

    // Which part of a 100 × 200 portrait shows in a 100-wide frame, and where; a fitted portrait
    // lands on whole pixels.
    void placement_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<qreal>("frameHeight");
        QTest::addColumn<QRectF>("target");
        QTest::addColumn<QRectF>("source");
        QTest::newRow("crop: the middle") << int(RoundedImageItem::PreserveAspectCrop) << 50.0 << QRectF(0, 0, 100, 50)
                                          << QRectF(0, 75, 100, 50);
        QTest::newRow("crop from the top") << int(RoundedImageItem::PreserveAspectCropTop) << 50.0
                                           << QRectF(0, 0, 100, 50) << QRectF(0, 0, 100, 50);
        QTest::newRow("fit: centred 37.5 in") << int(RoundedImageItem::PreserveAspectFit) << 50.0
                                              << QRectF(38, 0, 25, 50) << QRectF(0, 0, 100, 200);
        QTest::newRow("fit: 25.5 wide") << int(RoundedImageItem::PreserveAspectFit) << 51.0 << QRectF(37, 0, 26, 51)
                                        << QRectF(0, 0, 100, 200);
    }
    void placement()
    {
        QFETCH(int, mode);
        QFETCH(qreal, frameHeight);
        const auto placement = RoundedImageItem::place(QRectF(0, 0, 100, frameHeight), QSizeF(100, 200),
                                                       RoundedImageItem::FillMode(mode));
        QTEST(placement.target, "target");
        QTEST(placement.source, "source");
    }

    // Large pictures drawn far smaller than they are go through the thread pool at their
    // drawn size; everything else is drawn as it is.
    void largePicturesAreScaledDownFirst_data()
    {
        QTest::addColumn<QSizeF>("shown");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<bool>("scaledDown");
        QTest::newRow("48-MP design fitted") << QSizeF(8000, 6000) << QSize(1061, 796) << true;
        QTest::newRow("48-MP design at 125 %") << QSizeF(8000, 6000) << QSize(10000, 7500) << false;
        QTest::newRow("48-MP design at half size") << QSizeF(8000, 6000) << QSize(4000, 3000) << true;
        QTest::newRow("48-MP design just over half size") << QSizeF(8000, 6000) << QSize(4001, 3001) << false;
        QTest::newRow("screenshot on a canvas") << QSizeF(2880, 1800) << QSize(1200, 750) << true;
        QTest::newRow("small screenshot in a tile") << QSizeF(1440, 900) << QSize(300, 188) << false;
    }

    void largePicturesAreScaledDownFirst()
    {
        QFETCH(QSizeF, shown);
        QFETCH(QSize, pixels);
        QFETCH(bool, scaledDown);
        QCOMPARE(RoundedImageItem::drawsScaledDown(shown, pixels), scaledDown);
    }

    // Small pictures are rounded at once, but a screenful arriving together is not all
    // rounded in one frame: past the frame's share, the rest are rounded on the pool, and
    // every picture is drawn in the end.
    void manySmallPicturesAreNotAllRoundedInOneFrame()
    {
        QQuickWindow window;
        window.resize(400, 400);
        std::vector<std::unique_ptr<PictureItem>> pictures;
        for (int n = 0; n < 120; ++n) {
            QImage image(480, 360, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(n * 3, 120, 200));
            auto picture = std::make_unique<PictureItem>();
            picture->setParentItem(window.contentItem());
            picture->setSize({96, 72});
            picture->setCornerRadius(10);
            picture->setImage(image);
            pictures.push_back(std::move(picture));
        }
        window.show();
        window.grabWindow(); // one frame: every picture is polished in it
        const auto drawn = std::count_if(pictures.begin(), pictures.end(), [](const auto &p) { return p->isDrawn(); });
        const auto waiting = std::count_if(pictures.begin(), pictures.end(),
                                           [](const auto &p) { return p->isRenderingInBackground(); });
        QVERIFY2(drawn > 0 && waiting > 0 && drawn + waiting == qsizetype(pictures.size()),
                 qPrintable(QStringLiteral("%1 drawn, %2 waiting").arg(drawn).arg(waiting)));
        QTRY_VERIFY(std::none_of(pictures.begin(), pictures.end(), [](const auto &p) { return p->isRenderingInBackground(); }));
        window.grabWindow();
        QVERIFY(std::all_of(pictures.begin(), pictures.end(), [](const auto &p) { return p->isDrawn(); }));
    }

    // A small picture is rounded at once only where it shows: one below the window's edge or
    // clipped away by an item above it (a row a scrolling view readies ahead) is rounded on the
    // pool, and is drawn all the same once that is done.
    void picturesOutOfSightAreRoundedOnThePool_data()
    {
        QTest::addColumn<QPointF>("position");
        QTest::addColumn<bool>("clipped");
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("in the window") << QPointF(20, 300) << false << true;
        QTest::newRow("partly in the window") << QPointF(20, 380) << false << true;
        QTest::newRow("below the window") << QPointF(20, 420) << false << false;
        QTest::newRow("clipped away by the view") << QPointF(20, 300) << true << false;
        QTest::newRow("within the view's clip") << QPointF(20, 150) << true << true;
    }

    void picturesOutOfSightAreRoundedOnThePool()
    {
        QFETCH(QPointF, position);
        QFETCH(bool, clipped);
        QFETCH(bool, atOnce);
        ViewInWindow shown(clipped);
        QVERIFY(shown.show());
        QQuickWindow &window = shown.window;
        PictureItem picture;
        picture.setParentItem(&shown.view);
        picture.setPosition(position);
        picture.setSize({96, 72});
        picture.setCornerRadius(10);
        QImage image(480, 360, QImage::Format_RGB32);
        image.fill(QColor(40, 120, 200));
        // The pool may finish before the frame is grabbed: whether the picture was ever sent
        // there is what tells the two apart.
        QSignalSpy sentToPool(&picture, &RoundedImageItem::renderingInBackgroundChanged);
        picture.setImage(image);
        QTest::qWait(20); // a frame's share of rounding of its own
        window.grabWindow();
        QCOMPARE(!sentToPool.isEmpty(), !atOnce);
        if (atOnce || picture.isRenderingInBackground())
            QCOMPARE(picture.isDrawn(), atOnce);
        QTRY_VERIFY(!picture.isRenderingInBackground());
        window.grabWindow();
        QVERIFY(picture.isDrawn());
    }

    void tooltipCastsAShadow()
    {
        const QImage shot = snapshot(QStringLiteral("shapes"));
        QObject *tooltip = m_window->findChild<QObject *>(QStringLiteral("tooltip"));
        const QRect bubble = sceneRect(tooltip->property("background").value<QQuickItem *>());
        const QPoint under(bubble.center().x(), bubble.bottom() + 2);
        QVERIFY(sameColour(shot.pixel(bubble.center().x(), bubble.bottom() + 30), pageBackground));
        QVERIFY2(lightness(shot.pixel(under)) < lightness(pageBackground.rgb()) - 2,
                 qPrintable(QColor(shot.pixel(under)).name()));
    }

    // A hollow shadow leaves out the middle its opaque shape would hide, but only while the
    // shape does hide it: moved out from under the shape, the middle is drawn again.
    void hollowShadowLeavesOutOnlyTheHiddenMiddle_data()
    {
        QTest::addColumn<QByteArray>("shadow");
        QTest::addColumn<int>("probeY"); // from the shadow item's top, at its horizontal centre
        QTest::addColumn<bool>("drawn");
        QTest::newRow("not hollow") << QByteArray("fullShadow") << 40 << true;
        QTest::newRow("hollow") << QByteArray("hollowShadow") << 40 << false;
        QTest::newRow("hollow, middle moved out") << QByteArray("hollowShadowMovedOut") << 70 << true;
    }
    void hollowShadowLeavesOutOnlyTheHiddenMiddle()
    {
        QFETCH(QByteArray, shadow);
        QFETCH(int, probeY);
        QFETCH(bool, drawn);
        const QRect bounds = sceneRect(item(shadow.constData()));
        const QRgb middle = m_window->grabWindow().pixel(bounds.center().x(), bounds.top() + probeY);
        QCOMPARE(lightness(middle) < lightness(pageBackground.rgb()) - 2, drawn);
    }

    void dialogCastsAShadow()
    {
        m_window->setProperty("dialogOpen", true);
        QObject *dialog = m_window->findChild<QObject *>(QStringLiteral("dialog"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        QTRY_COMPARE(dialog->property("opacity").toReal(), 1.0);
        const QImage shot = snapshot(QStringLiteral("shapes-dialog"));
        const QRect sheet = sceneRect(dialog->property("background").value<QQuickItem *>());
        const QRgb dimmed = shot.pixel(sheet.center().x(), sheet.bottom() + 60);
        const QRgb under = shot.pixel(sheet.center().x(), sheet.bottom() + 6);
        QVERIFY2(lightness(under) < lightness(dimmed) - 2,
                 qPrintable(QColor(under).name() + QStringLiteral(" / ") + QColor(dimmed).name()));
        QVERIFY(sheet.bottom() + 60 < shot.height());
        QVERIFY2(m_qml.warnings().isEmpty(), qPrintable(m_qml.warnings().join('\n')));
    }
};

QTEST_MAIN(TestUiKitShapes)
#include "tst_uikit_shapes.moc"
