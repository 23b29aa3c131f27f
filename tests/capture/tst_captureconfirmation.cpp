// The capture confirmation: its geometry, motion and droplets, the window it plays in
// (offscreen pictures mid-lick and mid-spray), and when the capture panel is presented after a
// region capture (0.66 s on the manual clock, at once when it does not play).
#include "PendingWork.h"
#include "CaptureConfirmation.h"
#include "CaptureWindowsFixture.h"
#include "MotionPreference.h"
#include "PageSnapshot.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace CaptureTest;
using State = CaptureManager::CaptureState;

namespace {

// A region capture up to the release of `selection` on a 1024 × 768 screen.
void captureRegion(WindowsFixture &f, const QRectF &selection)
{
    f.capture->startCapture(QStringLiteral("hotkey"));
    QTRY_COMPARE(f.overlays().size(), 1);
    f.capture->captureSelection(pattern(QSize(1024, 768)), selection, QRectF(0, 0, 1024, 768));
}

} // namespace

class TestCaptureConfirmation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { MotionPreference::shared()->setDesktopAnswer(std::nullopt); }

    void geometry()
    {
        QCOMPARE(CaptureConfirmation::tongueHeight(400), 488.0); // 0.22 × 400 = 88 over 56
        QCOMPARE(CaptureConfirmation::tongueHeight(100), 156.0); // the floor of 56
        QCOMPARE(CaptureConfirmation::tongueWidth(500), 400.0);
        QCOMPARE(CaptureConfirmation::dropletReach(1000), 420.0);
        QCOMPARE(CaptureConfirmation::dropletReach(100), 230.0);
        QCOMPARE(CaptureConfirmation::creaseWidth(100), 2.5);
        QCOMPARE(CaptureConfirmation::creaseWidth(1000), 14.0);
        // Tip at the top middle of the box (y grows downward), base corners at the bottom.
        QCOMPARE(CaptureConfirmation::tonguePath(100, 200).left(13), QStringLiteral("M 4.00 200.00"));
        QVERIFY(CaptureConfirmation::tonguePath(100, 200).contains(QStringLiteral("50.00 0.00 C")));
    }

    void shouldAnimate_data()
    {
        QTest::addColumn<bool>("screen");
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<QSizeF>("selection");
        QTest::addColumn<bool>("animates");
        QTest::newRow("25 × 25") << true << false << true << QSizeF(25, 25) << true;
        QTest::newRow("24 wide") << true << false << true << QSizeF(24, 300) << false;
        QTest::newRow("24 high") << true << false << true << QSizeF(300, 24) << false;
        QTest::newRow("reduced motion") << true << true << true << QSizeF(300, 300) << false;
        QTest::newRow("no screen") << false << false << true << QSizeF(300, 300) << false;
        QTest::newRow("no compositor") << true << false << false << QSizeF(300, 300) << false;
    }

    void shouldAnimate()
    {
        QFETCH(bool, screen);
        QFETCH(bool, reduceMotion);
        QFETCH(bool, transparent);
        QFETCH(QSizeF, selection);
        QFETCH(bool, animates);
        QCOMPARE(CaptureConfirmation::shouldAnimate(screen, reduceMotion, transparent, selection), animates);
    }

    // The keys of the motion, in milliseconds of the 660 ms tongue motion.
    void motion()
    {
        QCOMPARE(CaptureConfirmation::tongueRise(0), 0.0);
        QCOMPARE(CaptureConfirmation::tongueRise(0.42 * 660), 1.0);
        QCOMPARE(CaptureConfirmation::tongueRise(320), 1.0); // held
        QCOMPARE(CaptureConfirmation::tongueRise(660), 0.0);
        QVERIFY(CaptureConfirmation::tongueRise(60) > 0.6); // a quick start
        QVERIFY(CaptureConfirmation::tongueRise(400) > 0.85); // a slow start down
        QCOMPARE(CaptureConfirmation::tongueScaleX(0), 0.92);
        QCOMPARE(CaptureConfirmation::tongueScaleX(0.32 * 660), 1.05);
        QCOMPARE(CaptureConfirmation::tongueScaleX(660), 0.9);
        QCOMPARE(CaptureConfirmation::imageOpacity(283), 1.0);
        QCOMPARE(CaptureConfirmation::imageOpacity(291), 0.0);
        QCOMPARE(CaptureConfirmation::dropletOpacity(0), 0.0);
        QCOMPARE(CaptureConfirmation::dropletOpacity(0.5), 1.0);
        QCOMPARE(CaptureConfirmation::dropletOpacity(1), 0.0);
        QCOMPARE(CaptureConfirmation::dropletScale(0.2), 1.1);
    }

    void droplets()
    {
        std::mt19937 random(7);
        const QRectF selection(100, 200, 300, 150);
        const qreal tw = CaptureConfirmation::tongueWidth(selection.width());
        const auto drops = CaptureConfirmation::droplets(selection, tw, random);
        QCOMPARE(drops.size(), 24);
        for (int i = 0; i < drops.size(); ++i) {
            const CaptureConfirmation::Droplet &drop = drops.at(i);
            if (i % 5 == 0)
                QVERIFY2(drop.size >= 4 && drop.size <= 6, qPrintable(QString::number(i)));
            else
                QVERIFY2(drop.size >= 8 && drop.size <= 16, qPrintable(QString::number(i)));
            QCOMPARE(drop.color, CaptureConfirmation::spitPalette().at(i % 8));
            QCOMPARE(drop.start.y(), 206.0);
            QVERIFY(std::abs(drop.start.x() - 250) <= 0.32 * tw);
            QVERIFY(drop.control.y() < drop.start.y() - 40); // up first
            QVERIFY(drop.end.y() >= drop.start.y() + 40);    // then down
            QVERIFY(drop.delayMs >= 238 && drop.delayMs <= 288);
            QVERIFY(drop.durationMs >= 500 && drop.durationMs <= 750);
        }
    }

    void confirmationWindow()
    {
        const QRectF selection(260, 140, 300, 200);
        PageSnapshot snapshot(QStringLiteral("capture"));
        QVERIFY2(snapshot.load(QStringLiteral("Vorla.Capture"), QStringLiteral("CaptureConfirmationWindow"),
                               {{"screenshot", pattern(QSize(300, 200))},
                                {"selection", selection},
                                {"droplets", CaptureConfirmation::dropletsForView(selection)}},
                               QSize(820, 560)),
                 qPrintable(snapshot.failure()));
        QCOMPARE(snapshot.root()->property("duration").toReal() >= 660, true);
        snapshot.root()->setProperty("elapsed", 200);
        QVERIFY2(snapshot.write(QStringLiteral("CaptureConfirmationWindow"), QStringLiteral("licking")),
                 qPrintable(snapshot.failure()));
        QCOMPARE(snapshot.item(QStringLiteral("confirmationImage"))->opacity(), 1.0);
        snapshot.root()->setProperty("elapsed", 480);
        QCOMPARE(snapshot.item(QStringLiteral("confirmationImage"))->opacity(), 0.0);
        QVERIFY2(snapshot.write(QStringLiteral("CaptureConfirmationWindow"), QStringLiteral("spraying")),
                 qPrintable(snapshot.failure()));
    }

    // The panel comes 0.66 s after the release, with the confirmation on screen meanwhile.
    void presentsTheFlowAfterTheConfirmation()
    {
        WindowsFixture f;
        f.presentInLibrary();
        f.freezeScreens(pattern(QSize(1024, 768)));
        f.capture->setCanShowConfirmation(true);
        captureRegion(f, QRectF(100, 100, 200, 150));
        QCOMPARE(f.capture->state(), State::choosing);
        QVERIFY(f.capture->confirmationWindow());
        QVERIFY(f.capture->confirmationWindow()->isVisible());
        f.clock.advance(659);
        ManualClock::flush();
        QCOMPARE(f.presentedInLibrary, 0);
        f.clock.advance(1);
        QTRY_COMPARE(f.presentedInLibrary, 1);
    }

    // Cancelled during the confirmation: the flow stays closed.
    void aCancelDuringTheConfirmationKeepsTheFlowClosed()
    {
        WindowsFixture f;
        f.presentInLibrary();
        f.freezeScreens(pattern(QSize(1024, 768)));
        f.capture->setCanShowConfirmation(true);
        captureRegion(f, QRectF(100, 100, 200, 150));
        f.clock.advance(300);
        f.capture->closeFlow();
        f.clock.advance(400);
        PendingWork::finish();
        QCOMPARE(f.presentedInLibrary, 0);
        QCOMPARE(f.capture->state(), State::idle);
    }

    void presentsAtOnceWithoutTheConfirmation_data()
    {
        QTest::addColumn<QRectF>("selection");
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<bool>("canShow");
        QTest::newRow("24 wide") << QRectF(100, 100, 24, 150) << false << true;
        QTest::newRow("reduced motion") << QRectF(100, 100, 200, 150) << true << true;
        QTest::newRow("no compositor") << QRectF(100, 100, 200, 150) << false << false;
    }

    void presentsAtOnceWithoutTheConfirmation()
    {
        QFETCH(QRectF, selection);
        QFETCH(bool, reduceMotion);
        QFETCH(bool, canShow);
        MotionPreference::shared()->setDesktopAnswer(reduceMotion);
        WindowsFixture f;
        f.presentInLibrary();
        f.freezeScreens(pattern(QSize(1024, 768)));
        f.capture->setCanShowConfirmation(canShow);
        captureRegion(f, selection);
        QCOMPARE(f.presentedInLibrary, 1);
        QVERIFY(!f.capture->confirmationWindow());
    }

    // A second confirmation takes the place of the first; the first one's end leaves it alone.
    void aNewConfirmationReplacesThePlayingOne()
    {
        WindowsFixture f;
        f.presentInLibrary();
        f.freezeScreens(pattern(QSize(1024, 768)));
        f.capture->setCanShowConfirmation(true);
        captureRegion(f, QRectF(100, 100, 200, 150));
        QPointer<QQuickWindow> first = f.capture->confirmationWindow();
        f.capture->playCaptureConfirmation(pattern(QSize(100, 100)), QGuiApplication::primaryScreen(),
                                           QRectF(300, 300, 100, 100));
        QPointer<QQuickWindow> second = f.capture->confirmationWindow();
        QVERIFY(second && second != first);
        QTRY_VERIFY(!first);
        QVERIFY(second->isVisible());
        // Played out, the window goes.
        QTRY_VERIFY_WITH_TIMEOUT(!second, 3000);
        QVERIFY(!f.capture->confirmationWindow());
    }
};

QTEST_MAIN(TestCaptureConfirmation)
#include "tst_captureconfirmation.moc"
