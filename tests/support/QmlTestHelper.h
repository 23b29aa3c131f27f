#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantMap>

#include <memory>

// Loads QML offscreen for a test and collects every warning or error the engine (or QML
// code through console.warn / console.error) reports while it lives.
//
//   QmlTestHelper qml;
//   QObject *root = qml.loadModuleType("Vorla.App", "OnboardingWindow", {{"title", "x"}});
//   QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
class QmlTestHelper
{
public:
    QmlTestHelper();
    ~QmlTestHelper();

    QQmlEngine &engine() { return *m_engine; }

    QObject *loadUrl(const QUrl &url, const QVariantMap &initialProperties = {});
    QObject *loadModuleType(const QString &uri, const QString &typeName,
                            const QVariantMap &initialProperties = {});
    QObject *loadData(const QByteArray &qml, const QVariantMap &initialProperties = {});

    // Every warning and error seen so far (loading, bindings, console.warn/error).
    QStringList warnings() const;
    // The next warning with exactly this text is one the test causes on purpose: it is not
    // collected.
    static void expectWarning(const QString &message);
    // Every message with exactly this text, from now on for the whole program, is the test
    // computer's own rather than the code's (e.g. a platform plugin that cannot do something):
    // it is neither collected nor passed on to the test's handler. Qt's own note on its
    // animation timer (WarningGuard.h) is tolerated from the start.
    static void tolerate(const QString &message);

private:
    std::unique_ptr<QQmlEngine> m_engine;
    std::vector<std::unique_ptr<QObject>> m_roots;
};
