#include "LibraryContentModel.h"
#include "LibraryWindowFixture.h"
#include "NewCollectionModel.h"
#include "SidebarModel.h"
#include "UuidText.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace LibraryWindowTest;

// The library pane, the sidebar and the creation sheets over the window's own model as their
// bindings: what they change lands in the window, and they follow the window's changes.
class TestLibraryWindowBindings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The sidebar redraws its rows for what they show of the window (the selected row and the
    // upload row's title), not for every change of the window.
    void theSidebarRedrawsForItsRowsOnly_data()
    {
        QTest::addColumn<std::function<void(LibraryViewModel &)>>("change");
        QTest::addColumn<bool>("redraws");

        using Change = std::function<void(LibraryViewModel &)>;
        QTest::newRow("another case") << Change([](LibraryViewModel &m) { m.selectCase(QStringLiteral("favorites")); }) << true;
        QTest::newRow("another tab") << Change([](LibraryViewModel &m) { m.setLibraryTab(LibraryTab::portfolio); }) << true;
        QTest::newRow("a collection") << Change([](LibraryViewModel &m) { m.setSelectedCollectionID(id(3)); }) << true;
        QTest::newRow("a project") << Change([](LibraryViewModel &m) { m.setSelectedPortfolioProjectID(id(4)); }) << true;
        QTest::newRow("the search") << Change([](LibraryViewModel &m) { m.setSearchText(QStringLiteral("neon")); }) << false;
        QTest::newRow("the view mode") << Change([](LibraryViewModel &m) { m.setViewMode(ViewMode::list); }) << false;
        QTest::newRow("the sort order") << Change([](LibraryViewModel &m) { m.setSortOrder(SortOrder::nameAZ); }) << false;
        QTest::newRow("a design") << Change([](LibraryViewModel &m) { m.setSelectedSampleID(id(5)); }) << false;
        QTest::newRow("the sidebar's visibility") << Change([](LibraryViewModel &m) { m.setIsSidebarVisible(false); }) << false;
    }

    void theSidebarRedrawsForItsRowsOnly()
    {
        QFETCH(std::function<void(LibraryViewModel &)>, change);
        QFETCH(bool, redraws);
        Fixture f;
        f.appear();
        f.model->select(SidebarItem::library);
        f.model->setLibraryTab(LibraryTab::collections);
        SidebarModel sidebar;
        sidebar.setNotifications(&f.notifications);
        sidebar.setBindings(f.model.get());
        QSignalSpy redrawn(&sidebar, &SidebarModel::selectionChanged);

        change(*f.model);
        QCOMPARE(!redrawn.isEmpty(), redraws);
    }

    void theSidebarSelectsInTheWindow()
    {
        Fixture f;
        f.appear();
        SidebarModel sidebar;
        sidebar.setNotifications(&f.notifications);
        sidebar.setBindings(f.model.get());

        sidebar.selectCollection(UuidText::upper(id(7)));
        QCOMPARE(f.model->selectedCaseName(), QStringLiteral("library"));
        QCOMPARE(f.model->libraryTab(), LibraryTab::collections);
        QCOMPARE(f.model->selectedCollectionID(), std::optional(id(7)));
        QCOMPARE(sidebar.selectedRow(), SidebarModel::Row::Collection);
        QCOMPARE(sidebar.selectedCollectionRowID(), UuidText::upper(id(7)));

        sidebar.selectTab(QStringLiteral("collections"));
        QCOMPARE(f.model->selectedCollectionID(), std::nullopt);
        QCOMPARE(sidebar.selectedRow(), SidebarModel::Row::Collections);

        sidebar.selectItem(QStringLiteral("archived"));
        QCOMPARE(f.model->selectedCaseName(), QStringLiteral("archived"));
        QCOMPARE(sidebar.selectedRow(), SidebarModel::Row::Archived);
    }

    // The pane's chips, selections and portfolio moves write the window's selection, and the
    // pane shows it back as text.
    void thePaneWritesTheWindowsSelection()
    {
        Fixture f;
        f.appear();
        f.model->select(SidebarItem::library);
        LibraryContentModel pane;
        pane.setLibraryStore(&f.store);
        pane.setBindings(f.model.get());
        pane.setSidebarCase(f.model->selectedCaseName());

        f.model->setSelectedSampleID(id(1));
        pane.pickCategory(QStringLiteral("Cards"));
        QCOMPARE(f.model->selectedCategoryFilter(), std::optional(QStringLiteral("Cards")));
        QCOMPARE(f.model->selectedSampleID(), std::nullopt);
        QCOMPARE(pane.categoryChipSelection(), QStringLiteral("Cards"));
        pane.pickCategory(LibraryContentModel::allCategoriesOption);
        QCOMPARE(f.model->selectedCategoryFilter(), std::nullopt);

        f.model->setLibraryTab(LibraryTab::portfolio);
        pane.selectPortfolioProject(UuidText::upper(id(2)));
        QCOMPARE(f.model->selectedPortfolioProjectID(), std::optional(id(2)));
        QCOMPARE(pane.selectedPortfolioProjectID(), UuidText::upper(id(2)));
        pane.selectPortfolioItem(UuidText::upper(id(3)));
        QCOMPARE(f.model->selectedPortfolioID(), std::optional(id(3)));
        pane.showAllProjects();
        QCOMPARE(f.model->selectedPortfolioProjectID(), std::nullopt);
        QCOMPARE(f.model->selectedPortfolioID(), std::nullopt);
        QVERIFY(pane.isPortfolioTab());

        QSignalSpy shown(&pane, &LibraryContentModel::bindingsChanged);
        f.model->setViewMode(ViewMode::list);
        QVERIFY(!shown.isEmpty());
        QVERIFY(pane.isListMode());
    }
};

QTEST_MAIN(TestLibraryWindowBindings)
#include "tst_librarywindowbindings.moc"
