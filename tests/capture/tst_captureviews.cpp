// The capture's own views offscreen with fixture data: the flow window with its placeholder
// step, and a screen's overlay while a region is dragged. Pictures: snapshots/capture/.
#include "CaptureManager.h"
#include "CaptureOverlayPanel.h"
#include "ManualClock.h"
#include "NotificationCenter.h"
#include "PageSnapshot.h"
#include "UserDefaults.h"

#include <QPainter>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

using State = CaptureManager::CaptureState;

namespace {

// A made-up desktop: a window with a title band and a few cards.
QImage desktop(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x2b, 0x4a, 0x6f));
    QPainter painter(&image);
    painter.fillRect(QRect(60, 50, 520, 340), QColor(0xf4, 0xf1, 0xea));
    painter.fillRect(QRect(60, 50, 520, 32), QColor(0xd9, 0xd4, 0xc8));
    const QList<QColor> cards{QColor(0xe0, 0x7a, 0x5f), QColor(0x3d, 0x40, 0x5b), QColor(0x81, 0xb2, 0x9a)};
    for (int i = 0; i < cards.size(); ++i)
        painter.fillRect(QRect(90 + i * 160, 120, 140, 220), cards[i]);
    return image;
}

struct Fixture
{
    Fixture()
        : defaults(dir.filePath(QStringLiteral("defaults.ini")))
        , capture(clock, defaults, notifications)
    {
    }

    QTemporaryDir dir;
    ManualClock clock;
    UserDefaults defaults;
    NotificationCenter notifications;
    CaptureManager capture;
};

} // namespace

class TestCaptureViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void flowWindowHostsThePlaceholderStep()
    {
        Fixture f;
        f.capture.setExtracting(desktop(QSize(640, 440)), QStringLiteral("calm"));
        PageSnapshot snapshot(QStringLiteral("capture"));
        QVERIFY2(snapshot.load(QStringLiteral("Vorla.Capture"), QStringLiteral("CaptureFlowWindow"),
                               {{"captureManager", QVariant::fromValue(&f.capture)}}),
                 qPrintable(snapshot.failure()));
        QQuickItem *step = snapshot.item(QStringLiteral("captureFlowPlaceholderStep"));
        QVERIFY(step);
        QCOMPARE(snapshot.item(QStringLiteral("placeholderStepName"))->property("text").toString(),
                 QStringLiteral("Analyzing"));
        QVERIFY(snapshot.item(QStringLiteral("placeholderScreenshot"))->isVisible());
        QVERIFY2(snapshot.write(QStringLiteral("CaptureFlowWindow"), QStringLiteral("extracting")),
                 qPrintable(snapshot.failure()));

        f.capture.setState(State::idle);
        QCOMPARE(snapshot.item(QStringLiteral("placeholderStepName"))->property("text").toString(),
                 QStringLiteral("Nothing in progress"));
        QVERIFY(!snapshot.item(QStringLiteral("placeholderScreenshot"))->isVisible());
        QVERIFY2(snapshot.write(QStringLiteral("CaptureFlowWindow"), QStringLiteral("idle")),
                 qPrintable(snapshot.failure()));
    }

    void overlayDimsAllButTheSelection()
    {
        Fixture f;
        const QImage frozen = desktop(QSize(800, 500));
        CaptureOverlayPanel panel(FrozenDisplay{nullptr, frozen});
        PageSnapshot snapshot(QStringLiteral("capture"));
        QVERIFY2(snapshot.load(QStringLiteral("Vorla.Capture"), QStringLiteral("CaptureRegionSelector"),
                               {{"manager", QVariant::fromValue(&f.capture)},
                                {"panel", QVariant::fromValue(&panel)},
                                {"frozenImage", frozen}},
                               QSize(800, 500)),
                 qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.write(QStringLiteral("CaptureRegionSelector"), QStringLiteral("waiting")),
                 qPrintable(snapshot.failure()));

        snapshot.root()->setProperty("dragging", true);
        snapshot.root()->setProperty("selection", QRectF(240, 110, 180, 240));
        QVERIFY(snapshot.item(QStringLiteral("selectionBorder"))->isVisible());
        QVERIFY2(snapshot.write(QStringLiteral("CaptureRegionSelector"), QStringLiteral("selecting")),
                 qPrintable(snapshot.failure()));
    }
};

QTEST_MAIN(TestCaptureViews)
#include "tst_captureviews.moc"
