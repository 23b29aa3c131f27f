#include "CloudSampleImageLoader.h"
#include "DesignJudgmentRequest.h"
#include "LibraryListRowDots.h"
#include "LibraryListRowPill.h"
#include "LibraryTestFixture.h"
#include "LibraryUiFixtures.h"
#include "PageSnapshot.h"
#include "SavedSamplesService.h"
#include "StorageImageLoader.h"

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>

using LibraryTest::Fixture;
using LibraryTest::userA;
using namespace LibraryUiFixtures;

namespace {

const QString savesPath = QStringLiteral("/rest/v1/saves");

// Save n of design 100 + n, by an owner without a display name unless one is given.
QJsonObject saveRow(int n, const QJsonObject &profile, const QJsonArray &colors = {})
{
    return {{"id", LibraryTest::uuid(n)},
            {"sample_id", LibraryTest::uuid(100 + n)},
            {"created_at", "2025-12-30T10:00:00.000Z"},
            {"samples", QJsonObject{{"id", LibraryTest::uuid(100 + n)}, {"is_public", true},
                                    {"name", QStringLiteral("Checkout %1").arg(n)}, {"category_name", "Forms"},
                                    {"color_hexes", colors}, {"profiles", profile}}}};
}

QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// The palette's dots, left to right (the row of dots also holds its repeater).
// The colours of a row's palette dots, as hex texts.
QStringList dotColors(PageSnapshot &snapshot)
{
    QStringList colors;
    for (const QColor &color : snapshot.item("paletteDots")->property("colors").value<QList<QColor>>())
        colors.append(color.name(QColor::HexRgb).toUpper());
    return colors;
}

// The colours of the screenshots a list row's test puts in its cache.
const QColor blue(0x45, 0x87, 0xec);
const QColor red(0xc0, 0x30, 0x30);

// Design `n` for a list row: 1 and 2 with a screenshot (blue, red), 3 without; 1 fifty seconds
// old, the others two days.
Sample listDesign(int n, const QString &name)
{
    Sample s = sample(uuid(n), name, n == 1 ? at(-50) : at(-2 * 86400));
    if (n != 3)
        s.screenshotPath = QStringLiteral("u1/%1.png").arg(n);
    return s;
}

QString text(PageSnapshot &snapshot, const QString &objectName)
{
    QQuickItem *item = snapshot.item(objectName);
    return item ? item->property("text").toString() : QStringLiteral("<no %1>").arg(objectName);
}

} // namespace

// The cards, the list row, the saved design's detail and the screenshot viewer, loaded
// offscreen with fixture data.
class TestLibraryUiViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sampleCardSubtitle_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("dated");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("category and age") << "Cards" << true << "Cards · 2 days ago";
        QTest::newRow("no date") << "Cards" << false << "Cards";
        QTest::newRow("no category") << "" << true << "2 days ago";
        QTest::newRow("neither") << "" << false << "";
    }
    void sampleCardSubtitle()
    {
        QFETCH(QString, category);
        QFETCH(bool, dated);
        QFETCH(QString, subtitle);
        PageSnapshot snapshot(QStringLiteral("library_ui"));
        Sample s = sample(uuid(1), QStringLiteral("Checkout"), dated ? snapshot.clock().now().addDays(-2) : QDateTime());
        s.categoryName = category;
        s.isFavorite = true;
        QVERIFY2(snapshot.load("Vorla.LibraryUi", "SampleCard", {{"sample", QVariant::fromValue(s)}}, {260, 240}),
                 qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        QCOMPARE(snapshot.root()->property("subtitle").toString(), subtitle);
        QCOMPARE(snapshot.root()->property("isFavorite").toBool(), true);
    }

    // A design without a category shows no empty pill, one without a date no age.
    void listRowWithoutCategoryOrDate()
    {
        PageSnapshot snapshot(QStringLiteral("library_ui"));
        Sample s = sample(uuid(1), QStringLiteral("Checkout"), QDateTime());
        s.categoryName.clear();
        QVERIFY2(snapshot.load("Vorla.LibraryUi", "LibraryListRow", {{"sample", QVariant::fromValue(s)}}, {600, 52}),
                 qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.write("LibraryListRow", "no-category-no-date"), qPrintable(snapshot.failure()));
        QVERIFY(!snapshot.item("categoryPill")->isVisible());
        QCOMPARE(text(snapshot, "rowDate"), QString());
    }

    // A row's age moves on while the page stays open.
    void listRowDateMovesOn()
    {
        PageSnapshot snapshot(QStringLiteral("library_ui"));
        const Sample s = sample(uuid(1), QStringLiteral("Checkout"), snapshot.clock().now().addSecs(-38));
        QVERIFY2(snapshot.load("Vorla.LibraryUi", "LibraryListRow", {{"sample", QVariant::fromValue(s)}}, {600, 52}),
                 qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        QCOMPARE(text(snapshot, "rowDate"), QStringLiteral("38 sec. ago"));

        snapshot.clock().advance(60'000);
        QTRY_COMPARE(text(snapshot, "rowDate"), QStringLiteral("1 min. ago"));
        snapshot.clock().advance(2 * 3600'000);
        QTRY_COMPARE(text(snapshot, "rowDate"), QStringLiteral("2 hr. ago"));
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
    }

    void listRow_data()
    {
        QTest::addColumn<bool>("favorite");
        QTest::addColumn<std::optional<QString>>("note");
        QTest::addColumn<QByteArray>("tokens");
        QTest::addColumn<bool>("noteShown");
        QTest::addColumn<int>("dots");

        const QStringList six{"#111111", "#222222", "#333333", "#444444", "#555555", "#666666"};
        QTest::newRow("favourite, note, six colours")
            << true << std::optional<QString>("Good spacing") << tokensWithColors(six) << true << 4;
        QTest::newRow("note of spaces still shows") << false << std::optional<QString>("   ")
                                                    << tokensWithColors({"#111111"}) << true << 1;
        QTest::newRow("empty note, no colours") << false << std::optional<QString>("") << tokensWithColors({})
                                                << false << 0;
        QTest::newRow("no note, tokens that do not decode") << false << std::optional<QString>() << QByteArray("{oops")
                                                            << false << 0;
    }
    void listRow()
    {
        QFETCH(bool, favorite);
        QFETCH(std::optional<QString>, note);
        QFETCH(QByteArray, tokens);
        QFETCH(bool, noteShown);
        QFETCH(int, dots);
        PageSnapshot snapshot(QStringLiteral("library_ui"));
        Sample s = sample(uuid(1), QStringLiteral("Checkout"), snapshot.clock().now().addSecs(-3 * 3600));
        s.isFavorite = favorite;
        s.note = note;
        s.tokensData = tokens;
        QVERIFY2(snapshot.load("Vorla.LibraryUi", "LibraryListRow", {{"sample", QVariant::fromValue(s)}}, {600, 52}),
                 qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        QCOMPARE(text(snapshot, "rowDate"), QStringLiteral("3 hr. ago"));
        QCOMPARE(snapshot.item("favoriteStar")->isVisible(), favorite);
        QCOMPARE(snapshot.item("rowNote")->isVisible(), noteShown);
        QCOMPARE(dotColors(snapshot).size(), dots);
        QCOMPARE(snapshot.item("paletteDots")->width(), dots > 0 ? dots * 9 + (dots - 1) * 3 : 0);
        // No screenshot: the "photo" placeholder, no retry.
        QCOMPARE(snapshot.item("rowThumbnail")->property("phase").toInt(), int(CloudSampleImageLoader::NoScreenshot));
        QCOMPARE(snapshot.item("rowThumbnail")->property("maxPixelSize").toInt(), 144);
    }

    // A list hands a reused row another design: the row shows that design's texts and
    // colours, also when it was handed that design before with other colours.
    void listRowHandedAnotherDesign_data()
    {
        QTest::addColumn<QStringList>("nextColors");
        QTest::newRow("as many colours") << QStringList{"#AA0000", "#00AA00", "#0000AA", "#AAAA00", "#00AAAA"};
        QTest::newRow("fewer colours") << QStringList{"#AA0000", "#00AA00"};
    }
    void listRowHandedAnotherDesign()
    {
        QFETCH(QStringList, nextColors);
        PageSnapshot snapshot(QStringLiteral("library_ui"));
        Sample first = sample(uuid(1), QStringLiteral("Checkout"), snapshot.clock().now().addSecs(-3 * 3600));
        first.isFavorite = true;
        first.note = QStringLiteral("Good spacing");
        first.tokensData = tokensWithColors({"#111111", "#222222", "#333333", "#444444"});
        QVERIFY2(snapshot.load("Vorla.LibraryUi", "LibraryListRow", {{"sample", QVariant::fromValue(first)}}, {600, 52}),
                 qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        QCOMPARE(dotColors(snapshot), (QStringList{"#111111", "#222222", "#333333", "#444444"}));

        Sample next = sample(uuid(2), QStringLiteral("Pricing"), snapshot.clock().now().addDays(-2));
        next.categoryName = QStringLiteral("Forms");
        next.tokensData = tokensWithColors(nextColors);
        snapshot.root()->setProperty("sample", QVariant::fromValue(next));
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));

        QCOMPARE(text(snapshot, "rowName"), QStringLiteral("Pricing"));
        QCOMPARE(text(snapshot, "rowDate"), QStringLiteral("2 days ago"));
        QCOMPARE(snapshot.item("categoryPill")->isVisible(), true);
        QCOMPARE(text(snapshot, "categoryPill"), QStringLiteral("Forms"));
        QCOMPARE(snapshot.item("favoriteStar")->isVisible(), false);
        QCOMPARE(snapshot.item("rowNote")->isVisible(), false);
        QCOMPARE(dotColors(snapshot), nextColors.mid(0, 4));

        // The first design again, its colours changed meanwhile.
        first.tokensData = tokensWithColors({"#123456"});
        snapshot.root()->setProperty("sample", QVariant::fromValue(first));
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        QCOMPARE(dotColors(snapshot), QStringList{"#123456"});
        QCOMPARE(snapshot.item("paletteDots")->width(), 9);
    }

    // What a row draws follows what it is handed, as a list reusing it hands it one design after
    // another: the thumbnail that arrives after the spinner, the next design's picture (already in
    // memory, still on disk, or none), the same design renamed, the age that moves on. Each is
    // drawn as a row made for that design draws it (a row drawn into a picture of its own, as
    // Qt's layers do, kept the spinner or the last picture where a picture came or went).
    void listRowDrawsWhatItIsHanded_data()
    {
        // The designs handed to the row after its first (each a frame before what it waits for
        // comes), the minutes that pass after, and the colour its thumbnail shows (none: as a
        // fresh row's).
        QTest::addColumn<QList<Sample>>("handed");
        QTest::addColumn<int>("minutesLater");
        QTest::addColumn<QColor>("colour");
        Sample renamed = listDesign(1, QStringLiteral("Checkout, second try"));
        renamed.isFavorite = true;
        renamed.note = QStringLiteral("Calm");
        renamed.tokensData = tokensWithColors({"#AA0000", "#00AA00"});
        QTest::newRow("thumbnail arrives") << QList<Sample>{} << 0 << blue;
        QTest::newRow("handed a design shown before")
            << QList<Sample>{listDesign(2, QStringLiteral("Pricing")), listDesign(1, QStringLiteral("Checkout")),
                             listDesign(2, QStringLiteral("Pricing"))}
            << 0 << red;
        QTest::newRow("handed a design read from disk") << QList<Sample>{listDesign(2, QStringLiteral("Pricing"))} << 0 << red;
        QTest::newRow("handed a design without a screenshot") << QList<Sample>{listDesign(3, QStringLiteral("Sketch"))} << 0
                                                              << QColor();
        QTest::newRow("same design renamed and made a favourite") << QList<Sample>{renamed} << 0 << blue;
        QTest::newRow("age moves on") << QList<Sample>{} << 3 << blue;
    }
    void listRowDrawsWhatItIsHanded()
    {
        QFETCH(QList<Sample>, handed);
        QFETCH(int, minutesLater);
        QFETCH(QColor, colour);
        CacheFixture cache;
        cache.addScreenshot(uuid(1), {320, 200}, blue);
        cache.addScreenshot(uuid(2), {320, 200}, red);
        const auto load = [](PageSnapshot &page, const Sample &s) {
            QVERIFY2(page.load("Vorla.LibraryUi", "LibraryListRow", {{"sample", QVariant::fromValue(s)}}, {600, 52}),
                     qPrintable(page.failure()));
        };
        // A point inside the thumbnail (72 × 48 at the row's left), above the picture's white band.
        const auto thumbnailColour = [](PageSnapshot &page) { return page.window()->grabWindow().pixelColor(36, 10); };

        PageSnapshot snapshot(QStringLiteral("library_ui"));
        const Sample first = listDesign(1, QStringLiteral("Checkout"));
        load(snapshot, first);
        snapshot.window()->grabWindow(); // the first frame, the spinner turning
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        for (const Sample &s : handed) {
            snapshot.root()->setProperty("sample", QVariant::fromValue(s));
            snapshot.window()->grabWindow();
            QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        }
        if (minutesLater > 0) {
            snapshot.clock().advance(minutesLater * 60 * 1000);
            QTRY_COMPARE(text(snapshot, "rowDate"), QStringLiteral("%1 min. ago").arg(minutesLater));
            QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        }

        // Drawn as a row made for that design.
        PageSnapshot fresh(QStringLiteral("library_ui"));
        fresh.clock().advance(minutesLater * 60 * 1000);
        load(fresh, handed.isEmpty() ? first : handed.last());
        QVERIFY2(fresh.settle(), qPrintable(fresh.failure()));
        QCOMPARE(thumbnailColour(snapshot), colour.isValid() ? colour : thumbnailColour(fresh));
        QCOMPARE(snapshot.window()->grabWindow(), fresh.window()->grabWindow());
    }

    // The dots are drawn as one picture: each colour a round dot 9 wide, 3 apart, and clear
    // between and around them, sharp on a screen of two pixels per point.
    void listRowDotsPicture_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("one pixel per point") << 1.0;
        QTest::newRow("two pixels per point") << 2.0;
    }
    void listRowDotsPicture()
    {
        QFETCH(qreal, ratio);
        const QList<QColor> colors{QColor("#AA0000"), QColor("#00AA00"), QColor("#0000AA")};
        const QImage picture = LibraryListRowDots::picture(colors, ratio);
        QCOMPARE(picture.size(), QSize(qRound(33 * ratio), qRound(9 * ratio)));
        for (int i = 0; i < colors.size(); ++i) {
            const QPoint centre(qRound((i * 12 + 4.5) * ratio), qRound(4.5 * ratio));
            QCOMPARE(picture.pixelColor(centre).name(QColor::HexArgb), colors.at(i).name(QColor::HexArgb));
            QCOMPARE(picture.pixelColor(QPoint(qRound(i * 12 * ratio), 0)).alpha(), 0); // the corner
        }
        QCOMPARE(picture.pixelColor(QPoint(qRound(10.5 * ratio), qRound(4.5 * ratio))).alpha(), 0); // between
        QVERIFY(LibraryListRowDots::picture({}, ratio).isNull());
    }

    // The category pill is as large as the capsule around a Text was: the text's width plus 8
    // either side, its height plus 3 above and below; a reused row handed a design of another
    // category takes that category's size.
    void listRowPillSize()
    {
        PageSnapshot snapshot(QStringLiteral("library_ui"));
        QVERIFY2(snapshot.loadData("import QtQuick\nimport Vorla.UiKit\nimport Vorla.LibraryUi\n"
                                   "Item {\n"
                                   "  property alias sample: row.sample\n"
                                   "  LibraryListRow { id: row; width: 600; height: 52 }\n"
                                   "  Text { objectName: \"cards\"; y: 60; text: \"Cards\"; font: ShellFont.font(10) }\n"
                                   "  Text { objectName: \"navigation\"; y: 80; text: \"Navigation\"; font: ShellFont.font(10) }\n"
                                   "}\n",
                                   {{"sample", QVariant::fromValue(sample(uuid(1), QStringLiteral("Checkout")))}},
                                   {600, 100}),
                 qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        QQuickItem *pill = snapshot.item("categoryPill");
        QCOMPARE(pill->property("text").toString(), QStringLiteral("Cards"));
        QCOMPARE(pill->implicitWidth(), snapshot.item("cards")->implicitWidth() + 16);
        QCOMPARE(pill->implicitHeight(), snapshot.item("cards")->implicitHeight() + 6);

        Sample next = sample(uuid(2), QStringLiteral("Pricing"));
        next.categoryName = QStringLiteral("Navigation");
        snapshot.root()->setProperty("sample", QVariant::fromValue(next));
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        QCOMPARE(pill->property("text").toString(), QStringLiteral("Navigation"));
        QCOMPARE(pill->implicitWidth(), snapshot.item("navigation")->implicitWidth() + 16);
        QVERIFY2(snapshot.write("LibraryListRow", "category-pill"), qPrintable(snapshot.failure()));
    }

    // The pill is drawn as one picture: a capsule of the fill with the text in it from 8 in
    // and 3 down, clear outside its rounded ends, sharp on a screen of two pixels per point.
    void listRowPillPicture_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("one pixel per point") << 1.0;
        QTest::newRow("two pixels per point") << 2.0;
    }
    void listRowPillPicture()
    {
        QFETCH(qreal, ratio);
        QFont font;
        font.setPixelSize(10);
        const QColor fill("#336699");
        const QColor ink("#FFFFFF");
        const QSizeF size = LibraryListRowPill::pillSize(QStringLiteral("Forms"), font);
        const QImage picture = LibraryListRowPill::picture(QStringLiteral("Forms"), font, ink, fill, ratio);
        QCOMPARE(picture.size(), QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))));
        QCOMPARE(picture.devicePixelRatio(), ratio);
        const auto at = [&](qreal x, qreal y) { return picture.pixelColor(QPoint(int(x * ratio), int(y * ratio))); };
        QCOMPARE(at(0, 0).alpha(), 0); // outside the rounded end
        QCOMPARE(at(size.width() - 0.5, size.height() - 0.5).alpha(), 0);
        QCOMPARE(at(size.width() / 2, 1).name(QColor::HexArgb), fill.name(QColor::HexArgb)); // above the text
        QCOMPARE(at(4, size.height() / 2).name(QColor::HexArgb), fill.name(QColor::HexArgb)); // before the text
        // The text: light pixels only between the padding.
        int lit = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixelColor(x, y).lightness() > fill.lightness() + 40) {
                    ++lit;
                    QVERIFY2(x >= int(8 * ratio) && y >= int(3 * ratio), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                }
            }
        }
        QVERIFY(lit > 0);
        QVERIFY(LibraryListRowPill::picture(QString(), font, ink, fill, ratio).isNull());
    }

    void ownerLabel_data()
    {
        QTest::addColumn<std::optional<QString>>("displayName");
        QTest::addColumn<std::optional<QString>>("username");
        QTest::addColumn<QString>("label");
        QTest::newRow("display name") << std::optional<QString>("Ana Lima") << std::optional<QString>("ana") << "Ana Lima";
        QTest::newRow("username only") << std::optional<QString>() << std::optional<QString>("ana") << "ana";
        QTest::newRow("neither") << std::optional<QString>() << std::optional<QString>() << "Unknown";
        QTest::newRow("empty display name stays empty") << std::optional<QString>("") << std::optional<QString>("ana")
                                                        << "";
    }
    void ownerLabel()
    {
        QFETCH(std::optional<QString>, displayName);
        QFETCH(std::optional<QString>, username);
        QFETCH(QString, label);
        SavedSample s = save(uuid(1), QStringLiteral("Checkout"));
        s.ownerDisplayName = displayName;
        s.ownerUsername = username;
        QCOMPARE(s.ownerLabel(), label);

        PageSnapshot snapshot(QStringLiteral("library_ui"));
        QVERIFY2(snapshot.load("Vorla.LibraryUi", "SavedSampleCard", {{"sample", QVariant::fromValue(s)}}, {260, 240}),
                 qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        QCOMPARE(snapshot.root()->property("subtitle").toString(), "Saved from " + label);
    }

    // The detail follows the saves list: nothing selected or gone shows the placeholder; a
    // failed Unsave keeps the save, a successful one leaves the placeholder.
    void savedDetailFollowsTheSaves()
    {
        Fixture f;
        f.fake.on("GET", savesPath,
                  ScriptedResponse::json(QJsonArray{
                      saveRow(1, {{"username", QJsonValue::Null}}, {"#FF5500", "#00AAFF", "#222222"}),
                      saveRow(2, {{"username", "bea"}, {"display_name", "Bea"}})}));
        SavedSamplesService service(*f.client, f.notifications);
        LibraryTest::await(service.refresh());
        QCOMPARE(service.savedSampleCount(), 2);

        PageSnapshot snapshot(QStringLiteral("library_ui"));
        QVERIFY2(snapshot.load("Vorla.LibraryUi", "SavedSampleDetail", {{"service", QVariant::fromValue(&service)}},
                               {700, 700}),
                 qPrintable(snapshot.failure()));
        QVERIFY(snapshot.item("selectSamplePlaceholder")->isVisible());
        QVERIFY(!snapshot.item("savedDetailContent"));

        snapshot.root()->setProperty("savedSampleID", LibraryTest::uuid(9));
        QVERIFY(snapshot.item("selectSamplePlaceholder")->isVisible());

        snapshot.root()->setProperty("savedSampleID", LibraryTest::uuid(1));
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        QVERIFY(!snapshot.item("selectSamplePlaceholder")->isVisible());
        QCOMPARE(text(snapshot, "detailName"), "Checkout 1");
        QCOMPARE(text(snapshot, "detailCategory"), QStringLiteral("· Forms"));
        QCOMPARE(snapshot.item("ownerLink")->property("name").toString(), "Unknown");
        QCOMPARE(snapshot.item("ownerLink")->property("isLink").toBool(), false);
        QVERIFY(snapshot.item("paletteSection")->isVisible());
        QCOMPARE(snapshot.item("swatches")->property("count").toInt(), 3);
        // Without a screenshot the block is its padding alone and opens no viewer.
        QCOMPARE(snapshot.item("screenshotBlock")->height(), 32.0);
        QVERIFY(!snapshot.item("screenshotButton")->isVisible());

        f.fake.on("DELETE", savesPath, ScriptedResponse::error(500, "XX000", "boom"));
        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, centreOf(snapshot.item("unsaveButton")));
        QTRY_COMPARE(f.fake.requestsTo("DELETE", savesPath).size(), 1);
        QTRY_COMPARE(service.errorText(), QStringLiteral("Couldn’t remove this save. Please try again."));
        QVERIFY(!snapshot.item("selectSamplePlaceholder")->isVisible());
        QCOMPARE(text(snapshot, "detailName"), "Checkout 1");

        f.fake.on("DELETE", savesPath, ScriptedResponse::empty(204));
        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, centreOf(snapshot.item("unsaveButton")));
        QTRY_VERIFY(snapshot.item("selectSamplePlaceholder")->isVisible());
        QCOMPARE(service.savedSampleCount(), 1);
        QCOMPARE(f.fake.requestsTo("DELETE", savesPath).last().queryItems(),
                 (LibraryTest::Items{{"id", "eq." + LibraryTest::uuid(1)}, {"user_id", "eq." + userA}}));
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
    }

    // "Judge this design" asks for a judgment of the saved design, not of the save.
    void judgeButtonPostsTheDesign()
    {
        NotificationCenter center;
        DesignJudgmentRequest::setNotificationCenter(&center);
        QSignalSpy posted(&center, &NotificationCenter::posted);
        SavedSample s = save(uuid(1), QStringLiteral("Checkout"));
        PageSnapshot snapshot(QStringLiteral("library_ui"));
        const QByteArray qml = "import QtQuick\nimport Vorla.LibraryUi\nimport Vorla.JudgmentUi\n"
                               "SavedDetailContent { judgeButton: Component { JudgeDesignButton { objectName: \"judge\" } } }\n";
        QVERIFY2(snapshot.loadData(qml, {{"sample", QVariant::fromValue(s)}}, {700, 600}), qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        QQuickItem *judge = snapshot.item("judge");
        QVERIFY(judge);
        QCOMPARE(judge->property("text").toString(), "Judge this design");
        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, centreOf(judge));
        DesignJudgmentRequest::setNotificationCenter(nullptr);
        QCOMPARE(posted.count(), 1);
        QCOMPARE(posted[0][0].toString(), "openDesignJudgment");
        QCOMPARE(posted[0][1].value<QUuid>(), s.sampleID);
        QVERIFY(posted[0][2].toMap().isEmpty());
    }

    void viewerDismisses_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << "escape";
        QTest::newRow("backdrop") << "backdrop";
        QTest::newRow("close button") << "close";
    }
    void viewerDismisses()
    {
        QFETCH(QString, how);
        PageSnapshot snapshot(QStringLiteral("library_ui"));
        QVERIFY2(snapshot.load("Vorla.LibraryUi", "ExpandedAsyncScreenshot", {{"url", QUrl()}}, {800, 600}),
                 qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        QSignalSpy dismissed(snapshot.root(), SIGNAL(dismiss()));
        if (how == u"escape")
            QTest::keyClick(snapshot.window(), Qt::Key_Escape);
        else if (how == u"backdrop")
            QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, QPoint(100, 300));
        else
            QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, centreOf(snapshot.item("closeButton")));
        QCOMPARE(dismissed.count(), 1);

        // The zoom buttons and the image never dismiss.
        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, centreOf(snapshot.item("zoomInButton")));
        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, centreOf(snapshot.item("imageLayer")));
        QCOMPARE(dismissed.count(), 1);
        QCOMPARE(text(snapshot, "zoomLabel"), "125%");
    }
};

QTEST_MAIN(TestLibraryUiViews)
#include "tst_libraryuiviews.moc"
