// Asynchronously created QML objects are made between the frames of the watched windows, a
// frame's budget at a time, in idle time when nothing draws, and never with no window shown.
#include "FrameIncubationController.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlIncubator>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// Each object made through it costs `costMs` of the GUI thread, as a heavy delegate does.
class Probe : public QObject
{
    Q_OBJECT

public:
    static constexpr int costMs = 2;

    Q_INVOKABLE void made()
    {
        QElapsedTimer spent;
        spent.start();
        while (spent.nsecsElapsed() < qint64(costMs) * 1'000'000) {
        }
        ++count;
    }

    int count = 0;
};

// An engine whose objects call the probe when completed, and the incubators started on it.
struct Fixture
{
    QQmlEngine engine;
    Probe probe;
    QQmlComponent component{&engine};
    std::vector<std::unique_ptr<QQmlIncubator>> incubators;

    Fixture()
    {
        component.setData("import QtQml\nQtObject { required property QtObject probe; "
                          "Component.onCompleted: probe.made() }\n",
                          QUrl(QStringLiteral("qrc:/test/Made.qml")));
    }

    ~Fixture()
    {
        for (const auto &incubator : incubators) {
            if (incubator->isReady())
                delete incubator->object();
            incubator->clear();
        }
    }

    void start(int count)
    {
        for (int n = 0; n < count; ++n) {
            incubators.push_back(std::make_unique<QQmlIncubator>(QQmlIncubator::Asynchronous));
            incubators.back()->setInitialProperties({{QStringLiteral("probe"), QVariant::fromValue<QObject *>(&probe)}});
            component.create(*incubators.back());
        }
    }

    // Shows `window`, watched by the engine's controller, and waits until it is on screen.
    bool showWatched(QQuickWindow &window)
    {
        window.resize(200, 200);
        FrameIncubationController::attach(engine, &window);
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    bool allReady() const
    {
        return std::all_of(incubators.cbegin(), incubators.cend(),
                           [](const auto &incubator) { return incubator->isReady(); });
    }
};

// Draws `window` at once, as its update request does, then handles the events that follow the
// draw (the slice queued for its end).
void drawNow(QQuickWindow &window)
{
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&window, &request);
    QCoreApplication::processEvents();
}

// How long this thread has been off the CPU since it was made: time the machine gave to other
// work while the test spun. A frame that lost more than a millisecond says nothing of the
// slices' lengths (every span here is read on the wall clock, as the controller reads its own).
class TimeAway
{
public:
    TimeAway() { m_wall.start(); m_cpu = threadCpuNs(); }
    bool exceedsMs(int ms) const { return m_wall.nsecsElapsed() - (threadCpuNs() - m_cpu) > qint64(ms) * 1'000'000; }

private:
    static qint64 threadCpuNs()
    {
        timespec spent{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
        return qint64(spent.tv_sec) * 1'000'000'000 + spent.tv_nsec;
    }

    QElapsedTimer m_wall;
    qint64 m_cpu = 0;
};

// Handles events (without sleeping) until `clock` reaches `ms`.
void spinUntil(const QElapsedTimer &clock, int ms)
{
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

// Handles events (without sleeping) for `ms` milliseconds.
void spinFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

class tst_FrameIncubation : public QObject
{
    Q_OBJECT

private slots:
    void madeBetweenFramesWithinTheFrameBudget_data();
    void madeBetweenFramesWithinTheFrameBudget();
    void madeInIdleTimeWhenNothingDraws();
    void madeOnlyWhileAWindowIsShown_data();
    void madeOnlyWhileAWindowIsShown();
    void oneControllerPerEngine();
};

void tst_FrameIncubation::madeBetweenFramesWithinTheFrameBudget_data()
{
    // How long each of the window's draws takes; a slice leaves room for a draw as long again
    // (the one that shows what it made): budget − 2 × draw.
    // With `drawsAtMs`, a frame is the window drawn at those times from the frame's start instead
    // (the objects counted are those made after the last draw), as when a picture arriving has
    // the window drawn again in the middle of a display frame.
    QTest::addColumn<int>("drawMs");
    QTest::addColumn<QList<int>>("drawsAtMs");
    QTest::addColumn<int>("sliceMs");

    QTest::newRow("a draw of no time") << 0 << QList<int>() << FrameIncubationController::frameBudgetMs;
    QTest::newRow("a 3 ms draw") << 3 << QList<int>() << FrameIncubationController::frameBudgetMs - 6;
    QTest::newRow("a 5 ms draw") << 5 << QList<int>() << FrameIncubationController::frameBudgetMs - 10;
    // A frame's draw and its slice, a second draw 13 ms after the first and a third 19 ms after
    // the first: the stretch that ends with the third draw holds the second draw, its slice and
    // the third, which leave no room for a slice after the third, though it falls more than a
    // frame after the first draw.
    QTest::newRow("draws in the middle of a frame") << 3 << QList<int>{17, 30, 36} << 0;
}

void tst_FrameIncubation::madeBetweenFramesWithinTheFrameBudget()
{
    QFETCH(int, drawMs);
    QFETCH(QList<int>, drawsAtMs);
    QFETCH(int, sliceMs);

    Fixture fixture;
    QQuickWindow window;
    QVERIFY(fixture.showWatched(window));
    int frames = 0;
    connect(&window, &QQuickWindow::afterAnimating, &window, [&frames, drawMs] {
        ++frames;
        QElapsedTimer drawing;
        drawing.start();
        while (drawing.nsecsElapsed() < qint64(drawMs) * 1'000'000) {
        }
    });

    const int objects = 30;
    fixture.start(objects);
    QCOMPARE(fixture.probe.count, 0); // nothing is made at once

    // One frame after another, as fast as the window draws: the objects made between two frames,
    // of the frames the thread spun through on the CPU (the test spins, never sleeps), each after
    // a frame that did too (a slice's room is reckoned from the frame before).
    int frameCount = 0;
    bool previousOnCpu = false;
    std::vector<int> perFrame;
    QElapsedTimer limit;
    limit.start();
    while (!fixture.allReady() && limit.elapsed() < 20'000) {
        const TimeAway away;
        int before = 0;
        if (!drawsAtMs.isEmpty()) {
            QElapsedTimer frame;
            frame.start();
            for (const int at : drawsAtMs) {
                spinUntil(frame, at);
                before = fixture.probe.count;
                drawNow(window);
            }
        } else {
            before = fixture.probe.count;
            const int framesBefore = frames;
            window.update();
            while (frames == framesBefore && limit.elapsed() < 20'000)
                QCoreApplication::processEvents();
            QCoreApplication::processEvents(); // the slice queued after the frame
        }
        ++frameCount;
        const bool onCpu = !away.exceedsMs(1);
        if (onCpu && previousOnCpu)
            perFrame.push_back(fixture.probe.count - before);
        previousOnCpu = onCpu;
    }
    QVERIFY(fixture.allReady());
    QCOMPARE(fixture.probe.count, objects);
    if (perFrame.empty())
        QSKIP("The machine took the CPU from every frame; no slice could be measured");

    // A frame makes what fits in its slice, and one object more that began just before the end.
    const int mostPerFrame = sliceMs / Probe::costMs + 1;
    const int most = *std::max_element(perFrame.cbegin(), perFrame.cend());
    QVERIFY2(most <= mostPerFrame, qPrintable(QStringLiteral("%1 objects in one frame").arg(most)));
    if (drawsAtMs.isEmpty())
        QVERIFY(frameCount >= (objects + mostPerFrame - 1) / mostPerFrame);
    // and uses the frame's time, not only the least slice
    if (sliceMs >= 3 * Probe::costMs)
        QVERIFY2(most >= 2, qPrintable(QStringLiteral("at most %1 object a frame").arg(most)));
}

void tst_FrameIncubation::madeInIdleTimeWhenNothingDraws()
{
    Fixture fixture;
    QQuickWindow window;
    QVERIFY(fixture.showWatched(window));
    spinFor(100);
    int frames = 0;
    connect(&window, &QQuickWindow::afterAnimating, &window, [&frames] { ++frames; });

    fixture.start(20);
    QTRY_VERIFY_WITH_TIMEOUT(fixture.allReady(), 10'000);
    QCOMPARE(fixture.probe.count, 20);
    QCOMPARE(frames, 0);
}

void tst_FrameIncubation::madeOnlyWhileAWindowIsShown_data()
{
    QTest::addColumn<QString>("windows");
    QTest::addColumn<bool>("made");

    QTest::newRow("never shown") << QStringLiteral("hidden") << false;
    QTest::newRow("hidden after showing") << QStringLiteral("shown then hidden") << false;
    QTest::newRow("gone") << QStringLiteral("destroyed") << false;
    QTest::newRow("another watched window shown") << QStringLiteral("hidden, shown") << true;
    QTest::newRow("another window shown, not watched") << QStringLiteral("hidden, unwatched shown") << true;
}

void tst_FrameIncubation::madeOnlyWhileAWindowIsShown()
{
    QFETCH(QString, windows);
    QFETCH(bool, made);

    Fixture fixture;
    auto first = std::make_unique<QQuickWindow>();
    QQuickWindow second;
    FrameIncubationController::attach(fixture.engine, first.get());
    if (windows == u"shown then hidden") {
        first->show();
        QVERIFY(QTest::qWaitForWindowExposed(first.get()));
        first->hide();
    } else if (windows == u"destroyed") {
        first->show();
        QVERIFY(QTest::qWaitForWindowExposed(first.get()));
        first.reset();
    } else if (windows == u"hidden, shown") {
        FrameIncubationController::attach(fixture.engine, &second);
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
    } else if (windows == u"hidden, unwatched shown") {
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
    }

    fixture.start(5);
    if (made) {
        QTRY_VERIFY_WITH_TIMEOUT(fixture.allReady(), 10'000);
        QCOMPARE(fixture.probe.count, 5);
        return;
    }
    spinFor(300);
    QCOMPARE(fixture.probe.count, 0);
    QCOMPARE(fixture.incubators.front()->status(), QQmlIncubator::Loading);

    // Showing a window makes them.
    QQuickWindow later;
    FrameIncubationController::attach(fixture.engine, &later);
    later.show();
    QTRY_VERIFY_WITH_TIMEOUT(fixture.allReady(), 10'000);
    QCOMPARE(fixture.probe.count, 5);
}

void tst_FrameIncubation::oneControllerPerEngine()
{
    QQmlEngine engine;
    QQuickWindow first;
    QQuickWindow second;
    FrameIncubationController *controller = FrameIncubationController::attach(engine, &first);
    QVERIFY(controller);
    QVERIFY(engine.incubationController() == controller);
    QCOMPARE(FrameIncubationController::attach(engine, &second), controller);
    QVERIFY(controller->parent() == &engine);
}

QTEST_MAIN(tst_FrameIncubation)
#include "tst_frameincubation.moc"
