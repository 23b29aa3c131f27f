// Region capture against a real X server (a virtual one started for the test): the frozen
// screen holds the exact pixels on screen, and a dragged region yields exactly those pixels.
#include "CaptureOverlayPanel.h"
#include "CapturePanelPicture.h"
#include "CaptureWindowsFixture.h"
#include "WarningGuard.h"
#include "XvfbServer.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QTest>

#include <cmath>
#include <memory>
#include <optional>

using namespace CaptureTest;
using State = CaptureManager::CaptureState;

namespace {

const QPoint patternOrigin(100, 80);
const QSize patternSize(300, 200);

// A borderless window at patternOrigin showing the pattern (red = x, green = y).
class PatternWindow : public QRasterWindow
{
public:
    PatternWindow()
    {
        setFlags(Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
        setGeometry(QRect(patternOrigin, patternSize));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, pattern(patternSize));
    }
};

bool showPattern(PatternWindow &window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    // The X server has the pixels once a grab of them reads the pattern.
    return QTest::qWaitFor([] {
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        return screen.pixel(patternOrigin + QPoint(299, 199)) == qRgb(299 % 256, 199, 0x40);
    });
}

// How many blocks of shared memory this process made that still exist (attached on either side).
int sharedMemoryBlocks()
{
    QFile list(QStringLiteral("/proc/sysvipc/shm"));
    if (!list.open(QIODevice::ReadOnly))
        return -1;
    int blocks = 0;
    list.readLine(); // the header
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid());
    while (!list.atEnd()) {
        const QList<QByteArray> fields = list.readLine().simplified().split(' ');
        if (fields.size() > 4 && fields.at(4) == pid) // cpid
            ++blocks;
    }
    return blocks;
}

} // namespace

class TestCaptureX11 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void freezesTheScreensExactPixels()
    {
        PatternWindow window;
        QVERIFY(showPattern(window));
        DisplayFreezer freezer;
        const auto frozen = freezer.freeze();
        QVERIFY(frozen.has_value());
        QCOMPARE(frozen->size(), QGuiApplication::screens().size());
        const QImage &image = frozen->first().image;
        QCOMPARE(image.size(), QSize(1024, 768));
        for (const QPoint p : {QPoint(0, 0), QPoint(17, 3), QPoint(299, 199), QPoint(256, 100)})
            QCOMPARE(image.pixel(patternOrigin + p), qRgb(p.x() % 256, p.y(), 0x40));
    }

    // Each freeze reads the screen into memory kept for the next one: a picture still held
    // keeps its pixels while the next freeze reads the changed screen, one let go is read into
    // again, and either outlives the freezer.
    void keepsAHeldPictureWhileTheNextFreezeReads_data()
    {
        QTest::addColumn<bool>("readied");
        QTest::addColumn<bool>("held");
        QTest::newRow("held") << false << true;
        QTest::newRow("held, the freezer readied first") << true << true;
        QTest::newRow("let go") << false << false;
        QTest::newRow("let go, the freezer readied first") << true << false;
    }
    void keepsAHeldPictureWhileTheNextFreezeReads()
    {
        QFETCH(bool, readied);
        QFETCH(bool, held);
        const QPoint corner = patternOrigin + QPoint(299, 199);
        const QRgb patternCorner = qRgb(299 % 256, 199, 0x40);
        auto window = std::make_unique<PatternWindow>();
        QVERIFY(showPattern(*window));
        auto freezer = std::make_unique<DisplayFreezer>();
        if (readied)
            freezer->prepare();
        std::optional<QImage> first = freezer->freeze().value().first().image;
        QCOMPARE(first->pixel(corner), patternCorner);
        if (!held)
            first.reset();

        window.reset();
        QVERIFY(QTest::qWaitFor([&] {
            return QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixel(corner) != patternCorner;
        }));
        const QImage second = freezer->freeze().value().first().image;
        freezer.reset();
        QCOMPARE_NE(second.pixel(corner), patternCorner);
        QCOMPARE(second.pixel(corner), QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixel(corner));
        if (held) {
            for (const QPoint p : {QPoint(0, 0), QPoint(17, 3), QPoint(299, 199)})
                QCOMPARE(first->pixel(patternOrigin + p), qRgb(p.x() % 256, p.y(), 0x40));
        }
    }

    // A screen that goes away takes the memory its pictures were read into; a picture of it
    // still held keeps its pixels until it is let go.
    void letsGoOfARemovedScreensMemory_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("no picture held") << false;
        QTest::newRow("a picture held") << true;
    }
    void letsGoOfARemovedScreensMemory()
    {
        QFETCH(bool, held);
        PatternWindow window;
        QVERIFY(showPattern(window));
        const int before = sharedMemoryBlocks();
        QVERIFY(before >= 0);
        DisplayFreezer freezer;
        freezer.prepare();
        QCOMPARE(sharedMemoryBlocks(), before + 1);
        std::optional<QImage> picture = freezer.freeze().value().first().image;
        if (!held)
            picture.reset();
        // The freeze read into the block readied for it.
        QCOMPARE(sharedMemoryBlocks(), before + 1);

        // As the platform reports a screen unplugged.
        Q_EMIT qGuiApp->screenRemoved(QGuiApplication::primaryScreen());
        if (held) {
            for (const QPoint p : {QPoint(0, 0), QPoint(17, 3), QPoint(299, 199)})
                QCOMPARE(picture->pixel(patternOrigin + p), qRgb(p.x() % 256, p.y(), 0x40));
            picture.reset();
        }
        QTRY_COMPARE(sharedMemoryBlocks(), before);
    }

    // A panel writes each capture's picture into the one texture it made with its first frame
    // out of sight, and draws the new picture, not the last one; a picture of another size
    // (the screen changed) gets a texture of its size.
    void drawsEachCapturesPictureFromTheTextureItKeeps_data()
    {
        QTest::addColumn<qreal>("secondScale");
        QTest::addColumn<int>("texturesMade");
        QTest::newRow("same size") << 1.0 << 1;
        QTest::newRow("another size") << 2.0 << 2;
    }
    void drawsEachCapturesPictureFromTheTextureItKeeps()
    {
        QFETCH(qreal, secondScale);
        QFETCH(int, texturesMade);
        WindowsFixture f;
        f.presentInLibrary();
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        f.capture->prepareOverlays();
        QList<CaptureOverlayPanel *> panels;
        for (QWindow *window : QGuiApplication::allWindows()) {
            if (auto *panel = qobject_cast<CaptureOverlayPanel *>(window))
                panels.append(panel);
        }
        QCOMPARE(panels.size(), 1);
        CaptureOverlayPanel *panel = panels.first();
        QTRY_VERIFY(panel->hasDrawnFrame() && !panel->isVisible());
        QCOMPARE(panel->picture()->texturesMade(), 1);
        QCOMPARE(panel->picture()->textureSize(), screen);

        // A picture whose left and right halves differ: drawn from a texture of another size,
        // the halves would not meet in the middle of the screen.
        const auto showAndGrab = [&](QRgb left, QRgb right, qreal scale) {
            QImage picture((QSizeF(screen) * scale).toSize(), QImage::Format_RGB32);
            picture.fill(left);
            QPainter(&picture).fillRect(picture.width() / 2, 0, picture.width() - picture.width() / 2,
                                        picture.height(), QColor(right));
            picture.setDevicePixelRatio(scale);
            f.freezeScreens(picture);
            f.capture->startCapture(QStringLiteral("hotkey"));
            QImage shown;
            if (QTest::qWaitFor([&] { return f.overlays() == QList<QQuickWindow *>({panel}) && panel->isExposed(); }))
                shown = panel->grabWindow();
            // The picture is in the texture; the panel alone holds it, for the crop.
            const bool handedOver = !panel->picture()->holdsImage();
            QTest::keyClick(panel, Qt::Key_Escape);
            return handedOver ? shown : QImage();
        };
        // Drawn dimmed: 0.35 black over the picture.
        const auto dimmed = [](int channel) { return int(std::lround(channel * 0.65)); };
        const auto near = [](QRgb drawn, QRgb expected) {
            return std::abs(qRed(drawn) - qRed(expected)) <= 2 && std::abs(qGreen(drawn) - qGreen(expected)) <= 2
                && std::abs(qBlue(drawn) - qBlue(expected)) <= 2;
        };
        const QImage first = showAndGrab(qRgb(200, 0, 0), qRgb(200, 0, 0), 1);
        QVERIFY(!first.isNull());
        // Away from the instruction bar and the crosshair through the pointer.
        const QList<QPoint> points{QPoint(0, screen.height() - 1), QPoint(screen.width() - 1, screen.height() - 1),
                                   QPoint(screen.width() / 4, screen.height() * 3 / 4)};
        for (const QPoint p : points)
            QVERIFY2(near(first.pixel(p), qRgb(dimmed(200), 0, 0)), qPrintable(QString::number(first.pixel(p), 16)));
        QTRY_VERIFY(!panel->isVisible());

        const QImage second = showAndGrab(qRgb(0, 0, 240), qRgb(0, 240, 0), secondScale);
        QVERIFY(!second.isNull());
        for (const QPoint p : points) {
            const QRgb expected = p.x() < screen.width() / 2 ? qRgb(0, 0, dimmed(240)) : qRgb(0, dimmed(240), 0);
            QVERIFY2(near(second.pixel(p), expected), qPrintable(QString::number(second.pixel(p), 16)));
        }
        QCOMPARE(panel->picture()->texturesMade(), texturesMade);
        QCOMPARE(panel->picture()->textureSize(), (QSizeF(screen) * secondScale).toSize());
    }

    void capturesTheDraggedRegion()
    {
        PatternWindow window;
        QVERIFY(showPattern(window));
        WindowsFixture f;
        f.presentInLibrary();
        f.capture->setDisplayFreezer(std::make_unique<DisplayFreezer>());
        f.capture->setCaptureAccess(std::nullopt); // this session's: X11

        f.capture->startCapture(QStringLiteral("hotkey"));
        QTRY_COMPARE(f.overlays().size(), 1);
        QQuickWindow *panel = f.overlays().first();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        // The region from pattern (20, 10) to (140, 90), dragged up and left.
        const QPoint from = patternOrigin + QPoint(140, 90);
        const QPoint to = patternOrigin + QPoint(20, 10);
        QTest::mousePress(panel, Qt::LeftButton, {}, from);
        QTest::mouseMove(panel, to);
        QTest::mouseRelease(panel, Qt::LeftButton, {}, to);

        QCOMPARE(f.capture->state(), State::choosing);
        const QImage shot = f.capture->screenshot();
        QCOMPARE(shot.size(), QSize(120, 80));
        QCOMPARE(shot.convertToFormat(QImage::Format_RGB32), pattern(patternSize).copy(20, 10, 120, 80));
        QTRY_VERIFY(f.capture->overlayWindows().isEmpty());
    }
};

int main(int argc, char *argv[])
{
    XvfbServer xvfb({QSize(1024, 768)});
    if (!xvfb.startForApplication())
        return 1;
    QGuiApplication app(argc, argv);
    TestCaptureX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_capturex11.moc"
