#include "KitWindow.h"
#include "QmlTestHelper.h"
#include "ShellRoundedFill.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

namespace {

using namespace KitWindow;

QRect sceneRect(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
}

// The largest difference of one colour channel between two pixels.
int difference(QRgb a, QRgb b)
{
    return std::max({qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))});
}

} // namespace

// A see-through rounded fill drawn as one picture looks as the Rectangle it stands for, over
// the same picture, on the software renderer.
class TestShellRoundedFill : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void looksAsARectangleDoes_data()
    {
        QTest::addColumn<QByteArray>("shape"); // the properties both are given
        QTest::newRow("a tile's hover lift") << QByteArray("width: 241; height: 204; radius: 16; color: ShellPalette.white4");
        QTest::newRow("a capsule") << QByteArray("width: 120; height: 40; radius: 20; color: Qt.rgba(0, 0, 0, 0.6)");
        QTest::newRow("no radius") << QByteArray("width: 100; height: 100; color: Qt.rgba(1, 0.5, 0, 0.5)");
        QTest::newRow("radius past half the side") << QByteArray("width: 60; height: 30; radius: 40; color: \"#80ffffff\"");
    }
    void looksAsARectangleDoes()
    {
        QFETCH(QByteArray, shape);
        QmlTestHelper qml;
        // Each over the same stripes, so that what shows through counts.
        const QByteArray stripes = "Column { anchors.fill: parent; Repeater { model: 30; Rectangle { width: 300; "
                                   "height: 10; color: index % 2 ? \"#e04030\" : \"#3050e0\" } } }";
        QObject *root = qml.loadData(inWindow(
            "Row { x: 10.0; y: 10; spacing: 20\n"
            "  Item { width: 300; height: 300; " + stripes + " Rectangle { objectName: \"rectangle\"; " + shape + " } }\n"
            "  Item { width: 300; height: 300; " + stripes + " ShellRoundedFill { objectName: \"fill\"; " + shape + " } } }",
            {660, 330}));
        auto *window = qobject_cast<QQuickWindow *>(root);
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->rendererInterface()->graphicsApi(), QSGRendererInterface::Software);

        const QImage shot = window->grabWindow();
        const QRect rectangle = sceneRect(find(root, "rectangle")).adjusted(-1, -1, 1, 1);
        const QRect fill = sceneRect(find(root, "fill")).adjusted(-1, -1, 1, 1);
        QCOMPARE(fill.size(), rectangle.size());
        int worst = 0;
        QPoint worstAt;
        for (int y = 0; y < rectangle.height(); ++y) {
            for (int x = 0; x < rectangle.width(); ++x) {
                const int d = difference(shot.pixel(rectangle.topLeft() + QPoint(x, y)), shot.pixel(fill.topLeft() + QPoint(x, y)));
                if (d > worst) {
                    worst = d;
                    worstAt = QPoint(x, y);
                }
            }
        }
        // Antialiased edges may differ by a step of a channel.
        QVERIFY2(worst <= 2, qPrintable(QStringLiteral("%1 apart at %2,%3").arg(worst).arg(worstAt.x()).arg(worstAt.y())));
        QVERIFY(qml.warnings().isEmpty());
    }
};

QTEST_MAIN(TestShellRoundedFill)
#include "tst_shellroundedfill.moc"
