// Where the main window opens: where the user left it, else in the middle of its screen (never
// in the corner the window manager gives a window that names no place).
#include "UserDefaults.h"
#include "WindowFrameMemory.h"

#include <QGuiApplication>
#include <QJsonObject>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

class TestWindowFrameMemory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensWhereItWasLeft_data()
    {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<QRect>("expected"); // x and y of -1: the middle of the screen
        QTest::newRow("nothing stored") << QJsonValue() << QRect(-1, -1, 400, 300);
        QTest::newRow("kept place") << QJsonValue(QJsonObject{{"x", 30}, {"y", 40}, {"width", 500}, {"height", 320}})
                                    << QRect(30, 40, 500, 320);
        QTest::newRow("place on a screen that is gone")
            << QJsonValue(QJsonObject{{"x", 9000}, {"y", 40}, {"width", 500}, {"height", 320}}) << QRect(-1, -1, 500, 320);
        QTest::newRow("too small to keep") << QJsonValue(QJsonObject{{"x", 30}, {"y", 40}, {"width", 50}, {"height", 50}})
                                           << QRect(-1, -1, 400, 300);
    }

    void opensWhereItWasLeft()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(QRect, expected);
        QTemporaryDir dir;
        UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
        if (!stored.isNull())
            defaults.setValue(QStringLiteral("frame"), stored);
        WindowFrameMemory memory(&defaults, QStringLiteral("frame"));
        QWindow window;
        window.resize(400, 300);
        memory.restore(&window);

        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(window.size(), expected.size());
        if (expected.x() >= 0) {
            QCOMPARE(window.position(), expected.topLeft());
            return;
        }
        QCOMPARE(window.position(), QPoint(area.left() + (area.width() - expected.width()) / 2,
                                           area.top() + (area.height() - expected.height()) / 2));
    }
};

QTEST_MAIN(TestWindowFrameMemory)
#include "tst_windowframememory.moc"
