// The rows of a tile grid, the tiles of one row and the grid view that reuses them.
#include "GridRowModel.h"
#include "GridRowTiles.h"
#include "KitWindow.h"
#include "QmlTestHelper.h"

#include <QAbstractItemModelTester>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

#include <cmath>

namespace {

QStringList items(int count, int from = 0)
{
    QStringList out;
    for (int i = from; i < from + count; ++i)
        out.append(QStringLiteral("i%1").arg(i));
    return out;
}

// Every structural and data signal of `model`, in order, as "inserted 3-3", "removed 2-2",
// "changed 0-1" or "reset".
class SignalLog
{
public:
    explicit SignalLog(QAbstractItemModel *model)
    {
        QObject::connect(model, &QAbstractItemModel::rowsInserted, &m_context,
                         [this](const QModelIndex &, int first, int last) { add("inserted", first, last); });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, &m_context,
                         [this](const QModelIndex &, int first, int last) { add("removed", first, last); });
        QObject::connect(model, &QAbstractItemModel::dataChanged, &m_context,
                         [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                             add("changed", topLeft.row(), bottomRight.row());
                         });
        QObject::connect(model, &QAbstractItemModel::modelReset, &m_context, [this] { entries.append("reset"); });
        QObject::connect(model, &QAbstractItemModel::layoutChanged, &m_context, [this] { entries.append("layout"); });
    }

    QStringList entries;

private:
    QObject m_context; // ends the connections with the log
    void add(const char *what, int first, int last)
    {
        entries.append(QStringLiteral("%1 %2-%3").arg(QLatin1String(what)).arg(first).arg(last));
    }
};

// Applies "insert AT N" (empty items), "remove AT N", "move FROM N TO", "reset N", "change AT" or
// "columns N" to the source list or to the grid.
void apply(const QString &operation, QStringListModel &source, GridRowModel *rows)
{
    const QStringList words = operation.split(u' ');
    const auto number = [&words](int i) { return words.at(i).toInt(); };
    const QString verb = words.first();
    if (verb == u"insert") {
        source.insertRows(number(1), number(2));
    } else if (verb == u"remove") {
        source.removeRows(number(1), number(2));
    } else if (verb == u"move") {
        source.moveRows({}, number(1), number(2), {}, number(3));
    } else if (verb == u"reset") {
        source.setStringList(items(number(1), 100));
    } else if (verb == u"change") {
        source.setData(source.index(number(1)), QStringLiteral("changed"));
    } else if (verb == u"columns") {
        rows->setColumns(number(1));
    }
}

// Each row holds the next `columns` items, the last one what is left.
void verifyRows(const GridRowModel &rows, int count, int columns)
{
    QCOMPARE(rows.tileCount(), count);
    QCOMPARE(rows.rowCount(), (count + columns - 1) / columns);
    for (int r = 0; r < rows.rowCount(); ++r) {
        QCOMPARE(rows.data(rows.index(r), GridRowModel::FirstIndexRole).toInt(), r * columns);
        QCOMPARE(rows.data(rows.index(r), GridRowModel::TileCountRole).toInt(), std::min(columns, count - r * columns));
    }
}

QStringList shown(const GridRowTiles &tiles)
{
    QStringList out;
    for (int i = 0; i < tiles.rowCount(); ++i)
        out.append(tiles.data(tiles.index(i), Qt::DisplayRole).toString());
    return out;
}

int roleNamed(const QAbstractItemModel &model, const QByteArray &name)
{
    return model.roleNames().key(name, -1);
}

// A grid of 1,000 tiles, 4 columns in a 640 × 480 window, counting the tiles it makes.
const QByteArray thousandTiles = "property int made: 0\n"
                                 "ShellTileGrid {\n"
                                 "id: grid\n"
                                 "objectName: \"grid\"\n"
                                 "anchors.fill: parent\n"
                                 "leftMargin: 10\n"
                                 "cellWidth: 150\n"
                                 "cellHeight: 100\n"
                                 "tiles: 1000\n"
                                 "tile: Rectangle {\n"
                                 "required property int tileIndex\n"
                                 "required property var modelData\n"
                                 "readonly property string label: \"tile \" + tileIndex + \" of \" + modelData\n"
                                 "width: 140\n"
                                 "height: 90\n"
                                 "color: \"#444\"\n"
                                 "Component.onCompleted: made++\n"
                                 "}\n"
                                 "}\n";

QQuickItem *tileAt(QQuickItem *grid, int index)
{
    QVariant found;
    QMetaObject::invokeMethod(grid, "tileAt", Q_RETURN_ARG(QVariant, found), Q_ARG(QVariant, index));
    return found.value<QQuickItem *>();
}

// Makes what waits only when told to.
struct OnDemandIncubation : QQmlIncubationController
{
};

} // namespace

class TestGridRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Ten items in rows of four: 0-3, 4-7, 8-9.
    void rowsFollowTheSource_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("countAfter");
        QTest::addColumn<int>("columnsAfter");
        QTest::addColumn<QStringList>("told");

        QTest::newRow("insert in a middle row") << 10 << "insert 5 1" << 11 << 4 << QStringList{"changed 1-2"};
        QTest::newRow("insert at the front, a row more")
            << 10 << "insert 0 3" << 13 << 4 << QStringList{"inserted 3-3", "changed 0-2"};
        QTest::newRow("append into the last row") << 10 << "insert 10 2" << 12 << 4 << QStringList{"changed 2-2"};
        QTest::newRow("append two rows") << 8 << "insert 8 5" << 13 << 4 << QStringList{"inserted 2-3"};
        QTest::newRow("into an empty source") << 0 << "insert 0 5" << 5 << 4 << QStringList{"inserted 0-1"};
        QTest::newRow("remove across a row boundary, a row less")
            << 10 << "remove 3 2" << 8 << 4 << QStringList{"removed 2-2", "changed 0-1"};
        QTest::newRow("remove the last item") << 10 << "remove 9 1" << 9 << 4 << QStringList{"changed 2-2"};
        QTest::newRow("remove everything") << 10 << "remove 0 10" << 0 << 4 << QStringList{"removed 0-2"};
        QTest::newRow("move down across rows") << 10 << "move 1 1 9" << 10 << 4 << QStringList{"changed 0-2"};
        QTest::newRow("move up within a row") << 10 << "move 6 2 4" << 10 << 4 << QStringList{"changed 1-1"};
        QTest::newRow("reset to fewer") << 10 << "reset 5" << 5 << 4 << QStringList{"removed 2-2", "changed 0-1"};
        QTest::newRow("reset to more") << 10 << "reset 20" << 20 << 4 << QStringList{"inserted 3-4", "changed 0-2"};
        QTest::newRow("one item's data") << 10 << "change 6" << 10 << 4 << QStringList{"changed 1-1"};
        QTest::newRow("fewer columns") << 10 << "columns 3" << 10 << 3 << QStringList{"inserted 3-3", "changed 0-2"};
        QTest::newRow("more columns") << 10 << "columns 5" << 10 << 5 << QStringList{"removed 2-2", "changed 0-1"};
        QTest::newRow("one row") << 10 << "columns 20" << 10 << 20 << QStringList{"removed 1-2", "changed 0-0"};
        QTest::newRow("same columns") << 10 << "columns 4" << 10 << 4 << QStringList{};
    }

    void rowsFollowTheSource()
    {
        QFETCH(int, count);
        QFETCH(QString, operation);
        QFETCH(int, countAfter);
        QFETCH(int, columnsAfter);
        QFETCH(QStringList, told);

        QStringListModel source(items(count));
        GridRowModel rows;
        rows.setColumns(4);
        rows.setModel(QVariant::fromValue(static_cast<QObject *>(&source)));
        QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        verifyRows(rows, count, 4);

        SignalLog log(&rows);
        apply(operation, source, &rows);
        QCOMPARE(log.entries, told);
        verifyRows(rows, countAfter, columnsAfter);
        QCOMPARE(rows.columns(), columnsAfter);
    }

    void rowOfATile_data()
    {
        QTest::addColumn<int>("tile");
        QTest::addColumn<int>("row");
        QTest::newRow("first") << 0 << 0;
        QTest::newRow("end of a row") << 3 << 0;
        QTest::newRow("start of a row") << 4 << 1;
        QTest::newRow("last") << 9 << 2;
        QTest::newRow("past the end") << 10 << -1;
        QTest::newRow("negative") << -1 << -1;
    }

    void rowOfATile()
    {
        QFETCH(int, tile);
        QFETCH(int, row);
        QStringListModel source(items(10));
        GridRowModel rows;
        rows.setModel(QVariant::fromValue(static_cast<QObject *>(&source)));
        rows.setColumns(4);
        QCOMPARE(rows.rowOf(tile), row);
    }

    // A plain list is told as entries added or dropped at the end and the span that differs.
    void aNewListKeepsTheTilesOfUnchangedEntries_data()
    {
        QTest::addColumn<QVariantList>("before");
        QTest::addColumn<QVariantList>("after");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("same") << QVariantList{1, 2, 3} << QVariantList{1, 2, 3} << QStringList{};
        QTest::newRow("one changed") << QVariantList{1, 2, 3} << QVariantList{1, 9, 3} << QStringList{"changed 1-1"};
        QTest::newRow("appended") << QVariantList{1, 2} << QVariantList{1, 2, 3, 4} << QStringList{"inserted 2-3"};
        QTest::newRow("dropped and changed") << QVariantList{1, 2, 3, 4} << QVariantList{0, 2}
                                             << QStringList{"removed 2-3", "changed 0-0"};
        QTest::newRow("maps by value")
            << QVariantList{QVariantMap{{"id", "a"}}, QVariantMap{{"id", "b"}}}
            << QVariantList{QVariantMap{{"id", "a"}}, QVariantMap{{"id", "c"}}} << QStringList{"changed 1-1"};
    }

    void aNewListKeepsTheTilesOfUnchangedEntries()
    {
        QFETCH(QVariantList, before);
        QFETCH(QVariantList, after);
        QFETCH(QStringList, told);
        GridRowModel rows;
        rows.setModel(before);
        QAbstractItemModel *source = rows.sourceModel();
        QVERIFY(source);
        QAbstractItemModelTester tester(source, QAbstractItemModelTester::FailureReportingMode::QtTest);
        SignalLog log(source);
        rows.setModel(after);
        QCOMPARE(rows.sourceModel(), source);
        QCOMPARE(log.entries, told);
        QCOMPARE(rows.tileCount(), int(after.size()));
        const int modelData = roleNamed(*source, "modelData");
        for (int i = 0; i < after.size(); ++i)
            QCOMPARE(source->data(source->index(i, 0), modelData), after.at(i));
    }

    // One row's tiles over ten items, four columns.
    void rowTilesFollowTheirSpan_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("shownAfter");
        QTest::addColumn<QStringList>("told");

        QTest::newRow("reused for the short last row")
            << 4 << "first 8" << QStringList{"i8", "i9"} << QStringList{"removed 2-3", "changed 0-1"};
        QTest::newRow("reused for a full row")
            << 8 << "first 4" << QStringList{"i4", "i5", "i6", "i7"} << QStringList{"inserted 2-3", "changed 0-1"};
        QTest::newRow("insert before the span shifts it")
            << 4 << "insert 0 1" << QStringList{"i3", "i4", "i5", "i6"} << QStringList{"changed 0-3"};
        QTest::newRow("insert inside the span")
            << 4 << "insert 6 1" << QStringList{"i4", "i5", "", "i6"} << QStringList{"changed 2-3"};
        QTest::newRow("insert after the span") << 4 << "insert 9 1" << QStringList{"i4", "i5", "i6", "i7"}
                                                << QStringList{};
        QTest::newRow("remove in the last row") << 8 << "remove 9 1" << QStringList{"i8"} << QStringList{"removed 1-1"};
        QTest::newRow("remove before the span")
            << 4 << "remove 0 2" << QStringList{"i6", "i7", "i8", "i9"} << QStringList{"changed 0-3"};
        QTest::newRow("move into the span")
            << 4 << "move 0 1 6" << QStringList{"i5", "i0", "i6", "i7"} << QStringList{"changed 0-3"};
        QTest::newRow("one item's data") << 4 << "change 5" << QStringList{"i4", "changed", "i6", "i7"}
                                          << QStringList{"changed 1-1"};
        QTest::newRow("data outside the span") << 4 << "change 8" << QStringList{"i4", "i5", "i6", "i7"}
                                                << QStringList{};
        QTest::newRow("fewer columns") << 4 << "columns 2" << QStringList{"i4", "i5"} << QStringList{"removed 2-3"};
        QTest::newRow("reset") << 4 << "reset 6" << QStringList{"i104", "i105"}
                               << QStringList{"removed 2-3", "changed 0-1"};
    }

    void rowTilesFollowTheirSpan()
    {
        QFETCH(int, first);
        QFETCH(QString, operation);
        QFETCH(QStringList, shownAfter);
        QFETCH(QStringList, told);

        QStringListModel source(items(10));
        GridRowTiles tiles;
        tiles.setColumns(4);
        tiles.setSource(&source);
        tiles.setFirst(first);
        QAbstractItemModelTester tester(&tiles, QAbstractItemModelTester::FailureReportingMode::QtTest);

        SignalLog log(&tiles);
        if (operation.startsWith(u"first "))
            tiles.setFirst(operation.section(u' ', 1).toInt());
        else if (operation.startsWith(u"columns "))
            tiles.setColumns(operation.section(u' ', 1).toInt());
        else
            apply(operation, source, nullptr);
        QCOMPARE(log.entries, told);
        QCOMPARE(shown(tiles), shownAfter);
        const int tileIndex = roleNamed(tiles, "tileIndex");
        for (int i = 0; i < tiles.rowCount(); ++i)
            QCOMPARE(tiles.data(tiles.index(i), tileIndex).toInt(), tiles.first() + i);
    }

    void rowTilesKeepTheSourceRoles()
    {
        QStringListModel source(items(3));
        GridRowTiles tiles;
        tiles.setSource(&source);
        const QHash<int, QByteArray> roles = tiles.roleNames();
        QCOMPARE(roles.value(Qt::DisplayRole), QByteArray("display"));
        QCOMPARE(roles.value(Qt::EditRole), QByteArray("edit"));
        QVERIFY(roles.key("tileIndex") > Qt::UserRole - 1);
        QVERIFY(!source.roleNames().contains(roles.key("tileIndex")));
    }

    // Scrolling the whole grid makes the tiles of a screen or two and reuses them for the
    // rest; each tile shows its own item, at its column.
    void theViewReusesItsTiles()
    {
        QmlTestHelper qml;
        QObject *window = qml.loadData(KitWindow::inWindow(
            thousandTiles, {640, 480}));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QVERIFY(QTest::qWaitForWindowExposed(qobject_cast<QQuickWindow *>(window)));
        QQuickItem *grid = KitWindow::find(window, "grid");
        QCOMPARE(grid->property("columns").toInt(), 4);
        QCOMPARE(grid->property("tileCount").toInt(), 1000);

        const double end = grid->property("contentHeight").toDouble() - grid->height();
        for (double y = 0; y < end; y += 37) {
            grid->setProperty("contentY", y);
            QCoreApplication::processEvents();
        }
        QVERIFY2(window->property("made").toInt() < 100, qPrintable(window->property("made").toString()));

        QMetaObject::invokeMethod(grid, "positionViewAtTile", Q_ARG(QVariant, 517), Q_ARG(QVariant, 0));
        QCoreApplication::processEvents();
        QQuickItem *tile = tileAt(grid, 517);
        QVERIFY(tile);
        QCOMPARE(tile->property("label").toString(), QStringLiteral("tile 517 of 517"));
        QCOMPARE(tile->mapToItem(grid, QPointF(0, 0)).x(), 10 + 1 * 150.0);
        grid->setProperty("leftMargin", 30); // a margin that follows the width moves the tiles
        QCoreApplication::processEvents();
        QCOMPARE(tile->mapToItem(grid, QPointF(0, 0)).x(), 30 + 1 * 150.0);
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }

    // Cells, margin and scroll off the pixel grid still put every tile on whole pixels of the
    // window: the software renderer filters a picture off the grid pixel by pixel, on threads
    // each frame then waits for.
    void tilesSitOnWholePixels()
    {
        QmlTestHelper qml;
        QByteArray fractional = thousandTiles;
        fractional.replace("leftMargin: 10", "leftMargin: 10.5");
        fractional.replace("cellWidth: 150", "cellWidth: 150.4");
        fractional.replace("cellHeight: 100", "cellHeight: 100.6");
        QObject *window = qml.loadData(KitWindow::inWindow(fractional, {640, 480}));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QVERIFY(QTest::qWaitForWindowExposed(qobject_cast<QQuickWindow *>(window)));
        QQuickItem *grid = KitWindow::find(window, "grid");
        for (const double y : {0.0, 37.3, 1234.5}) {
            grid->setProperty("contentY", y);
            QCoreApplication::processEvents();
            for (int index = 0; index < 1000; ++index) {
                QQuickItem *tile = tileAt(grid, index);
                if (!tile || !tile->isVisible())
                    continue;
                const QPointF at = tile->mapToScene(QPointF(0, 0));
                QVERIFY2(at.x() == std::round(at.x()) && at.y() == std::round(at.y()),
                         qPrintable(QStringLiteral("tile %1 at %2, %3 (scrolled to %4)").arg(index).arg(at.x()).arg(at.y()).arg(y)));
            }
        }
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }

    // A grid whose items come after it is first drawn shows its first screen of them whole.
    void itemsThatComeLaterShowWhole()
    {
        QmlTestHelper qml;
        OnDemandIncubation incubation;
        qml.engine().setIncubationController(&incubation);
        QByteArray empty = thousandTiles;
        empty.replace("tiles: 1000", "tiles: 0");
        QObject *window = qml.loadData(KitWindow::inWindow(empty, {640, 480}));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QVERIFY(QTest::qWaitForWindowExposed(qobject_cast<QQuickWindow *>(window)));
        QQuickItem *grid = KitWindow::find(window, "grid");
        QSignalSpy frames(qobject_cast<QQuickWindow *>(window), &QQuickWindow::afterAnimating);
        qobject_cast<QQuickWindow *>(window)->update();
        QTRY_VERIFY(!frames.isEmpty()); // a frame went by
        QVERIFY(!grid->property("tilesBetweenFrames").toBool());
        // Nothing here makes what waits for incubation: the tiles come with their rows.
        grid->setProperty("tiles", 1000);
        QTRY_VERIFY(tileAt(grid, 0));
        for (int index : {3, 16, 19})
            QVERIFY2(tileAt(grid, index), qPrintable(QString::number(index)));
        QTRY_VERIFY(grid->property("tilesBetweenFrames").toBool());
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }

    // The first screen shows with its tiles; a row made once it has been drawn makes its tiles
    // one by one between frames, so that no frame makes a whole row.
    void rowsMadeLaterMakeTheirTilesBetweenFrames()
    {
        QmlTestHelper qml;
        OnDemandIncubation incubation;
        qml.engine().setIncubationController(&incubation);
        QObject *window = qml.loadData(KitWindow::inWindow(thousandTiles, {640, 480}));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QVERIFY(QTest::qWaitForWindowExposed(qobject_cast<QQuickWindow *>(window)));
        QQuickItem *grid = KitWindow::find(window, "grid");
        for (int index : {0, 3, 16, 19})
            QVERIFY2(tileAt(grid, index), qPrintable(QString::number(index)));
        QTRY_VERIFY(grid->property("tilesBetweenFrames").toBool());

        QMetaObject::invokeMethod(grid, "positionViewAtTile", Q_ARG(QVariant, 517), Q_ARG(QVariant, 0));
        QCoreApplication::processEvents();
        // The row is there, and each of its tiles waits on its own.
        QVERIFY(!tileAt(grid, 517));
        QVERIFY(incubation.incubatingObjectCount() >= 4);
        incubation.incubateFor(1000);
        QQuickItem *tile = tileAt(grid, 517);
        QVERIFY(tile);
        QCOMPARE(tile->property("label").toString(), QStringLiteral("tile 517 of 517"));
        QCOMPARE(tile->mapToItem(grid, QPointF(0, 0)).x(), 10 + 1 * 150.0);
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }
};

QTEST_MAIN(TestGridRows)
#include "tst_gridrows.moc"
