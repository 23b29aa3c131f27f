#include "AlertPresenter.h"
#include "MCPStatusService.h"
#include "MotionPreference.h"
#include "PageSnapshot.h"
#include "ReferenceContextModel.h"
#include "ReferenceImageRoute.h"
#include "ReferencePageFixture.h"
#include "StorageImageLoader.h"
#include "WarningGuard.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

using namespace ReferencePage;

namespace {

// The page as the main window makes it.
const QByteArray workspacePage = R"(
import QtQuick
import Vorla.ReferenceUi
ReferenceWorkspace {}
)";

// The page drawn `width` wide for a store of `design`, with the services the stage needs.
struct ShownPage
{
    ShownPage(ReferenceStore::Services services, const ReferenceEntry &design, int width)
        : store(design, services)
    {
        loaded = snapshot.loadData(workspacePage,
                                   {{"store", QVariant::fromValue(&store)},
                                    {"mcp", QVariant::fromValue(&mcp)},
                                    {"alerts", QVariant::fromValue(&alerts)}},
                                   {width, 800});
    }

    ReferenceStore store;
    MCPStatusService mcp{MCPStatusService::Environment{}};
    AlertPresenter alerts;
    PageSnapshot snapshot{QStringLiteral("reference_ui")};
    bool loaded = false;
};

// The context column's sections drawn open: each header marked open, its part shown.
QStringList openSections(PageSnapshot &snapshot)
{
    QStringList open;
    for (const QString name : {"breakdown", "palette", "collections"}) {
        const bool headerOpen = snapshot.item(name + "Header")->property("open").toBool();
        const bool partShown = snapshot.item(name + "Part")->property("shown").toBool();
        if (headerOpen || partShown)
            open.append(headerOpen == partShown ? name : name + " (header and part disagree)");
    }
    return open;
}

} // namespace

// The reference page drawn offscreen with a design loaded from the fake backend, whose
// pictures stand in for storage and the web host.
class TestReferencePageViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_fixture = std::make_unique<Fixture>();
        const QByteArray png = TestImages::png(picture({1200, 900}, QColor("#1f2a44"), QColor("#e76f51")));
        m_fixture->fake.setHandler([png](const RecordedRequest &r) { return ReferencePage::answer(r, png); });
        routeImagesTo(m_fixture.get());
    }

    void cleanupTestCase()
    {
        StorageImageLoader::shared().setEnvironment(StorageImageLoader::defaultEnvironment());
        m_fixture.reset();
    }

    void init()
    {
        failOnUnexpectedWarnings();
        MotionPreference::shared()->setDesktopAnswer(true); // folds and slides show their end at once
    }

    void cleanup() { MotionPreference::shared()->setDesktopAnswer(std::nullopt); }

    void workspace_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("path");
        QTest::addColumn<ReferenceContextModel::Section>("section");
        QTest::addColumn<QString>("openName");
        QTest::addColumn<QString>("state");
        using Section = ReferenceContextModel::Section;
        QTest::newRow("wide still, palette") << 1280 << "u/shot.png" << Section::Palette << "palette" << "still-1280-palette";
        QTest::newRow("narrow clip, collections") << 880 << "motion/abc/v3.mp4" << Section::Collections
                                                  << "collections" << "clip-880-collections";
    }
    void workspace()
    {
        QFETCH(int, width);
        QFETCH(QString, path);
        QFETCH(ReferenceContextModel::Section, section);
        QFETCH(QString, openName);
        QFETCH(QString, state);
        ShownPage page(m_fixture->services(), entry(7, path), width);
        QVERIFY2(page.loaded, qPrintable(page.snapshot.failure()));
        ReferenceStore &store = page.store;
        PageSnapshot &snapshot = page.snapshot;
        // The page loads its design by itself.
        QTRY_VERIFY(store.hasDetail());
        QTRY_COMPARE(store.related()->collectionsTotal(), 2);
        QTRY_COMPARE(store.related()->savers().size(), 4);
        QTRY_COMPARE(store.related()->similar().size(), 3);
        QTRY_VERIFY(store.hasFollowState());

        if (store.isMotion()) {
            QTRY_COMPARE(snapshot.item("poster")->property("phase").toInt(), 1); // under the clip until it plays
        } else { // the stage draws the design's picture: its card in the upper half
            QQuickItem *image = snapshot.item("stageImage");
            QTRY_COMPARE(image->property("phase").toInt(), 1);
            QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
            const QPointF card = image->mapToScene({image->width() * 0.5, image->height() * 0.35});
            QCOMPARE(snapshot.window()->grabWindow().pixelColor(card.toPoint()).name(), QStringLiteral("#e76f51"));
        }
        const bool wide = width >= 1180;
        QCOMPARE(snapshot.item("contextColumn")->width(), wide ? 320.0 : 290.0);
        QCOMPARE(snapshot.item("panelArea")->isVisible(), width >= 900);
        if (width >= 900)
            QCOMPARE(snapshot.item("sidePanel")->width(), wide ? 340.0 : 300.0);
        QCOMPARE(snapshot.item("mediaStage")->width(), width - snapshot.item("contextColumn")->width() - 1
                                                             - (width >= 900 ? snapshot.item("sidePanel")->width() + 1 : 0));
        QCOMPARE(snapshot.item("authorName")->property("text").toString(), "Bo Reyes");
        QCOMPARE(snapshot.item("followButton")->property("text").toString(), "Follow");
        QCOMPARE(snapshot.item("savesCount")->property("text").toString(), "5");

        auto *model = snapshot.item("contextColumn")->property("model").value<ReferenceContextModel *>();
        QVERIFY(model);
        model->toggleSection(section);
        QCOMPARE(openSections(snapshot), QStringList{openName});
        if (section == ReferenceContextModel::Section::Palette) {
            QQuickItem *swatch = snapshot.item("swatch_#E76F51");
            QVERIFY(swatch);
            QMetaObject::invokeMethod(swatch, "clicked");
            QTRY_COMPARE(swatch->findChild<QQuickItem *>("swatchLabel")->property("text").toString(), "Copied");
        }
        QVERIFY2(snapshot.write("ReferenceWorkspace", state), qPrintable(snapshot.failure()));
        // A click on another header folds the open section away; a second click folds its own.
        QMetaObject::invokeMethod(snapshot.item("breakdownHeader"), "clicked");
        QCOMPARE(openSections(snapshot), QStringList{"breakdown"});
        QMetaObject::invokeMethod(snapshot.item("breakdownHeader"), "clicked");
        QCOMPARE(openSections(snapshot), QStringList());
        QMetaObject::invokeMethod(snapshot.item(openName + "Header"), "clicked");
        QCOMPARE(openSections(snapshot), QStringList{openName});
    }

    // A still design's page starts no media framework (that takes seconds the first time).
    void aStillDesignNeedsNoPlayer()
    {
        ShownPage page(m_fixture->services(), entry(7), 1280);
        QVERIFY2(page.loaded, qPrintable(page.snapshot.failure()));
        QTRY_VERIFY(page.store.hasDetail());
        QVERIFY(!page.store.playback()->player());
    }

    void relatedSheetAndSavers()
    {
        ShownPage page(m_fixture->services(), entry(7), 1280);
        QVERIFY2(page.loaded, qPrintable(page.snapshot.failure()));
        ReferenceStore &store = page.store;
        PageSnapshot &snapshot = page.snapshot;
        QTRY_COMPARE(store.related()->savers().size(), 4);
        QTRY_COMPARE(store.related()->byAuthor().size(), 1);
        QTRY_VERIFY(store.hasDetail());
        QTRY_COMPARE(store.related()->collectionsTotal(), 2);
        QQuickItem *column = snapshot.item("contextColumn");

        QMetaObject::invokeMethod(snapshot.item("saversButton"), "clicked");
        QVERIFY(column->property("showsSavers").toBool());
        QTRY_VERIFY(snapshot.item("saverRow3") && snapshot.item("saverRow3")->isVisible()); // every loaded saver
        QCOMPARE(snapshot.item("saversHeader")->property("text").toString(), "Saved by");
        QVERIFY2(snapshot.write("ReferenceWorkspace", "savers"), qPrintable(snapshot.failure()));
        column->setProperty("showsSavers", false);

        QMetaObject::invokeMethod(snapshot.item("moreReferences"), "clicked");
        QVERIFY(column->property("showsAllRelated").toBool());
        QTRY_VERIFY(snapshot.item("relatedSheetClose") && snapshot.item("relatedSheetClose")->isVisible());
        // The kit's sheet: rounded and bordered over a scrim that darkens the page.
        QQuickItem *frame = snapshot.item("relatedSheetFrame");
        QVERIFY(frame);
        QCOMPARE(frame->property("radius").toReal(), 12.0);
        QCOMPARE(frame->property("border").value<QObject *>()->property("width").toReal(), 1.0);
        const QColor scrim = snapshot.item("relatedSheetScrim")->property("color").value<QColor>();
        QVERIFY(scrim.lightnessF() == 0 && scrim.alphaF() > 0.3);
        QVERIFY2(snapshot.write("ReferenceRelatedSheet", "similar-and-by-author"), qPrintable(snapshot.failure()));
        QTest::keyClick(snapshot.window(), Qt::Key_Escape);
        QTRY_VERIFY(!column->property("showsAllRelated").toBool());
        QTRY_VERIFY(!snapshot.item("relatedSheetClose") || !snapshot.item("relatedSheetClose")->isVisible());
    }

    void expandingCoversThePage()
    {
        ShownPage page(m_fixture->services(), entry(7), 1280);
        QVERIFY2(page.loaded, qPrintable(page.snapshot.failure()));
        ReferenceStore &store = page.store;
        PageSnapshot &snapshot = page.snapshot;
        QVERIFY(!snapshot.item("referenceExpandedView"));
        store.layout()->setIsExpanded(true);
        QQuickItem *expanded = snapshot.item("referenceExpandedView");
        QVERIFY(expanded);
        QCOMPARE(expanded->parentItem(), snapshot.item("expandedOverlay"));
        QCOMPARE(expanded->width(), 1280.0);
        QCOMPARE(expanded->height(), 800.0);
        QCOMPARE(expanded->property("store").value<QObject *>(), &store);
        const QPointer<QQuickItem> shown = expanded;
        store.layout()->setIsExpanded(false);
        QTRY_VERIFY(!shown);
        QVERIFY(!snapshot.item("referenceExpandedView"));
    }

    // Another design on the same page gets a stage and an expanded view of its own: the views
    // of the first one go with it and never show the second.
    void anotherDesignGetsViewsOfItsOwn()
    {
        ShownPage page(m_fixture->services(), entry(7), 1280);
        QVERIFY2(page.loaded, qPrintable(page.snapshot.failure()));
        PageSnapshot &snapshot = page.snapshot;
        page.store.layout()->setIsExpanded(true);
        const QPointer<QQuickItem> firstStage = snapshot.item("referenceMediaView");
        const QPointer<QQuickItem> firstExpanded = snapshot.item("referenceExpandedView");
        QVERIFY(firstStage);
        QVERIFY(firstExpanded);
        QCOMPARE(firstStage->property("store").value<QObject *>(), &page.store);

        ReferenceStore second(entry(8), m_fixture->services());
        QVERIFY(snapshot.root()->setProperty("store", QVariant::fromValue(&second)));
        if (firstStage) // on its way out, still with its own store
            QCOMPARE(firstStage->property("store").value<QObject *>(), &page.store);
        QTRY_VERIFY(!firstStage);
        QTRY_VERIFY(!firstExpanded);
        QQuickItem *stage = snapshot.item("referenceMediaView");
        QVERIFY(stage);
        QCOMPARE(stage->property("store").value<QObject *>(), &second);
        QCOMPARE(stage->parentItem(), snapshot.item("mediaStage"));
        QCOMPARE(stage->width(), snapshot.item("mediaStage")->width());
        QVERIFY(!snapshot.item("referenceExpandedView")); // the second design is not expanded
        QTRY_VERIFY(second.hasDetail()); // the page loads the second design too
    }

private:
    std::unique_ptr<Fixture> m_fixture;
};

QTEST_MAIN(TestReferencePageViews)
#include "tst_reference_page_views.moc"
