#include "QmlWindowRouter.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalBlocker>

#include <utility>

Q_LOGGING_CATEGORY(lcWindows, "vorla.app.windows")

QmlWindowRouter::QmlWindowRouter(QQmlEngine *engine, QObject *parent)
    : WindowRouter(parent)
    , m_engine(engine)
{
}

QmlWindowRouter::~QmlWindowRouter()
{
    destroyWindows();
}

void QmlWindowRouter::destroyWindows()
{
    const QSignalBlocker quiet(this);
    for (Entry &entry : m_entries) {
        QQuickWindow *window = entry.window;
        entry.window = nullptr;
        delete window;
    }
}

void QmlWindowRouter::registerWindow(const QString &identifier, const QString &typeName,
                                     PropertiesProvider properties)
{
    Entry &entry = m_entries[identifier];
    entry.typeName = typeName;
    entry.properties = std::move(properties);
    if (!entry.window || !entry.properties)
        return;
    const QVariantMap values = entry.properties();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        entry.window->setProperty(qPrintable(it.key()), it.value());
}

void QmlWindowRouter::openWindow(const QString &identifier)
{
    auto it = m_entries.find(identifier);
    if (it == m_entries.end()) {
        qCWarning(lcWindows, "No window is known as \"%s\".", qUtf8Printable(identifier));
        return;
    }
    if (QQuickWindow *open = it->window; open && open->isVisible()) {
        raise(open);
        return;
    }
    QQuickWindow *window = it->window ? it->window.data() : create(identifier, *it);
    if (!window)
        return;
    window->show();
    raise(window);
    Q_EMIT windowAppeared(identifier);
}

void QmlWindowRouter::dismissWindow(const QString &identifier)
{
    const auto it = m_entries.constFind(identifier);
    if (it == m_entries.cend() || !it->window)
        return;
    it->window->close(); // the visibility change forgets it
}

bool QmlWindowRouter::isWindowOpen(const QString &identifier) const
{
    const auto it = m_entries.constFind(identifier);
    return it != m_entries.cend() && it->window && it->window->isVisible();
}

bool QmlWindowRouter::hasVisibleWindows() const
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWindow *window) {
        return window->isVisible() && window->type() != Qt::Popup && window->type() != Qt::ToolTip;
    });
}

void QmlWindowRouter::activateApplication()
{
    for (const Entry &entry : std::as_const(m_entries)) {
        if (entry.window && entry.window->isVisible()) {
            raise(entry.window);
            return;
        }
    }
}

QQuickWindow *QmlWindowRouter::window(const QString &identifier) const
{
    const auto it = m_entries.constFind(identifier);
    return it == m_entries.cend() ? nullptr : it->window.data();
}

void QmlWindowRouter::prepareWindow(const QString &typeName)
{
    component(typeName);
}

void QmlWindowRouter::startPreparingWindow(const QString &typeName)
{
    if (m_components.contains(typeName) || m_compiling.contains(typeName))
        return;
    importQtModules();
    // The window type's own file, as the module's type resolves it: the loader thread compiles
    // it with everything it imports, and the window's component later finds all of that done.
    auto *compiling = new QQmlComponent(m_engine, this);
    m_compiling.insert(typeName, compiling);
    compiling->loadUrl(QUrl(QStringLiteral("qrc:/qt/qml/Vorla/App/%1.qml").arg(typeName)), QQmlComponent::Asynchronous);
}

void QmlWindowRouter::importQtModules()
{
    if (std::exchange(m_importedQtModules, true))
        return;
    // The first import of one of Qt's modules in an engine sets the module up on the engine's
    // thread: the loader thread stops until this thread gets to it. Imported here, with this
    // thread waiting for them, the background compile that follows needs nothing more of this
    // thread and goes on to its end however long this thread is busy meanwhile.
    QQmlComponent imports(m_engine);
    imports.setData(QByteArrayLiteral("import QtQuick\nimport QtQuick.Templates as T\nQtObject {}\n"),
                    QUrl(QStringLiteral("qrc:/vorla/windows/QtModules.qml")));
}

QQmlComponent *QmlWindowRouter::component(const QString &typeName)
{
    QQmlComponent *&component = m_components[typeName];
    if (!component) {
        component = new QQmlComponent(m_engine, this);
        component->setData(QByteArrayLiteral("import Vorla.App\n") + typeName.toUtf8() + QByteArrayLiteral(" {}\n"),
                           QUrl(QStringLiteral("qrc:/vorla/windows/%1.qml").arg(typeName)));
        // The background compile has served its purpose: the loader thread finished it before
        // this one (it works through its requests in order).
        if (QQmlComponent *compiling = m_compiling.take(typeName))
            compiling->deleteLater();
    }
    return component;
}

QQuickWindow *QmlWindowRouter::create(const QString &identifier, Entry &entry)
{
    QQmlComponent *component = this->component(entry.typeName);
    const QVariantMap properties = entry.properties ? entry.properties() : QVariantMap();
    QObject *object = component->isReady() ? component->createWithInitialProperties(properties) : nullptr;
    auto *window = qobject_cast<QQuickWindow *>(object);
    if (!window) {
        qCWarning(lcWindows, "The window \"%s\" could not be built: %s", qUtf8Printable(identifier),
                  qUtf8Printable(component->errorString()));
        delete object;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    entry.window = window;
    connect(window, &QWindow::visibleChanged, this, [this, identifier, window](bool visible) {
        if (!visible && window == m_entries.value(identifier).window)
            forget(identifier);
    });
    Q_EMIT windowCreated(identifier, window);
    return window;
}

void QmlWindowRouter::forget(const QString &identifier)
{
    auto it = m_entries.find(identifier);
    if (it == m_entries.end() || !it->window)
        return;
    QQuickWindow *window = it->window;
    it->window = nullptr;
    window->deleteLater();
    Q_EMIT windowDisappeared(identifier);
}

void QmlWindowRouter::raise(QQuickWindow *window)
{
    if (window->windowStates() & Qt::WindowMinimized)
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->raise();
    window->requestActivate();
}
