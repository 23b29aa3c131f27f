#include "GlyphCatalog.h"
#include "GlyphImageProvider.h"
#include "GlyphRenderer.h"
#include "GlyphSource.h"
#include "ShellFont.h"
#include "ShellFormat.h"

#include <QFile>
#include <QFontInfo>
#include <QLocale>
#include <QTest>
#include <QUrlQuery>

namespace {

// Every glyph name the interface draws: the symbol names of buttons, rows, menus, category
// icons and states, and our own asset glyphs.
const char *const namesInUse[] = {
    "apple.logo",
    "archivebox",
    "arrow.clockwise",
    "arrow.down.right.and.arrow.up.left",
    "arrow.down.to.line",
    "arrow.left",
    "arrow.right",
    "arrow.triangle.2.circlepath",
    "arrow.up",
    "arrow.up.arrow.down",
    "arrow.up.forward.square",
    "arrow.up.left.and.arrow.down.right",
    "arrow.up.right",
    "arrow.up.right.square",
    "arrow.uturn.backward",
    "bell",
    "bell.fill",
    "bookmark",
    "bookmark.fill",
    "bookmark.slash",
    "briefcase",
    "bubble.left",
    "bubble.left.and.text.bubble.right",
    "bubble.left.fill",
    "camera.viewfinder",
    "chart.bar",
    "chart.line.uptrend.xyaxis",
    "checkmark",
    "checkmark.circle",
    "checkmark.circle.fill",
    "checkmark.seal.fill",
    "chevron.down",
    "chevron.left",
    "chevron.left.forwardslash.chevron.right",
    "chevron.right",
    "chevron.up.chevron.down",
    "circle",
    "clock.arrow.circlepath",
    "cursorarrow.click.2",
    "cursorarrow.rays",
    "desktopcomputer",
    "display",
    "doc.on.doc",
    "doc.text",
    "ellipsis",
    "envelope",
    "exclamationmark.circle",
    "exclamationmark.triangle.fill",
    "eye",
    "eye.slash",
    "eyedropper.halffull",
    "folder",
    "folder.fill",
    "forward.end",
    "gearshape",
    "globe",
    "hand.raised",
    "hand.tap",
    "hand.thumbsdown",
    "hand.thumbsdown.fill",
    "hand.thumbsup",
    "hand.wave",
    "heart",
    "heart.fill",
    "house",
    "house.fill",
    "icloud.slash",
    "infinity",
    "ipad",
    "iphone",
    "key",
    "keyboard",
    "lightbulb",
    "link",
    "list.bullet",
    "list.bullet.rectangle",
    "lock",
    "lock.fill",
    "macwindow",
    "magnifyingglass",
    "map",
    "mappin",
    "mappin.and.ellipse",
    "message",
    "minus",
    "minus.circle",
    "minus.circle.fill",
    "minus.magnifyingglass",
    "paintbrush",
    "paintpalette",
    "paperclip",
    "pause.fill",
    "pencil",
    "person.2",
    "person.2.fill",
    "person.badge.plus",
    "person.crop.circle",
    "person.crop.circle.badge.xmark",
    "person.fill.badge.plus",
    "photo",
    "photo.badge.exclamationmark",
    "photo.on.rectangle.angled",
    "play.fill",
    "play.rectangle",
    "plus",
    "plus.circle.fill",
    "plus.magnifyingglass",
    "plus.viewfinder",
    "power",
    "powerplug",
    "record.circle",
    "rectangle.3.group",
    "rectangle.center.inset.filled",
    "rectangle.dashed",
    "rectangle.portrait",
    "rectangle.split.3x1",
    "rectangle.stack",
    "safari",
    "scope",
    "shippingbox",
    "sidebar.left",
    "sidebar.right",
    "slider.horizontal.3",
    "smartphone",
    "sparkle",
    "sparkles",
    "square.and.arrow.up",
    "square.and.pencil",
    "square.grid.2x2",
    "square.stack",
    "star",
    "star.fill",
    "star.slash",
    "star.square",
    "stop.circle",
    "terminal",
    "terminal.fill",
    "text.book.closed",
    "text.bubble",
    "text.magnifyingglass",
    "textformat",
    "trash",
    "tray.and.arrow.down",
    "viewfinder",
    "wand.and.stars",
    "wifi.exclamationmark",
    "wifi.slash",
    "wind",
    "wrench.adjustable",
    "wrench.and.screwdriver",
    "xmark",
    "xmark.circle",
    "xmark.circle.fill",
    "vorla-collections",
    "vorla-connect-ai",
    "vorla-critique",
    "vorla-discover",
    "vorla-sidebar",
    "vorla-swipe",
    "vorla-upload",
    "integration-claude",
    "integration-claude-code",
    "integration-codex",
    "integration-cursor",
    "integration-openai",
};

int opaquePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
    return count;
}

// The colour of the most opaque pixel, un-premultiplied.
QColor strongestColour(const QImage &image)
{
    QRgb best = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > qAlpha(best))
                best = image.pixel(x, y);
    return QColor::fromRgba(best);
}

} // namespace

class TestGlyphs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyNameInUseHasItsOwnArtwork_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : namesInUse)
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void everyNameInUseHasItsOwnArtwork()
    {
        QFETCH(QString, name);
        const GlyphCatalog::GlyphEntry entry = GlyphCatalog::entryFor(name);
        QVERIFY2(entry.known, qPrintable(name));
        QVERIFY2(QFile::exists(entry.file), qPrintable(entry.file));
        QVERIFY(GlyphCatalog::knownNames().contains(name));

        // Drawn, in the colour asked for: nothing renders blank.
        const QImage image = GlyphRenderer::render(name, QSize(32, 32), QColor(0x45, 0x87, 0xec));
        QCOMPARE(image.size(), QSize(32, 32));
        QVERIFY2(opaquePixels(image) > 20, qPrintable(name));
        QCOMPARE(strongestColour(image).name(), QStringLiteral("#4587ec"));
    }

    void unknownNamesFallBackToAVisibleStandIn()
    {
        const GlyphCatalog::GlyphEntry entry = GlyphCatalog::entryFor(u"no.such.symbol");
        QVERIFY(!entry.known);
        QVERIFY(QFile::exists(entry.file));
        QVERIFY(opaquePixels(GlyphRenderer::render(QStringLiteral("no.such.symbol"), QSize(24, 24), Qt::white)) > 20);
        QVERIFY(!GlyphCatalog::entryFor(u"").known);
    }

    void assetGlyphsAreTheVorlaPrefixedNames()
    {
        QVERIFY(GlyphCatalog::isAssetGlyph(u"vorla-upload"));
        QVERIFY(!GlyphCatalog::isAssetGlyph(u"xmark"));
        QVERIFY(!GlyphCatalog::isAssetGlyph(u"Vorla-upload"));
    }

    void assetFrameIsSizeTimesOnePointThreeFiveRoundedHalfAway_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<int>("side");
        QTest::newRow("14") << 14.0 << 19;   // 18.9
        QTest::newRow("26") << 26.0 << 35;   // 35.1
        QTest::newRow("10") << 10.0 << 14;   // 13.5, half away from zero
        QTest::newRow("30") << 30.0 << 41;   // 40.5
        QTest::newRow("12") << 12.0 << 16;   // 16.2
        QTest::newRow("0") << 0.0 << 0;
    }

    void assetFrameIsSizeTimesOnePointThreeFiveRoundedHalfAway()
    {
        QFETCH(double, size);
        QFETCH(int, side);
        QCOMPARE(GlyphCatalog::assetFrameSide(size), side);
    }

    void knockoutGlyphsCutTheirDetailOutOfTheFill()
    {
        // A filled circle with the check mark cut out: the disc is opaque, the mark clear.
        const QImage filled = GlyphRenderer::render(QStringLiteral("checkmark.circle.fill"), QSize(48, 48), Qt::white);
        const QImage outline = GlyphRenderer::render(QStringLiteral("checkmark.circle"), QSize(48, 48), Qt::white);
        QCOMPARE(qAlpha(filled.pixel(10, 24)), 255);  // inside the disc, off the mark
        QCOMPARE(qAlpha(outline.pixel(10, 24)), 0);
        QCOMPARE(qAlpha(filled.pixel(22, 28)), 0);    // on the mark's stroke
        QVERIFY(qAlpha(outline.pixel(22, 28)) > 200);
    }

    void translucentColoursKeepTheirOpacity()
    {
        const QImage image = GlyphRenderer::render(QStringLiteral("minus"), QSize(24, 24), QColor(255, 255, 255, 128));
        QCOMPARE(qAlpha(image.pixel(12, 12)), 128);
    }

    void heavierWeightsDrawThickerStrokes()
    {
        QVERIFY(GlyphRenderer::strokeWidth(600, 48) > GlyphRenderer::strokeWidth(400, 48));
        QVERIFY(GlyphRenderer::strokeWidth(300, 48) < GlyphRenderer::strokeWidth(400, 48));
        QCOMPARE(GlyphRenderer::strokeWidth(400, 48), 2.0);
        // Small glyphs keep strokes near one pixel wide.
        QVERIFY(GlyphRenderer::strokeWidth(300, 10) * 10 / 24 >= 1.09);
    }

    void sourceUrlRoundTripsThroughTheProvider_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::newRow("opaque") << QColor(0x93, 0x93, 0x93);
        QTest::newRow("translucent") << QColor(255, 255, 255, 153);
    }

    void sourceUrlRoundTripsThroughTheProvider()
    {
        QFETCH(QColor, colour);
        const QUrl url = GlyphSource::makeUrl(QStringLiteral("chevron.up.chevron.down"), colour, 600);
        QCOMPARE(url.scheme(), QStringLiteral("image"));
        QCOMPARE(url.host(), QStringLiteral("glyph"));
        QCOMPARE(url.path(), QStringLiteral("/chevron.up.chevron.down"));

        // What the engine hands the provider: the URL after "image://glyph/".
        const QString id = url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1);
        GlyphImageProvider provider;
        QSize size;
        const QImage viaProvider = provider.requestImage(id, &size, QSize(20, 20));
        QCOMPARE(size, QSize(20, 20));
        QCOMPARE(viaProvider, GlyphRenderer::render(QStringLiteral("chevron.up.chevron.down"), QSize(20, 20), colour, 600));
    }

    void providerAcceptsAnUnencodedHashAndMissingSizes()
    {
        GlyphImageProvider provider;
        QSize size;
        const QImage image = provider.requestImage(QStringLiteral("xmark?color=#ff8a80"), &size, QSize(-1, 16));
        QCOMPARE(size, QSize(16, 16));
        QCOMPARE(strongestColour(image).name(), QStringLiteral("#ff8a80"));
        QCOMPARE(provider.requestImage(QStringLiteral("xmark"), &size, QSize()).size(), QSize(24, 24));
    }

    void countsUseTheLocalesGrouping_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << "en_US" << qint64(0) << "0";
        QTest::newRow("small") << "en_US" << qint64(42) << "42";
        QTest::newRow("grouped") << "en_US" << qint64(1204) << "1,204";
        QTest::newRow("german") << "de_DE" << qint64(1204) << "1.204";
        QTest::newRow("negative") << "en_US" << qint64(-3) << "-3";
    }

    void countsUseTheLocalesGrouping()
    {
        QFETCH(QString, locale);
        QFETCH(qint64, value);
        QFETCH(QString, text);
        const QLocale previous;
        QLocale::setDefault(QLocale(locale));
        const QString shown = ShellFormat::count(value);
        QLocale::setDefault(previous);
        QCOMPARE(shown, text);
    }

    // Sizes are pixels at 96 DPI (tst_uikit_textscale covers the scaled desktops).
    void fontSizesArePixelsAtTheStandardDpi()
    {
        const QFont font = ShellFont::font(12.5, QFont::Medium, -0.4);
        QCOMPARE(font.pointSizeF() * ShellFont::standardDpi / 72.0, 12.5);
        QCOMPARE(font.weight(), QFont::Medium);
        QCOMPARE(font.families().first(), QStringLiteral("Inter"));
        QVERIFY(qAbs(font.letterSpacing() + 0.4) <= 1.0 / 64); // stored in 1/64 steps
        QCOMPARE(QFontInfo(ShellFont::font(26)).pixelSize(), 26);
    }
};

QTEST_MAIN(TestGlyphs)
#include "tst_glyphs.moc"
