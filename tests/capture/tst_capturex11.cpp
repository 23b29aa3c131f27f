// Region capture against a real X server (a virtual one started for the test): the frozen
// screen holds the exact pixels on screen, and a dragged region yields exactly those pixels.
#include "CaptureWindowsFixture.h"
#include "XvfbServer.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QRegularExpression>
#include <QTest>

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

} // namespace

class TestCaptureX11 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("."))); }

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
