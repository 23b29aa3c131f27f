// The capture's own views offscreen with fixture data: the flow window with its placeholder
// step, and a screen's overlay as a region is dragged, with its geometry and keys. Pictures: snapshots/capture/.
#include "CaptureManager.h"
#include "CaptureOverlayPanel.h"
#include "CaptureOverlayView.h"
#include "CapturePanelPicture.h"
#include "ManualClock.h"
#include "NotificationCenter.h"
#include "PageSnapshot.h"
#include "UserDefaults.h"

#include <QPainter>
#include <QQuickItem>
#include <QSignalSpy>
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

// An overlay view of `panel` (800 × 500) for the fixture's manager, over the panel's picture
// as the panel draws it under its view.
bool loadOverlay(PageSnapshot &snapshot, Fixture &f, CaptureOverlayPanel &panel)
{
    if (!snapshot.load(QStringLiteral("Vorla.Capture"), QStringLiteral("CaptureRegionSelector"),
                       {{"manager", QVariant::fromValue(&f.capture)},
                        {"panel", QVariant::fromValue(&panel)},
                        {"frozenImage", panel.frozenImage()}},
                       QSize(800, 500)))
        return false;
    auto *picture = new CapturePanelPicture(snapshot.window()->contentItem());
    picture->setZ(-1);
    picture->setSize(QSizeF(800, 500));
    picture->setImage(panel.frozenImage());
    return true;
}

} // namespace

class TestCaptureViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The placeholder step names the flow's step and shows the upload's image from choosing on.
    void flowWindowHostsThePlaceholderStep_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("stepName");
        QTest::addColumn<bool>("showsImage");
        QTest::addColumn<QString>("picture");
        QTest::newRow("idle") << State::idle << "Nothing in progress" << false << "idle";
        QTest::newRow("selecting") << State::selecting << "Selecting" << false << "";
        QTest::newRow("choosing") << State::choosing << "Choosing the upload type" << true << "";
        QTest::newRow("noting") << State::noting << "Adding a note" << true << "";
        QTest::newRow("extracting") << State::extracting << "Analyzing" << true << "extracting";
        QTest::newRow("reviewing") << State::reviewing << "Reviewing" << true << "";
        QTest::newRow("saved") << State::saved << "Saved" << true << "";
    }

    void flowWindowHostsThePlaceholderStep()
    {
        QFETCH(State, state);
        QFETCH(QString, stepName);
        QFETCH(bool, showsImage);
        QFETCH(QString, picture);
        Fixture f;
        f.capture.setState(state, desktop(QSize(640, 440)));
        PageSnapshot snapshot(QStringLiteral("capture"));
        QVERIFY2(snapshot.load(QStringLiteral("Vorla.Capture"), QStringLiteral("CaptureFlowWindow"),
                               {{"captureManager", QVariant::fromValue(&f.capture)}}),
                 qPrintable(snapshot.failure()));
        QVERIFY(snapshot.item(QStringLiteral("captureFlowPlaceholderStep")));
        QCOMPARE(snapshot.item(QStringLiteral("placeholderStepName"))->property("text").toString(), stepName);
        QCOMPARE(snapshot.item(QStringLiteral("placeholderScreenshot"))->isVisible(), showsImage);
        if (!picture.isEmpty())
            QVERIFY2(snapshot.write(QStringLiteral("CaptureFlowWindow"), picture), qPrintable(snapshot.failure()));

        // The step follows the flow while the window is open.
        f.capture.setState(state == State::idle ? State::noting : State::idle, desktop(QSize(640, 440)));
        QCOMPARE(snapshot.item(QStringLiteral("placeholderStepName"))->property("text").toString(),
                 state == State::idle ? QStringLiteral("Adding a note") : QStringLiteral("Nothing in progress"));
    }

    // The overlay as the pointer comes in, drags and would release: the crosshair and tongue
    // before a drag; the cut-out, border, brackets and size label during one, the label above
    // the selection near the bottom; the instruction switching above 10 × 10.
    void overlayStates()
    {
        Fixture f;
        const QImage frozen = desktop(QSize(800, 500));
        CaptureOverlayPanel panel(FrozenDisplay{nullptr, frozen});
        PageSnapshot snapshot(QStringLiteral("capture"));
        QVERIFY2(loadOverlay(snapshot, f, panel), qPrintable(snapshot.failure()));
        auto *view = qobject_cast<CaptureOverlayView *>(snapshot.root());
        QVERIFY(view);
        QQuickWindow *window = snapshot.window();

        QTest::mouseMove(window, QPoint(330, 220));
        QTRY_VERIFY(view->isMouseInside());
        QVERIFY(view->isCursorHidden());
        QCOMPARE(view->instructionText(), QStringLiteral("Drag to capture"));
        QVERIFY2(snapshot.write(QStringLiteral("CaptureRegionSelector"), QStringLiteral("waiting")),
                 qPrintable(snapshot.failure()));

        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(420, 350));
        QTest::mouseMove(window, QPoint(240, 110)); // up and to the left
        QCOMPARE(view->selectionRect(), QRectF(240, 110, 180, 240));
        QCOMPARE(view->instructionText(), QStringLiteral("Release to vorla it"));
        QVERIFY2(snapshot.write(QStringLiteral("CaptureRegionSelector"), QStringLiteral("selecting")),
                 qPrintable(snapshot.failure()));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(240, 110));

        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(window, QPoint(110, 140));
        QCOMPARE(view->instructionText(), QStringLiteral("Drag to capture")); // 10 wide is too small
        QTest::mouseMove(window, QPoint(111, 111));
        QCOMPARE(view->instructionText(), QStringLiteral("Release to vorla it"));
        QVERIFY2(snapshot.write(QStringLiteral("CaptureRegionSelector"), QStringLiteral("minimum")),
                 qPrintable(snapshot.failure()));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(111, 111));

        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(520, 380));
        QTest::mouseMove(window, QPoint(720, 478));
        QVERIFY2(snapshot.write(QStringLiteral("CaptureRegionSelector"), QStringLiteral("label-above")),
                 qPrintable(snapshot.failure()));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(720, 478));
    }

    // Esc cancels the capture; Return and other keys do nothing. Releasing a selection of 10 or
    // less either way cancels too; 11 × 11 is captured.
    void overlayKeysAndReleases()
    {
        Fixture f;
        int presented = 0;
        f.capture.presentInLibrary = [&presented] { ++presented; };
        const QImage frozen = desktop(QSize(800, 500));
        CaptureOverlayPanel panel(FrozenDisplay{nullptr, frozen});
        PageSnapshot snapshot(QStringLiteral("capture"));
        QVERIFY2(loadOverlay(snapshot, f, panel), qPrintable(snapshot.failure()));
        QQuickWindow *window = snapshot.window();
        QSignalSpy cancels(&f.capture, &CaptureManager::captureAttemptIDChanged); // every closeFlow

        f.capture.setState(State::selecting);
        QTest::keyClick(window, Qt::Key_Return);
        QTest::keyClick(window, Qt::Key_A);
        QCOMPARE(cancels.size(), 0);
        QCOMPARE(f.capture.state(), State::selecting);
        QTest::keyClick(window, Qt::Key_Escape);
        QCOMPARE(cancels.size(), 1);
        QCOMPARE(f.capture.state(), State::idle);

        f.capture.setState(State::selecting);
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(window, QPoint(110, 300));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(110, 300));
        QCOMPARE(cancels.size(), 2);
        QCOMPARE(f.capture.state(), State::idle);

        f.capture.setState(State::selecting);
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(window, QPoint(111, 111));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(111, 111));
        QCOMPARE(cancels.size(), 2);
        QCOMPARE(f.capture.state(), State::choosing);
        QCOMPARE(f.capture.screenshot().size(), QSize(11, 11));
        QCOMPARE(presented, 1); // too small to animate
    }

    void overlayGeometry_data()
    {
        QTest::addColumn<QRectF>("selection");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QRectF>("box"); // for a 60 × 14 text in 800 × 500
        QTest::newRow("below") << QRectF(240, 110, 180, 240) << "180 × 240" << QRectF(290, 360, 80, 24);
        QTest::newRow("truncated") << QRectF(0, 0, 10.7, 200.9) << "10 × 200" << QRectF(-34.65, 210.9, 80, 24);
        // Below, the box would end at 466 + 10 + 24 = 500, on the bottom edge: it goes above.
        QTest::newRow("touching the bottom") << QRectF(100, 300, 100, 166) << "100 × 166"
                                             << QRectF(110, 266, 80, 24);
        QTest::newRow("just fits below") << QRectF(100, 300, 100, 165.5) << "100 × 165"
                                         << QRectF(110, 475.5, 80, 24);
        QTest::newRow("off the right edge") << QRectF(770, 20, 40, 40) << "40 × 40" << QRectF(750, 70, 80, 24);
    }

    void overlayGeometry()
    {
        QFETCH(QRectF, selection);
        QFETCH(QString, label);
        QFETCH(QRectF, box);
        QCOMPARE(CaptureOverlayView::sizeLabelText(selection.size()), label);
        QCOMPARE(CaptureOverlayView::sizeLabelBox(selection, QSizeF(60, 14), QRectF(0, 0, 800, 500)), box);
    }

    void overlaySelectionAndBar()
    {
        const QRectF down = CaptureOverlayView::normalizedSelection(QPointF(10, 20), QPointF(110, 70));
        QCOMPARE(down, QRectF(10, 20, 100, 50));
        QCOMPARE(CaptureOverlayView::normalizedSelection(QPointF(110, 70), QPointF(10, 20)), down);
        QVERIFY(!CaptureOverlayView::showsCutOut(true, QRectF(0, 0, 2, 50)));
        QVERIFY(CaptureOverlayView::showsCutOut(true, QRectF(0, 0, 2.5, 2.5)));
        QVERIFY(!CaptureOverlayView::showsCutOut(false, QRectF(0, 0, 200, 200)));
        QCOMPARE(CaptureOverlayView::instructionText(true, QSizeF(11, 11)), QStringLiteral("Release to vorla it"));
        QCOMPARE(CaptureOverlayView::instructionText(true, QSizeF(11, 10)), QStringLiteral("Drag to capture"));
        QCOMPARE(CaptureOverlayView::instructionText(false, QSizeF(300, 300)), QStringLiteral("Drag to capture"));
        // 16 + 8 + 10 + 100 + 14 + 80 + 16 = 244 wide, centred, its top 24 down.
        QCOMPARE(CaptureOverlayView::instructionBarRect(1000, 100, 80), QRectF(378, 24, 244, 34));
        QVERIFY(!CaptureOverlayView::tongueCursorImage().isNull());
    }
};

QTEST_MAIN(TestCaptureViews)
#include "tst_captureviews.moc"
