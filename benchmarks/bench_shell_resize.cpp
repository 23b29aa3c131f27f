// Resizing the main window across its width range with 5,000 designs in the library store:
// the time of each frame (layout of the rail, band and columns, then a software render), and
// the longest.
//
//   QT_QPA_PLATFORM=offscreen bench_shell_resize [designs] [grab]
//
// The window draws each frame as on screen (WindowFrame::draw), into a backing store that each
// new size makes afresh; "grab" draws it with grabWindow() instead, as this benchmark did
// before, which also copies the whole window into memory of its own every frame.
#include "BenchmarkReport.h"
#include "LibraryStore.h"
#include "LibraryViewModel.h"
#include "QmlEngineSetup.h"
#include "WindowFrame.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    const int designs = argc > 1 ? QByteArray(argv[1]).toInt() : 5000;
    const bool grab = argc > 2 && QByteArray(argv[2]) == "grab";

    LibraryStore store;
    QList<Sample> samples;
    samples.reserve(designs);
    for (int i = 0; i < designs; ++i) {
        Sample sample;
        sample.id = QUuid::createUuid();
        sample.name = QStringLiteral("Design %1").arg(i);
        samples.append(sample);
    }
    store.setSamples(samples);

    QQmlEngine engine;
    QmlEngineSetup::configure(engine);
    QQmlComponent component(&engine);
    component.setData("import Vorla.App\nLibraryView {}\n", QUrl(QStringLiteral("qrc:/bench/Shell.qml")));
    QObject *object = component.createWithInitialProperties({{QStringLiteral("libraryStore"), QVariant::fromValue(&store)}});
    auto *root = qobject_cast<QQuickItem *>(object);
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 2;
    }
    QQuickWindow view;
    root->setParentItem(view.contentItem());
    QObject::connect(&view, &QQuickWindow::widthChanged, root, [&] { root->setSize(view.size()); });
    QObject::connect(&view, &QQuickWindow::heightChanged, root, [&] { root->setSize(view.size()); });
    view.resize(1060, 700);
    root->setSize(view.size());
    view.show();
    QCoreApplication::processEvents(); // the window is exposed, as on screen, and draws itself
    auto *model = root->property("viewModel").value<LibraryViewModel *>();
    if (model)
        model->select(SidebarItem::library);
    view.grabWindow(); // first frame: loading, not layout

    qint64 longest = 0;
    qint64 total = 0;
    int frames = 0;
    QElapsedTimer timer;
    for (int pass = 0; pass < 3; ++pass) {
        for (int width = 760; width <= 1900; width += 12) {
            if (model && width == 1300)
                model->toggleSidebar();
            timer.start();
            view.resize(width, 720);
            if (grab)
                view.grabWindow();
            else
                WindowFrame::draw(view);
            const qint64 ns = timer.nsecsElapsed();
            longest = std::max(longest, ns);
            total += ns;
            ++frames;
        }
    }
    std::printf("frames: %d, mean %.2f ms, longest %.2f ms (budget 16 ms)\n", frames, total / 1e6 / frames,
                longest / 1e6);
    BenchmarkReport::result(QStringLiteral("bench_shell_resize"),
                            QStringLiteral("mean %1, longest %2 of %3 frames")
                                .arg(BenchmarkReport::ms(total / 1e6 / frames), BenchmarkReport::ms(longest / 1e6))
                                .arg(frames),
                            QStringLiteral("longest <= 16 ms"), longest <= 16'000'000);
    return longest > 16'000'000 ? 1 : 0;
}
