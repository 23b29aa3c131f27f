// Region capture against a real X server (a virtual one started for the test): the frozen
// screen holds the exact pixels on screen, and a dragged region yields exactly those pixels.
#include "CaptureWindowsFixture.h"
#include "XvfbServer.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QRegularExpression>
#include <QTest>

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
