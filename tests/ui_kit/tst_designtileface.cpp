#include "DesignTileFace.h"
#include "KitWindow.h"
#include "QmlTestHelper.h"

#include <QFontMetricsF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtMath>
#include <QTest>

namespace {

using namespace KitWindow;

const QString ellipsis = QStringLiteral("…");

struct Tile
{
    QmlTestHelper qml;
    QObject *window = nullptr;
    QQuickItem *tile = nullptr;
    DesignTileFace *face = nullptr;

    bool load(const QByteArray &body)
    {
        window = qml.loadData(inWindow("DesignTile { objectName: \"tile\"; x: 10.5; y: 10; " + body + " }"));
        if (!window)
            return false;
        tile = find(window, "tile");
        face = qobject_cast<DesignTileFace *>(find(window, "tileFace"));
        return tile && face && QTest::qWaitForWindowExposed(qobject_cast<QQuickWindow *>(window));
    }
};

// The share of the picture's pixels in `area` (item coordinates) that are not transparent.
double inked(const QImage &picture, const QRectF &area)
{
    const QRect pixels = QRectF(area.topLeft() * picture.devicePixelRatio(), area.size() * picture.devicePixelRatio())
                             .toAlignedRect()
                             .intersected(picture.rect());
    int drawn = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            drawn += qAlpha(picture.pixel(x, y)) > 0 ? 1 : 0;
    return pixels.isEmpty() ? 0 : double(drawn) / (pixels.width() * pixels.height());
}

} // namespace

// The tile's well and caption drawn as one picture: the texts laid out as the kit's one-line
// labels lay out theirs, and the picture made again when what it shows changes.
class TestDesignTileFace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void captionIsLaidOutInOneLine_data()
    {
        QTest::addColumn<QByteArray>("tile");
        QTest::addColumn<QString>("title");    // as drawn; "…" at the end: elided
        QTest::addColumn<QString>("subtitle"); // as drawn; empty: not drawn
        QTest::newRow("both fit") << QByteArray("width: 300; title: \"Checkout\"; subtitle: \"Cards · 2 days ago\"")
                                  << "Checkout" << "Cards · 2 days ago";
        QTest::newRow("no subtitle") << QByteArray("width: 300; title: \"Checkout\"") << "Checkout" << "";
        QTest::newRow("long subtitle elided")
            << QByteArray("width: 160; title: \"Checkout\"; subtitle: \"Navigation · 11 mo. ago\"") << "Checkout"
            << "…";
        QTest::newRow("long title takes the line")
            << QByteArray("width: 120; title: \"Checkout pricing Dashboard settings\"; subtitle: \"Cards\"") << "…"
            << "";
    }
    void captionIsLaidOutInOneLine()
    {
        QFETCH(QByteArray, tile);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        Tile t;
        QVERIFY2(t.load(tile), qPrintable(t.qml.warnings().join('\n')));
        const QRectF titleRect = t.face->titleRect();
        if (title == ellipsis) {
            QVERIFY2(t.face->shownTitle().endsWith(ellipsis), qPrintable(t.face->shownTitle()));
            QCOMPARE(titleRect.width(), t.tile->width());
        } else {
            QCOMPARE(t.face->shownTitle(), title);
            QCOMPARE(titleRect.width(), QFontMetricsF(t.face->titleFont()).horizontalAdvance(title));
        }
        QCOMPARE(titleRect.left(), 0.0);
        if (subtitle.isEmpty()) {
            QCOMPARE(t.face->shownSubtitle(), QString());
            QVERIFY(t.face->subtitleRect().isEmpty());
        } else {
            if (subtitle == ellipsis)
                QVERIFY2(t.face->shownSubtitle().endsWith(ellipsis), qPrintable(t.face->shownSubtitle()));
            else
                QCOMPARE(t.face->shownSubtitle(), subtitle);
            QCOMPARE(t.face->subtitleRect().left(), titleRect.right() + 9);
            QCOMPARE(t.face->subtitleRect().right(), t.tile->width());
        }
        // The caption sits 10 under the frame (width : height = 1.18) and sets the tile's height.
        const qreal frameHeight = qRound(t.tile->width() / 1.18);
        QCOMPARE(titleRect.top() + titleRect.height() / 2, frameHeight + 10 + t.face->captionHeight() / 2);
        QCOMPARE(t.tile->implicitHeight(), frameHeight + 10 + t.face->captionHeight());
        QVERIFY2(t.qml.warnings().isEmpty(), qPrintable(t.qml.warnings().join('\n')));
    }

    // Leading items (an owner's avatar) come first on the line, which is at least as high as
    // they are; the texts follow them.
    void leadingItemsComeBeforeTheTexts()
    {
        Tile t;
        QVERIFY2(t.load("width: 240; title: \"Checkout\"; subtitle: \"Saved from ana\"; "
                        "leading: [Rectangle { objectName: \"avatar\"; width: 24; height: 30 }]"),
                 qPrintable(t.qml.warnings().join('\n')));
        QCOMPARE(t.face->captionHeight(), 30.0);
        QCOMPARE(t.face->titleRect().left(), 24.0 + 9);
        const QQuickItem *avatar = find(t.window, "avatar");
        const QRectF box = avatar->mapRectToItem(t.face, QRectF(0, 0, avatar->width(), avatar->height()));
        QCOMPARE(box.center().y(), t.face->titleRect().center().y());
        QCOMPARE(t.face->subtitleRect().right(), 240.0);
    }

    // The picture is exactly the item's pixels: the well's colour inside it, the page in its
    // rounded corners, and ink under the caption's texts only while there are texts.
    void pictureShowsTheWellAndTheTexts()
    {
        Tile t;
        QVERIFY2(t.load("width: 241.25; title: \"Checkout\"; subtitle: \"Cards\""),
                 qPrintable(t.qml.warnings().join('\n')));
        QTRY_VERIFY(!t.face->picture().isNull());
        QImage picture = t.face->picture();
        const qreal ratio = picture.devicePixelRatio();
        QCOMPARE(picture.size(), QSize(qCeil(t.face->width() * ratio), qCeil(t.face->height() * ratio)));
        const QColor well = t.face->wellColor();
        QCOMPARE(QColor(picture.pixel(picture.width() / 2, qRound(60 * ratio))).name(), well.name());
        QCOMPARE(qAlpha(picture.pixel(1, 1)), 0);
        QVERIFY(inked(picture, t.face->titleRect()) > 0.05);
        QVERIFY(inked(picture, t.face->subtitleRect()) > 0.05);

        const QRectF caption(0, t.face->titleRect().top(), t.face->width(), t.face->captionHeight());
        t.tile->setProperty("title", QString());
        t.tile->setProperty("subtitle", QString());
        QTRY_COMPARE(inked(t.face->picture(), caption), 0.0);
        t.tile->setProperty("title", QStringLiteral("Pricing"));
        QTRY_VERIFY(inked(t.face->picture(), t.face->titleRect()) > 0.05);
    }

    // A tile given one design after another, as a scrolling grid gives them, draws each caption
    // as a tile made for it would (into memory an earlier picture of it used).
    void reusedTileDrawsEachDesignAfresh()
    {
        Tile t;
        QVERIFY2(t.load("width: 241; title: \"Checkout\"; subtitle: \"Cards\""), qPrintable(t.qml.warnings().join('\n')));
        auto *window = qobject_cast<QQuickWindow *>(t.window);
        QTRY_VERIFY(!t.face->picture().isNull());
        const QStringList titles{"Pricing", "Onboarding checklist", "Pricing", "Dashboard", "Settings", "Checkout"};
        for (const QString &title : titles) {
            window->grabWindow(); // a frame: the texture takes the picture
            const qint64 shown = t.face->picture().cacheKey();
            t.tile->setProperty("title", title);
            t.tile->setProperty("subtitle", title.size() % 2 ? QStringLiteral("Cards") : QString());
            QTRY_VERIFY(t.face->picture().cacheKey() != shown);

            Tile fresh;
            QVERIFY(fresh.load("width: 241; title: \"" + title.toUtf8() + "\"; subtitle: \""
                               + (title.size() % 2 ? QByteArray("Cards") : QByteArray()) + "\""));
            QTRY_VERIFY(!fresh.face->picture().isNull());
            QVERIFY2(t.face->picture() == fresh.face->picture(), qPrintable(title));
        }
    }

    // The artwork's outline is drawn with the well, under the artwork: along the frame's
    // edges, not across the well.
    void wellCarriesTheArtworksOutline()
    {
        Tile t;
        QVERIFY2(t.load("width: 241; artworkBorderColor: \"#ff0000\"; artworkBorderWidth: 2; artworkBorderRadius: 6"),
                 qPrintable(t.qml.warnings().join('\n')));
        QTRY_VERIFY(!t.face->picture().isNull());
        const QImage picture = t.face->picture();
        const int middle = qRound(t.face->frameHeight() / 2 * picture.devicePixelRatio());
        QCOMPARE(QColor(picture.pixel(0, middle)).name(), QStringLiteral("#ff0000"));
        QCOMPARE(QColor(picture.pixel(picture.width() - 1, middle)).name(), QStringLiteral("#ff0000"));
        QCOMPARE(QColor(picture.pixel(picture.width() / 2, middle)).name(), t.face->wellColor().name());
    }
};

QTEST_MAIN(TestDesignTileFace)
#include "tst_designtileface.moc"
