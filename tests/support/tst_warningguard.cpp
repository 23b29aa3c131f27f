// Which warnings fail a test: all but Qt's note on its own animation timer.
#include "QmlTestHelper.h"
#include "WarningGuard.h"

#include <QTest>

class TestWarningGuard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failsOnAllButQtsNote_data()
    {
        QTest::addColumn<QString>("warning");
        QTest::addColumn<bool>("fails");
        QTest::newRow("the code's warning") << QStringLiteral("qrc:/qt/qml/Vorla/UiKit/ShellButton.qml:12: TypeError") << true;
        QTest::newRow("an empty warning") << QString() << true;
        QTest::newRow("Qt's note") << qtAnimationTimerNote() << false;
        QTest::newRow("Qt's note with more after it") << qtAnimationTimerNote() + QStringLiteral(" (and more)") << true;
        QTest::newRow("Qt's note after something else") << QStringLiteral("Before: ") + qtAnimationTimerNote() << true;
    }

    void failsOnAllButQtsNote()
    {
        QFETCH(QString, warning);
        QFETCH(bool, fails);
        QCOMPARE(unexpectedWarning().match(warning).hasMatch(), fails);

        QmlTestHelper qml;
        if (fails) // passed on to QTest's own handler; Qt's note is not
            QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        qWarning("%s", qPrintable(warning));
        QCOMPARE(qml.warnings(), fails ? QStringList{warning} : QStringList());
    }
};

QTEST_MAIN(TestWarningGuard)
#include "tst_warningguard.moc"
