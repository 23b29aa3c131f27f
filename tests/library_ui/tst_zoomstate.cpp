#include "ZoomState.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Steps: "in", "out", "reset", "pinch <m>" (changes to m and ends), "pinching <m>" (changes,
// does not end), "drag <x> <y>" (moves and ends), "wheel <m>".
void apply(ZoomState &zoom, const QString &step)
{
    const QStringList parts = step.split(u' ');
    const QString &verb = parts[0];
    if (verb == u"in")
        zoom.zoomIn();
    else if (verb == u"out")
        zoom.zoomOut();
    else if (verb == u"reset")
        zoom.reset();
    else if (verb == u"pinch" || verb == u"pinching") {
        zoom.pinchChanged(parts[1].toDouble());
        if (verb == u"pinch")
            zoom.pinchEnded();
    } else if (verb == u"drag") {
        zoom.dragChanged({parts[1].toDouble(), parts[2].toDouble()});
        zoom.dragEnded();
    } else if (verb == u"wheel")
        zoom.wheelZoom(parts[1].toDouble());
    else
        QFAIL(qPrintable("unknown step " + step));
}

} // namespace

class TestZoomState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void steps_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("label");
        QTest::addColumn<qreal>("lastScale");
        QTest::addColumn<QPointF>("offset");

        QTest::newRow("start") << QStringList{} << "100%" << 1.0 << QPointF();
        QTest::newRow("zoom in") << QStringList{"in"} << "125%" << 1.25 << QPointF();
        QTest::newRow("zoom in x16 stops at 5") << QStringList(16, "in") << "500%" << 5.0 << QPointF();
        QTest::newRow("zoom out") << QStringList{"out"} << "75%" << 0.75 << QPointF();
        QTest::newRow("zoom out x3 stops at 0.5") << QStringList(3, "out") << "50%" << 0.5 << QPointF();
        QTest::newRow("pinch below the buttons' range") << QStringList{"pinch 0.3"} << "30%" << 0.3 << QPointF();
        QTest::newRow("zoom out after a pinch to 0.3") << QStringList{"pinch 0.3", "out"} << "50%" << 0.5 << QPointF();
        QTest::newRow("zoom in after a pinch to 6") << QStringList{"pinch 6", "in"} << "500%" << 5.0 << QPointF();
        QTest::newRow("pinch above the buttons' range") << QStringList{"pinch 7.5"} << "750%" << 7.5 << QPointF();
        QTest::newRow("second pinch continues") << QStringList{"pinch 2", "pinch 1.5"} << "300%" << 3.0 << QPointF();
        QTest::newRow("pinch in progress") << QStringList{"pinch 2", "pinching 1.5"} << "300%" << 2.0 << QPointF();
        QTest::newRow("a whole percentage") << QStringList{"pinch 0.29"} << "29%" << 0.29 << QPointF();
        QTest::newRow("truncated") << QStringList{"pinch 0.756"} << "75%" << 0.756 << QPointF();
        QTest::newRow("wheel steps pinch at once") << QStringList{"wheel 2", "wheel 2"} << "400%" << 4.0 << QPointF();
        QTest::newRow("second drag continues") << QStringList{"drag 10 -5", "drag 3 4"} << "100%" << 1.0 << QPointF(13, -1);
        QTest::newRow("reset") << QStringList{"pinch 2.5", "drag 40 30", "reset"} << "100%" << 1.0 << QPointF();
    }
    void steps()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, label);
        QFETCH(qreal, lastScale);
        QFETCH(QPointF, offset);
        ZoomState zoom;
        for (const QString &step : steps)
            apply(zoom, step);
        QCOMPARE(zoom.label(), label);
        QCOMPARE(zoom.lastScale(), lastScale);
        QCOMPARE(zoom.offset(), offset);
        QCOMPARE(zoom.lastOffset(), offset);
    }

    void dragFollowsTheHandThenSettles()
    {
        ZoomState zoom;
        QSignalSpy changed(&zoom, &ZoomState::changed);
        zoom.dragChanged({5, 5});
        zoom.dragChanged({20, 10});
        QCOMPARE(zoom.offset(), QPointF(20, 10));
        QCOMPARE(zoom.lastOffset(), QPointF());
        zoom.dragEnded();
        QCOMPARE(zoom.lastOffset(), QPointF(20, 10));
        QCOMPARE(changed.count(), 3);
        zoom.reset();
        zoom.reset(); // nothing left to change
        QCOMPARE(changed.count(), 4);
        QCOMPARE(zoom.scale(), 1.0);
    }
};

QTEST_GUILESS_MAIN(TestZoomState)
#include "tst_zoomstate.moc"
