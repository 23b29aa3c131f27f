// The own design's detail pane drawn offscreen on a fake backend: the placeholder, the editor
// clean, dirty with a failed save, public with its share link or the username hint, and the
// share menu copying the link current at the click.
#include "PendingWork.h"
#include "CollectionService.h"
#include "LibraryUiFixtures.h"
#include "PageSnapshot.h"
#include "RecordingPasteboard.h"
#include "SyncTestFixture.h"
#include "UuidText.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace LibraryUiFixtures;
using namespace SyncTest;

namespace {

const QString samplesPath = QStringLiteral("/rest/v1/samples");

QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

Sample pricingPage()
{
    Sample s = sample(uuid(1, u"3F2A0C1D"), QStringLiteral("Pricing page"), at(-3 * 86400));
    s.categoryName = QStringLiteral("Layout");
    s.note = QStringLiteral("Calm hierarchy, the plan cards breathe.");
    s.tagsRaw = QStringLiteral("pricing, dark, cards");
    s.isFavorite = true;
    s.tokensData = R"({"fontSize":"16","fontWeight":"500","borderRadius":"9999","padding":"24px 32px",)"
                   R"j("spacing":"auto 20","shadow":"0 2 8 rgba(0,0,0,0.08)","colors":[)j"
                   R"({"hex":"#0F172A","role":"background"},{"hex":"#F8FAFC","role":"text"},)"
                   R"({"hex":"#6366F1","role":"primary"},{"hex":"#22C55E","role":""}]})";
    return s;
}

} // namespace

class TestLibraryDetail : public QObject
{
    Q_OBJECT

    // The pane on the fixture's library, with one collection holding the design.
    struct Pane
    {
        Pane()
            : collections(*f.client)
        {
            f.service->setLibraryStore(&f.library);
            f.fake.on("GET", "/rest/v1/collection_items",
                      ScriptedResponse::json(QJsonArray{QJsonObject{{"collection_id", collectionID}}}));
            f.fake.on("GET", "/rest/v1/collections",
                      ScriptedResponse::json(QJsonArray{QJsonObject{{"id", collectionID}, {"user_id", userA},
                                                                    {"name", "Moodboard"}, {"is_public", false},
                                                                    {"item_count", 1}}}));
        }

        bool load(const Sample &design, const QString &username = QString())
        {
            f.library.setSamples({design});
            const QByteArray qml = "import QtQuick\nimport Vorla.LibraryUi\nimport Vorla.JudgmentUi\n"
                                   "LibraryDetail { judgeButton: Component { JudgeDesignButton { objectName: \"judge\" } } }\n";
            return snapshot.loadData(qml,
                                     {{"sampleID", UuidText::upper(design.id)},
                                      {"libraryStore", QVariant::fromValue(&f.library)},
                                      {"cloudSync", QVariant::fromValue(f.service.get())},
                                      {"collectionService", QVariant::fromValue(&collections)},
                                      {"username", username}},
                                     {420, 1400})
                && snapshot.settle();
        }
        QString text(const QString &objectName) const
        {
            QQuickItem *item = snapshot.item(objectName);
            return item ? item->property("text").toString() : QStringLiteral("<no %1>").arg(objectName);
        }
        bool visible(const QString &objectName) const
        {
            QQuickItem *item = snapshot.item(objectName);
            return item && item->isVisible();
        }
        void click(const QString &objectName)
        {
            QQuickItem *item = snapshot.item(objectName);
            QVERIFY2(item, qPrintable(objectName));
            QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, centreOf(item));
        }

        Fixture f;
        CollectionService collections;
        PageSnapshot snapshot{QStringLiteral("library_ui")};
        const QString collectionID = UuidText::upper(uuid(7, u"C0000000"));
    };

private Q_SLOTS:
    // Nothing selected, or a design the library does not hold yet: the placeholder; the
    // editor opens when the design arrives.
    void placeholderUntilTheDesignArrives()
    {
        Pane p;
        QVERIFY2(p.snapshot.load("Vorla.LibraryUi", "LibraryDetail",
                                 {{"libraryStore", QVariant::fromValue(&p.f.library)}}, {420, 700}),
                 qPrintable(p.snapshot.failure()));
        QVERIFY(p.visible("selectSamplePlaceholder"));
        QVERIFY2(p.snapshot.write("LibraryDetail", "placeholder"), qPrintable(p.snapshot.failure()));

        const Sample design = pricingPage();
        p.snapshot.root()->setProperty("sampleID", UuidText::upper(design.id));
        QVERIFY(p.visible("selectSamplePlaceholder"));
        QVERIFY(!p.snapshot.item("detailContent"));
        p.f.library.setSamples({design});
        QTRY_VERIFY(p.snapshot.item("detailContent"));
        QVERIFY(!p.visible("selectSamplePlaceholder"));
        QCOMPARE(p.text("nameField"), "Pricing page");
    }

    void cleanEditor()
    {
        Pane p;
        QVERIFY2(p.load(pricingPage()), qPrintable(p.snapshot.failure()));
        QTRY_VERIFY(p.snapshot.item("collectionChip-Moodboard"));
        QVERIFY(!p.visible("noCollections"));
        QCOMPARE(p.text("categoryButton"), "Layout");
        QCOMPARE(p.text("sampleAge"), "3 days ago");
        QCOMPARE(p.text("visibilityTitle"), "Private");
        QCOMPARE(p.text("visibilityDescription"), "Only you can see this sample");
        QVERIFY(!p.visible("shareLinkBlock"));
        QVERIFY(!p.visible("saveChangesButton"));
        QVERIFY(!p.visible("saveError"));
        QVERIFY(!p.visible("noStyleDetails"));
        QCOMPARE(p.snapshot.item("stylePhrases")->childItems().size() - 2, 5); // rows, repeater, empty text
        QCOMPARE(p.snapshot.item("swatchRepeater")->property("count").toInt(), 4);
        QCOMPARE(p.text("archiveButton"), "Archive");
        QVERIFY(p.snapshot.item("judge")->isEnabled());
        QVERIFY2(p.snapshot.write("LibraryDetail", "clean"), qPrintable(p.snapshot.failure()));
    }

    // A pending name turns the judge button off; a failed star save keeps it with the sentence.
    void dirtyWithTheSaveError()
    {
        Pane p;
        QVERIFY2(p.load(pricingPage()), qPrintable(p.snapshot.failure()));
        p.f.fake.on("PATCH", samplesPath, ScriptedResponse::error(500, "XX000", "down"));
        const auto type = [&p](std::initializer_list<char> keys) {
            for (const char key : keys)
                QTest::keyClick(p.snapshot.window(), key);
        };
        p.click("nameField");
        QTest::keyClick(p.snapshot.window(), Qt::Key_End);
        type({' ', 'v', '2'});
        QTRY_VERIFY(p.visible("saveChangesButton"));
        QVERIFY(!p.snapshot.item("judge")->isEnabled());
        // Typed back to the saved name: clean again.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(p.snapshot.window(), Qt::Key_Backspace);
        QTRY_VERIFY(!p.visible("saveChangesButton"));
        QVERIFY(p.snapshot.item("judge")->isEnabled());
        type({' ', 'v', '2'});

        p.click("favoriteButton");
        QTRY_VERIFY(p.visible("saveError"));
        QTRY_VERIFY(p.snapshot.item("deleteButton")->isEnabled());
        QCOMPARE(p.text("saveError"), "Your changes haven\u2019t been saved. Check your connection and try again.");
        QCOMPARE(p.f.fake.requestsTo("PATCH", samplesPath).size(), 1);
        QCOMPARE(p.text("nameField"), "Pricing page v2");
        QTRY_COMPARE(p.snapshot.item("saveChangesButton")->opacity(), 1.0);
        QVERIFY(!p.snapshot.item("judge")->isEnabled());
        QVERIFY2(p.snapshot.write("LibraryDetail", "dirty-with-error"), qPrintable(p.snapshot.failure()));
    }

    // A click on the screenshot opens the larger view only for a design with a screenshot.
    void screenshotClickOpensTheLargerView_data()
    {
        QTest::addColumn<std::optional<QString>>("path");
        QTest::addColumn<bool>("opens");
        QTest::newRow("with a screenshot") << std::optional<QString>("1a2b/3f2a.png") << true;
        QTest::newRow("empty path") << std::optional<QString>("") << false;
        QTest::newRow("no path") << std::optional<QString>() << false;
    }
    void screenshotClickOpensTheLargerView()
    {
        QFETCH(std::optional<QString>, path);
        QFETCH(bool, opens);
        Pane p;
        Sample design = pricingPage();
        design.screenshotPath = path;
        QVERIFY2(p.load(design), qPrintable(p.snapshot.failure()));
        p.click("screenshotButton");
        PendingWork::finish();
        QCOMPARE(p.visible("expandedImage"), opens);
    }

    // The category menu: the built-in categories, then after the divider the custom ones,
    // a custom "Cards" included; choosing one changes the working copy only.
    void categoryMenuOffersCustomCategories()
    {
        Pane p;
        Project project;
        project.id = uuid(5, u"P0000000");
        project.customCategoriesData = R"([{"id":"00000000-0000-4000-8000-000000000001","name":"Cards","icon":"star",)"
                                       R"("createdAt":0},{"id":"00000000-0000-4000-8000-000000000002","name":"Hero",)"
                                       R"("icon":"no.such.symbol","createdAt":0}])";
        p.f.library.setProjects({project});
        QVERIFY2(p.load(pricingPage()), qPrintable(p.snapshot.failure()));
        p.click("categoryButton");
        QTRY_VERIFY(p.visible("customCategoryItem-Hero"));
        QVERIFY(p.visible("categoryItem-Cards"));
        QVERIFY(p.visible("customCategoryItem-Cards"));
        QVERIFY(p.visible("customCategoryDivider"));
        QVERIFY(p.snapshot.item("categoryItem-Layout")->property("checked").toBool());
        p.click("customCategoryItem-Hero");
        QTRY_COMPARE(p.text("categoryButton"), "Hero");
        QTRY_VERIFY(p.visible("saveChangesButton"));
        QVERIFY(p.f.fake.requestsTo("PATCH", samplesPath).isEmpty());
    }

    // Public: the link and Share; without a username, the hint instead.
    void publicDesign_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("state");
        QTest::newRow("with a username") << "ana" << "public-share-row";
        QTest::newRow("without one") << "" << "username-hint";
    }
    void publicDesign()
    {
        QFETCH(QString, username);
        QFETCH(QString, state);
        Pane p;
        Sample design = pricingPage();
        design.isPublic = true;
        QVERIFY2(p.load(design, username), qPrintable(p.snapshot.failure()));
        QCOMPARE(p.text("visibilityTitle"), "Public");
        QCOMPARE(p.text("visibilityDescription"), "Anyone with the link can view");
        QVERIFY(p.visible("shareLinkBlock"));
        QCOMPARE(p.visible("shareRow"), !username.isEmpty());
        QCOMPARE(p.visible("usernameHint"), username.isEmpty());
        if (!username.isEmpty()) {
            QVERIFY(p.text("shareLink").endsWith("/ana/3f2a0c1d-0000-4000-8000-000000000001"));
            QCOMPARE(p.snapshot.item("shareLink")->property("elide").toInt(), int(Qt::ElideMiddle));
        } else {
            QCOMPARE(p.text("usernameHint"), "Set a username in Settings to share");
        }
        QVERIFY2(p.snapshot.write("LibraryDetail", state), qPrintable(p.snapshot.failure()));
    }

    // "Copy link" copies the link current at the click, and says so.
    void copyLinkCopiesTheCurrentLink()
    {
        RecordingPasteboard pasteboard;
        Pane p;
        Sample design = pricingPage();
        design.isPublic = true;
        QVERIFY2(p.load(design, QStringLiteral("ana")), qPrintable(p.snapshot.failure()));
        const QString first = p.text("shareLink");

        p.click("shareButton");
        QTRY_VERIFY(p.visible("copyLinkItem"));
        p.click("copyLinkItem");
        QCOMPARE(pasteboard.texts(), QStringList{first});
        QTRY_COMPARE(p.text("linkCopiedToast"), "Link copied");

        p.snapshot.root()->setProperty("username", QStringLiteral("bea"));
        const QString second = p.text("shareLink");
        QVERIFY(second.endsWith("/bea/3f2a0c1d-0000-4000-8000-000000000001"));
        QTRY_VERIFY(!p.visible("copyLinkItem"));
        p.click("shareButton");
        QTRY_VERIFY(p.visible("copyLinkItem"));
        p.click("copyLinkItem");
        QCOMPARE(pasteboard.texts(), (QStringList{first, second}));
    }

    // Switching to public saves at once; the switch follows the saved record.
    void publicSwitchSavesAtOnce()
    {
        Pane p;
        const Sample design = pricingPage();
        QVERIFY2(p.load(design, QStringLiteral("ana")), qPrintable(p.snapshot.failure()));
        p.f.fake.on("PATCH", samplesPath,
                    ScriptedResponse::json(QJsonObject{{"id", UuidText::upper(design.id)}, {"user_id", userA},
                                                       {"name", design.name}, {"category_name", design.categoryName},
                                                       {"is_public", true}, {"is_favorite", true},
                                                       {"note", *design.note}, {"tags_raw", *design.tagsRaw}}));
        p.click("publicSwitch");
        QTRY_COMPARE(p.f.fake.requestsTo("PATCH", samplesPath).size(), 1);
        const QJsonObject body = p.f.fake.requestsTo("PATCH", samplesPath).first().json().toObject();
        QCOMPARE(body.keys(), (QStringList{"is_public", "updated_at"}));
        QTRY_VERIFY(p.visible("shareRow"));
        QVERIFY(p.snapshot.item("publicSwitch")->property("checked").toBool());
        QTRY_VERIFY(!p.visible("saveChangesButton"));
    }
};

QTEST_MAIN(TestLibraryDetail)
#include "tst_librarydetail.moc"
