#include "AppFixture.h"
#include "QmlTestHelper.h"
#include "RecordingWindowRouter.h"

#include <QQuickItem>
#include <QTest>

using namespace AppTest;

namespace {

// The gate as the library window builds it, on its own window router.
const QByteArray gateQml = "import QtQuick\nimport Vorla.LibraryUi\n"
                           "AuthenticatedLibraryGate {\n"
                           "  property QtObject router\n"
                           "  width: 400; height: 300\n"
                           "  openWindow: identifier => router.openWindow(identifier)\n"
                           "  dismissWindow: identifier => router.dismissWindow(identifier)\n"
                           "  content: Component { Rectangle { objectName: \"content\" } }\n"
                           "}\n";

QString shownName(QObject *gate)
{
    auto *content = gate->property("contentItem").value<QQuickItem *>();
    if (content)
        return content->objectName();
    const QList<QQuickItem *> items = gate->findChildren<QQuickItem *>();
    for (QQuickItem *item : items) {
        if (item->objectName() == u"bootstrapLabel" || item->objectName() == u"signedOutLabel")
            return item->objectName();
    }
    return {};
}

} // namespace

class TestLibraryGate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Signing out while the content shows closes the library window, then opens onboarding.
    void signingOutSwapsTheWindows()
    {
        AppFixture f(true);
        QmlTestHelper qml;
        RecordingWindowRouter router;
        QObject *gate = qml.loadData(gateQml, {{"authManager", QVariant::fromValue(f.app->authManager())},
                                               {"router", QVariant::fromValue(&router)}});
        QVERIFY2(gate, qPrintable(qml.warnings().join('\n')));
        QCOMPARE(shownName(gate), QStringLiteral("bootstrapLabel"));

        QVERIFY(f.enterPhase(Phase::ready));
        QCOMPARE(shownName(gate), QStringLiteral("content"));
        QVERIFY(router.requests().isEmpty());

        const auto done = AccountTest::launch(f.app->authManager()->signOut());
        QTRY_COMPARE(f.app->authManager()->phase(), Phase::signedOut);
        QCOMPARE(router.requests(), (QStringList{"dismiss:library", "open:onboarding"}));
        QCOMPARE(shownName(gate), QStringLiteral("signedOutLabel"));
        QVERIFY(!gate->property("contentItem").value<QQuickItem *>());
        QTRY_VERIFY(*done);
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }

    // A gate first shown signed out says so and opens or closes nothing.
    void signedOutFromTheStartStaysPut()
    {
        AppFixture f;
        QVERIFY(f.enterPhase(Phase::signedOut));
        QmlTestHelper qml;
        RecordingWindowRouter router;
        QObject *gate = qml.loadData(gateQml, {{"authManager", QVariant::fromValue(f.app->authManager())},
                                               {"router", QVariant::fromValue(&router)}});
        QVERIFY2(gate, qPrintable(qml.warnings().join('\n')));
        QCOMPARE(shownName(gate), QStringLiteral("signedOutLabel"));
        QCoreApplication::processEvents();
        QVERIFY(router.requests().isEmpty());
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }
};

QTEST_MAIN(TestLibraryGate)
#include "tst_librarygate.moc"
