// A window drawn in software draws at most once per refresh of its screen: an update request
// sooner than that after the last draw waits for the refresh and is drawn then; the first one
// after a pause draws at once.
#include "FramePacer.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include <cmath>
#include <vector>

namespace {

struct PacedWindow
{
    QQuickWindow window;
    FramePacer *pacer = nullptr;
    int drawn = 0;

    PacedWindow()
    {
        window.resize(120, 80);
        window.setColor(Qt::white);
        QObject::connect(&window, &QQuickWindow::afterRendering, &window, [this] { ++drawn; }, Qt::DirectConnection);
    }

    bool show()
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        pacer = FramePacer::attach(&window);
        // Whatever the window asked for while it was shown is drawn, and a pause follows.
        QTest::qWait(3 * int(pacer->refreshIntervalNs() / 1'000'000));
        return !pacer->holding();
    }

    // An update request as the window's own timer delivers it; the number of draws it made at once.
    int request()
    {
        const int before = drawn;
        QEvent update(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(&window, &update);
        return drawn - before;
    }
};

} // namespace

class tst_FramePacer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void oneWindowOnePacer()
    {
        QQuickWindow window;
        FramePacer *pacer = FramePacer::attach(&window);
        QCOMPARE(FramePacer::attach(&window), pacer);
        QCOMPARE(pacer->parent(), &window);
    }

    void theRefreshFollowsTheScreen()
    {
        PacedWindow paced;
        QVERIFY(paced.show());
        const qreal rate = paced.window.screen()->refreshRate();
        QCOMPARE(paced.pacer->refreshIntervalNs(), qint64(std::llround(1e9 / rate)));
    }

    void aRequestAfterAPauseDrawsAtOnce()
    {
        PacedWindow paced;
        QVERIFY(paced.show());
        QCOMPARE(paced.request(), 1);
        QVERIFY(!paced.pacer->holding());
    }

    void requestsWithinARefreshAreDrawnOnceWhenItIsUp()
    {
        PacedWindow paced;
        QVERIFY(paced.show());
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(paced.request(), 1);
        // Two more before the refresh is up: neither draws now, and they wait as one.
        QCOMPARE(paced.request(), 0);
        QCOMPARE(paced.request(), 0);
        QVERIFY(paced.pacer->holding());
        const int before = paced.drawn;
        QTRY_VERIFY_WITH_TIMEOUT(!paced.pacer->holding(), 2000);
        QCOMPARE(paced.drawn, before + 1);
        QVERIFY2(clock.nsecsElapsed() >= paced.pacer->refreshIntervalNs(),
                 qPrintable(QStringLiteral("drawn again after %1 ns").arg(clock.nsecsElapsed())));
        // Nothing more was asked for: nothing more is drawn.
        QTest::qWait(3 * int(paced.pacer->refreshIntervalNs() / 1'000'000));
        QCOMPARE(paced.drawn, before + 1);
    }

    void aDrawWhenTheRefreshIsUpTakesTheHeldOnesPlace()
    {
        PacedWindow paced;
        QVERIFY(paced.show());
        QCOMPARE(paced.request(), 1);
        QCOMPARE(paced.request(), 0);
        QVERIFY(paced.pacer->holding());
        // The window's own request comes first once the refresh is up: it draws, and the held
        // one is dropped, as that draw shows what it was for.
        QTest::qSleep(int(paced.pacer->refreshIntervalNs() / 1'000'000) + 2);
        QCOMPARE(paced.request(), 1);
        QVERIFY(!paced.pacer->holding());
        const int after = paced.drawn;
        QTest::qWait(3 * int(paced.pacer->refreshIntervalNs() / 1'000'000));
        QCOMPARE(paced.drawn, after);
    }

    void theWindowsOwnUpdatesArePaced()
    {
        // A page that keeps asking (pictures arriving every few milliseconds) is drawn once a
        // refresh, with the draws a refresh apart.
        PacedWindow paced;
        QVERIFY(paced.show());
        std::vector<qint64> draws;
        QElapsedTimer clock;
        clock.start();
        QObject::connect(&paced.window, &QQuickWindow::afterAnimating, &paced.window,
                         [&] { draws.push_back(clock.nsecsElapsed()); });
        QTimer asking;
        QObject::connect(&asking, &QTimer::timeout, &paced.window, &QQuickWindow::update);
        asking.start(2);
        QTest::qWait(250);
        asking.stop();
        QVERIFY2(draws.size() >= 3, qPrintable(QString::number(draws.size())));
        // A draw begins after its request reaches the window; the polish before the animation
        // step takes next to nothing here.
        const qint64 slack = 1'000'000;
        for (size_t n = 1; n < draws.size(); ++n)
            QVERIFY2(draws[n] - draws[n - 1] >= paced.pacer->refreshIntervalNs() - slack,
                     qPrintable(QStringLiteral("draw %1 came %2 ns after the one before").arg(n).arg(draws[n] - draws[n - 1])));
    }
};

QTEST_MAIN(tst_FramePacer)
#include "tst_framepacer.moc"
