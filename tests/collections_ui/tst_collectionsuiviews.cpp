#include "AlertPresenter.h"
#include "CollectionService.h"
#include "LibraryService.h"
#include "LibraryTestFixture.h"
#include "PageSnapshot.h"
#include "PngBytes.h"
#include "PortfolioLibraryItem.h"
#include "PortfolioService.h"
#include "LibraryWindowBindingsStub.h"
#include "WarningGuard.h"

#include <QQuickItem>
#include <QQuickWindow>

using namespace LibraryTest;

namespace {

const QString collectionsPath = QStringLiteral("/rest/v1/collections");
const QString itemsPath = QStringLiteral("/rest/v1/collection_items");
const QString imagePath = QStringLiteral("/storage/v1/object/public/portfolio/hero.png");
const QSize sheetWindow{720, 620};

QJsonObject collectionRow(int n, const QString &name, int itemCount)
{
    return {{"id", uuid(n)}, {"user_id", userA}, {"name", name}, {"slug", name.toLower()}, {"item_count", itemCount}};
}

Collection moodboard()
{
    Collection c;
    c.id = QUuid(uuid(7));
    c.userId = QUuid(userA);
    c.name = QStringLiteral("Moodboard");
    c.description = QStringLiteral("Warm palettes and soft cards for the spring launch.");
    c.isPublic = true;
    return c;
}

struct Views : Fixture
{
    Views()
        : collections(*client)
        , portfolio(*client)
        , library(*client, portfolio)
    {
        QImage picture(800, 500, QImage::Format_RGB32);
        picture.fill(QColor("#D9C6A5"));
        ScriptedResponse image;
        image.body = TestImages::png(picture);
        image.withHeader("Content-Type", "image/png");
        fake.on("GET", imagePath, image);
    }

    QVariantMap environment() const
    {
        return {{"collectionService", QVariant::fromValue(const_cast<CollectionService *>(&collections))},
                {"bindings", QVariant::fromValue<QObject *>(const_cast<LibraryWindowBindingsStub *>(&bindings))}};
    }

    PortfolioLibraryItem item(const QString &title, const QString &category, bool withImage) const
    {
        PortfolioLibraryItem i;
        i.id = QUuid(uuid(1));
        i.title = title;
        i.categoryName = category;
        i.description = QStringLiteral("The landing page's first screen, with the spring palette.");
        if (withImage)
            i.imageURL = QUrl(fake.url().toString() + imagePath);
        return i;
    }

    CollectionService collections;
    PortfolioService portfolio;
    LibraryService library;
    AlertPresenter alerts;
    LibraryWindowBindingsStub bindings;
};

QString text(PageSnapshot &snapshot, const QString &objectName)
{
    QQuickItem *item = snapshot.item(objectName);
    return item ? item->property("text").toString() : QStringLiteral("<no %1>").arg(objectName);
}

bool shows(PageSnapshot &snapshot, const QString &objectName)
{
    QQuickItem *item = snapshot.item(objectName);
    return item && item->isVisible();
}

void click(PageSnapshot &snapshot, const QString &objectName)
{
    QQuickItem *item = snapshot.item(objectName);
    QVERIFY2(item, qPrintable(objectName));
    QTest::mouseClick(snapshot.window(), Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

// Types `text` into the window's focused item, key by key.
void typeText(QQuickWindow *window, const char *text)
{
    for (const char *c = text; *c; ++c)
        QTest::keyClick(window, *c);
}

// The named items that reach past the right edge of the sheet they are in.
QStringList pastTheSheetsEdge(PageSnapshot &snapshot, const QStringList &names)
{
    QStringList outside;
    for (const QString &name : names) {
        QQuickItem *item = snapshot.item(name);
        QQuickItem *sheet = item;
        while (sheet && !sheet->inherits("QQuickPopupItem"))
            sheet = sheet->parentItem();
        if (!item || !sheet) {
            outside << name + " (missing)";
            continue;
        }
        const qreal edge = sheet->mapToScene(QPointF(sheet->width(), 0)).x();
        if (item->mapToScene(QPointF(item->width(), 0)).x() > edge + 0.5)
            outside << name;
    }
    return outside;
}

QObject *controller(PageSnapshot &snapshot)
{
    return snapshot.root()->property("controller").value<QObject *>();
}

} // namespace

// Every sheet and the portfolio views offscreen with fixture data, in their states.
class TestCollectionsUiViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void newCollectionSheet()
    {
        Views v;
        PageSnapshot snapshot(QStringLiteral("collections_ui"));
        QVariantMap properties = v.environment();
        properties.insert("offersUpload", true);
        QVERIFY2(snapshot.load("Vorla.CollectionsUi", "NewCollectionSheet", properties, sheetWindow),
                 qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.write("NewCollectionSheet", "form"), qPrintable(snapshot.failure()));
        QVERIFY(snapshot.item("nameField")->hasActiveFocus());
        QVERIFY(!snapshot.item("createButton")->isEnabled());

        typeText(snapshot.window(), "Moodboard");
        QVERIFY(snapshot.item("createButton")->isEnabled());
        v.fake.enqueue("POST", collectionsPath, ScriptedResponse::held());
        QTest::keyClick(snapshot.window(), Qt::Key_Return);
        QTRY_COMPARE(v.fake.heldCount(), 1);
        QCOMPARE(text(snapshot, "createButton"), "Creating…");
        QVERIFY2(snapshot.write("NewCollectionSheet", "saving"), qPrintable(snapshot.failure()));

        v.fake.answerHeld(ScriptedResponse::error(500, "XX000", "boom"));
        QTRY_VERIFY(shows(snapshot, "sheetErrorLine"));
        QCOMPARE(snapshot.item("sheetErrorLine")->property("message").toString(),
                 "Couldn’t create the collection: the server ran into a problem. Try again in a moment.");
        const QStringList outside = pastTheSheetsEdge(snapshot, {"nameField", "visibilityMenu", "sheetErrorLine", "cancelButton",
                                                                 "createButton", "sheetCloseButton"});
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(", ")));
        QVERIFY2(snapshot.write("NewCollectionSheet", "error"), qPrintable(snapshot.failure()));

        v.fake.on("POST", collectionsPath, ScriptedResponse::json(collectionRow(5, "Moodboard", 0)));
        click(snapshot, "createButton");
        QTRY_VERIFY(shows(snapshot, "createdLine"));
        QCOMPARE(snapshot.root()->property("title").toString(), "Collection created");
        QCOMPARE(text(snapshot, "createdLine"), "“Moodboard” is ready");
        QVERIFY(shows(snapshot, "doneButton") && shows(snapshot, "uploadButton") && !shows(snapshot, "createButton"));
        QVERIFY2(snapshot.write("NewCollectionSheet", "confirmation"), qPrintable(snapshot.failure()));
        QCOMPARE(v.bindings.collectionsCreated, 1);

        QTest::keyClick(snapshot.window(), Qt::Key_Escape);
        QTRY_VERIFY(!snapshot.root()->property("visible").toBool());
    }

    void collectionEditSheet()
    {
        Views v;
        PageSnapshot snapshot(QStringLiteral("collections_ui"));
        QVariantMap properties = v.environment();
        properties.remove("bindings");
        properties.insert("collection", QVariant::fromValue(moodboard()));
        QVERIFY2(snapshot.load("Vorla.CollectionsUi", "CollectionEditSheet", properties, sheetWindow),
                 qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.write("CollectionEditSheet", "form"), qPrintable(snapshot.failure()));
        QVERIFY(!snapshot.item("nameField")->hasActiveFocus()); // no field holds focus on open
        QCOMPARE(text(snapshot, "nameField"), "Moodboard");
        QVERIFY(!snapshot.item("saveButton")->isEnabled());

        QObject *edit = controller(snapshot);
        edit->setProperty("isPublic", false);
        QVERIFY(snapshot.item("saveButton")->isEnabled());
        v.fake.enqueue("PATCH", collectionsPath, ScriptedResponse::held());
        QTest::keyClick(snapshot.window(), Qt::Key_Return, Qt::ControlModifier);
        QTRY_COMPARE(v.fake.heldCount(), 1);
        QCOMPARE(text(snapshot, "saveButton"), "Saving…");
        QVERIFY(!snapshot.root()->property("enabled").toBool());
        QVERIFY2(snapshot.write("CollectionEditSheet", "saving"), qPrintable(snapshot.failure()));

        v.fake.answerHeld(ScriptedResponse::json(QJsonArray{}));
        QTRY_VERIFY(shows(snapshot, "sheetErrorLine"));
        QCOMPARE(snapshot.item("sheetErrorLine")->property("message").toString(),
                 "Your changes haven’t been saved. Please try again.");
        QVERIFY2(snapshot.write("CollectionEditSheet", "error"), qPrintable(snapshot.failure()));

        QTest::keyClick(snapshot.window(), Qt::Key_Escape);
        QTRY_VERIFY(!snapshot.root()->property("visible").toBool());
    }

    void collectionPickerSheet()
    {
        Views v;
        v.fake.on("GET", collectionsPath,
                  ScriptedResponse::json(QJsonArray{collectionRow(1, "Brand", 1), collectionRow(2, "Icons", 0),
                                                    collectionRow(3, "Checkout flows", 12)}));
        v.fake.on("GET", itemsPath, ScriptedResponse::json(QJsonArray{QJsonObject{{"collection_id", uuid(3)}}}));
        PageSnapshot snapshot(QStringLiteral("collections_ui"));
        QVariantMap properties = v.environment();
        properties.remove("bindings");
        properties.insert("sampleId", uuid(900));
        properties.insert("alerts", QVariant::fromValue(&v.alerts));
        QVERIFY2(snapshot.load("Vorla.CollectionsUi", "CollectionPickerSheet", properties, sheetWindow),
                 qPrintable(snapshot.failure()));
        QTRY_VERIFY(shows(snapshot, "collectionRow-Brand"));
        QVERIFY2(snapshot.write("CollectionPickerSheet", "form"), qPrintable(snapshot.failure()));
        QCOMPARE(text(snapshot, "saveButton"), "Save");
        QVERIFY(!snapshot.item("saveButton")->isEnabled());

        click(snapshot, "collectionRow-Brand");
        QCOMPARE(text(snapshot, "saveButton"), "Save to Collection");
        click(snapshot, "newCollectionRow");
        QTRY_VERIFY(shows(snapshot, "newCollectionField"));
        QVERIFY(!snapshot.item("newCollectionField")->hasActiveFocus());
        QVERIFY2(snapshot.write("CollectionPickerSheet", "new-collection"), qPrintable(snapshot.failure()));

        v.fake.enqueue("POST", itemsPath, ScriptedResponse::held());
        click(snapshot, "saveButton");
        QTRY_COMPARE(v.fake.heldCount(), 1);
        QVERIFY2(snapshot.write("CollectionPickerSheet", "saving"), qPrintable(snapshot.failure()));

        QSignalSpy dismissed(snapshot.root(), SIGNAL(dismissedWith(bool)));
        QSignalSpy posted(NotificationCenter::defaultCenter(), &NotificationCenter::posted);
        click(snapshot, "cancelButton");
        QCOMPARE(dismissed.size(), 1);
        QCOMPARE(dismissed.first().first().toBool(), false);
        QTRY_VERIFY(!snapshot.root()->property("visible").toBool());
        v.fake.answerHeld(ScriptedResponse::empty(201));
        QTRY_COMPARE(posted.size(), 1); // the save ends after the sheet closed and still announces its change
        QCOMPARE(posted.first().first().toString(), "libraryCollectionsDidChange");
        QCOMPARE(dismissed.size(), 1);
    }

    void newProjectSheet()
    {
        Views v;
        PageSnapshot snapshot(QStringLiteral("collections_ui"));
        const QVariantMap properties{{"portfolioService", QVariant::fromValue(&v.portfolio)},
                                     {"bindings", QVariant::fromValue<QObject *>(&v.bindings)},
                                     {"alerts", QVariant::fromValue(&v.alerts)}};
        QVERIFY2(snapshot.load("Vorla.CollectionsUi", "NewProjectSheet", properties, sheetWindow),
                 qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.write("NewProjectSheet", "form"), qPrintable(snapshot.failure()));
        QVERIFY(snapshot.item("nameField")->hasActiveFocus());
        QCOMPARE(text(snapshot, "visibilityDetail"), "Anyone can find and view it");
        click(snapshot, "publicToggle");
        QCOMPARE(text(snapshot, "visibilityDetail"), "Only you can see it");

        click(snapshot, "nameField");
        typeText(snapshot.window(), "Brand refresh");
        v.fake.on("GET", QStringLiteral("/rest/v1/portfolio_projects"), ScriptedResponse::json(QJsonArray{}));
        v.fake.enqueue("POST", QStringLiteral("/rest/v1/portfolio_projects"), ScriptedResponse::held());
        QTest::keyClick(snapshot.window(), Qt::Key_Return);
        QTRY_COMPARE(v.fake.heldCount(), 1);
        QVERIFY(!snapshot.item("createButton")->isEnabled());
        QVERIFY2(snapshot.write("NewProjectSheet", "saving"), qPrintable(snapshot.failure()));
        v.fake.answerHeld(ScriptedResponse::error(500, "XX000", "The project could not be stored."));
        QTRY_VERIFY(v.alerts.isPresenting());
        QCOMPARE(v.alerts.title(), "Couldn't create project");
        QVERIFY(snapshot.root()->property("visible").toBool());
        QCOMPARE(text(snapshot, "nameField"), "Brand refresh");

        QTest::keyClick(snapshot.window(), Qt::Key_Escape);
        QTRY_VERIFY(!snapshot.root()->property("visible").toBool());
    }

    void portfolioItemDetail()
    {
        Views v;
        PageSnapshot snapshot(QStringLiteral("collections_ui"));
        const QList<PortfolioLibraryItem> items{v.item("Untitled", "Layout", true)};
        QVERIFY2(snapshot.load("Vorla.CollectionsUi", "PortfolioItemDetail",
                               {{"libraryService", QVariant::fromValue(&v.library)}, {"items", QVariant::fromValue(items)}},
                               {400, 640}),
                 qPrintable(snapshot.failure()));
        QVERIFY(shows(snapshot, "selectItemPlaceholder"));
        QVERIFY2(snapshot.write("PortfolioItemDetail", "placeholder"), qPrintable(snapshot.failure()));

        snapshot.root()->setProperty("itemID", uuid(1));
        QVERIFY(shows(snapshot, "itemScroller"));
        QVERIFY(shows(snapshot, "categoryNote"));
        QCOMPARE(text(snapshot, "itemTitle"), "Untitled");
        QTRY_COMPARE(snapshot.item("itemImage")->property("sourceSize").toSize(), QSize(800, 500));
        QVERIFY2(snapshot.write("PortfolioItemDetail", "item"), qPrintable(snapshot.failure()));
        QCOMPARE(snapshot.item("itemImage")->property("maxPixelSize").toInt(), 0);

        click(snapshot, "categoryPicker");
        QTRY_VERIFY(shows(snapshot, "categoryItem-Empty States"));
        QVERIFY2(snapshot.write("PortfolioItemDetail", "category-menu"), qPrintable(snapshot.failure()));
        QVERIFY(v.fake.requestsTo("PATCH", QStringLiteral("/rest/v1/portfolio_items")).isEmpty());
    }

    void portfolioItemCard_data()
    {
        QTest::addColumn<bool>("isSelected");
        QTest::addColumn<QString>("state");
        QTest::newRow("default") << false << "default";
        QTest::newRow("selected") << true << "selected";
    }
    void portfolioItemCard()
    {
        QFETCH(bool, isSelected);
        QFETCH(QString, state);
        Views v;
        PageSnapshot snapshot(QStringLiteral("collections_ui"));
        const PortfolioLibraryItem item = v.item("A very long portfolio item title that is cut to one line", "Cards", true);
        const QVariantMap data{{"id", uuid(1)}, {"title", item.title}, {"categoryName", item.categoryName},
                               {"imageURL", *item.imageURL}};
        QVERIFY2(snapshot.load("Vorla.CollectionsUi", "PortfolioItemCard", {{"item", data}, {"isSelected", isSelected}},
                               {240, 220}),
                 qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.write("PortfolioItemCard", state), qPrintable(snapshot.failure()));
        QCOMPARE(snapshot.item("thumbnail")->property("maxPixelSize").toInt(), 600);
        QCOMPARE(snapshot.item("cardTitle")->property("lineCount").toInt(), 1);
        const QQuickItem *fill = snapshot.item("cardFill");
        QCOMPARE(fill->property("border").value<QObject *>()->property("width").toReal(), isSelected ? 1.5 : 0.0);
    }
};

QTEST_MAIN(TestCollectionsUiViews)
#include "tst_collectionsuiviews.moc"
