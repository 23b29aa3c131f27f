#include "PageSnapshot.h"

#include <QFile>
#include <QImage>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

// The snapshot helper itself: where it writes, what it writes, and that a QML warning fails it.
class TestPageSnapshot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesThePageAtItsWindowSize()
    {
        PageSnapshot snapshot(QStringLiteral("support"));
        QVERIFY2(snapshot.loadData("import QtQuick\nRectangle { property color fill: \"red\"; color: fill }\n",
                                   {{"fill", QColor(0, 0, 255)}}, QSize(120, 80)),
                 qPrintable(snapshot.failure()));
        const QString file = snapshot.path(QStringLiteral("Probe"), QStringLiteral("blue"));
        QVERIFY(file.endsWith(QLatin1String("/snapshots/support/Probe-blue.png")));
        QFile::remove(file);
        QVERIFY2(snapshot.write(QStringLiteral("Probe"), QStringLiteral("blue")), qPrintable(snapshot.failure()));

        const QImage image(file);
        QCOMPARE(image.size() / snapshot.window()->devicePixelRatio(), QSize(120, 80));
        QCOMPARE(image.pixelColor(60, 40), QColor(0, 0, 255));
    }

    void opensASheetInItsWindow()
    {
        PageSnapshot snapshot(QStringLiteral("support"));
        QVERIFY2(snapshot.loadData("import Vorla.UiKit\nShellDialog { title: \"Sheet\" }\n", {}, QSize(600, 400)),
                 qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.write(QStringLiteral("Sheet"), QStringLiteral("open")), qPrintable(snapshot.failure()));
        QVERIFY(snapshot.root()->property("opened").toBool());
    }

    void failsOnAQmlWarningWhileLoading()
    {
        PageSnapshot snapshot(QStringLiteral("support"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("missing is not defined")));
        QVERIFY(!snapshot.loadData("import QtQuick\nItem { width: missing.width }\n", {}, QSize(100, 100)));
        QVERIFY2(snapshot.failure().contains(QLatin1String("missing is not defined")), qPrintable(snapshot.failure()));
    }

    // A state set after loading that makes QML warn: the picture of that state is not written.
    void failsOnAQmlWarningOfAState()
    {
        PageSnapshot snapshot(QStringLiteral("support"));
        QVERIFY2(snapshot.loadData("import QtQuick\nItem { property bool late: false; width: late ? nothing.width : 10 }\n",
                                   {}, QSize(100, 100)),
                 qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.write(QStringLiteral("Warning"), QStringLiteral("early")), qPrintable(snapshot.failure()));
        const QString late = snapshot.path(QStringLiteral("Warning"), QStringLiteral("late"));
        QFile::remove(late);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("nothing is not defined")));
        snapshot.root()->setProperty("late", true);
        QVERIFY(!snapshot.write(QStringLiteral("Warning"), QStringLiteral("late")));
        QVERIFY(!QFile::exists(late));
        QVERIFY2(snapshot.failure().contains(QLatin1String("nothing is not defined")), qPrintable(snapshot.failure()));
    }
};

QTEST_MAIN(TestPageSnapshot)
#include "tst_pagesnapshot.moc"
