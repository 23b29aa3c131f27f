#include "PageSnapshot.h"
#include "PngBytes.h"
#include "RatingHistoryModel.h"
#include "RatingService.h"
#include "RatingTestFixture.h"
#include "StorageAsyncImage.h"
#include "StorageImageLoader.h"
#include "SwipeCardController.h"
#include "ImageZoomState.h"

#include <QAccessible>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>

using namespace RatingTest;

namespace {

const QString savesPath = QStringLiteral("/rest/v1/saves");
// The screenshot's public address, which the views are given, and where the image loader
// downloads it from with the signed-in session.
const QString designPath = QStringLiteral("/storage/v1/object/public/screenshots/design.png");
const QString designDownloadPath = QStringLiteral("/storage/v1/object/authenticated/screenshots/design.png");

// A small made-up design: a header band, a card and a button.
QByteArray designPng()
{
    QImage image(640, 420, QImage::Format_RGB32);
    image.fill(QColor(0xf4, 0xf1, 0xea));
    QPainter p(&image);
    p.fillRect(0, 0, 640, 64, QColor(0x1f, 0x2a, 0x44));
    p.fillRect(60, 110, 520, 220, QColor(0xff, 0xff, 0xff));
    p.fillRect(90, 260, 160, 44, QColor(0xe8, 0x6a, 0x33));
    p.end();
    return TestImages::png(image);
}

QJsonObject ratingRow(int n, int rating, const QString &name, const QJsonValue &path = QJsonValue::Null)
{
    return {{"id", uuid(n)},
            {"rating", rating},
            {"rated_at", QStringLiteral("2026-03-0%1T10:00:00Z").arg(n)},
            {"sample",
             QJsonObject{{"id", uuid(1000 + n)}, {"name", name}, {"category_name", "Landing"},
                         {"screenshot_path", path}, {"color_hexes", QJsonValue::Null}}}};
}

const QJsonArray ratings{
    ratingRow(1, 1, "Onboarding checklist with progress ring", "design.png"),
    ratingRow(2, 2, "Pricing table"),
    ratingRow(3, -1, "Settings panel with a very long name that runs well past the end of the first line "
                     "and then keeps going on to a second and even a third line"),
};

struct Views
{
    Views()
        : ratingService(*f.client)
    {
        ScriptedResponse png = ScriptedResponse::empty(200);
        png.body = designPng();
        f.fake.on("GET", designDownloadPath, png.withHeader("Content-Type", "image/png"));
        StorageImageLoader::Environment environment;
        environment.backend = [this] { return f.client.get(); };
        environment.currentUserId = [] { return userA.toLower(); };
        StorageImageLoader::shared().setEnvironment(environment);
    }
    ~Views() { StorageImageLoader::shared().setEnvironment({}); }

    QUrl url(const QString &path) const { return QUrl(f.fake.url().toString() + path); }

    RatingHistoryModel *history(const QJsonArray &rows, bool fail = false)
    {
        if (fail)
            f.fake.setHandler([](const RecordedRequest &) { return ScriptedResponse::error(500, "XX000", "detail"); });
        else
            servePages(f.fake, {{ratingsPath, rows}, {savesPath, QJsonArray{QJsonObject{{"sample_id", uuid(1002)}}}}});
        auto *model = new RatingHistoryModel({f.client.get(), &f.notifications, &ratingService});
        await(model->loadNow());
        models.emplace_back(model);
        return model;
    }

    Fixture f;
    RatingService ratingService;
    std::vector<std::unique_ptr<RatingHistoryModel>> models;
};

QString accessibleName(QObject *item)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

int phaseOf(QQuickItem *image)
{
    return image ? image->property("phase").toInt() : -1;
}

#define WRITE(snapshot, page, state) QVERIFY2((snapshot).write(page, state), qPrintable((snapshot).failure()))

} // namespace

class TestRatingViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void swipeCard()
    {
        Views v;
        PageSnapshot snapshot(QStringLiteral("rating"));
        const QVariantMap candidate{{"name", "Onboarding checklist"}, {"screenshotURL", v.url(designPath)}};
        QVERIFY2(snapshot.load("Vorla.Rating", "SwipeCardView", {{"candidate", candidate}}, {820, 560}),
                 qPrintable(snapshot.failure()));
        QObject *card = snapshot.root();
        auto *controller = card->property("controller").value<SwipeCardController *>();
        QVERIFY(controller && controller->isVisible());
        QCOMPARE(accessibleName(card), QStringLiteral("Onboarding checklist"));
        QTRY_COMPARE(phaseOf(snapshot.item("swipeCardImage")), int(StorageAsyncImage::Success));
        WRITE(snapshot, "SwipeCardView", "resting");

        controller->dragChanged({120, -20});
        QCOMPARE(card->property("dragOffset").toPointF(), QPointF(120, -20));
        QTRY_VERIFY(snapshot.item("swipeCardBadge")->isVisible());
        WRITE(snapshot, "SwipeCardView", "dragged-love");
        controller->dragChanged({-20, -120});
        WRITE(snapshot, "SwipeCardView", "dragged-ok");

        // a requested swipe flies off and reports once, after the animation
        QSignalSpy swiped(card, SIGNAL(swiped(int)));
        controller->dragEnded({-20, -60}); // snaps back
        QTRY_COMPARE(controller->offset(), QPointF());
        card->setProperty("requestedSwipe", int(SwipeDirection::Left));
        QTRY_COMPARE(swiped.size(), 1);
        QCOMPARE(swiped.at(0).at(0).toInt(), int(SwipeDirection::Left));
        QCOMPARE(controller->offset(), QPointF(-560, 0));
    }

    // The card takes the tint of the rating it leans towards, and none at rest or pulled down.
    void swipeCardTint_data()
    {
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<QColor>("tint");
        QTest::newRow("love it") << QPointF(80, 0) << QColor::fromRgbF(0.2, 0.78, 0.35);
        QTest::newRow("don't like") << QPointF(-80, 0) << QColor::fromRgbF(0.95, 0.3, 0.3);
        QTest::newRow("it's OK") << QPointF(0, -60) << QColor::fromRgbF(0.95, 0.75, 0.2);
        QTest::newRow("rest") << QPointF(0, 0) << QColor(Qt::transparent);
        QTest::newRow("down") << QPointF(0, 90) << QColor(Qt::transparent);
    }
    void swipeCardTint()
    {
        QFETCH(QPointF, offset);
        QFETCH(QColor, tint);
        PageSnapshot snapshot(QStringLiteral("rating"));
        QVERIFY2(snapshot.load("Vorla.Rating", "SwipeCardView", {{"candidate", QVariantMap{}}}, {400, 300}),
                 qPrintable(snapshot.failure()));
        QObject *card = snapshot.root();
        card->property("controller").value<SwipeCardController *>()->dragChanged(offset);
        QCOMPARE(card->property("tintColor").value<QColor>(), tint);
    }

    // The chip under the deck says which way the last vote went, in that rating's tint.
    void voteChip_data()
    {
        QTest::addColumn<SwipeDirection>("direction");
        QTest::addColumn<QString>("glyph");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("tint");
        QTest::newRow("love-it") << SwipeDirection::Right << "heart.fill" << "Love it"
                                 << QColor::fromRgbF(0.2, 0.78, 0.35);
        QTest::newRow("dont-like") << SwipeDirection::Left << "hand.thumbsdown.fill" << "Don’t like"
                                   << QColor::fromRgbF(0.95, 0.3, 0.3);
        QTest::newRow("its-ok") << SwipeDirection::Up << "minus.circle.fill" << "It’s OK"
                                << QColor::fromRgbF(0.95, 0.75, 0.2);
    }
    void voteChip()
    {
        QFETCH(SwipeDirection, direction);
        QFETCH(QString, glyph);
        QFETCH(QString, label);
        QFETCH(QColor, tint);
        PageSnapshot snapshot(QStringLiteral("rating"));
        QVERIFY2(snapshot.load("Vorla.Rating", "RateVoteChip",
                               {{"direction", int(direction)}, {"name", "Pricing table"}, {"undoEnabled", true},
                                {"undoHelp", "Undo the last rating"}},
                               {360, 40}),
                 qPrintable(snapshot.failure()));
        QCOMPARE(snapshot.item("voteGlyph")->property("name").toString(), glyph);
        QCOMPARE(snapshot.item("voteGlyph")->property("color").value<QColor>(), tint);
        QCOMPARE(snapshot.item("voteLabel")->property("text").toString(), label);
        WRITE(snapshot, "RateVoteChip", QTest::currentDataTag());
    }

    // The card's face (its shadow, tint and corners) takes the screenshot's shape, not the whole
    // 760-wide room: a short slot leaves no dark box beside a narrower picture.
    void swipeCardFollowsTheScreenshot()
    {
        Views v;
        PageSnapshot snapshot(QStringLiteral("rating"));
        const QVariantMap candidate{{"name", "Onboarding checklist"}, {"screenshotURL", v.url(designPath)}};
        QVERIFY2(snapshot.load("Vorla.Rating", "SwipeCardView", {{"candidate", candidate}}, {900, 400}),
                 qPrintable(snapshot.failure()));
        QQuickItem *face = snapshot.item("swipeCardBody");
        QCOMPARE(face->width(), 760.0); // while the picture loads
        QTRY_COMPARE(phaseOf(snapshot.item("swipeCardImage")), int(StorageAsyncImage::Success));
        WRITE(snapshot, "SwipeCardView", "short-slot");
        // 640 × 420 fitted into 760 × 400, centred.
        QCOMPARE(face->height(), 400.0);
        QVERIFY2(qAbs(face->width() - 640.0 * 400 / 420) < 0.5, qPrintable(QString::number(face->width())));
        QVERIFY(qAbs(face->mapToScene({face->width() / 2, 0}).x() - 450.0) < 1);
    }

    // The arrow keys' chips show arrows as tall as the chip's text, not a few pixels.
    void keycapArrows_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("left") << QStringLiteral("←");
        QTest::newRow("up") << QStringLiteral("↑");
        QTest::newRow("right") << QStringLiteral("→");
    }
    void keycapArrows()
    {
        QFETCH(QString, key);
        PageSnapshot snapshot(QStringLiteral("rating"));
        QVERIFY2(snapshot.load("Vorla.Rating", "RatingKeycap", {{"key", key}}, {18, 18}), qPrintable(snapshot.failure()));
        WRITE(snapshot, "RatingKeycap", QTest::currentDataTag());
        const QImage picture = snapshot.window()->grabWindow();
        // The glyph's ink: pixels well brighter than the chip.
        QRect ink;
        for (int y = 2; y < picture.height() - 2; ++y) {
            for (int x = 2; x < picture.width() - 2; ++x) {
                if (QColor(picture.pixel(x, y)).lightness() > 90)
                    ink |= QRect(x, y, 1, 1);
            }
        }
        const qreal ratio = picture.devicePixelRatio();
        QVERIFY2(std::max(ink.width(), ink.height()) / ratio >= 7,
                 qPrintable(QStringLiteral("ink %1×%2").arg(ink.width()).arg(ink.height())));
    }

    void swipeCardWithoutName()
    {
        PageSnapshot snapshot(QStringLiteral("rating"));
        QVERIFY2(snapshot.load("Vorla.Rating", "SwipeCardView", {{"candidate", QVariantMap{}}}, {400, 300}),
                 qPrintable(snapshot.failure()));
        QCOMPARE(accessibleName(snapshot.root()), QStringLiteral("Design to rate"));
    }

    void zoomSheet()
    {
        Views v;
        PageSnapshot snapshot(QStringLiteral("rating"));
        QVERIFY2(snapshot.load("Vorla.Rating", "ImageZoomSheet", {{"url", v.url(designPath)}}, {900, 700}),
                 qPrintable(snapshot.failure()));
        QTRY_COMPARE(phaseOf(snapshot.item("zoomImage")), int(StorageAsyncImage::Success));
        QCOMPARE(snapshot.item("zoomImage")->property("sourceSize").toSize(), QSize(640, 420)); // full size
        QVERIFY(snapshot.item("zoomCloseButton")->isVisible());
        // Rounded like the rating history's sheet.
        QCOMPARE(snapshot.item("zoomSheetBackground")->property("radius").toReal(), 12.0);
        WRITE(snapshot, "ImageZoomSheet", "loaded");
        auto *zoom = snapshot.root()->property("zoom").value<ImageZoomState *>();
        QVERIFY(zoom);
        QTest::keyClick(snapshot.window(), Qt::Key_Plus);
        QCOMPARE(zoom->scale(), ImageZoomState::stepFactor);
        zoom->toggleZoom();
        QCOMPARE(zoom->scale(), 1.0);
        zoom->toggleZoom();
        QTRY_COMPARE(snapshot.item("zoomImage")->scale(), 3.0); // after the eased zoom
        WRITE(snapshot, "ImageZoomSheet", "zoomed");
        QSignalSpy dismissed(snapshot.root(), SIGNAL(dismissed()));
        QTest::keyClick(snapshot.window(), Qt::Key_Escape);
        QTRY_COMPARE(dismissed.size(), 1);

        PageSnapshot failed(QStringLiteral("rating"));
        QVERIFY2(failed.load("Vorla.Rating", "ImageZoomSheet", {{"url", v.url("/missing.png")}}, {900, 700}),
                 qPrintable(failed.failure()));
        QTRY_VERIFY(failed.item("zoomFailure") && failed.item("zoomFailure")->isVisible());
        QVERIFY(!failed.item("zoomImage")->isVisible());
        WRITE(failed, "ImageZoomSheet", "failed");

        // the close button: the glyph padded 12 on every side, at the top right; a click closes
        QQuickItem *close = failed.item("zoomCloseButton");
        QVERIFY(close && close->isVisible());
        QCOMPARE(QSizeF(close->width(), close->height()), QSizeF(48, 48));
        const QPointF corner = close->mapToScene({close->width(), 0});
        const QQuickItem *content = close->parentItem();
        QCOMPARE(corner, content->mapToScene({content->width(), 0}));
        QCOMPARE(accessibleName(close), QStringLiteral("Close"));
        QSignalSpy closed(failed.root(), SIGNAL(dismissed()));
        QTest::mouseClick(failed.window(), Qt::LeftButton, {}, close->mapToScene({24, 24}).toPoint());
        QTRY_COMPARE(closed.size(), 1);
    }

    void historySheet()
    {
        Views v;
        RatingHistoryModel *model = v.history(ratings);
        PageSnapshot snapshot(QStringLiteral("rating"));
        QVERIFY2(snapshot.load("Vorla.Rating", "RatingHistoryView",
                               {{"model", QVariant::fromValue(model)}, {"loadsOnOpen", false}}, {900, 700}),
                 qPrintable(snapshot.failure()));
        QVERIFY(snapshot.item("historyList")->isVisible());
        QCOMPARE(snapshot.item("countLabel")->property("text").toString(), QStringLiteral("3 designs"));
        QCOMPARE(accessibleName(snapshot.item("closeHistoryButton")), QStringLiteral("Close rating history"));
        // The neutral rating has one name, the rate screen's: in the filter and on its row.
        QCOMPARE(snapshot.item("ratingFilter")->property("options").toStringList(),
                 (QStringList{"All", "Loved", "It’s OK", "Not for me"}));
        QStringList badges;
        const std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
            if (item->objectName() == QLatin1String("badgeTitle"))
                badges.append(item->property("text").toString());
            for (QQuickItem *child : item->childItems())
                collect(child);
        };
        collect(snapshot.window()->contentItem());
        QVERIFY2(badges.contains("It’s OK"), qPrintable(badges.join(", ")));
        // the row's thumbnail is read at most 216 pixels on its longer side
        const QUrl designURL = v.url(designPath);
        QTRY_VERIFY(StorageImageLoader::shared().cachedImage(designURL, 216).has_value());
        QCOMPARE(StorageImageLoader::shared().cachedImage(designURL, 216)->size(), QSize(216, 142));
        // Three rows fit: no scroll bar.
        QVERIFY(!snapshot.item("historyScrollBar")->isVisible());
        WRITE(snapshot, "RatingHistoryView", "loaded");

        // a busy row: its save is under way
        v.f.holdRequestsTo(savesPath);
        model->bookmark(uuid(1).toLower());
        QTRY_COMPARE(v.f.fake.heldCount(), 1);
        QTRY_VERIFY(snapshot.item("removeProgress") && snapshot.item("removeProgress")->isVisible());
        WRITE(snapshot, "RatingHistoryView", "busy-row");

        model->inspect(uuid(1).toLower());
        QTRY_VERIFY(snapshot.item("inspectDoneButton") && snapshot.item("inspectDoneButton")->isVisible());
        QTRY_COMPARE(phaseOf(snapshot.item("inspectImage")), int(StorageAsyncImage::Success));
        QCOMPARE(snapshot.item("inspectImage")->property("sourceSize").toSize(), QSize(640, 420));
        WRITE(snapshot, "RatingHistoryView", "inspect");
        QTest::keyClick(snapshot.window(), Qt::Key_Escape);
        QTRY_VERIFY(!model->hasInspected());

        v.f.fake.answerHeld(ScriptedResponse::error(500, "XX000", "detail"));
        QTRY_VERIFY(model->hasActionError());
        WRITE(snapshot, "RatingHistoryView", "alert");
        QTest::keyClick(snapshot.window(), Qt::Key_Escape);
        QTRY_VERIFY(!model->hasActionError());

        model->setQuery(QStringLiteral("zzz"));
        QVERIFY(snapshot.item("historyNoResults")->isVisible());
        WRITE(snapshot, "RatingHistoryView", "no-results");

        QSignalSpy dismissed(snapshot.root(), SIGNAL(dismissed()));
        QTest::keyClick(snapshot.window(), Qt::Key_Escape);
        QTRY_COMPARE(dismissed.size(), 1);
    }

    // Rows that do not fit get a scroll bar.
    void historySheetScrollsLongLists()
    {
        Views v;
        QJsonArray many;
        for (int n = 1; n <= 9; ++n)
            many.append(ratingRow(n, 1, QStringLiteral("Design %1").arg(n)));
        RatingHistoryModel *model = v.history(many);
        PageSnapshot snapshot(QStringLiteral("rating"));
        QVERIFY2(snapshot.load("Vorla.Rating", "RatingHistoryView",
                               {{"model", QVariant::fromValue(model)}, {"loadsOnOpen", false}}, {900, 700}),
                 qPrintable(snapshot.failure()));
        QVERIFY(snapshot.item("historyList")->isVisible());
        QVERIFY(snapshot.item("historyScrollBar")->isVisible());
        WRITE(snapshot, "RatingHistoryView", "long-list");
    }

    void historySheetEmptyAndFailed_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no ratings") << false << "no-ratings" << "historyNoRatings";
        QTest::newRow("failed") << true << "failed" << "historyLoadError";
    }
    void historySheetEmptyAndFailed()
    {
        QFETCH(bool, fail);
        QFETCH(QString, state);
        QFETCH(QString, shown);
        Views v;
        RatingHistoryModel *model = v.history({}, fail);
        PageSnapshot snapshot(QStringLiteral("rating"));
        QVERIFY2(snapshot.load("Vorla.Rating", "RatingHistoryView",
                               {{"model", QVariant::fromValue(model)}, {"loadsOnOpen", false}}, {900, 700}),
                 qPrintable(snapshot.failure()));
        QVERIFY(snapshot.item(shown)->isVisible());
        WRITE(snapshot, "RatingHistoryView", state);
    }
};

// Tests compile in batches: this file's macros end with it.
#undef WRITE

QTEST_MAIN(TestRatingViews)
#include "tst_ratingviews.moc"
