// Dragging a selection across a 3840 × 2160 frozen screen in the capture overlay: the time of
// each frame (the overlay's drawing, then the software renderer's), and the longest.
// Target: 16 ms.
//
//   QT_QPA_PLATFORM=offscreen bench_overlay_drag [steps]
#include "BenchmarkReport.h"
#include "CaptureOverlayPanel.h"
#include "QmlEngineSetup.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

// A busy screen: bands of colour with text, so that nothing is flat.
QImage screenImage(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int y = 0; y < size.height(); y += 40)
        painter.fillRect(0, y, size.width(), 40, QColor::fromHsv((y / 40 * 23) % 360, 90, 200));
    painter.setPen(Qt::black);
    for (int y = 30; y < size.height(); y += 80)
        painter.drawText(20, y, QStringLiteral("The quick brown fox jumps over the lazy dog ").repeated(30));
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    const int steps = argc > 1 ? QByteArray(argv[1]).toInt() : 120;
    const QSize screen(3840, 2160);

    const QImage frozen = screenImage(screen);
    QQmlEngine engine;
    QmlEngineSetup::configure(engine);
    QQmlComponent component(&engine);
    component.setData("import Vorla.Capture\nCaptureRegionSelector {}\n", QUrl(QStringLiteral("qrc:/bench/Overlay.qml")));
    if (component.isError()) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 2;
    }
    CaptureOverlayPanel panel(FrozenDisplay{nullptr, frozen}); // not shown: the view's keyboard owner
    std::unique_ptr<QObject> object(component.createWithInitialProperties(
        {{QStringLiteral("panel"), QVariant::fromValue(&panel)}, {QStringLiteral("frozenImage"), frozen}}));
    auto *view = qobject_cast<QQuickItem *>(object.get());
    if (!view) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 2;
    }
    QQuickWindow window;
    window.resize(screen);
    view->setParentItem(window.contentItem());
    view->setSize(screen);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 2;

    QElapsedTimer timer;
    qint64 frameStart = 0;
    QList<qint64> frames;
    QObject::connect(&window, &QQuickWindow::beforeSynchronizing, &window,
                     [&] { frameStart = timer.nsecsElapsed(); }, Qt::DirectConnection);
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window,
                     [&] { frames.append(timer.nsecsElapsed() - frameStart); }, Qt::DirectConnection);
    timer.start();
    // The first frame prepares the images; the pointer comes in and the drag begins.
    QTest::mouseMove(&window, QPoint(200, 200));
    if (!QTest::qWaitFor([&] { return !frames.isEmpty(); })) {
        std::fprintf(stderr, "no frames drawn\n");
        return 2;
    }
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(200, 200));
    QTest::qWaitFor([&] { return frames.size() >= 2; });
    frames.clear();

    for (int i = 1; i <= steps; ++i) {
        const QPoint to(200 + (3500 * i) / steps, 200 + (1800 * i) / steps);
        const qsizetype before = frames.size();
        QTest::mouseMove(&window, to);
        QTest::qWaitFor([&] { return frames.size() > before; });
    }
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(3700, 2000));

    if (frames.isEmpty()) {
        std::fprintf(stderr, "no frames drawn\n");
        return 2;
    }
    const auto longestFrame = std::max_element(frames.cbegin(), frames.cend());
    const qint64 longest = *longestFrame;
    qint64 total = 0;
    for (const qint64 ns : std::as_const(frames))
        total += ns;
    std::printf("frames: %lld, mean %.2f ms, longest %.2f ms at frame %lld (budget 16 ms)\n",
                qlonglong(frames.size()), total / 1e6 / frames.size(), longest / 1e6,
                qlonglong(longestFrame - frames.cbegin()));
    BenchmarkReport::result(QStringLiteral("bench_overlay_drag"),
                            QStringLiteral("mean %1, longest %2 of %3 frames")
                                .arg(BenchmarkReport::ms(total / 1e6 / frames.size()), BenchmarkReport::ms(longest / 1e6))
                                .arg(frames.size()),
                            QStringLiteral("longest <= 16 ms"), longest <= 16'000'000);
    return longest > 16'000'000 ? 1 : 0;
}
