// The token review editor drawn offscreen in the capture panel: a full token set, a design
// saved without analysis, own work, the collections sheet and a save in progress; and the
// editor worked by keyboard.
#include "CaptureSaveFixture.h"
#include "PageSnapshot.h"
#include "PortfolioService.h"

#include <QAccessible>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace CaptureTest;
using State = CaptureManager::CaptureState;
using Type = CaptureManager::UploadType;

namespace {

const QString module = QStringLiteral("Vorla.CaptureFlow");
const QString panelType = QStringLiteral("CaptureFlowView");
const QString page = QStringLiteral("TokenReviewView");
const QSize floating(380, 760);

QImage screenshot()
{
    QImage image(640, 400, QImage::Format_RGB32);
    image.fill(QColor(0x1f, 0x2a, 0x44));
    for (int y = 60; y < 340; ++y) {
        for (int x = 180; x < 460; ++x)
            image.setPixelColor(x, y, y < 110 ? QColor(0xf2, 0xb1, 0x4a) : QColor(0xf6, 0xf3, 0xec));
    }
    return image;
}

QString rowId(int n)
{
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

DesignTokens fullTokens()
{
    DesignTokens tokens;
    const QStringList hexes{"#1F2A44", "#F6F3EC", "#F2B14A", "#E4572E", "#29335C", "#A8C686", "#669BBC", "#003049"};
    const QStringList roles{"background", "surface", "primary", "accent", "text", "success", "link", "border"};
    for (int i = 0; i < hexes.size(); ++i)
        tokens.colors.append(ColorToken(hexes.at(i), roles.at(i)));
    tokens.fontSize = QStringLiteral("14");
    tokens.fontWeight = QStringLiteral("600");
    tokens.borderRadius = QStringLiteral("12");
    tokens.padding = QStringLiteral("16");
    tokens.spacing = QStringLiteral("8");
    tokens.shadow = QStringLiteral("0 4 12 rgba(0,0,0,0.2)");
    return tokens;
}

CaptureManager::Review fullReview()
{
    CaptureManager::Review review;
    review.name = QStringLiteral("Checkout card");
    review.category = QStringLiteral("Cards");
    review.tokens = fullTokens();
    review.note = QStringLiteral("The warm accent on a calm navy base.");
    review.tags = {QStringLiteral("checkout"), QStringLiteral("dark"), QStringLiteral("payment")};
    review.isPublic = true;
    return review;
}

QString accessibleName(QQuickItem *item)
{
    QAccessibleInterface *accessible = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

QString text(const PageSnapshot &snapshot, const char *objectName)
{
    QQuickItem *item = snapshot.item(QLatin1String(objectName));
    return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(QLatin1String(objectName));
}

// Clicks the item where it is drawn now: the window is drawn first, so that columns changed by
// the last click have been laid out again.
void click(QQuickWindow *window, QQuickItem *item)
{
    QVERIFY(item);
    window->grabWindow();
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

// A signed-in flow in review with two collections and one portfolio project on the fake
// backend, and a library with a custom category.
struct Fixture : SaveFixture
{
    Fixture()
        : portfolio(*client)
    {
        fake.on("GET", "/rest/v1/collections",
                ScriptedResponse::json(QJsonArray{
                    QJsonObject{{"id", rowId(1)}, {"user_id", AccountTest::userIdUpper}, {"name", "Checkout flows"}},
                    QJsonObject{{"id", rowId(2)}, {"user_id", AccountTest::userIdUpper}, {"name", "Dark UI"}}}));
        fake.on("GET", "/rest/v1/portfolio_projects",
                ScriptedResponse::json(QJsonArray{QJsonObject{{"id", rowId(7)}, {"user_id", AccountTest::userIdUpper},
                                                              {"title", "Brand refresh"}, {"is_public", true},
                                                              {"sort_order", 0}}}));
        fake.on("GET", "/rest/v1/portfolio_items", ScriptedResponse::json(QJsonArray{}));
        Project project;
        project.id = QUuid::createUuid();
        project.name = QStringLiteral("General");
        project.customCategoriesData
            = *CustomCategory::encodeList({{QUuid::createUuid(), QStringLiteral("Posters"), QStringLiteral("folder"),
                                            clock.now()}});
        library.setProjects({project});
    }

    void start(Type type, const CaptureManager::Review &review, const std::optional<QUuid> &collection = std::nullopt)
    {
        capture->prepareNewUpload(collection, std::nullopt);
        capture->setState(State::choosing, screenshot());
        capture->chooseUploadType(type);
        capture->setReviewing(screenshot(), review);
    }

    bool load(PageSnapshot &snapshot, QSize size = floating)
    {
        const QVariantMap properties{{"captureManager", QVariant::fromValue(capture.get())},
                                     {"libraryStore", QVariant::fromValue(static_cast<QObject *>(&library))},
                                     {"cloudSyncService", QVariant::fromValue(static_cast<QObject *>(sync.get()))},
                                     {"portfolioService", QVariant::fromValue(&portfolio)},
                                     {"maxHeight", size.height()}};
        return snapshot.load(module, panelType, properties, size);
    }

    PortfolioService portfolio;
};

} // namespace

class TestTokenReviewGallery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fullTokenSet()
    {
        Fixture f;
        f.start(Type::inspiration, fullReview(), QUuid::fromString(rowId(2)));
        PageSnapshot snapshot(QStringLiteral("capture_flow"));
        QVERIFY2(f.load(snapshot), qPrintable(snapshot.failure()));
        QTRY_COMPARE(text(snapshot, "collectionsSummary"), QStringLiteral("Dark UI"));
        QCOMPARE(text(snapshot, "nameField"), QStringLiteral("Checkout card"));
        QCOMPARE(text(snapshot, "moreColors"), QStringLiteral("+2"));
        QCOMPARE(text(snapshot, "styleSummary"),
                 QStringLiteral("Standard, semi-bold · Well-rounded · Moderate padding · Tight spacing · Noticeable shadow"));
        QCOMPARE(text(snapshot, "categoryPickerLabel"), QStringLiteral("Cards"));
        QCOMPARE(text(snapshot, "saveButton"), QStringLiteral("Save to library"));
        QVERIFY(snapshot.item("tag-payment"));
        QCOMPARE(accessibleName(snapshot.item("reviewPreview")), QStringLiteral("Enlarge image preview"));
        QCOMPARE(accessibleName(snapshot.item("shareToggle")), QStringLiteral("Share publicly"));
        QVERIFY2(snapshot.write(page, "full"), qPrintable(snapshot.failure()));

        click(snapshot.window(), snapshot.item("colorsHeader"));
        click(snapshot.window(), snapshot.item("styleHeader"));
        QTRY_COMPARE(snapshot.item("colorsHeaderChevron")->rotation(), 90.0);
        QTRY_COMPARE(snapshot.item("styleHeaderChevron")->rotation(), 90.0);
        QVERIFY(snapshot.item("colorStrip")->isVisible());
        QVERIFY(snapshot.item("styleDetails")->isVisible());
        QCOMPARE(text(snapshot, "hexField-2"), QStringLiteral("#F2B14A"));
        QVERIFY2(snapshot.write(page, "expanded"), qPrintable(snapshot.failure()));

        click(snapshot.window(), snapshot.item("colorsHeader"));
        click(snapshot.window(), snapshot.item("styleHeader"));
        QVERIFY(!snapshot.item("styleDetails")->isVisible());
        click(snapshot.window(), snapshot.item("addCategoryToggle"));
        QTRY_VERIFY(snapshot.item("newCategoryField") && snapshot.item("newCategoryField")->hasActiveFocus());
        QVERIFY(!snapshot.item("addCategoryButton")->isEnabled());
        QQuickItem *scroller = snapshot.item("reviewScroller");
        scroller->setProperty("contentY", scroller->property("contentHeight").toReal() - scroller->height());
        click(snapshot.window(), snapshot.item("addTagButton"));
        QTRY_VERIFY(snapshot.item("tagField") && snapshot.item("tagField")->hasActiveFocus());
        QTRY_COMPARE(snapshot.item("styleHeaderChevron")->rotation(), 0.0);
        QVERIFY2(snapshot.write(page, "adding"), qPrintable(snapshot.failure()));
    }

    // A field that takes the focus shows whole between the top of the editor and its footer:
    // the new tag's field, which opens at the foot of the token card, and the name at the top.
    void focusedFieldsScrollIntoView()
    {
        Fixture f;
        f.start(Type::inspiration, fullReview());
        PageSnapshot snapshot(QStringLiteral("capture_flow"));
        QVERIFY2(f.load(snapshot, {380, 520}), qPrintable(snapshot.failure()));
        QQuickItem *scroller = snapshot.item("reviewScroller");
        QVERIFY(scroller->property("contentHeight").toReal() > scroller->height());
        const auto shownWhole = [&](const char *objectName) {
            QQuickItem *item = snapshot.item(QLatin1String(objectName));
            const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            const QRectF band = scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()));
            const qreal footerTop = snapshot.item("reviewFooter")->mapToScene({0, 0}).y();
            return area.top() >= band.top() && area.bottom() <= std::min(band.bottom(), footerTop);
        };

        QMetaObject::invokeMethod(snapshot.item("addTagButton"), "clicked");
        QTRY_VERIFY(snapshot.item("tagField") && snapshot.item("tagField")->hasActiveFocus());
        QTRY_VERIFY(shownWhole("tagField"));
        QTRY_VERIFY(shownWhole("addTagButton"));
        QVERIFY2(snapshot.write(page, "adding-tag"), qPrintable(snapshot.failure()));
        // Tags added one after the other push the field and Add onto rows of their own: both
        // stay clear of "Save to library".
        for (const char *tag : {"texture", "grain", "layered", "editorial", "soft-shadow", "monochrome", "dense", "airy"}) {
            for (const char *letter = tag; *letter; ++letter)
                QTest::keyClick(snapshot.window(), *letter);
            QTest::keyClick(snapshot.window(), Qt::Key_Return);
            QTRY_VERIFY2(shownWhole("tagField") && shownWhole("addTagButton"), tag);
        }
        QVERIFY2(snapshot.write(page, "added-tags"), qPrintable(snapshot.failure()));

        snapshot.item("nameField")->forceActiveFocus();
        QTRY_VERIFY(shownWhole("nameField"));
    }

    void noTokens()
    {
        Fixture f;
        CaptureManager::Review review;
        review.category = QStringLiteral("Layout");
        review.tokens = DesignTokens::empty();
        review.tokens.analysisDeferred = true;
        review.isPublic = false;
        f.start(Type::inspiration, review);
        PageSnapshot snapshot(QStringLiteral("capture_flow"));
        QVERIFY2(f.load(snapshot), qPrintable(snapshot.failure()));
        QCOMPARE(text(snapshot, "collectionsSummary"), QStringLiteral("All Saves only · Choose collections"));
        QCOMPARE(text(snapshot, "styleSummary"), QStringLiteral("No style details"));
        QCOMPARE(text(snapshot, "moreColors"), QString());
        QCOMPARE(snapshot.item("shareToggle")->property("checked").toBool(), false);
        QCOMPARE(snapshot.item("nameField")->property("placeholderText").toString(), QStringLiteral("e.g. Login card"));
        QVERIFY2(snapshot.write(page, "no-tokens"), qPrintable(snapshot.failure()));
    }

    void ownWork()
    {
        Fixture f;
        f.start(Type::portfolio, fullReview());
        PageSnapshot snapshot(QStringLiteral("capture_flow"));
        QVERIFY2(f.load(snapshot), qPrintable(snapshot.failure()));
        QCOMPARE(text(snapshot, "projectPickerLabel"), QStringLiteral("Choose a project"));
        QCOMPARE(text(snapshot, "saveButton"), QStringLiteral("Save to project"));
        QVERIFY(!snapshot.item("saveButton")->isEnabled());
        QTRY_VERIFY(snapshot.item("reviewProjectPicker")->isEnabled());
        QVERIFY(!snapshot.item("collectionsRow")->isVisible());
        QVERIFY2(snapshot.write(page, "portfolio"), qPrintable(snapshot.failure()));

        QMetaObject::invokeMethod(snapshot.item("reviewProjectPicker"), "openMenu");
        QVERIFY2(snapshot.write(page, "portfolio-menu"), qPrintable(snapshot.failure()));
        click(snapshot.window(), snapshot.item("projectItem-" + rowId(7)));
        QCOMPARE(text(snapshot, "projectPickerLabel"), QStringLiteral("Brand refresh"));
        QVERIFY(snapshot.item("saveButton")->isEnabled());
    }

    void collectionsSheet()
    {
        Fixture f;
        f.start(Type::inspiration, fullReview());
        PageSnapshot snapshot(QStringLiteral("capture_flow"));
        QVERIFY2(f.load(snapshot), qPrintable(snapshot.failure()));
        click(snapshot.window(), snapshot.item("collectionsRow"));
        QTRY_VERIFY(snapshot.item("collectionRow-" + rowId(2)) && snapshot.item("collectionRow-" + rowId(2))->isVisible());
        click(snapshot.window(), snapshot.item("collectionRow-" + rowId(2)));
        click(snapshot.window(), snapshot.item("collectionRow-" + rowId(1)));
        QCOMPARE(text(snapshot, "collectionsSummary"), QStringLiteral("Checkout flows, Dark UI"));
        QCOMPARE(snapshot.item("collectionRow-" + rowId(1))->property("isChosen").toBool(), true);
        QTRY_VERIFY(!snapshot.item("collectionsLoading")->isVisible());
        QVERIFY2(snapshot.write(page, "collections"), qPrintable(snapshot.failure()));

        click(snapshot.window(), snapshot.item("collectionsDone"));
        QTRY_VERIFY(!snapshot.item("collectionsDone") || !snapshot.item("collectionsDone")->isVisible());
        QVERIFY(f.capture->selectedCollectionIdsForSave().isEmpty()); // not before the save
    }

    void collectionsSheetStates_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("state");
        QTest::newRow("failed") << 500 << "collections-failed";
        QTest::newRow("none") << 200 << "collections-empty";
    }

    void collectionsSheetStates()
    {
        QFETCH(int, status);
        QFETCH(QString, state);
        Fixture f;
        f.fake.on("GET", "/rest/v1/collections",
                  status == 200 ? ScriptedResponse::json(QJsonArray{}) : ScriptedResponse::error(status, "500", "down"));
        f.start(Type::inspiration, fullReview());
        PageSnapshot snapshot(QStringLiteral("capture_flow"));
        QVERIFY2(f.load(snapshot), qPrintable(snapshot.failure()));
        click(snapshot.window(), snapshot.item("collectionsRow"));
        const char *shown = status == 200 ? "collectionsEmpty" : "collectionsError";
        QTRY_VERIFY(snapshot.item(shown) && snapshot.item(shown)->isVisible()
                    && !snapshot.item("collectionsLoading")->isVisible()); // the sheet loads again when it opens
        if (status != 200)
            QCOMPARE(text(snapshot, "collectionsError"), QStringLiteral("Couldn’t load your collections. Please try again."));
        QVERIFY2(snapshot.write(page, state), qPrintable(snapshot.failure()));
    }

    // Tab moves through the fields; Return saves from the name (and Shift+Return starts a new
    // line in the note); the form holds still while the save runs.
    void keyboardAndSaving()
    {
        Fixture f;
        f.start(Type::inspiration, fullReview());
        f.holdImageUpload();
        PageSnapshot snapshot(QStringLiteral("capture_flow"));
        QVERIFY2(f.load(snapshot), qPrintable(snapshot.failure()));
        QQuickWindow *window = snapshot.window();
        window->requestActivate();

        QQuickItem *name = snapshot.item("nameField");
        QQuickItem *note = snapshot.item("noteField");
        name->forceActiveFocus();
        QTest::keyClick(window, Qt::Key_Tab);
        QVERIFY(note->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_Return, Qt::ShiftModifier);
        QVERIFY(note->property("text").toString().contains(QLatin1Char('\n')));
        QTest::keyClick(window, Qt::Key_Tab);
        QVERIFY(snapshot.item("collectionsRow")->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_Backtab);
        QVERIFY(note->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_Backtab);
        QVERIFY(name->hasActiveFocus());

        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(f.capture->isSavingCapture());
        QCOMPARE(text(snapshot, "saveButton"), QStringLiteral("Saving…"));
        QVERIFY(!snapshot.item("reviewForm")->isEnabled());
        QVERIFY(!snapshot.item("tokenCard")->isEnabled());
        QVERIFY(!snapshot.item("analyzeAgain")->isEnabled());
        QVERIFY(snapshot.item("reviewPreview")->isEnabled());
        QVERIFY2(snapshot.write(page, "saving"), qPrintable(snapshot.failure()));

        QTRY_COMPARE(f.fake.heldCount(), 1);
        // The manager logs the failed upload; the picture is about what the editor shows.
        QLoggingCategory::setFilterRules(QStringLiteral("vorla.capture.warning=false"));
        const auto restoreLog = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
        f.fake.answerHeld(ScriptedResponse::error(500, "500", "storage down"));
        QTRY_VERIFY(!f.capture->isSavingCapture());
        QCOMPARE(text(snapshot, "saveError"),
                 QStringLiteral("Couldn’t save this upload. Your image and edits are still here. Please try again."));
        QVERIFY(snapshot.item("saveButton")->isEnabled());
        QVERIFY(snapshot.item("reviewForm")->isEnabled());
        QVERIFY2(snapshot.write(page, "save-failed"), qPrintable(snapshot.failure()));
    }

    void thePreviewEnlarges()
    {
        Fixture f;
        f.start(Type::inspiration, fullReview());
        PageSnapshot snapshot(QStringLiteral("capture_flow"));
        QVERIFY2(f.load(snapshot), qPrintable(snapshot.failure()));
        click(snapshot.window(), snapshot.item("reviewPreview"));
        QTRY_VERIFY(snapshot.item("enlargedImage") && snapshot.item("enlargedImage")->isVisible());
        QCOMPARE(snapshot.item("enlargedImage")->size(), QSizeF(348, 217.5)); // fitted into the window
        QVERIFY2(snapshot.write(page, "enlarged"), qPrintable(snapshot.failure()));

        click(snapshot.window(), snapshot.item("reviewPreview")); // a second click closes it
        QTRY_VERIFY(!snapshot.item("enlargedImage") || !snapshot.item("enlargedImage")->isVisible());
    }
};

QTEST_MAIN(TestTokenReviewGallery)
#include "tst_tokenreview_gallery.moc"
