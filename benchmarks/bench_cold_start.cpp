// Cold start of the app on its own local service, to the first frame of the onboarding
// window, against an empty Qt Quick window started the same way (target: at most 2.5×). Each
// start is a fresh process with fresh XDG folders: the service makes its database, secret and
// demo community as on a first launch.
//
//   QT_QPA_PLATFORM=offscreen bench_cold_start [runs]   (3 runs by default)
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

// As the app starts: the engine and the window router while the service starts, the
// application object once it answers.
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
    LocalServiceLauncher launcher(options, UserDefaults::standard());
    Interface ui;
    std::unique_ptr<OnboardingRun> run;
    QObject::connect(&launcher, &LocalServiceLauncher::started, &app, [&] {
        LocalServiceLauncher::pointEndpointsAt(launcher.announcement()->url, launcher.announcement()->anonKey);
        run = std::make_unique<OnboardingRun>(ui.windows);
        run->windows.registerWindow(QLatin1String(WindowRouter::onboardingWindow), QStringLiteral("OnboardingWindow"),
                                    [&run] { return run->vorla.onboardingWindowProperties(); });
        QObject::connect(&run->windows, &QmlWindowRouter::windowCreated, &app,
                         [](const QString &, QQuickWindow *window) { reportFrame(window); });
        run->windows.openWindow(QLatin1String(WindowRouter::onboardingWindow));
    });
    QObject::connect(&launcher, &LocalServiceLauncher::failed, &app, [](const QString &problem) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        QCoreApplication::exit(1);
    });
    launcher.start();
    ui.windows.prepareWindow(QStringLiteral("OnboardingWindow"));
    const int code = app.exec();
    run.reset();
    return code;
}

// Milliseconds from starting a child to its first frame.
double timeToFirstFrame(const QString &mode)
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
    QElapsedTimer timer;
    timer.start();
    child.start();
    while (child.waitForReadyRead(30000)) {
        if (child.readAll().contains("frame"))
            break;
    }
    const double elapsed = timer.nsecsElapsed() / 1e6;
    child.terminate();
    if (!child.waitForFinished(5000))
        child.kill();
    return elapsed;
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
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    std::vector<double> empty;
    std::vector<double> vorla;
    for (int run = 0; run < runs; ++run) {
        empty.push_back(timeToFirstFrame(QStringLiteral("empty")));
        vorla.push_back(timeToFirstFrame(QStringLiteral("app")));
    }
    const double ratio = median(vorla) / median(empty);
    constexpr double target = 2.5;
    std::printf("empty Qt Quick window: %.0f ms; onboarding window on the local service: %.0f ms; ratio %.2f (target <= %.1f) %s\n",
                median(empty), median(vorla), ratio, target, ratio <= target ? "ok" : "SLOW");
    BenchmarkReport::anchor(QStringLiteral("bench_cold_start empty window"), BenchmarkReport::ms(median(empty)),
                            QStringLiteral("an empty Qt Quick window started the same way"));
    BenchmarkReport::result(QStringLiteral("bench_cold_start onboarding window"),
                            QStringLiteral("%1 = %2× the empty window").arg(BenchmarkReport::ms(median(vorla))).arg(ratio, 0, 'f', 2),
                            QStringLiteral("<= 2.5× the empty window"), ratio <= target);
    return ratio <= target ? 0 : 2;
}
