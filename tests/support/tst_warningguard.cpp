// Which warnings fail a test: all but Qt's note on its own animation timer and what the test
// allows.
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

    // A test that allows notes of its own (the recorder's failures, the offscreen platform's)
    // still lets Qt's note through, and nothing but what it allows.
    void allowsWhatTheTestAllows_data()
    {
        QTest::addColumn<QString>("allowed");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<bool>("fails");
        const QString recorder = QStringLiteral("Recording failed|") + offscreenPlatformNotes();
        QTest::newRow("Qt's note, offscreen notes allowed") << offscreenPlatformNotes() << qtAnimationTimerNote() << false;
        QTest::newRow("Qt's note, the recorder's notes allowed") << recorder << qtAnimationTimerNote() << false;
        QTest::newRow("raise") << offscreenPlatformNotes() << QStringLiteral("This plugin does not support raise()") << false;
        QTest::newRow("keyboard grab") << offscreenPlatformNotes()
                                       << QStringLiteral("This plugin does not support grabbing the keyboard") << false;
        QTest::newRow("an offscreen note with more after it")
            << offscreenPlatformNotes() << QStringLiteral("This plugin does not support raise() twice") << true;
        QTest::newRow("another offscreen note") << offscreenPlatformNotes()
                                                << QStringLiteral("This plugin does not support propagateSizeHints()") << true;
        QTest::newRow("a recording failure") << recorder << QStringLiteral("Recording failed: the disk is full") << false;
        QTest::newRow("a recording failure, not allowed") << offscreenPlatformNotes()
                                                          << QStringLiteral("Recording failed: the disk is full") << true;
        QTest::newRow("the code's warning") << recorder << QStringLiteral("qrc:/qt/qml/Vorla/Recording/Panel.qml:3: TypeError")
                                            << true;
    }

    void allowsWhatTheTestAllows()
    {
        QFETCH(QString, allowed);
        QFETCH(QString, warning);
        QFETCH(bool, fails);
        const QRegularExpression rule = unexpectedWarning(allowed);
        QVERIFY2(rule.isValid(), qPrintable(rule.errorString()));
        QCOMPARE(rule.match(warning).hasMatch(), fails);
    }
};

QTEST_MAIN(TestWarningGuard)
#include "tst_warningguard.moc"
