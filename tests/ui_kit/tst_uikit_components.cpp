#include "QmlTestHelper.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

// Hosts `body` in a window so popups, focus and input work.
QByteArray inWindow(const QByteArray &body)
{
    return "import QtQuick\nimport Vorla.UiKit\nWindow { width: 640; height: 480; visible: true; color: \"#181818\"\n"
           + body + "\n}\n";
}

QQuickItem *find(QObject *root, const char *name)
{
    return root->findChild<QQuickItem *>(QLatin1String(name));
}

void click(QQuickWindow *window, QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

void type(QQuickWindow *window, const char *text)
{
    for (const char *c = text; *c; ++c)
        QTest::keyClick(window, *c);
}

} // namespace

class TestUiKitComponents : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyComponentLoadsWithoutWarnings_data()
    {
        QTest::addColumn<QString>("type");
        for (const char *type : {"GroupedSectionStyle", "SheetFieldBorder", "TagPillStyle", "ThumbnailStyle",
                                 "ShellFocusRing", "ShellGlyph", "ShellButtonLabel", "ShellButton",
                                 "ShellGhostButton", "ShellDangerButton", "ShellIconButton", "ShellTooltip",
                                 "ShellDialog", "ShellFormField", "ShellFormGroup", "ShellFormRow",
                                 "ShellFormError", "ShellMenu", "ShellMenuItem", "ShellMenuLabel",
                                 "ShellVisibilityMenu", "ShellRow", "ShellCount", "ShellSectionLabel",
                                 "ShellChips", "ShellSearchField", "ShellPageIntro", "ShellEmptyState"})
            QTest::newRow(type) << QString::fromLatin1(type);
    }

    void everyComponentLoadsWithoutWarnings()
    {
        QFETCH(QString, type);
        QmlTestHelper qml;
        QObject *window = qml.loadData(inWindow("Item { anchors.fill: parent; " + type.toUtf8() + " {} }"));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QVERIFY(QTest::qWaitForWindowExposed(qobject_cast<QQuickWindow *>(window)));
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }

    void paletteHoldsTheExactColours_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("hex");
        QTest::newRow("background") << "background" << "#181818";
        QTest::newRow("raised") << "raisedSurface" << "#1e1e1e";
        QTest::newRow("tertiary") << "tertiaryText" << "#949494";
        QTest::newRow("secondary") << "secondaryText" << "#adadad";
        QTest::newRow("primary") << "primaryText" << "#ffffff";
        QTest::newRow("accent") << "accent" << "#4587ec";
        QTest::newRow("coral") << "coral" << "#ff8a80";
    }

    void paletteHoldsTheExactColours()
    {
        QFETCH(QString, role);
        QFETCH(QString, hex);
        QmlTestHelper qml;
        QObject *root = qml.loadData("import QtQuick\nimport Vorla.UiKit\nQtObject { property color c: ShellPalette."
                                     + role.toUtf8() + " }\n");
        QVERIFY2(root, qPrintable(qml.warnings().join('\n')));
        QCOMPARE(root->property("c").value<QColor>().name(), hex);
    }

    void chipsWriteTheClickedOptionToTheSelection()
    {
        QmlTestHelper qml;
        auto *window = qobject_cast<QQuickWindow *>(qml.loadData(inWindow(
            "ShellChips { objectName: \"chips\"; options: [\"All\", \"Buttons\", \"Forms\"]; selection: \"All\" }")));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QQuickItem *chips = find(window, "chips");
        QSignalSpy activated(chips, SIGNAL(activated(QString)));

        const auto items = chips->childItems();
        QCOMPARE(items.size(), 4); // three chips and the repeater's slot
        click(window, items.at(2));
        QCOMPARE(chips->property("selection").toString(), QStringLiteral("Forms"));
        QCOMPARE(activated.size(), 1);
        QCOMPARE(items.at(2)->property("isSelected").toBool(), true);
        QCOMPARE(items.at(0)->property("isSelected").toBool(), false);

        // Keyboard: focus a chip and press space.
        items.at(1)->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window, Qt::Key_Space);
        QCOMPARE(chips->property("selection").toString(), QStringLiteral("Buttons"));
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }

    void searchFieldEditsItsTextAndClears()
    {
        QmlTestHelper qml;
        auto *window = qobject_cast<QQuickWindow *>(qml.loadData(inWindow(
            "ShellSearchField { objectName: \"search\"; width: 300; placeholder: \"Search\" }")));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QQuickItem *search = find(window, "search");
        QQuickItem *clear = find(window, "clearButton");
        QVERIFY(!clear->isVisible());

        click(window, search);
        QVERIFY(search->property("focused").toBool());
        type(window, "card");
        QCOMPARE(search->property("text").toString(), QStringLiteral("card"));
        QVERIFY(clear->isVisible());
        QCOMPARE(clear->property("help").toString(), QStringLiteral("Clear search"));

        click(window, clear);
        QCOMPARE(search->property("text").toString(), QString());
        QVERIFY(!clear->isVisible());

        // Escape clears too.
        type(window, "x");
        QTest::keyClick(window, Qt::Key_Escape);
        QCOMPARE(search->property("text").toString(), QString());
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }

    void dialogClosesOnEscapeAndOnItsCloseControl()
    {
        QmlTestHelper qml;
        auto *window = qobject_cast<QQuickWindow *>(qml.loadData(inWindow(
            "ShellDialog { objectName: \"dialog\"; title: \"New collection\"; subtitle: \"Group designs\";"
            " Text { text: \"body\" } }")));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QObject *dialog = window->findChild<QObject *>(QStringLiteral("dialog"));
        QSignalSpy dismissed(dialog, SIGNAL(dismissed()));

        QMetaObject::invokeMethod(dialog, "open");
        QTRY_VERIFY(dialog->property("opened").toBool());
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_COMPARE(dismissed.size(), 1);
        QVERIFY(!dialog->property("visible").toBool() || !dialog->property("opened").toBool());

        QMetaObject::invokeMethod(dialog, "open");
        QTRY_VERIFY(dialog->property("opened").toBool());
        QQuickItem *close = nullptr;
        for (QQuickItem *item : window->contentItem()->findChildren<QQuickItem *>())
            if (item->property("help").toString() == QStringLiteral("Close  esc"))
                close = item;
        QVERIFY(close);
        QTRY_VERIFY(close->isVisible() && close->width() > 0);
        click(window, close);
        QTRY_COMPARE(dismissed.size(), 2);
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }

    void visibilityMenuSetsTheBinding()
    {
        QmlTestHelper qml;
        auto *window = qobject_cast<QQuickWindow *>(qml.loadData(inWindow(
            "ShellVisibilityMenu { objectName: \"menu\"; x: 20; y: 20; isPublic: false }")));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QQuickItem *menu = find(window, "menu");
        QSignalSpy activated(menu, SIGNAL(activated(bool)));

        click(window, menu);
        QQuickItem *publicItem = nullptr;
        QTRY_VERIFY((publicItem = menu->findChild<QQuickItem *>(QStringLiteral("publicItem")))
                    && publicItem->isVisible() && publicItem->width() > 0);
        QTRY_VERIFY(publicItem->mapToScene(QPointF(0, 0)).y() > 0);
        click(window, publicItem);
        QCOMPARE(menu->property("isPublic").toBool(), true);
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.first().first().toBool(), true);
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }

    void disabledControlsIgnoreClicksAndDim()
    {
        QmlTestHelper qml;
        auto *window = qobject_cast<QQuickWindow *>(qml.loadData(inWindow(
            "property int clicks: 0\n"
            "Column { ShellButton { objectName: \"button\"; text: \"Save\"; enabled: false; onClicked: clicks++ }\n"
            "ShellIconButton { objectName: \"icon\"; systemImage: \"trash\"; help: \"Delete\"; isEnabled: false; onClicked: clicks++ }\n"
            "ShellRow { objectName: \"row\"; width: 200; title: \"Row\"; enabled: false; onClicked: clicks++ } }")));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        for (const char *name : {"button", "icon", "row"})
            click(window, find(window, name));
        QCOMPARE(window->property("clicks").toInt(), 0);
        QCOMPARE(find(window, "button")->opacity(), 0.45);
        QCOMPARE(find(window, "row")->opacity(), 0.45);
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }

    void tooltipWaitsForItsDelay()
    {
        QmlTestHelper qml;
        auto *window = qobject_cast<QQuickWindow *>(qml.loadData(inWindow(
            "ShellIconButton { objectName: \"icon\"; x: 40; y: 40; systemImage: \"plus\"; help: \"New collection\" }")));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QQuickItem *button = find(window, "icon");
        QObject *tooltip = nullptr;
        for (QObject *child : button->children())
            if (child->property("delay").isValid())
                tooltip = child;
        QVERIFY(tooltip);
        QCOMPARE(tooltip->property("delay").toInt(), 450);
        QCOMPARE(tooltip->property("fadeDuration").toInt(), 120);
        QCOMPARE(tooltip->property("text").toString(), QStringLiteral("New collection"));

        QTest::mouseMove(window, QPoint(53, 53));
        QTRY_VERIFY(button->property("hovered").toBool());
        QVERIFY(!tooltip->property("visible").toBool()); // not before the delay
        QTRY_VERIFY(tooltip->property("visible").toBool());
        QTest::mouseMove(window, QPoint(300, 300));
        QTRY_VERIFY(!tooltip->property("visible").toBool());
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }
};

QTEST_MAIN(TestUiKitComponents)
#include "tst_uikit_components.moc"
