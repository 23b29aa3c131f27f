#include "QmlTestHelper.h"

#include "QmlEngineSetup.h"
#include "WarningGuard.h"

#include <QMutex>
#include <QQmlComponent>
#include <QQmlError>

namespace {

QMutex g_mutex;
QStringList g_messages;
QStringList g_expectedMessages;
QStringList g_toleratedMessages{qtAnimationTimerNote()};
QtMessageHandler g_previous = nullptr;
int g_activeHelpers = 0;

void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
        QMutexLocker lock(&g_mutex);
        if (g_toleratedMessages.contains(message))
            return;
        if (!g_expectedMessages.removeOne(message))
            g_messages.append(message);
    }
    if (g_previous)
        g_previous(type, context, message);
}

QObject *create(QQmlEngine &engine, QQmlComponent &component, const QVariantMap &properties)
{
    if (component.isError()) {
        for (const QQmlError &error : component.errors())
            collect(QtCriticalMsg, {}, error.toString());
        return nullptr;
    }
    QObject *object = component.createWithInitialProperties(properties, engine.rootContext());
    if (!object) {
        for (const QQmlError &error : component.errors())
            collect(QtCriticalMsg, {}, error.toString());
    }
    return object;
}

} // namespace

QmlTestHelper::QmlTestHelper()
{
    {
        QMutexLocker lock(&g_mutex);
        if (g_activeHelpers++ == 0) {
            g_messages.clear();
            g_previous = qInstallMessageHandler(collect);
        }
    }
    m_engine = std::make_unique<QQmlEngine>();
    QmlEngineSetup::configure(*m_engine);
    m_engine->setOutputWarningsToStandardError(false);
    QObject::connect(m_engine.get(), &QQmlEngine::warnings, [](const QList<QQmlError> &errors) {
        for (const QQmlError &error : errors)
            collect(QtWarningMsg, {}, error.toString());
    });
}

QmlTestHelper::~QmlTestHelper()
{
    m_roots.clear();
    m_engine.reset();
    QMutexLocker lock(&g_mutex);
    if (--g_activeHelpers == 0)
        qInstallMessageHandler(g_previous);
}

QObject *QmlTestHelper::loadUrl(const QUrl &url, const QVariantMap &initialProperties)
{
    QQmlComponent component(m_engine.get(), url);
    QObject *object = create(*m_engine, component, initialProperties);
    if (object)
        m_roots.emplace_back(object);
    return object;
}

QObject *QmlTestHelper::loadModuleType(const QString &uri, const QString &typeName,
                                       const QVariantMap &initialProperties)
{
    const QString source = QStringLiteral("import %1\n%2 {}\n").arg(uri, typeName);
    return loadData(source.toUtf8(), initialProperties);
}

QObject *QmlTestHelper::loadData(const QByteArray &qml, const QVariantMap &initialProperties)
{
    QQmlComponent component(m_engine.get());
    component.setData(qml, QUrl(QStringLiteral("qrc:/test/Inline.qml")));
    QObject *object = create(*m_engine, component, initialProperties);
    if (object)
        m_roots.emplace_back(object);
    return object;
}

void QmlTestHelper::expectWarning(const QString &message)
{
    QMutexLocker lock(&g_mutex);
    g_expectedMessages.append(message);
}

void QmlTestHelper::tolerate(const QString &message)
{
    QMutexLocker lock(&g_mutex);
    if (!g_toleratedMessages.contains(message))
        g_toleratedMessages.append(message);
}

QStringList QmlTestHelper::warnings() const
{
    QMutexLocker lock(&g_mutex);
    return g_messages;
}
