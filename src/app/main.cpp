#include "AppInfo.h"
#include "DarkAppearance.h"
#include "QmlEngineSetup.h"
#include "SingleInstance.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QLatin1String(AppInfo::applicationName));
    QApplication::setOrganizationName(QLatin1String(AppInfo::organizationName));
    QApplication::setOrganizationDomain(QLatin1String(AppInfo::organizationDomain));
    QApplication::setApplicationVersion(AppInfo::version());
    QApplication::setDesktopFileName(QLatin1String(AppInfo::bundleIdentifier));

    // A second launch (the browser opening a "vorla://" link, or the user starting the app
    // again) hands its arguments to the running instance and ends here.
    SingleInstance instance;
    if (!instance.claim(QApplication::arguments().mid(1)))
        return 0;

    DarkAppearance::apply();

    QQmlApplicationEngine engine;
    QmlEngineSetup::configure(engine);
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.loadData("import Vorla.App\nOnboardingWindow { visible: true }\n",
                    QUrl(QStringLiteral("qrc:/vorla/main.qml")));
    QObject::connect(&instance, &SingleInstance::messageReceived, &engine, [&engine] {
        for (QObject *root : engine.rootObjects()) {
            if (auto *window = qobject_cast<QWindow *>(root)) {
                window->show();
                window->raise();
                window->requestActivate();
            }
        }
    });
    return QApplication::exec();
}
