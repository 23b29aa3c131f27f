#include "RatingControlLook.h"
#include "SwipeCardController.h"
#include "SwipeGeometry.h"
#include "ImageZoomState.h"

#include <QSignalSpy>
#include <QTest>

namespace {

QString text(std::optional<SwipeDirection> direction)
{
    return direction ? SwipeDirections::text(*direction) : QString();
}

// The word of the direction a signal carried.
QString word(const QVariant &direction)
{
    return SwipeDirections::text(direction.value<SwipeDirection>());
}

} // namespace

class TestSwipeCard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void geometry_data()
    {
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<QString>("tint");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("release");
        QTest::newRow("55 tints without a badge") << QPointF(55, 0) << "right" << "" << "";
        QTest::newRow("61 shows the badge") << QPointF(61, 0) << "right" << "Love it" << "";
        QTest::newRow("100 snaps back") << QPointF(100, 0) << "right" << "Love it" << "";
        QTest::newRow("101 flies right") << QPointF(101, 0) << "right" << "Love it" << "right";
        QTest::newRow("-101 flies left") << QPointF(-101, 0) << "left" << "Don’t like" << "left";
        QTest::newRow("(-30,-45) amber without a badge") << QPointF(-30, -45) << "up" << "" << "";
        QTest::newRow("(-30,-55) it's OK") << QPointF(-30, -55) << "up" << "It’s OK" << "";
        QTest::newRow("(-30,-81) flies up") << QPointF(-30, -81) << "up" << "It’s OK" << "up";
        QTest::newRow("horizontal first") << QPointF(120, -200) << "right" << "Love it" << "right";
        QTest::newRow("(99,-300) green, flies up") << QPointF(99, -300) << "right" << "Love it" << "up";
        QTest::newRow("up but too far sideways") << QPointF(-40, -300) << "up" << "It’s OK" << "up";
        QTest::newRow("rest") << QPointF(0, 0) << "" << "" << "";
        QTest::newRow("down") << QPointF(0, 300) << "" << "" << "";
    }
    void geometry()
    {
        QFETCH(QPointF, offset);
        QFETCH(QString, tint);
        QFETCH(QString, badge);
        QFETCH(QString, release);
        QCOMPARE(text(SwipeGeometry::tint(offset)), tint);
        QCOMPARE(SwipeGeometry::ratingLabel(offset), badge);
        QCOMPARE(text(SwipeGeometry::release(offset)), release);
    }

    void flyOffTargetsAndTilt()
    {
        QCOMPARE(SwipeGeometry::flyOffTarget(SwipeDirection::Left, {40, 10}), QPointF(-560, 10));
        QCOMPARE(SwipeGeometry::flyOffTarget(SwipeDirection::Right, {-40, 10}), QPointF(560, 10));
        QCOMPARE(SwipeGeometry::flyOffTarget(SwipeDirection::Right, {120, -5}), QPointF(680, -5));
        QCOMPARE(SwipeGeometry::flyOffTarget(SwipeDirection::Up, {7, 30}), QPointF(7, -720));
        QCOMPARE(SwipeGeometry::flyOffTarget(SwipeDirection::Up, {7, -90}), QPointF(7, -810));
        QCOMPARE(SwipeGeometry::rotation({300, 0}, false), 15.0);
        QCOMPARE(SwipeGeometry::rotation({-150, 0}, false), -7.5);
        QCOMPARE(SwipeGeometry::rotation({300, 0}, true), 0.0);
        QCOMPARE(SwipeGeometry::tintOpacity({50, 0}), 0.2);
        QCOMPARE(SwipeGeometry::tintOpacity({0, -40}), 0.2);
        QCOMPARE(SwipeGeometry::tintOpacity({-400, 0}), 0.4);
        QCOMPARE(SwipeGeometry::tintOpacity({0, 200}), 0.0);
    }

    void dragReleaseDecides_data()
    {
        QTest::addColumn<QPointF>("release");
        QTest::addColumn<QString>("flownTo");
        QTest::addColumn<QPointF>("target");
        QTest::newRow("snap back at 100") << QPointF(100, 0) << "" << QPointF();
        QTest::newRow("right at 101") << QPointF(101, 0) << "right" << QPointF(661, 0);
        QTest::newRow("up at (-30,-81)") << QPointF(-30, -81) << "up" << QPointF(-30, -801);
        QTest::newRow("(99,-300) up") << QPointF(99, -300) << "up" << QPointF(99, -1020);
    }
    void dragReleaseDecides()
    {
        QFETCH(QPointF, release);
        QFETCH(QString, flownTo);
        QFETCH(QPointF, target);
        SwipeCardController card;
        card.appear();
        QSignalSpy fly(&card, &SwipeCardController::flyOffStarted);
        QSignalSpy snap(&card, &SwipeCardController::snapBackStarted);
        QSignalSpy swiped(&card, &SwipeCardController::swiped);
        card.dragChanged(release);
        QCOMPARE(card.dragOffset(), release);
        card.dragEnded(release);
        QCOMPARE(card.dragOffset(), QPointF());
        if (flownTo.isEmpty()) {
            QCOMPARE(snap.size(), 1);
            QVERIFY(fly.isEmpty());
            QVERIFY(!card.isExiting());
            return;
        }
        QCOMPARE(fly.size(), 1);
        QCOMPARE(fly.at(0).at(0).toPointF(), target);
        QVERIFY(card.isExiting());
        QVERIFY(swiped.isEmpty()); // only once the view's animation ends
        card.setOffset(target);
        card.finishFlyOff();
        QCOMPARE(swiped.size(), 1);
        QCOMPARE(word(swiped.at(0).at(0)), flownTo);
    }

    void controllerReportsOnceAndOnlyWhileShown()
    {
        // reduce motion: reported at once, no movement, no tilt
        {
            SwipeCardController card;
            card.setReduceMotion(true);
            card.appear();
            QSignalSpy swiped(&card, &SwipeCardController::swiped);
            QSignalSpy fly(&card, &SwipeCardController::flyOffStarted);
            card.dragChanged({300, 0});
            QCOMPARE(card.rotation(), 0.0);
            card.dragEnded({300, 0});
            QCOMPARE(swiped.size(), 1);
            QVERIFY(fly.isEmpty());
            card.flyOff(SwipeDirection::Left);
            card.finishFlyOff();
            QCOMPARE(swiped.size(), 1);
        }
        // one report per card, drags ignored while leaving, taps too
        {
            SwipeCardController card;
            card.appear();
            QSignalSpy swiped(&card, &SwipeCardController::swiped);
            QSignalSpy tapped(&card, &SwipeCardController::tapped);
            card.tap();
            QCOMPARE(tapped.size(), 1);
            card.flyOff(SwipeDirection::Right);
            card.flyOff(SwipeDirection::Left);
            card.dragChanged({-200, 0});
            QCOMPARE(card.offset(), QPointF());
            card.tap();
            QCOMPARE(tapped.size(), 1);
            card.finishFlyOff();
            card.finishFlyOff();
            QCOMPARE(swiped.size(), 1);
            QCOMPARE(word(swiped.at(0).at(0)), QStringLiteral("right"));
        }
        // a card that is not on screen never reports
        {
            SwipeCardController card;
            QSignalSpy swiped(&card, &SwipeCardController::swiped);
            QSignalSpy fly(&card, &SwipeCardController::flyOffStarted);
            card.flyOff(SwipeDirection::Up);
            QVERIFY(fly.isEmpty());
            card.appear();
            card.flyOff(SwipeDirection::Up);
            card.disappear();
            card.finishFlyOff();
            QVERIFY(swiped.isEmpty());
        }
    }

    // A card that left and is shown again with another design starts over: at rest, no request,
    // and it reports its next rating once, whatever state it left in.
    void cardStartsOverForAnotherDesign_data()
    {
        QTest::addColumn<QString>("leftBy");
        QTest::newRow("flown off and reported") << "reported";
        QTest::newRow("hidden mid-flight of a request") << "request";
        QTest::newRow("hidden mid-drag") << "drag";
    }
    void cardStartsOverForAnotherDesign()
    {
        QFETCH(QString, leftBy);
        SwipeCardController card;
        card.appear();
        QSignalSpy swiped(&card, &SwipeCardController::swiped);
        if (leftBy == QLatin1String("reported")) {
            card.dragChanged({300, 0});
            card.dragEnded({300, 0});
            card.setOffset({661, 0});
            card.finishFlyOff();
            QCOMPARE(swiped.size(), 1);
        } else if (leftBy == QLatin1String("request")) {
            card.setRequestedSwipe(SwipeDirection::Left);
            QVERIFY(card.isExiting());
        } else {
            card.dragChanged({40, -20});
        }
        card.disappear();
        swiped.clear();

        QSignalSpy requested(&card, &SwipeCardController::requestedSwipeChanged);
        card.startOver();
        QCOMPARE(requested.size(), leftBy == QLatin1String("request") ? 1 : 0);
        card.appear();
        QCOMPARE(card.offset(), QPointF());
        QCOMPARE(card.dragOffset(), QPointF());
        QVERIFY(!card.isExiting());
        QCOMPARE(card.requestedSwipe(), SwipeDirection::NoDirection);
        QCOMPARE(card.ratingLabel(), QString());
        card.flyOff(SwipeDirection::Up);
        card.finishFlyOff();
        card.finishFlyOff();
        QCOMPARE(swiped.size(), 1);
        QCOMPARE(word(swiped.at(0).at(0)), QStringLiteral("up"));
    }

    void droppedRequestsAreReported()
    {
        SwipeCardController card;
        QSignalSpy dropped(&card, &SwipeCardController::swipeDropped);
        QSignalSpy swiped(&card, &SwipeCardController::swiped);
        card.setRequestedSwipe(SwipeDirection::Left); // not visible yet
        QCOMPARE(dropped.size(), 1);
        card.setRequestedSwipe(SwipeDirection::NoDirection);
        card.appear();
        card.setRequestedSwipe(SwipeDirection::Right);
        QCOMPARE(card.isExiting(), true);
        card.setRequestedSwipe(SwipeDirection::Up); // already leaving
        QCOMPARE(dropped.size(), 2);
        QCOMPARE(word(dropped.at(1).at(0)), QStringLiteral("up"));
        card.disappear(); // taken away mid-flight
        QCOMPARE(dropped.size(), 3);
        QCOMPARE(word(dropped.at(2).at(0)), QStringLiteral("right"));
        QVERIFY(swiped.isEmpty());
        // a clear request does nothing
        card.setRequestedSwipe(SwipeDirection::NoDirection);
        QCOMPARE(dropped.size(), 3);
    }

    void zoom()
    {
        ImageZoomState zoom;
        // pinch ending at 0.5 resets, pan included
        zoom.pinchChanged(2);
        zoom.pinchEnded();
        zoom.dragChanged({30, 40});
        zoom.dragEnded();
        zoom.pinchChanged(0.25);
        zoom.pinchEnded();
        QCOMPARE(zoom.scale(), 1.0);
        QCOMPARE(zoom.lastScale(), 1.0);
        QCOMPARE(zoom.offset(), QPointF());
        QCOMPARE(zoom.lastOffset(), QPointF());
        QVERIFY(zoom.animated());

        // pan while zoomed, pinch back to 1.03: the offset stays, a double click gives 3 with it
        zoom.pinchChanged(2);
        zoom.pinchEnded();
        zoom.dragChanged({10, 5});
        zoom.dragEnded();
        zoom.pinchChanged(1.03 / 2);
        zoom.pinchEnded();
        QCOMPARE(zoom.scale(), 1.03);
        QCOMPARE(zoom.offset(), QPointF(10, 5));
        zoom.dragChanged({50, 50}); // not zoomed: no drag
        QCOMPARE(zoom.offset(), QPointF(10, 5));
        zoom.toggleZoom();
        QCOMPARE(zoom.scale(), 3.0);
        QCOMPARE(zoom.lastScale(), 3.0);
        QCOMPARE(zoom.offset(), QPointF(10, 5));
        // drags resume from where the last one left the image
        zoom.dragChanged({1, 2});
        QVERIFY(!zoom.animated());
        QCOMPARE(zoom.offset(), QPointF(11, 7));
        zoom.dragEnded();
        zoom.dragChanged({1, 1});
        QCOMPARE(zoom.offset(), QPointF(12, 8));
        zoom.toggleZoom();
        QCOMPARE(zoom.scale(), 1.0);
        QCOMPARE(zoom.offset(), QPointF());

        // pinches multiply: 2 x 2 = 4; keys step on the same factor
        zoom.pinchChanged(2);
        zoom.pinchEnded();
        zoom.pinchChanged(2);
        QCOMPARE(zoom.scale(), 4.0);
        zoom.pinchEnded();
        zoom.zoomIn();
        QCOMPARE(zoom.scale(), 5.0);
        QCOMPARE(zoom.lastScale(), 5.0);
        zoom.reset();
        zoom.zoomOut();
        QCOMPARE(zoom.scale(), 1.0); // below 1 springs back
    }

    void look_data()
    {
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("bordered");
        QTest::addColumn<double>("progress");
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("tint");
        QTest::addColumn<double>("outline");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<double>("scale");
        // pressed hovered enabled bordered progress reduce | base radius tint outline opacity scale
        QTest::newRow("rest, bordered") << false << false << true << true << 0.0 << false
                                        << 0.035 << 11.0 << 0.0 << 0.08 << 1.0 << 1.0;
        QTest::newRow("rest, plain") << false << false << true << false << 0.0 << false
                                     << 0.0 << 6.0 << 0.0 << 0.0 << 1.0 << 1.0;
        QTest::newRow("hovered, plain") << false << true << true << false << 0.0 << false
                                        << 0.065 << 6.0 << 0.0 << 0.0 << 1.0 << 1.0;
        QTest::newRow("hovered, bordered") << false << true << true << true << 0.0 << false
                                           << 0.065 << 11.0 << 0.0 << 0.16 << 1.0 << 1.0;
        QTest::newRow("pressed beats hover for the fill only") << true << true << true << true << 0.0 << false
                                                               << 0.09 << 11.0 << 0.0 << 0.16 << 1.0 << 0.98;
        QTest::newRow("pressed, pointer gone") << true << false << true << true << 0.0 << false
                                               << 0.09 << 11.0 << 0.0 << 0.08 << 1.0 << 0.98;
        QTest::newRow("progress 1") << false << false << true << true << 1.0 << false
                                    << 0.035 << 11.0 << 0.13 << 0.38 << 1.0 << 1.0;
        QTest::newRow("progress beats hover") << false << true << true << true << 0.5 << false
                                              << 0.065 << 11.0 << 0.065 << 0.23 << 1.0 << 1.0;
        QTest::newRow("disabled ignores hover") << false << true << false << true << 0.0 << false
                                                << 0.035 << 11.0 << 0.0 << 0.08 << 0.35 << 1.0;
        QTest::newRow("reduce motion keeps the size") << true << false << true << false << 0.0 << true
                                                      << 0.09 << 6.0 << 0.0 << 0.0 << 1.0 << 1.0;
    }
    void look()
    {
        QFETCH(bool, pressed);
        QFETCH(bool, hovered);
        QFETCH(bool, enabled);
        QFETCH(bool, bordered);
        QFETCH(double, progress);
        QFETCH(bool, reduceMotion);
        RatingControlLook l;
        l.setPressed(pressed);
        l.setHovered(hovered);
        l.setEnabled(enabled);
        l.setBordered(bordered);
        l.setProgress(progress);
        l.setReduceMotion(reduceMotion);
        QTEST(l.baseOpacity(), "base");
        QTEST(l.baseRadius(), "radius");
        QTEST(l.tintOpacity(), "tint");
        QTEST(l.outlineOpacity(), "outline");
        QCOMPARE(l.outlineVisible(), bordered);
        QTEST(l.opacity(), "opacity");
        QTEST(l.scale(), "scale");
        QCOMPARE(l.tintRadius(), 11.0);
    }
};

QTEST_GUILESS_MAIN(TestSwipeCard)
#include "tst_swipecard.moc"
