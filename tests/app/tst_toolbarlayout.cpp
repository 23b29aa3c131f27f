#include "ToolbarLayout.h"

#include <QTest>

namespace {

using Kind = MCPStatusService::StatusKind;

std::optional<SidebarItem> item(SidebarItem::Case itemCase)
{
    return SidebarItem(itemCase);
}

const std::optional<SidebarItem> none;

} // namespace

Q_DECLARE_METATYPE(std::optional<SidebarItem>)
Q_DECLARE_METATYPE(std::optional<qreal>)
Q_DECLARE_METATYPE(std::optional<QString>)

// The rules of the title band and the rail, case by case.
class TestToolbarLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void railTextsAndBadges_data()
    {
        QTest::addColumn<int>("unread");
        QTest::addColumn<QString>("notificationsText");
        QTest::addColumn<bool>("notificationsBadge");
        QTest::addColumn<Kind>("aiStatus");
        QTest::addColumn<QString>("aiText");
        QTest::addColumn<bool>("aiBadge");
        QTest::newRow("nothing new, status unknown") << 0 << "Notifications" << false << Kind::Unknown << "AI Tools" << false;
        QTest::newRow("12 new, connected") << 12 << "Notifications · 12 new" << true << Kind::Connected << "AI Tools" << false;
        QTest::newRow("one new, not connected")
            << 1 << "Notifications · 1 new" << true << Kind::NotConnected << "AI Tools · not connected" << true;
        QTest::newRow("negative count") << -3 << "Notifications" << false << Kind::Unknown << "AI Tools" << false;
        QTest::newRow("thousands, no separator")
            << 1234 << "Notifications · 1234 new" << true << Kind::Connected << "AI Tools" << false;
    }
    void railTextsAndBadges()
    {
        QFETCH(int, unread);
        QFETCH(Kind, aiStatus);
        QFETCH(QString, notificationsText);
        QCOMPARE(ToolbarLayout::notificationsRailText(unread), notificationsText);
        QFETCH(bool, notificationsBadge);
        QCOMPARE(ToolbarLayout::notificationsBadge(unread), notificationsBadge);
        QFETCH(QString, aiText);
        QCOMPARE(ToolbarLayout::aiToolsRailText(aiStatus), aiText);
        QFETCH(bool, aiBadge);
        QCOMPARE(ToolbarLayout::aiToolsBadge(aiStatus), aiBadge);
    }

    void railHighlight_data()
    {
        QTest::addColumn<std::optional<SidebarItem>>("selection");
        QTest::addColumn<QString>("highlight");
        QTest::newRow("my vorla") << item(SidebarItem::myVorla) << "myVorla";
        QTest::newRow("annotations light my vorla") << item(SidebarItem::annotations) << "myVorla";
        QTest::newRow("discover") << item(SidebarItem::discover) << "discover";
        QTest::newRow("ai tools") << item(SidebarItem::aiTools) << "aiTools";
        QTest::newRow("rate") << item(SidebarItem::rate) << "rate";
        QTest::newRow("judgment") << item(SidebarItem::judgment) << "judgment";
        QTest::newRow("notifications") << item(SidebarItem::notifications) << "notifications";
        QTest::newRow("find people lights the bell") << item(SidebarItem::people) << "notifications";
        QTest::newRow("library") << item(SidebarItem::library) << "";
        QTest::newRow("project") << std::optional(SidebarItem::forProject(QUuid::createUuid())) << "";
        QTest::newRow("custom category") << std::optional(SidebarItem::forCustomCategory("Mine")) << "";
        QTest::newRow("settings") << item(SidebarItem::settings) << "";
        QTest::newRow("upload") << item(SidebarItem::upload) << "";
        QTest::newRow("nothing") << none << "";
    }
    void railHighlight()
    {
        QFETCH(std::optional<SidebarItem>, selection);
        QFETCH(QString, highlight);
        QCOMPARE(ToolbarLayout::railHighlight(selection), highlight);
    }

    void updateButton_data()
    {
        QTest::addColumn<bool>("simulate");
        QTest::addColumn<bool>("available");
        QTest::addColumn<std::optional<QString>>("latest");
        QTest::addColumn<std::optional<QString>>("version");
        QTest::newRow("no update") << false << false << std::optional<QString>("2.0.0") << std::optional<QString>();
        QTest::newRow("simulated wins") << true << false << std::optional<QString>() << std::optional<QString>("1.1.0");
        QTest::newRow("simulated over a real one") << true << true << std::optional<QString>("2.0.0") << std::optional<QString>("1.1.0");
        QTest::newRow("available") << false << true << std::optional<QString>("2.0.0") << std::optional<QString>("2.0.0");
        QTest::newRow("available, version unknown") << false << true << std::optional<QString>() << std::optional<QString>("unknown");
    }
    void updateButton()
    {
        QFETCH(bool, simulate);
        QFETCH(bool, available);
        QFETCH(std::optional<QString>, latest);
        QFETCH(std::optional<QString>, version);
        QCOMPARE(ToolbarLayout::updateButtonVersion(simulate, available, latest), version);
    }

    void referenceTitleWidth_data()
    {
        QTest::addColumn<qreal>("band");
        QTest::addColumn<qreal>("leading");
        QTest::addColumn<qreal>("actions");
        QTest::addColumn<std::optional<qreal>>("width");
        QTest::newRow("narrow: leading side wins") << 500.0 << 180.0 << 150.0 << std::optional<qreal>(100);
        QTest::newRow("too narrow") << 400.0 << 180.0 << 150.0 << std::optional<qreal>();
        QTest::newRow("wide: capped") << 1400.0 << 180.0 << 150.0 << std::optional<qreal>(420);
        QTest::newRow("actions side wins") << 800.0 << 100.0 << 200.0 << std::optional<qreal>(800 - 2 * (210 + 20));
        QTest::newRow("exactly 60 is too little") << 520.0 << 210.0 << 0.0 << std::optional<qreal>();
        QTest::newRow("just over 60") << 521.0 << 210.0 << 0.0 << std::optional<qreal>(61);
    }
    void referenceTitleWidth()
    {
        QFETCH(qreal, band);
        QFETCH(qreal, leading);
        QFETCH(qreal, actions);
        QFETCH(std::optional<qreal>, width);
        QCOMPARE(ToolbarLayout::referenceTitleWidth(band, leading, actions), width);
    }

    void libraryTools_data()
    {
        QTest::addColumn<std::optional<SidebarItem>>("selection");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("collectionOpen");
        QTest::addColumn<bool>("projectOpen");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<int>("newItem");
        QTest::addColumn<bool>("viewTools");
        QTest::addColumn<QString>("icon");
        using N = ToolbarLayout::NewItem;
        QTest::newRow("all saves") << item(SidebarItem::library) << int(LibraryTab::allSaves) << false << false
                                   << "Search your saves" << int(N::None) << true << "square.grid.2x2";
        QTest::newRow("collections") << item(SidebarItem::library) << int(LibraryTab::collections) << false << false
                                     << "Search collections" << int(N::Collection) << false << "vorla-collections";
        QTest::newRow("a collection open") << item(SidebarItem::library) << int(LibraryTab::collections) << true << false
                                           << "Search this collection" << int(N::None) << false << "vorla-collections";
        QTest::newRow("portfolio") << item(SidebarItem::library) << int(LibraryTab::portfolio) << false << false
                                   << "Search your portfolio" << int(N::Project) << false << "rectangle.stack";
        QTest::newRow("a project open") << item(SidebarItem::library) << int(LibraryTab::portfolio) << false << true
                                        << "Search this project" << int(N::None) << false << "rectangle.stack";
        QTest::newRow("favorites") << item(SidebarItem::favorites) << int(LibraryTab::collections) << true << false
                                   << "Search" << int(N::None) << true << "star";
        QTest::newRow("bookmarked") << item(SidebarItem::saved) << int(LibraryTab::allSaves) << false << false
                                    << "Search" << int(N::None) << true << "square.grid.2x2";
        QTest::newRow("archived") << item(SidebarItem::archived) << int(LibraryTab::allSaves) << false << false
                                  << "Search" << int(N::None) << true << "archivebox";
        QTest::newRow("nothing selected") << none << int(LibraryTab::portfolio) << false << false
                                          << "Search" << int(N::None) << true << "square.grid.2x2";
    }
    void libraryTools()
    {
        QFETCH(std::optional<SidebarItem>, selection);
        QFETCH(int, tab);
        const auto libraryTab = LibraryTab::Value(tab);
        QFETCH(bool, collectionOpen);
        QFETCH(bool, projectOpen);
        QFETCH(QString, placeholder);
        QCOMPARE(ToolbarLayout::searchPlaceholder(selection, libraryTab, collectionOpen, projectOpen), placeholder);
        QFETCH(int, newItem);
        QCOMPARE(int(ToolbarLayout::newItem(selection, libraryTab, collectionOpen, projectOpen)), newItem);
        QFETCH(bool, viewTools);
        QCOMPARE(ToolbarLayout::showsViewTools(selection, libraryTab), viewTools);
        QFETCH(QString, icon);
        QCOMPARE(ToolbarLayout::pageIcon(selection, libraryTab), icon);
    }

    void pageIcons_data()
    {
        QTest::addColumn<int>("itemCase");
        QTest::addColumn<QString>("icon");
        const QList<std::pair<SidebarItem::Case, const char *>> icons = {
            {SidebarItem::myVorla, "house"},          {SidebarItem::discover, "vorla-discover"},
            {SidebarItem::aiTools, "vorla-connect-ai"}, {SidebarItem::judgment, "vorla-critique"},
            {SidebarItem::rate, "vorla-swipe"},       {SidebarItem::settings, "gearshape"},
            {SidebarItem::upload, "vorla-upload"},    {SidebarItem::notifications, "bell"},
            {SidebarItem::people, "person.2"},        {SidebarItem::annotations, "mappin.and.ellipse"},
        };
        for (const auto &[itemCase, icon] : icons)
            QTest::newRow(icon) << int(itemCase) << QString::fromLatin1(icon);
    }
    void pageIcons()
    {
        QFETCH(int, itemCase);
        const auto selection = item(SidebarItem::Case(itemCase));
        QFETCH(QString, icon);
        QCOMPARE(ToolbarLayout::pageIcon(selection, LibraryTab::allSaves), icon);
    }

    // Where the title row starts and what leads it; where the sidebar toggle stands.
    void titleGroup_data()
    {
        QTest::addColumn<bool>("reference");
        QTest::addColumn<std::optional<SidebarItem>>("selection");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("sidebar");
        QTest::addColumn<std::optional<qreal>>("inset");
        QTest::addColumn<qreal>("toggleX");
        QTest::newRow("reference page") << true << item(SidebarItem::library) << true << true << std::optional<qreal>(120) << 100.0;
        QTest::newRow("settings") << false << item(SidebarItem::settings) << false << true << std::optional<qreal>() << 161.0;
        QTest::newRow("upload") << false << item(SidebarItem::upload) << true << true << std::optional<qreal>(114) << 100.0;
        QTest::newRow("sidebar shown") << false << item(SidebarItem::library) << false << true << std::optional<qreal>(298.5) << 161.0;
        QTest::newRow("sidebar hidden") << false << item(SidebarItem::favorites) << false << false << std::optional<qreal>(189.5) << 161.0;
    }
    void titleGroup()
    {
        QFETCH(bool, reference);
        QFETCH(std::optional<SidebarItem>, selection);
        QFETCH(bool, focused);
        QFETCH(bool, sidebar);
        QFETCH(std::optional<qreal>, inset);
        QCOMPARE(ToolbarLayout::leadingInset(reference, selection, focused, sidebar), inset);
        QFETCH(qreal, toggleX);
        QCOMPARE(ToolbarLayout::sidebarToggleX(focused), toggleX);
    }

    void titleLeadAndToggleHelp()
    {
        using L = ToolbarLayout::TitleLead;
        QCOMPARE(ToolbarLayout::titleLead(item(SidebarItem::judgment), true), L::JudgmentReturn);
        QCOMPARE(ToolbarLayout::titleLead(item(SidebarItem::judgment), false), L::Glyph);
        QCOMPARE(ToolbarLayout::titleLead(item(SidebarItem::upload), false), L::UploadBack);
        QCOMPARE(ToolbarLayout::titleLead(none, false), L::Glyph);
        QCOMPARE(ToolbarLayout::sidebarToggleHelp(true), "Hide sidebar  Super+Ctrl+S");
        QCOMPARE(ToolbarLayout::sidebarToggleHelp(false), "Show sidebar  Super+Ctrl+S");
    }
};

QTEST_MAIN(TestToolbarLayout)
#include "tst_toolbarlayout.moc"
