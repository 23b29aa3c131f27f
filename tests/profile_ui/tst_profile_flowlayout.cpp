#include "QmlTestHelper.h"
#include "VorlaFlowLayout.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <optional>

using Row = VorlaFlowLayout::Row;
using Sizes = QList<QSizeF>;
using Points = QList<QPointF>;

// The flow layout's rows, size and placement, and the item that places QML children by them.
class TestProfileFlowLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void flow_data()
    {
        QTest::addColumn<Sizes>("sizes");
        QTest::addColumn<std::optional<qreal>>("width");
        QTest::addColumn<QList<Row>>("rows");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<Points>("points"); // placed in the proposed width (0 without one)

        using W = std::optional<qreal>;
        const Sizes three{{40, 20}, {40, 20}, {40, 20}};
        QTest::newRow("no children, a width") << Sizes() << W(300) << QList<Row>() << QSizeF(300, 0) << Points();
        QTest::newRow("no children, no width") << Sizes() << W() << QList<Row>() << QSizeF(0, 0) << Points();
        QTest::newRow("no width: one row")
            << three << W() << QList<Row>{{{0, 1, 2}, 136, 20}} << QSizeF(136, 20) << Points();
        QTest::newRow("128 wraps the third")
            << three << W(128) << QList<Row>{{{0, 1}, 88, 20}, {{2}, 40, 20}} << QSizeF(128, 48)
            << Points{{0, 0}, {48, 0}, {0, 28}};
        QTest::newRow("136 is exactly filled")
            << three << W(136) << QList<Row>{{{0, 1, 2}, 136, 20}} << QSizeF(136, 20)
            << Points{{0, 0}, {48, 0}, {96, 0}};
        QTest::newRow("width 0: one child a row")
            << three << W(0) << QList<Row>{{{0}, 40, 20}, {{1}, 40, 20}, {{2}, 40, 20}} << QSizeF(0, 76)
            << Points{{0, 0}, {0, 28}, {0, 56}};
        QTest::newRow("a child wider than the bounds")
            << Sizes{{40, 20}, {200, 30}, {40, 20}} << W(100)
            << QList<Row>{{{0}, 40, 20}, {{1}, 200, 30}, {{2}, 40, 20}} << QSizeF(100, 86)
            << Points{{0, 0}, {0, 28}, {0, 66}};
        QTest::newRow("mixed heights, top-aligned")
            << Sizes{{30, 10}, {30, 28}, {30, 16}, {30, 12}} << W(100)
            << QList<Row>{{{0, 1}, 68, 28}, {{2, 3}, 68, 16}} << QSizeF(100, 52)
            << Points{{0, 0}, {38, 0}, {0, 36}, {38, 36}};
    }
    void flow()
    {
        QFETCH(Sizes, sizes);
        QFETCH(std::optional<qreal>, width);
        QTEST(VorlaFlowLayout::flowRows(sizes, width, 8), "rows");
        QTEST(VorlaFlowLayout::sizeThatFits(sizes, width, 8), "size");
        if (width)
            QTEST(VorlaFlowLayout::placements(sizes, *width, 8), "points");
    }

    // The item wraps its visible children at its width and grows to the rows' height; without
    // a width it keeps them in one row.
    void item()
    {
        QmlTestHelper qml;
        auto *window = qobject_cast<QQuickWindow *>(qml.loadData(R"(
            import QtQuick
            import Vorla.ProfileUi
            Window {
                width: 400; height: 300
                property alias flow: flow
                property alias loose: loose
                VorlaFlowLayout {
                    id: flow
                    width: 128
                    spacing: 8
                    Repeater { model: 3; Rectangle { implicitWidth: 40; implicitHeight: 20 } }
                    Rectangle { objectName: "hidden"; visible: false; implicitWidth: 40; implicitHeight: 20 }
                }
                VorlaFlowLayout {
                    id: loose
                    y: 100
                    spacing: 8
                    Repeater { model: 3; Rectangle { implicitWidth: 40; implicitHeight: 20 } }
                }
            })"));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *flow = window->property("flow").value<QQuickItem *>();
        auto *loose = window->property("loose").value<QQuickItem *>();
        QTRY_COMPARE(flow->implicitHeight(), 48.0);
        QCOMPARE(flow->implicitWidth(), 136.0);
        QList<QPointF> placed;
        for (QQuickItem *child : flow->childItems()) {
            if (child->isVisible() && !child->inherits("QQuickRepeater"))
                placed.append(child->position());
        }
        QCOMPARE(placed, (Points{{0, 0}, {48, 0}, {0, 28}}));
        QTRY_COMPARE(loose->width(), 136.0);
        QCOMPARE(loose->implicitHeight(), 20.0);

        flow->setWidth(136);
        QTRY_COMPARE(flow->implicitHeight(), 20.0);
        flow->findChild<QQuickItem *>("hidden")->setVisible(true);
        QTRY_COMPARE(flow->implicitHeight(), 48.0);
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }
};

QTEST_MAIN(TestProfileFlowLayout)
#include "tst_profile_flowlayout.moc"
