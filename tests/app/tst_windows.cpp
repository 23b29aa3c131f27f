#include "QmlTestHelper.h"

#include <QQuickWindow>
#include <QTest>

class TestWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onboardingWindowLoadsWithoutWarnings()
    {
        QmlTestHelper qml;
        auto *window = qobject_cast<QQuickWindow *>(qml.loadModuleType("Vorla.App", "OnboardingWindow"));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QCOMPARE(window->title(), QStringLiteral("Welcome to Vorla"));
        QCOMPARE(window->size(), QSize(1060, 720));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }
};

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
