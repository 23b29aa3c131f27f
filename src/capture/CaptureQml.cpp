#include "CaptureQml.h"

#include "CaptureLog.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace CaptureQml {

QQmlComponent *component(QQmlEngine *engine, const char *typeName, QObject *parent)
{
    auto *component = new QQmlComponent(engine, parent);
    component->setData(QByteArrayLiteral("import Vorla.Capture\n") + typeName + QByteArrayLiteral(" {}\n"),
                       QUrl(QStringLiteral("qrc:/vorla/capture/%1.qml").arg(QLatin1String(typeName))));
    if (component->isError()) {
        qCWarning(lcCapture, "%s could not be loaded: %s", typeName, qUtf8Printable(component->errorString()));
        delete component;
        return nullptr;
    }
    return component;
}

QQuickWindow *createWindow(QQmlEngine *engine, const char *typeName, const QVariantMap &properties)
{
    QQmlComponent *loaded = component(engine, typeName, nullptr);
    if (!loaded)
        return nullptr;
    QObject *object = loaded->createWithInitialProperties(properties);
    auto *window = qobject_cast<QQuickWindow *>(object);
    if (!window) {
        qCWarning(lcCapture, "%s could not be built: %s", typeName, qUtf8Printable(loaded->errorString()));
        delete object;
    } else {
        QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    }
    delete loaded;
    return window;
}

} // namespace CaptureQml
