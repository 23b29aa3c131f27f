#include "CaptureQml.h"

#include "CaptureLog.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace CaptureQml {

QQmlComponent *component(QQmlEngine *engine, const char *typeName, QObject *parent, const char *module)
{
    auto *component = new QQmlComponent(engine, parent);
    const QByteArray source = QByteArrayLiteral("import ") + module + '\n' + typeName + QByteArrayLiteral(" {}\n");
    component->setData(source, QUrl(QStringLiteral("qrc:/vorla/%1/%2.qml")
                                        .arg(QString::fromLatin1(module).section(QLatin1Char('.'), 1).toLower(),
                                             QLatin1String(typeName))));
    if (component->isError()) {
        qCWarning(lcCapture, "%s could not be loaded: %s", typeName, qUtf8Printable(component->errorString()));
        delete component;
        return nullptr;
    }
    return component;
}

QQuickWindow *createWindow(QQmlEngine *engine, const char *typeName, const QVariantMap &properties,
                           const char *module)
{
    QQmlComponent *loaded = component(engine, typeName, nullptr, module);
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
