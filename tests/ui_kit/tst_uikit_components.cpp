#include "KitWindow.h"
#include "QmlTestHelper.h"
#include "ShellForeground.h"
#include "ShellRoundedHitShape.h"
#include "ShellShadow.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

using namespace KitWindow;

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
                                 "ShellChips", "ShellSearchField", "ShellPageIntro", "ShellEmptyState",
                                 "ShellTextField", "ShellTextArea", "ShellMenuSeparator", "ShellShadow"})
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

    // One look at every control size and kind: 12.5 medium, 12 from each side, at least 28 high.
    void buttonMetricsHoldAtEveryControlSize_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QByteArray>("controlSize");
        for (const char *kind : {"Primary", "Secondary", "Destructive"})
            for (const char *size : {"Small", "Regular", "Large"})
                QTest::addRow("%s %s", kind, size) << QByteArray(kind) << QByteArray(size);
    }
    void buttonMetricsHoldAtEveryControlSize()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QByteArray, controlSize);
        QmlTestHelper qml;
        QObject *window = qml.loadData(inWindow("ShellButton { objectName: \"button\"; text: \"Save\"; kind: ShellButtonStyle."
                                                + kind + "; controlSize: ShellButtonStyle." + controlSize + " }"));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QQuickItem *button = find(window, "button");
        QCOMPARE(button->height(), 28.0);
        QCOMPARE(button->property("leftPadding").toReal(), 12.0);
        QCOMPARE(button->property("rightPadding").toReal(), 12.0);
        const QFont font = button->property("font").value<QFont>();
        QCOMPARE(font.pointSizeF() * 96.0 / 72.0, 12.5);
        QCOMPARE(font.weight(), QFont::Medium);
    }

    // The rounded rectangle is the hit shape: a press in a cut-off corner does nothing.
    void buttonCornersAreOutsideItsClickTarget_data()
    {
        QTest::addColumn<QByteArray>("type");
        for (const char *type : {"ShellButton", "ShellGhostButton", "ShellDangerButton"})
            QTest::newRow(type) << QByteArray(type);
    }
    void buttonCornersAreOutsideItsClickTarget()
    {
        QFETCH(QByteArray, type);
        QmlTestHelper qml;
        auto *window = qobject_cast<QQuickWindow *>(qml.loadData(inWindow(
            "property int clicks: 0\n" + type + " { objectName: \"button\"; x: 20; y: 20; width: 120; text: \"Save\"; onClicked: clicks++ }")));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QQuickItem *button = find(window, "button");
        QCOMPARE(button->height(), 28.0);
        for (const QPoint corner : {QPoint(21, 21), QPoint(138, 21), QPoint(21, 46), QPoint(138, 46)})
            QTest::mouseClick(window, Qt::LeftButton, {}, corner);
        QCOMPARE(window->property("clicks").toInt(), 0);
        for (const QPoint inside : {QPoint(80, 34), QPoint(23, 34), QPoint(80, 21), QPoint(26, 24)})
            QTest::mouseClick(window, Qt::LeftButton, {}, inside);
        QCOMPARE(window->property("clicks").toInt(), 4);
    }

    // The hit shape on its own: the rounded rectangle that fills its item, a pill where the
    // radius is more than half the height, and nothing without an item.
    void roundedHitShape_data()
    {
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("hits");
        QTest::newRow("the middle") << 8.0 << QPointF(60, 14) << true;
        QTest::newRow("a cut-off corner") << 8.0 << QPointF(1, 1) << false;
        QTest::newRow("inside the rounding") << 8.0 << QPointF(4, 4) << true;
        QTest::newRow("the far corner") << 8.0 << QPointF(119.5, 27.5) << false;
        QTest::newRow("an edge") << 8.0 << QPointF(60, 28) << true;
        QTest::newRow("left of the item") << 8.0 << QPointF(-0.5, 14) << false;
        QTest::newRow("below the item") << 8.0 << QPointF(60, 28.5) << false;
        QTest::newRow("a pill's corner") << 100.0 << QPointF(3, 3) << false;
        QTest::newRow("a pill's top middle") << 100.0 << QPointF(14, 1) << true;
        QTest::newRow("no rounding") << 0.0 << QPointF(0, 0) << true;
    }
    void roundedHitShape()
    {
        QFETCH(qreal, radius);
        QFETCH(QPointF, point);
        QFETCH(bool, hits);
        QQuickItem control;
        control.setSize({120, 28});
        ShellRoundedHitShape shape;
        shape.setRadius(radius);
        QVERIFY(!shape.contains(point)); // no item yet
        shape.setItem(&control);
        QCOMPARE(shape.contains(point), hits);
    }

    // Glyphs take the colour and weight of the nearest item above that sets ShellForeground,
    // follow it when it changes or when they move, and keep what they are given themselves.
    void glyphsTakeTheForegroundOfTheirSurroundings()
    {
        QmlTestHelper qml;
        auto *window = qobject_cast<QQuickWindow *>(qml.loadData(inWindow(
            "ShellGlyph { objectName: \"alone\"; name: \"plus\" }\n"
            "Item { objectName: \"outer\"; ShellForeground.color: \"#ff0000\"; ShellForeground.weight: Font.DemiBold\n"
            "  Row { ShellGlyph { objectName: \"plain\"; name: \"plus\" }\n"
            "        ShellGlyph { objectName: \"given\"; name: \"plus\"; color: \"#00ff00\"; weight: Font.Light } }\n"
            "  Item { objectName: \"inner\"; ShellForeground.color: \"#0000ff\"\n"
            "    ShellGlyph { objectName: \"nested\"; name: \"plus\" } } }\n"
            "Item { objectName: \"elsewhere\"; ShellForeground.color: \"#123456\" }")));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        const auto colour = [&](const char *name) { return find(window, name)->property("color").value<QColor>(); };
        const auto weight = [&](const char *name) { return find(window, name)->property("weight").toInt(); };

        QCOMPARE(colour("alone"), QColor("#d8d8d8"));
        QCOMPARE(weight("alone"), int(QFont::Normal));
        QCOMPARE(colour("plain"), QColor("#ff0000"));
        QCOMPARE(weight("plain"), int(QFont::DemiBold));
        QCOMPARE(colour("given"), QColor("#00ff00"));
        QCOMPARE(weight("given"), int(QFont::Light));
        QCOMPARE(colour("nested"), QColor("#0000ff"));
        QCOMPARE(weight("nested"), int(QFont::DemiBold)); // the weight still comes from further up

        QObject *outer = qmlAttachedPropertiesObject<ShellForeground>(find(window, "outer"), false);
        QVERIFY(outer);
        outer->setProperty("color", QColor("#ffff00"));
        QCOMPARE(colour("plain"), QColor("#ffff00"));
        QCOMPARE(colour("nested"), QColor("#0000ff"));

        find(window, "nested")->setParentItem(find(window, "elsewhere"));
        QCOMPARE(colour("nested"), QColor("#123456"));
        QCOMPARE(weight("nested"), int(QFont::Normal));
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }

    // A glyph asks for its picture once it first shows, and keeps it when hidden with the items
    // around it (a favourite's star in a list row handed a design that is not a favourite), to
    // show it again as it was when they are shown; a glyph with no name, or no room, has none.
    void glyphHiddenWithItsSurroundingsKeepsItsPicture()
    {
        QmlTestHelper qml;
        auto *window = qobject_cast<QQuickWindow *>(qml.loadData(inWindow(
            "Item { objectName: \"row\"\n"
            "  ShellGlyph { objectName: \"star\"; name: \"star.fill\"; size: 10 }\n"
            "  ShellGlyph { objectName: \"unnamed\" }\n"
            "  ShellGlyph { objectName: \"no room\"; name: \"plus\"; width: 0 } }\n"
            "Item { objectName: \"menu\"; visible: false\n"
            "  ShellGlyph { objectName: \"unopened\"; name: \"trash\" } }")));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        const auto picture = [&](const char *name) { return find(window, name)->childItems().first(); };
        const QUrl shown = picture("star")->property("source").toUrl();
        QVERIFY(!shown.isEmpty());
        QVERIFY(picture("unnamed")->property("source").toUrl().isEmpty());
        QVERIFY(picture("no room")->property("source").toUrl().isEmpty());
        QVERIFY(picture("unopened")->property("source").toUrl().isEmpty());
        find(window, "menu")->setVisible(true);
        QVERIFY(!picture("unopened")->property("source").toUrl().isEmpty());

        find(window, "row")->setVisible(false);
        QCOMPARE(picture("star")->property("source").toUrl(), shown);
        find(window, "row")->setVisible(true);
        QCOMPARE(picture("star")->property("source").toUrl(), shown);
        QVERIFY(picture("star")->isVisible());
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }

    // The shadow's picture across its middle row, from the left edge to the centre: it rises
    // from nearly clear `blur` outside the shape to the colour's own alpha inside it.
    void shadowPictureFadesInFromItsEdge_data()
    {
        QTest::addColumn<int>("radius");
        QTest::addColumn<int>("blur");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QList<int>>("alphas");
        QTest::addColumn<QRgb>("middle");
        QTest::newRow("card") << 6 << 8 << QColor(0, 0, 0, 64)
                              << QList<int>{5, 10, 18, 27, 37, 46, 54, 59, 62, 63, 64, 64, 64, 64, 64, 64, 64, 64,
                                            64, 64, 64, 64, 64}
                              << QRgb(0x40000000);
        QTest::newRow("square, opaque") << 0 << 3 << QColor(Qt::white) << QList<int>{38, 94, 161, 217, 246, 255, 255}
                                        << QRgb(0xffffffff);
        QTest::newRow("tinted") << 12 << 13 << QColor::fromRgbF(0.95f, 0.23f, 0.18f, 0.22f)
                                << QList<int>{2, 3, 6, 9, 14, 19, 25, 31, 37, 42, 47, 50, 53, 54, 55, 56, 56, 56, 56,
                                              56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56,
                                              56, 56}
                                << QRgb(0x38350d0a);
    }

    void shadowPictureFadesInFromItsEdge()
    {
        QFETCH(int, radius);
        QFETCH(int, blur);
        QFETCH(QColor, color);
        QFETCH(QList<int>, alphas);
        QFETCH(QRgb, middle);
        const QImage picture = ShellShadow::picture(radius, blur, color);
        const int corner = ShellShadow::cornerSide(radius, blur);
        QCOMPARE(picture.size(), QSize(2 * corner + 1, 2 * corner + 1));
        QList<int> row;
        for (int x = 0; x <= corner; ++x)
            row.append(qAlpha(picture.pixel(x, corner)));
        QCOMPARE(row, alphas);
        QCOMPARE(picture.pixel(corner, corner), middle);
        // Top and bottom, left and right: the picture is the same seen from every side.
        for (int i = 0; i < picture.width(); ++i) {
            QCOMPARE(qAlpha(picture.pixel(i, corner)), qAlpha(picture.pixel(corner, i)));
            QCOMPARE(qAlpha(picture.pixel(i, corner)), qAlpha(picture.pixel(picture.width() - 1 - i, corner)));
        }
    }

    // The edges are drawn from pictures as long as they are, not stretched from one row of the
    // square: the software renderer stretches a picture by filtering it pixel by pixel.
    void shadowEdgesAreDrawnAtTheirLength_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSizeF>("sideEdge"); // the left edge's part of its picture
        QTest::addColumn<QSizeF>("topEdge");
        QTest::addColumn<int>("rowsLength"); // the side edges' picture's
        QTest::addColumn<int>("columnsLength");
        QTest::newRow("card") << QSizeF(320, 200) << 1.0 << QSizeF(32, 160) << QSizeF(280, 32) << 256 << 512;
        QTest::newRow("card at 2×") << QSizeF(320, 200) << 2.0 << QSizeF(64, 320) << QSizeF(560, 64) << 512 << 1024;
        QTest::newRow("wider than the edge picture") << QSizeF(1500, 200) << 1.0 << QSizeF(32, 160)
                                                     << QSizeF(ShellShadow::edgeLength, 32) << 256 << ShellShadow::edgeLength;
    }
    void shadowEdgesAreDrawnAtTheirLength()
    {
        QFETCH(QSizeF, size);
        QFETCH(qreal, ratio);
        QFETCH(QSizeF, sideEdge);
        QFETCH(QSizeF, topEdge);
        QFETCH(int, rowsLength);
        QFETCH(int, columnsLength);
        const auto patches = ShellShadow::patches({size, 8, 12, 6, true}, ratio);
        using Picture = ShellShadow::PatchPicture;
        QCOMPARE(patches[3].picture, Picture::Rows);
        QCOMPARE(patches[3].source.size(), sideEdge);
        QCOMPARE(patches[5].source.size(), sideEdge);
        QCOMPARE(patches[1].picture, Picture::Columns);
        QCOMPARE(patches[1].source.size(), topEdge);
        QCOMPARE(patches[7].source.size(), topEdge);
        QCOMPARE(patches[5].source.left(), sideEdge.width() + 1); // the right edge: past the middle column
        QCOMPARE(patches[7].source.top(), topEdge.height() + 1);
        QVERIFY(patches[4].rect.isEmpty()); // hollow
        // Every row of the side edges' picture is the square's middle row, every column of the
        // top's its middle column.
        const int radius = int(8 * ratio);
        const int blur = int(12 * ratio);
        const int corner = ShellShadow::cornerSide(radius, blur);
        const QImage square = ShellShadow::picture(radius, blur, QColor(0, 0, 0, 90));
        // Each as long as its edges need, in powers of two, and no longer than `edgeLength`.
        QCOMPARE(ShellShadow::edgePictureLength(sideEdge.height()), rowsLength);
        QCOMPARE(ShellShadow::edgePictureLength(topEdge.width()), columnsLength);
        const QImage rows = ShellShadow::edgePicture(radius, blur, QColor(0, 0, 0, 90), Qt::Vertical, rowsLength);
        const QImage columns = ShellShadow::edgePicture(radius, blur, QColor(0, 0, 0, 90), Qt::Horizontal, columnsLength);
        QCOMPARE(rows.size(), QSize(square.width(), rowsLength));
        QCOMPARE(columns.size(), QSize(columnsLength, square.height()));
        for (int i = 0; i < square.width(); ++i) {
            QCOMPARE(rows.pixel(i, rowsLength - 1), square.pixel(i, corner));
            QCOMPARE(columns.pixel(columnsLength / 2, i), square.pixel(corner, i));
        }
    }

    // A small shadow's edges come from short pictures (the onboarding's round one has edges of
    // no length at all, and had two pictures of 1,024 rows made for its first frame).
    void shadowEdgePicturesAreAsLongAsTheEdgesNeed_data()
    {
        QTest::addColumn<qreal>("pixels");
        QTest::addColumn<int>("length");
        QTest::newRow("no edge") << 0.0 << ShellShadow::shortestEdgeLength;
        QTest::newRow("a tooltip's side") << 9.0 << 16;
        QTest::newRow("just over a power of two") << 129.0 << 256;
        QTest::newRow("a power of two") << 512.0 << 512;
        QTest::newRow("a part of a pixel over") << 512.5 << 1024;
        QTest::newRow("longer than the longest") << 1500.0 << ShellShadow::edgeLength;
    }
    void shadowEdgePicturesAreAsLongAsTheEdgesNeed()
    {
        QFETCH(qreal, pixels);
        QFETCH(int, length);
        QCOMPARE(ShellShadow::edgePictureLength(pixels), length);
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

    // A button's tooltip closes when the button opens its menu, stays closed while the pointer
    // rests on the button, and shows again only after the pointer left and came back.
    void tooltipClosesWhenAMenuOpens()
    {
        QmlTestHelper qml;
        auto *window = qobject_cast<QQuickWindow *>(qml.loadData(inWindow(
            "ShellIconButton { id: b; objectName: \"edit\"; x: 40; y: 40; systemImage: \"pencil\"; help: \"Edit\"\n"
            "  onClicked: menu.popup(b, 0, b.height + 4)\n"
            "  ShellMenu { id: menu; objectName: \"menu\"; ShellMenuItem { text: \"Add to collection…\" } } }")));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QQuickItem *button = find(window, "edit");
        QObject *tooltip = nullptr;
        for (QObject *child : button->children())
            if (child->property("delay").isValid())
                tooltip = child;
        QObject *menu = window->findChild<QObject *>(QStringLiteral("menu"));
        QVERIFY(tooltip && menu);
        tooltip->setProperty("delay", 0); // what a wait would show, at once

        QTest::mouseMove(window, QPoint(53, 53));
        QTRY_VERIFY(tooltip->property("opened").toBool());
        click(window, button);
        QTRY_VERIFY(menu->property("opened").toBool());
        QTRY_VERIFY(!tooltip->property("visible").toBool());
        QMetaObject::invokeMethod(menu, "close");
        QTRY_VERIFY(!menu->property("visible").toBool());
        QCoreApplication::processEvents(); // it stays closed under the resting pointer
        QVERIFY(!tooltip->property("visible").toBool());
        QTest::mouseMove(window, QPoint(300, 300));
        QTest::mouseMove(window, QPoint(53, 53));
        QTRY_VERIFY(tooltip->property("opened").toBool());
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }

    // A tooltip whose place would cover a neighbour in its panel (a count under the button)
    // goes where it covers none; outside a panel it keeps its place.
    void tooltipCoversNoNeighbour()
    {
        QmlTestHelper qml;
        auto *window = qobject_cast<QQuickWindow *>(qml.loadData(inWindow(
            "Rectangle { objectName: \"panel\"; x: 20; y: 20; width: 245; height: 300; clip: true; color: \"#1d1d1d\"\n"
            "  ShellIconButton { objectName: \"plus\"; x: 205; y: 60; systemImage: \"plus\"; help: \"New collection\";\n"
            "    tooltipPlacement: ShellTooltipPlacement.BelowTrailing }\n"
            "  Text { objectName: \"count\"; x: 200; y: 92; text: \"12\"; color: \"white\" }\n"
            "  Text { objectName: \"above\"; x: 150; y: 30; text: \"Archived 3\"; color: \"white\" } }")));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QQuickItem *button = find(window, "plus");
        QQuickItem *tooltip = nullptr;
        for (QObject *child : button->children())
            if (child->property("delay").isValid())
                tooltip = qobject_cast<QQuickItem *>(child->property("contentItem").value<QObject *>());
        QVERIFY(tooltip);
        const QRectF plus = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
        QTest::mouseMove(window, plus.center().toPoint());
        QTRY_VERIFY(tooltip->isVisible());
        QTRY_VERIFY(tooltip->width() > 0);
        const QRectF shown = tooltip->mapRectToScene(QRectF(0, 0, tooltip->width(), tooltip->height()));
        for (const char *name : {"count", "above"}) {
            QQuickItem *neighbour = find(window, name);
            const QRectF rect = neighbour->mapRectToScene(QRectF(0, 0, neighbour->width(), neighbour->height()));
            QVERIFY2(!shown.intersects(rect), name);
        }
        QVERIFY(!shown.intersects(plus));
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }
};

QTEST_MAIN(TestUiKitComponents)
#include "tst_uikit_components.moc"
