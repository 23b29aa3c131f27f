#include "PendingWork.h"
#include "KitWindow.h"
#include "QmlTestHelper.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

using KitWindow::find;

// The fields sit in a smaller window.
QByteArray inWindow(const QByteArray &body)
{
    return KitWindow::inWindow(body, {480, 320});
}

QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// The menu entries of the field's edit menu, once it is open: cut, copy, paste, selectAll.
struct EditMenu
{
    QObject *menu = nullptr;

    QQuickItem *entry(const char *name) const { return menu->findChild<QQuickItem *>(QLatin1String(name)); }
    bool isOpen() const { return menu && menu->property("opened").toBool(); }
    QString enabledEntries() const
    {
        QStringList names;
        for (const char *name : {"cut", "copy", "paste", "selectAll"})
            if (entry(name)->isEnabled())
                names << QLatin1String(name);
        return names.join(u' ');
    }
};

EditMenu editMenuOf(QQuickItem *field)
{
    QObject *helper = field->property("editMenu").value<QObject *>();
    return EditMenu{helper ? helper->property("menu").value<QObject *>() : nullptr};
}

} // namespace

// The kit's text fields and their Cut / Copy / Paste / Select All menu.
class TestUiKitTextFields : public QObject
{
    Q_OBJECT

    std::unique_ptr<QmlTestHelper> m_qml;
    QQuickWindow *m_window = nullptr;

    QQuickItem *load(const QByteArray &body)
    {
        m_qml = std::make_unique<QmlTestHelper>();
        m_window = qobject_cast<QQuickWindow *>(m_qml->loadData(inWindow(body)));
        if (!m_window || !QTest::qWaitForWindowExposed(m_window))
            return nullptr;
        return find(m_window, "field");
    }

    EditMenu rightClick(QQuickItem *field)
    {
        QTest::mouseClick(m_window, Qt::RightButton, {}, centreOf(field));
        EditMenu menu = editMenuOf(field);
        if (!QTest::qWaitFor([&] { return menu.isOpen(); }))
            return {};
        return menu;
    }

    void choose(const EditMenu &menu, const char *name)
    {
        QQuickItem *entry = menu.entry(name);
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(entry));
    }

private Q_SLOTS:
    void cleanup()
    {
        if (m_qml)
            QVERIFY2(m_qml->warnings().isEmpty(), qPrintable(m_qml->warnings().join('\n')));
        m_qml.reset();
        m_window = nullptr;
    }

    // Which entries can be chosen for the field's state.
    void entriesFollowTheFieldsState_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<bool>("selectEverything");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("enabled");

        QTest::newRow("empty field, empty clipboard") << QByteArray("ShellTextField {}") << false << "" << "";
        QTest::newRow("empty field, text to paste") << QByteArray("ShellTextField {}") << false << "clip" << "paste";
        QTest::newRow("text, nothing selected") << QByteArray("ShellTextField { text: \"hello\" }") << false << ""
                                                << "selectAll";
        QTest::newRow("part selected") << QByteArray("ShellTextField { text: \"hello\"; Component.onCompleted: select(1, 3) }")
                                       << false << "" << "cut copy selectAll";
        QTest::newRow("everything selected") << QByteArray("ShellTextField { text: \"hello\" }") << true << "clip"
                                             << "cut copy paste";
        QTest::newRow("read-only") << QByteArray("ShellTextField { text: \"hello\"; readOnly: true }") << true << "clip"
                                   << "copy";
        QTest::newRow("password") << QByteArray("ShellTextField { text: \"secret\"; echoMode: TextInput.Password }")
                                  << true << "clip" << "paste";
        QTest::newRow("text area") << QByteArray("ShellTextArea { text: \"two\\nlines\" }") << false << "clip"
                                   << "paste selectAll";
    }
    void entriesFollowTheFieldsState()
    {
        QFETCH(QByteArray, field);
        QFETCH(bool, selectEverything);
        QFETCH(QString, clipboard);
        QFETCH(QString, enabled);
        if (clipboard.isEmpty())
            QGuiApplication::clipboard()->clear();
        else
            QGuiApplication::clipboard()->setText(clipboard);
        field.insert(field.indexOf('{') + 1, " objectName: \"field\"; x: 20; y: 20; width: 200;");
        QQuickItem *item = load(field);
        QVERIFY(item);
        if (selectEverything)
            QMetaObject::invokeMethod(item, "selectAll");
        const EditMenu menu = rightClick(item);
        QVERIFY(menu.isOpen());
        QCOMPARE(menu.enabledEntries(), enabled);
        QCOMPARE(menu.entry("cut")->property("shortcut").toString(), "Ctrl+X");
        QCOMPARE(menu.entry("copy")->property("shortcut").toString(), "Ctrl+C");
        QCOMPARE(menu.entry("paste")->property("shortcut").toString(), "Ctrl+V");
        QCOMPARE(menu.entry("selectAll")->property("shortcut").toString(), "Ctrl+A");
        QCOMPARE(menu.entry("selectAll")->property("text").toString(), "Select All");
    }

    // Select All, Copy, Cut and Paste through the menu, the selection kept while it is open
    // and the focus back in the field after each.
    void menuEntriesEditTheField()
    {
        QQuickItem *field = load("ShellTextField { objectName: \"field\"; x: 20; y: 20; width: 200; text: \"hello world\" }");
        QVERIFY(field);
        QGuiApplication::clipboard()->clear();

        choose(rightClick(field), "selectAll");
        QTRY_VERIFY(field->hasActiveFocus());
        QCOMPARE(field->property("selectedText").toString(), "hello world");

        EditMenu menu = rightClick(field);
        QCOMPARE(field->property("selectedText").toString(), "hello world"); // kept while the menu is open
        choose(menu, "copy");
        QCOMPARE(QGuiApplication::clipboard()->text(), "hello world");

        choose(rightClick(field), "cut");
        QCOMPARE(field->property("text").toString(), QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), "hello world");

        choose(rightClick(field), "paste");
        QCOMPARE(field->property("text").toString(), "hello world");
        QTRY_VERIFY(field->hasActiveFocus());
        QTRY_VERIFY(!editMenuOf(field).isOpen());
    }

    // The Menu key and Shift+F10 open the menu; the editing keys work in the field itself.
    void keyboardReachesTheMenuAndTheEditingKeys()
    {
        QQuickItem *field = load("Column { ShellSearchField { objectName: \"search\"; width: 260 }\n"
                                 " ShellTextArea { objectName: \"field\"; width: 260; text: \"first line\" } }");
        QVERIFY(field);
        field->forceActiveFocus();
        QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(field->property("selectedText").toString(), "first line");
        QTest::keyClick(m_window, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), "first line");
        QTest::keyClick(m_window, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(field->property("text").toString(), QString());
        QTest::keyClick(m_window, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->property("text").toString(), "first line");

        QTest::keyClick(m_window, Qt::Key_Menu);
        QTRY_VERIFY(editMenuOf(field).isOpen());
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!editMenuOf(field).isOpen());
        QTRY_VERIFY(field->hasActiveFocus());

        // The search field's own text field has the menu too.
        QQuickItem *search = find(m_window, "search");
        QQuickItem *searchField = nullptr;
        for (QQuickItem *item : search->findChildren<QQuickItem *>())
            if (item->property("editMenu").isValid())
                searchField = item;
        QVERIFY(searchField);
        searchField->forceActiveFocus();
        QTest::keyClick(m_window, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(editMenuOf(searchField).isOpen());
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!editMenuOf(searchField).isOpen());

        // Plain typing still reaches the field.
        QTest::keyClick(m_window, Qt::Key_Q);
        QCOMPARE(search->property("text").toString(), "q");
    }

    void disabledFieldOpensNoMenu()
    {
        QQuickItem *field = load("ShellTextField { objectName: \"field\"; x: 20; y: 20; width: 200; text: \"x\"; enabled: false }");
        QVERIFY(field);
        QTest::mouseClick(m_window, Qt::RightButton, {}, centreOf(field));
        PendingWork::finish();
        QVERIFY(!editMenuOf(field).menu);
    }
};

QTEST_MAIN(TestUiKitTextFields)
#include "tst_uikit_textfields.moc"
