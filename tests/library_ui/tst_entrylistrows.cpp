// A list of the library's entries changes under a view that is still making rows between
// frames: the view follows without a warning.
#include "LibraryEntryListModel.h"
#include "LibraryUiFixtures.h"
#include "QmlTestHelper.h"

#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace LibraryUiFixtures;

namespace {

// Makes what waits only when told to.
struct HeldIncubation : QQmlIncubationController
{
};

QList<LibraryEntry> entries(int first, int count)
{
    QList<LibraryEntry> list;
    for (int n = first; n < first + count; ++n)
        list.append(LibraryEntry::owned(sample(uuid(n), QStringLiteral("Design %1").arg(n))));
    return list;
}

// Rows 40 high in a view 120 high: three on screen, the rest of its buffer made between frames.
const QByteArray listOfEntries = "import QtQuick\n"
                                 "Window {\n"
                                 "  required property var entries\n"
                                 "  width: 300; height: 120\n"
                                 "  ListView {\n"
                                 "    objectName: \"list\"\n"
                                 "    anchors.fill: parent\n"
                                 "    cacheBuffer: 400\n"
                                 "    model: entries\n"
                                 "    delegate: Rectangle { required property int index; width: 300; height: 40 }\n"
                                 "  }\n"
                                 "}\n";

} // namespace

class TestEntryListRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newEntriesWhileRowsAreMade_data()
    {
        QTest::addColumn<int>("firstAfter");
        QTest::addColumn<int>("countAfter");
        QTest::addColumn<int>("firstShown");
        QTest::newRow("fewer, none the same") << 100 << 2 << 100;
        QTest::newRow("none left") << 0 << 0 << -1;
        QTest::newRow("one new at the top") << 99 << 21 << 99;
        QTest::newRow("the first one gone") << 1 << 19 << 1;
        QTest::newRow("fewer, the first ones kept") << 0 << 4 << 0;
    }

    void newEntriesWhileRowsAreMade()
    {
        QFETCH(int, firstAfter);
        QFETCH(int, countAfter);
        QFETCH(int, firstShown);
        QmlTestHelper qml;
        HeldIncubation incubation;
        qml.engine().setIncubationController(&incubation);
        LibraryEntryListModel model;
        model.setEntries(entries(0, 20));
        auto *window = qobject_cast<QQuickWindow *>(qml.loadData(listOfEntries, {{"entries", QVariant::fromValue(&model)}}));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_VERIFY(incubation.incubatingObjectCount() > 0); // a row of the buffer waits

        model.setEntries(entries(firstAfter, countAfter));
        incubation.incubateFor(1000);
        QCoreApplication::processEvents();
        auto *list = window->findChild<QQuickItem *>("list");
        QTRY_COMPARE(list->property("count").toInt(), countAfter);
        QCOMPARE(model.rowCount(), countAfter);
        if (firstShown >= 0)
            QCOMPARE(QUuid(model.data(model.index(0), LibraryEntryListModel::EntryIDRole).toString()), uuid(firstShown));
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }
};

QTEST_MAIN(TestEntryListRows)
#include "tst_entrylistrows.moc"
