// The room a thread's recent work leaves: no stretch of a frame's length, wherever it begins,
// holds more than the budget, counting the draw that follows the work.
#include "FrameWorkWindow.h"

#include <QTest>

#include <utility>

namespace {

using Spans = QList<std::pair<double, double>>; // start, end in ms

constexpr double frameMs = 16;
constexpr double budgetMs = 12;

qint64 ns(double ms)
{
    return qint64(ms * 1'000'000);
}

FrameWorkWindow windowWith(const Spans &spans)
{
    FrameWorkWindow window(ns(frameMs), ns(budgetMs));
    for (const auto &[start, end] : spans)
        window.add(ns(start), ns(end));
    return window;
}

} // namespace

class tst_FrameWorkWindow : public QObject
{
    Q_OBJECT

private slots:
    void room_data();
    void room();
    void workBefore_data();
    void workBefore();
};

void tst_FrameWorkWindow::room_data()
{
    QTest::addColumn<Spans>("done");
    QTest::addColumn<double>("nowMs");
    QTest::addColumn<double>("followingMs");
    QTest::addColumn<double>("roomMs");

    QTest::newRow("nothing done") << Spans{} << 100.0 << 0.0 << 12.0;
    QTest::newRow("nothing done, a draw to follow") << Spans{} << 100.0 << 3.0 << 9.0;
    // A draw of 3 ms, and room for one as long after the slice: 12 − 2 × 3.
    QTest::newRow("a frame's draw") << Spans{{0, 3}} << 3.0 << 3.0 << 6.0;
    QTest::newRow("a frame's draw after the last frame")
        << Spans{{-16.7, -13.7}, {-13.7, -7.7}, {0, 3}} << 3.0 << 3.0 << 6.0;
    // The frame's draw and slice, then a picture's draw in the middle of the frame: that frame
    // has no room left.
    QTest::newRow("a draw in the middle of a frame") << Spans{{0, 3}, {3, 9}, {12, 14}} << 14.0 << 2.0 << 0.0;
    // The same draw 16 ms after the frame's: the frame's work leaves the stretch as the slice
    // runs, and it gets what a frame of its own would.
    QTest::newRow("a draw a frame's length after the frame's")
        << Spans{{0, 3}, {3, 9}, {16, 18}} << 18.0 << 2.0 << 8.0;
    QTest::newRow("past work leaving the stretch") << Spans{{-10, -7}, {-7, -1}} << 0.0 << 3.0 << 0.0;
    QTest::newRow("past work partly gone") << Spans{{-10, -7}, {-7, -1}} << 10.0 << 3.0 << 9.0;
    // Slices one after the other with a short pause: each gets the whole budget again.
    QTest::newRow("idle slices") << Spans{{-16, -4}} << 0.0 << 0.0 << 12.0;
    QTest::newRow("more than the budget done") << Spans{{-10, 3}} << 3.0 << 0.0 << 0.0;
    QTest::newRow("overlapping spans count once") << Spans{{0, 4}, {2, 6}} << 6.0 << 0.0 << 6.0;
    QTest::newRow("work long gone") << Spans{{-100, -90}} << 0.0 << 3.0 << 9.0;
}

void tst_FrameWorkWindow::room()
{
    QFETCH(Spans, done);
    QFETCH(double, nowMs);
    QFETCH(double, followingMs);
    QFETCH(double, roomMs);

    const FrameWorkWindow window = windowWith(done);
    QCOMPARE(window.room(ns(nowMs), ns(followingMs)), ns(roomMs));
}

void tst_FrameWorkWindow::workBefore_data()
{
    QTest::addColumn<Spans>("done");
    QTest::addColumn<double>("nowMs");
    QTest::addColumn<double>("workMs");

    QTest::newRow("none") << Spans{} << 0.0 << 0.0;
    QTest::newRow("all within the stretch") << Spans{{0, 3}, {3, 9}} << 10.0 << 9.0;
    QTest::newRow("a span cut by the stretch's start") << Spans{{0, 3}, {3, 9}} << 20.0 << 5.0;
    QTest::newRow("a span not over yet") << Spans{{0, 3}, {5, 9}} << 7.0 << 5.0;
    QTest::newRow("overlapping spans count once") << Spans{{0, 4}, {2, 6}} << 6.0 << 6.0;
    QTest::newRow("a span wholly inside the one before") << Spans{{0, 6}, {2, 4}} << 6.0 << 6.0;
}

void tst_FrameWorkWindow::workBefore()
{
    QFETCH(Spans, done);
    QFETCH(double, nowMs);
    QFETCH(double, workMs);

    QCOMPARE(windowWith(done).workBefore(ns(nowMs)), ns(workMs));
}

QTEST_APPLESS_MAIN(tst_FrameWorkWindow)
#include "tst_frameworkwindow.moc"
