#include "AppInfo.h"
#include "DarkAppearance.h"
#include "QmlEngineSetup.h"

#include <QApplication>
#include <QQmlApplicationEngine>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QLatin1String(AppInfo::applicationName));
    QApplication::setOrganizationName(QLatin1String(AppInfo::organizationName));
    QApplication::setOrganizationDomain(QLatin1String(AppInfo::organizationDomain));
    QApplication::setApplicationVersion(AppInfo::version());
    QApplication::setDesktopFileName(QLatin1String(AppInfo::bundleIdentifier));
    DarkAppearance::apply();

    QQmlApplicationEngine engine;
    QmlEngineSetup::configure(engine);
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.loadData("import Vorla.App\nOnboardingWindow { visible: true }\n",
                    QUrl(QStringLiteral("qrc:/vorla/main.qml")));
    return QApplication::exec();
}
