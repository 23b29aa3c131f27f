#include "QmlTestHelper.h"
#include "ShellFont.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// The logical DPI this run was started with: the test is registered once per scaling, with
// QT_FONT_DPI set and Qt's own scaling off, the way a desktop that enlarges only text runs us.
int requestedDpi()
{
    const int dpi = qEnvironmentVariableIntValue("QT_FONT_DPI");
    return dpi > 0 ? dpi : 96;
}

// Every item drawn under `item`, depth first.
QList<QQuickItem *> descendants(QQuickItem *item)
{
    QList<QQuickItem *> items;
    for (QQuickItem *child : item->childItems())
        items << child << descendants(child);
    return items;
}

// The height of the text an item shows: a label's whole text, an editor's content.
qreal textHeight(QQuickItem *item)
{
    if (item->inherits("QQuickText"))
        return item->implicitHeight();
    return item->property("contentHeight").toReal();
}

bool showsText(QQuickItem *item)
{
    const bool isText = item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
    return isText && item->isVisible() && !item->property("text").toString().isEmpty();
}

// The items between `text` and `control`, both ends included.
QList<QQuickItem *> chain(QQuickItem *text, QQuickItem *control)
{
    QList<QQuickItem *> items;
    for (QQuickItem *item = text; item; item = item->parentItem()) {
        items << item;
        if (item == control)
            break;
    }
    return items;
}

} // namespace

// Text follows the desktop's text scaling, and controls with a design height grow with their
// text instead of cutting it.
class TestUiKitTextScale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(qRound(ShellFont::logicalDpi()), requestedDpi());
    }

    void fontSizesFollowTheDesktopScaling_data()
    {
        QTest::addColumn<qreal>("size");
        QTest::addColumn<QList<int>>("pixels"); // at 96, 120, 144 and 192 DPI
        QTest::newRow("12") << 12.0 << QList<int>{12, 15, 18, 24};
        QTest::newRow("16") << 16.0 << QList<int>{16, 20, 24, 32};
        QTest::newRow("20") << 20.0 << QList<int>{20, 25, 30, 40};
    }
    void fontSizesFollowTheDesktopScaling()
    {
        QFETCH(qreal, size);
        QFETCH(QList<int>, pixels);
        const int index = QList<int>{96, 120, 144, 192}.indexOf(requestedDpi());
        QVERIFY(index >= 0);
        QCOMPARE(QFontInfo(ShellFont::font(size)).pixelSize(), pixels.at(index));
        QCOMPARE(QFontInfo(ShellFont::font(size, QFont::Medium)).pixelSize(), pixels.at(index));
    }

    void controlsGrowWithTheirText_data()
    {
        QTest::addColumn<QByteArray>("control");
        QTest::addColumn<qreal>("designHeight"); // its height at 96 DPI; 0: none to check

        QTest::newRow("button") << QByteArray("ShellButton { text: \"Save\" }") << 28.0;
        QTest::newRow("button with glyph") << QByteArray("ShellButton { text: \"Share\"; systemImage: \"square.and.arrow.up\" }") << 28.0;
        QTest::newRow("ghost button") << QByteArray("ShellGhostButton { text: \"Manage\" }") << 28.0;
        QTest::newRow("danger button") << QByteArray("ShellDangerButton { text: \"Delete\" }") << 28.0;
        QTest::newRow("row") << QByteArray("ShellRow { width: 220; title: \"All Designs\"; icon: \"star\"; trailing: [ShellCount { value: 12 }] }") << 28.0;
        QTest::newRow("section label") << QByteArray("ShellSectionLabel { width: 220; title: \"Library\" }") << 28.0;
        QTest::newRow("menu label") << QByteArray("ShellMenuLabel { title: \"Newest first\"; icon: \"arrow.up.arrow.down\" }") << 28.0;
        QTest::newRow("menu item") << QByteArray("ShellMenuItem { text: \"Copy\"; shortcut: \"Ctrl+C\" }") << 26.0;
        QTest::newRow("chips") << QByteArray("ShellChips { options: [\"All\", \"Forms\"]; selection: \"All\" }") << 26.0;
        QTest::newRow("search field") << QByteArray("ShellSearchField { width: 240; text: \"cards\" }") << 34.0;
        QTest::newRow("upload button") << QByteArray("ShellUploadButton { title: \"Upload\" }") << 26.0;
        QTest::newRow("form row") << QByteArray("ShellFormRow { width: 320; title: \"Visibility\"; detail: \"Public\"; ShellButton { text: \"Choose\" } }") << 0.0;
        QTest::newRow("text field") << QByteArray("ShellTextField { width: 200; text: \"Name\" }") << 0.0;
        QTest::newRow("tile badge") << QByteArray("DesignTile { width: 200; title: \"Checkout\"; badge: \"0:12\" }") << 0.0;
        QTest::newRow("account menu") << QByteArray("AccountMenu {}") << 0.0;
    }
    void controlsGrowWithTheirText()
    {
        QFETCH(QByteArray, control);
        QFETCH(qreal, designHeight);
        control.insert(control.indexOf('{') + 1, " objectName: \"control\";");
        QmlTestHelper qml;
        auto *window = qobject_cast<QQuickWindow *>(qml.loadData(
            "import QtQuick\nimport Vorla.UiKit\nWindow { width: 480; height: 480; visible: true\n" + control + "\n}\n"));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QQuickItem *root = window->findChild<QQuickItem *>(QStringLiteral("control"));
        QVERIFY(root);
        if (designHeight > 0 && requestedDpi() == 96)
            QCOMPARE(root->height(), designHeight);

        int texts = 0;
        for (QQuickItem *text : QList<QQuickItem *>{root} + descendants(root)) {
            if (!showsText(text))
                continue;
            ++texts;
            // The text lies inside every item between it and the control.
            const qreal height = textHeight(text);
            const qreal top = text->inherits("QQuickText") ? 0 : (text->height() - height) / 2;
            for (QQuickItem *holder : chain(text, root)) {
                const QRectF box = text->mapRectToItem(holder, QRectF(0, top, text->width(), height));
                QVERIFY2(box.top() >= -0.5 && box.bottom() <= holder->height() + 0.5,
                         qPrintable(QStringLiteral("\"%1\" (%2 high) leaves %3 (%4 high)")
                                        .arg(text->property("text").toString()).arg(height)
                                        .arg(QString::fromLatin1(holder->metaObject()->className())).arg(holder->height())));
            }
        }
        QVERIFY(texts > 0);
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }
};

// Not QTEST_MAIN: it pins every font to 96 DPI, the very thing this test must not have.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    TestUiKitTextScale test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_uikit_textscale.moc"
