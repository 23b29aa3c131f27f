#pragma once

#include "WindowRouter.h"

#include <QHash>
#include <QPointer>
#include <QVariantMap>

#include <functional>

class QQmlComponent;
class QQmlEngine;
class QQuickWindow;

// The window router of the running application: each identifier names a QML window root of
// the Vorla.App module, created on first open with the initial properties its provider gives
// (the objects the application owns). A closed window is destroyed; opening it again builds
// a new one, while the stores it showed keep their state.
class QmlWindowRouter final : public WindowRouter
{
    Q_OBJECT

public:
    using PropertiesProvider = std::function<QVariantMap()>;

    explicit QmlWindowRouter(QQmlEngine *engine, QObject *parent = nullptr);
    ~QmlWindowRouter() override;

    // `typeName` is a window type of the Vorla.App module. A window already open under
    // `identifier` stays and is given the new provider's properties: the first window shows
    // before the objects it presents exist, and receives them here.
    void registerWindow(const QString &identifier, const QString &typeName, PropertiesProvider properties);

    void openWindow(const QString &identifier) override;
    void dismissWindow(const QString &identifier) override;
    bool isWindowOpen(const QString &identifier) const override;
    bool hasVisibleWindows() const override;
    void activateApplication() override;
    void destroyWindows() override;

    QQuickWindow *window(const QString &identifier) const;

    // Compiles the window type `typeName` now (with everything it imports), so that a later
    // open only builds the objects: run while the app waits for something else, such as the
    // local service.
    void prepareWindow(const QString &typeName);
    // Starts compiling the window type `typeName` on the QML loader thread and returns, so that
    // the calling thread can do other work meanwhile; the next open or prepareWindow() of the
    // type only waits for what is left of it. The first call waits until Qt's own modules are
    // imported, which needs the calling thread.
    void startPreparingWindow(const QString &typeName);

Q_SIGNALS:
    // A window root was built (before it is shown), for connections to its signals.
    void windowCreated(const QString &identifier, QQuickWindow *window);

private:
    struct Entry
    {
        QString typeName;
        PropertiesProvider properties;
        QPointer<QQuickWindow> window;
    };

    QQuickWindow *create(const QString &identifier, Entry &entry);
    void importQtModules();
    QQmlComponent *component(const QString &typeName);
    void forget(const QString &identifier);
    static void raise(QQuickWindow *window);

    QQmlEngine *m_engine;
    bool m_importedQtModules = false;
    QHash<QString, Entry> m_entries;
    QHash<QString, QQmlComponent *> m_components; // compiled window types, children of the router
    QHash<QString, QQmlComponent *> m_compiling;  // window types compiling in the background
};
