// Cold start of the app on its own local service, to the first frame of the onboarding
// window, against an empty Qt Quick window started the same way (target: at most 2.5×); and,
// as a figure, to the window having the application's objects. Each start is a fresh process
// with fresh XDG folders: the service makes its database, secret and demo community as on a
// first launch.
//
//   QT_QPA_PLATFORM=offscreen bench_cold_start [runs]   (9 runs by default: a start of the empty
//   window alone varies by a third from one run to the next)
#include "AppLaunch.h"
#include "BenchmarkReport.h"
#include "LocalServiceLauncher.h"
#include "QmlEngineSetup.h"
#include "QmlWindowRouter.h"
#include "UserDefaults.h"
#include "VorlaApp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

void reportFrame(QQuickWindow *window)
{
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
        std::printf("frame\n");
        std::fflush(stdout);
    }, Qt::SingleShotConnection);
}

int emptyWindow(QApplication &app)
{
    QQuickWindow window;
    window.resize(1060, 720);
    reportFrame(&window);
    window.show();
    return app.exec();
}

// As the app starts (AppLaunch, as in main): the engine, the window router and the local
// service at once, the onboarding window shown meanwhile, the application object once the
// service answers. "ready" follows when the window has the application's objects.
struct Interface
{
    QQmlEngine engine;
    bool ready = (QmlEngineSetup::configure(engine), true);
    QmlWindowRouter windows{&engine};
};

struct OnboardingRun
{
    QmlWindowRouter &windows;
    VorlaApp vorla{&windows};
};

int appWindow(QApplication &app)
{
    LocalServiceLauncher::Options options = LocalServiceLauncher::defaultOptions();
    options.program = QStringLiteral(VORLA_SERVICE_PROGRAM);
    Interface ui;
    AppLaunch launch(&ui.windows, UserDefaults::standard());
    std::unique_ptr<OnboardingRun> run;
    QObject::connect(&ui.windows, &QmlWindowRouter::windowCreated, &app,
                     [](const QString &, QQuickWindow *window) { reportFrame(window); });
    QObject::connect(&launch, &AppLaunch::backendReady, &app, [&](const QString &problem) {
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(problem));
            QCoreApplication::exit(1);
            return;
        }
        run = std::make_unique<OnboardingRun>(ui.windows);
        run->windows.registerWindow(QLatin1String(WindowRouter::onboardingWindow), QStringLiteral("OnboardingWindow"),
                                    [&run] { return run->vorla.onboardingWindowProperties(); });
        run->windows.openWindow(QLatin1String(WindowRouter::onboardingWindow));
        std::printf("ready\n");
        std::fflush(stdout);
    });
    launch.start(options);
    const int code = app.exec();
    run.reset();
    return code;
}

struct StartTimes
{
    double firstFrame = 0;
    double ready = 0; // the onboarding window with the application's objects (the app only)
};

// Milliseconds from starting a child to its first frame, and to its "ready" line when `mode`
// prints one.
StartTimes timeToFirstFrame(const QString &mode)
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        environment.insert(QLatin1String(name), home.filePath(QLatin1String(name)));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.remove(QStringLiteral("VORLA_BACKEND_URL"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({QStringLiteral("--child"), mode});
    const bool waitsForReady = mode == QLatin1String("app");
    QElapsedTimer timer;
    timer.start();
    child.start();
    StartTimes times;
    QByteArray output;
    while (child.waitForReadyRead(30000)) {
        output += child.readAll();
        const double now = timer.nsecsElapsed() / 1e6;
        if (times.firstFrame == 0 && output.contains("frame"))
            times.firstFrame = now;
        if (times.ready == 0 && output.contains("ready"))
            times.ready = now;
        if (times.firstFrame > 0 && (!waitsForReady || times.ready > 0))
            break;
    }
    child.terminate();
    if (!child.waitForFinished(5000))
        child.kill();
    return times;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 2 && QByteArray(argv[1]) == "--child") {
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Vorla"));
        QApplication::setOrganizationName(QStringLiteral("Vorla"));
        return QByteArray(argv[2]) == "app" ? appWindow(app) : emptyWindow(app);
    }
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    std::vector<double> empty;
    std::vector<double> vorla;
    std::vector<double> ready;
    for (int run = 0; run < runs; ++run) {
        empty.push_back(timeToFirstFrame(QStringLiteral("empty")).firstFrame);
        const StartTimes app = timeToFirstFrame(QStringLiteral("app"));
        vorla.push_back(app.firstFrame);
        ready.push_back(app.ready);
    }
    const double ratio = median(vorla) / median(empty);
    constexpr double target = 2.5;
    std::printf("empty Qt Quick window: %.0f ms; onboarding window on the local service: %.0f ms; ratio %.2f (target <= %.1f) %s\n",
                median(empty), median(vorla), ratio, target, ratio <= target ? "ok" : "SLOW");
    BenchmarkReport::anchor(QStringLiteral("bench_cold_start empty window"), BenchmarkReport::ms(median(empty)),
                            QStringLiteral("an empty Qt Quick window started the same way"));
    std::printf("onboarding window with the application's objects (local service answered): %.0f ms = %.2fx the empty window\n",
                median(ready), median(ready) / median(empty));
    BenchmarkReport::figure(QStringLiteral("bench_cold_start onboarding window ready for input"),
                            QStringLiteral("%1 = %2× the empty window")
                                .arg(BenchmarkReport::ms(median(ready)))
                                .arg(median(ready) / median(empty), 0, 'f', 2));
    BenchmarkReport::result(QStringLiteral("bench_cold_start onboarding window"),
                            QStringLiteral("%1 = %2× the empty window").arg(BenchmarkReport::ms(median(vorla))).arg(ratio, 0, 'f', 2),
                            QStringLiteral("<= 2.5× the empty window"), ratio <= target);
    return ratio <= target ? 0 : 2;
}
