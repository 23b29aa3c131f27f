#include "CopyHexController.h"
#include "ManualClock.h"
#include "NotificationCenter.h"
#include "RecordingPasteboard.h"
#include "RecordingUrlOpener.h"
#include "ReferenceBreakdownRows.h"
#include "ReferenceContextModel.h"
#include "ReferencePageFixture.h"
#include "ReferenceWorkspaceLayout.h"

using namespace ReferencePage;
using Rows = QList<ReferenceBreakdownRows::Row>;

Q_DECLARE_METATYPE(DesignTokens)

namespace {

DesignTokens flatTokens()
{
    DesignTokens t;
    t.fontSize = QStringLiteral("14px");
    t.fontWeight = QStringLiteral("600");
    t.borderRadius = QStringLiteral("8px");
    return t;
}

DesignTokens with(std::function<void(DesignTokens &)> edit)
{
    DesignTokens t;
    edit(t);
    return t;
}

QStringList texts(const QVariantList &rows, const QString &key)
{
    QStringList out;
    for (const QVariant &row : rows)
        out.append(row.toMap().value(key).toString());
    return out;
}

// A page store loaded from the fake backend, with `design` as the design's row.
struct LoadedPage
{
    explicit LoadedPage(const QJsonObject &design = designRow(), const QString &path = QStringLiteral("u/shot.png"))
        : store(entry(7, path), f.services())
    {
        f.fake.setHandler([design](const RecordedRequest &r) { return ReferencePage::answer(r, QByteArray(), design); });
        await(store.load());
        model.setStore(&store);
        model.setNotificationCenter(&notifications);
    }

    Fixture f;
    ReferenceStore store;
    NotificationCenter notifications;
    ReferenceContextModel model;
};

} // namespace

// The reference page's rules: the breakdown in words, the widths of its parts, copying a
// colour, its links and what the context column makes of a loaded design.
class TestReferencePage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void breakdown_data()
    {
        QTest::addColumn<DesignTokens>("tokens");
        QTest::addColumn<Rows>("rows");
        QTest::newRow("worked example") << tokens()
                                        << Rows{{"Layout", "Single column, compact density, 8pt grid"},
                                                {"Typography", "14px body, weight 600, 3 levels of hierarchy"},
                                                {"Color", "Dark, high contrast"},
                                                {"Shape", "8px corners"},
                                                {"Spacing", "16px between elements"},
                                                {"Depth", "Soft drop shadow"}};
        QTest::newRow("shadow None") << with([](DesignTokens &t) { t.shadow = "None"; }) << Rows{};
        QTest::newRow("shadow with spaces is kept") << with([](DesignTokens &t) { t.shadow = " none "; })
                                                    << Rows{{"Depth", " none "}};
        QTest::newRow("empty shadow") << with([](DesignTokens &t) { t.shadow = ""; }) << Rows{};
        QTest::newRow("subtle shadow") << with([](DesignTokens &t) { t.shadow = "subtle"; }) << Rows{{"Depth", "Subtle"}};
        QTest::newRow("only very dense") << with([](DesignTokens &t) {
            t.composition = CompositionTokens{};
            t.composition->density = "very_dense";
        }) << Rows{{"Layout", "Very dense"}};
        QTest::newRow("empty density keeps its words") << with([](DesignTokens &t) {
            t.composition = CompositionTokens{};
            t.composition->density = "";
        }) << Rows{{"Layout", " density"}};
        QTest::newRow("flat tokens") << flatTokens() << Rows{{"Typography", "14px, weight 600"}, {"Shape", "8px corners"}};
        QTest::newRow("flat tokens keep underscores and case") << with([](DesignTokens &t) {
            t.fontSize = "large_body";
            t.borderRadius = "round_8";
        }) << Rows{{"Typography", "large_body"}, {"Shape", "round_8 corners"}};
        QTest::newRow("weight without size") << with([](DesignTokens &t) { t.fontWeight = "600"; }) << Rows{};
        QTest::newRow("empty typography hides the flat size") << with([](DesignTokens &t) {
            t.typography = TypographyTokens{};
            t.fontSize = "14px";
        }) << Rows{};
        QTest::newRow("zero levels") << with([](DesignTokens &t) {
            t.typography = TypographyTokens{};
            t.typography->hierarchyLevels = 0;
        }) << Rows{{"Typography", "0 levels of hierarchy"}};
        QTest::newRow("shapes without a radius") << with([](DesignTokens &t) {
            t.shapes = ShapeTokens{};
            t.shapes->consistency = "uniform";
        }) << Rows{};
        QTest::newRow("shapes take the flat radius") << with([](DesignTokens &t) {
            t.shapes = ShapeTokens{};
            t.shapes->consistency = "uniform";
            t.borderRadius = "12px";
        }) << Rows{{"Shape", "12px corners, uniform consistency"}};
        QTest::newRow("padding alone") << with([](DesignTokens &t) { t.padding = "24px"; })
                                       << Rows{{"Spacing", "24px padding"}};
        QTest::newRow("sharp s capitalised") << with([](DesignTokens &t) {
            t.colorAnalysis = ColorAnalysisTokens{};
            t.colorAnalysis->saturationProfile = QString::fromUtf8("ßoft_muted");
        }) << Rows{{"Color", QString::fromUtf8("SSoft muted")}};
        // What the local analysis writes, worded for a person.
        QTest::newRow("analysed on this computer") << with([](DesignTokens &t) {
            t.composition = CompositionTokens{};
            t.composition->layoutType = "sidebar-content";
            t.composition->density = "airy";
            t.composition->alignmentGrid = "8pt grid";
            t.colorAnalysis = ColorAnalysisTokens{};
            t.colorAnalysis->lightness = "dark";
            t.colorAnalysis->contrastLevel = "high";
            t.colorAnalysis->saturationProfile = "muted with one vivid accent";
        }) << Rows{{"Layout", "Sidebar content, airy spacing, 8pt grid"}, {"Color", "Dark, high contrast, muted with one vivid accent"}};
        QTest::newRow("neutral palette") << with([](DesignTokens &t) {
            t.colorAnalysis = ColorAnalysisTokens{};
            t.colorAnalysis->lightness = "light";
            t.colorAnalysis->saturationProfile = "neutral";
        }) << Rows{{"Color", "Light, neutral colors"}};
        QTest::newRow("balanced and vivid") << with([](DesignTokens &t) {
            t.composition = CompositionTokens{};
            t.composition->density = "balanced";
            t.colorAnalysis = ColorAnalysisTokens{};
            t.colorAnalysis->saturationProfile = "vivid";
        }) << Rows{{"Layout", "Balanced density"}, {"Color", "Vivid saturation"}};
        QTest::newRow("nothing") << DesignTokens() << Rows{};
    }
    void breakdown()
    {
        QFETCH(DesignTokens, tokens);
        QTEST(ReferenceBreakdownRows::of(tokens), "rows");
    }

    void breakdownPlaceholder()
    {
        QCOMPARE(ReferenceBreakdownRows::placeholder(std::nullopt), "Loading breakdown…");
        ReferenceDetail detail;
        QCOMPARE(ReferenceBreakdownRows::placeholder(detail), "The breakdown isn’t ready for this design yet.");
        detail.tokens = DesignTokens();
        QCOMPARE(ReferenceBreakdownRows::placeholder(detail), "The breakdown isn’t ready for this design yet.");
        detail.tokens = flatTokens();
        QCOMPARE(ReferenceBreakdownRows::placeholder(detail), "");
    }

    void workspaceWidths_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("shows");
        QTest::addColumn<double>("column");
        QTest::addColumn<double>("panel");
        QTest::newRow("899.5") << 899.5 << false << false << 290.0 << 0.0;
        QTest::newRow("900") << 900.0 << false << true << 290.0 << 300.0;
        QTest::newRow("1179") << 1179.0 << false << true << 290.0 << 300.0;
        QTest::newRow("1180") << 1180.0 << false << true << 320.0 << 340.0;
        QTest::newRow("hidden at 900") << 900.0 << true << false << 290.0 << 0.0;
        QTest::newRow("hidden at 1600") << 1600.0 << true << false << 320.0 << 0.0;
        QTest::newRow("hidden at 600") << 600.0 << true << false << 290.0 << 0.0;
    }
    void workspaceWidths()
    {
        QFETCH(double, width);
        QFETCH(bool, hidden);
        QFETCH(bool, shows);
        QFETCH(double, column);
        QFETCH(double, panel);
        ReferenceWorkspaceLayout layout;
        layout.setPageWidth(width);
        layout.setPanelHidden(hidden);
        QCOMPARE(layout.showsPanel(), shows);
        QCOMPARE(layout.columnWidth(), column);
        QCOMPARE(layout.panelWidth(), panel);
    }

    void aLaterCopyOutlivesTheEarlierTimer()
    {
        RecordingPasteboard pasteboard;
        ManualClock clock;
        CopyHexController copier;
        copier.setClock(&clock);
        copier.copy("#1f2a44");
        QCOMPARE(pasteboard.texts(), QStringList{"#1F2A44"});
        QCOMPARE(copier.copiedHex(), "#1f2a44"); // as stored
        clock.advance(1000);
        copier.copy("#e76f51");
        clock.advance(600); // the first copy's 1.6 s are over
        ManualClock::flush();
        QCOMPARE(copier.copiedHex(), "#e76f51");
        clock.advance(999);
        ManualClock::flush();
        QCOMPARE(copier.copiedHex(), "#e76f51");
        clock.advance(1);
        QTRY_COMPARE(copier.copiedHex(), "");
        QCOMPARE(pasteboard.texts(), (QStringList{"#1F2A44", "#E76F51"}));
    }

    void links_data()
    {
        QTest::addColumn<QVariant>("owner");
        QTest::addColumn<QVariant>("slug");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("collection");
        const QString host = "https://vorla.example";
        const QVariant none;
        QTest::newRow("plain") << QVariant("bo") << QVariant("payments") << host + "/bo" << host + "/bo/collections/payments";
        QTest::newRow("no slug: lower-case id") << QVariant("bo") << none << host + "/bo"
                                                << host + "/bo/collections/00000000-0000-4000-8000-000000000081";
        QTest::newRow("slash and query stay in one segment")
            << QVariant("a/b?c#d") << QVariant("x/../y?z") << host + "/a%2Fb%3Fc%23d"
            << host + "/a%2Fb%3Fc%23d/collections/x%2F..%2Fy%3Fz";
        QTest::newRow("no username") << none << QVariant("payments") << "" << "";
        QTest::newRow("empty username") << QVariant("") << QVariant("payments") << "" << "";
    }
    void links()
    {
        QFETCH(QVariant, owner);
        QFETCH(QVariant, slug);
        const QUrl host("https://vorla.example");
        ReferenceCollectionLink link;
        link.id = id(81);
        link.owner = ReferencePerson{id(2), std::nullopt, QStringLiteral("Bo"), std::nullopt};
        if (owner.isValid())
            link.owner->username = owner.toString();
        if (slug.isValid())
            link.slug = slug.toString();
        QTEST(ReferenceContextModel::profileURL(owner.toString(), host).toString(QUrl::FullyEncoded), "profile");
        QTEST(ReferenceContextModel::collectionURL(link, host).toString(QUrl::FullyEncoded), "collection");
    }

    void theColumnShowsALoadedDesign()
    {
        LoadedPage page;
        ReferenceContextModel &m = page.model;
        QVERIFY(m.hasAuthor());
        QCOMPARE(m.authorHandle(), "@bo");
        QCOMPARE(m.authorTooltip(), "Open @bo on the web");
        QVERIFY(m.showsFollow());
        QCOMPARE(m.followTitle(), "Follow");
        QCOMPARE(texts(m.breakdownRows(), "term"), (QStringList{"Layout", "Typography", "Color", "Shape", "Spacing", "Depth"}));
        QCOMPARE(m.palette().size(), 8);
        QCOMPARE(texts(m.palette(), "label").first(), "#1F2A44");
        QCOMPARE(texts(m.palette(), "role").at(1), "Primary Action");
        QCOMPARE(m.collectionsTitle(), "In 2 collections");
        QCOMPARE(texts(m.collectionRows(), "subtitle"), (QStringList{"Bo Reyes · 24 references", "Bo Reyes · 1 references"}));
        QCOMPARE(texts(m.detailRows(), "title"), (QStringList{"Uploaded", "Views", "Category", "Platform"}));
        QCOMPARE(texts(m.detailRows(), "value"), (QStringList{"Mar 4, 2025", "12,345", "Checkout", "iOS"}));
        QCOMPARE(m.savesText(), "5"); // the larger of 3 saves and 5 savers
        QCOMPARE(m.saverFaces().size(), 3);
        QCOMPARE(texts(m.saverRows(), "label"), (QStringList{"Cy Okafor", "dee", "Eli Brandt", "Fay Lund"}));
        QCOMPARE(texts(m.saverRows(), "handle").at(1), "@dee");
        QCOMPARE(m.tags(), (QStringList{"checkout", "forms", "dark mode", "cards", "payments"}));
        QCOMPARE(texts(m.relatedRows(), "name"), (QStringList{"Wallet top-up", "Plan picker", "Receipt"}));
        QCOMPARE(texts(m.sheetSections(), "heading"), (QStringList{"Similar references", "More by Bo Reyes"}));
    }

    void clicksOpenPagesAndDesigns()
    {
        LoadedPage page;
        RecordingUrlOpener opener;
        QVariantList opened;
        QStringList searches;
        page.notifications.observe("vorlaOpenReferenceEntry", &page.model, [&](const QVariant &o) { opened.append(o); });
        page.notifications.observe("openDiscover", &page.model, [&](const QVariant &o) { searches.append(o.toString()); });
        page.model.openAuthor();
        page.model.openCollection(0);
        page.model.openCollection(1); // no slug
        page.model.openSaver(1);
        const QString host = page.f.fake.url().toString();
        QCOMPARE(opener.opened(), (QList<QUrl>{QUrl(host + "/bo"), QUrl(host + "/bo/collections/payments"),
                                               QUrl(host + "/bo/collections/00000000-0000-4000-8000-000000000082"),
                                               QUrl(host + "/dee")}));
        page.model.searchTag("dark mode");
        QCOMPARE(searches, QStringList{"search:dark mode"});
        page.model.openRelated(1);
        page.model.openSheetItem("byAuthor", 0);
        page.model.openRelated(7); // past the list: nothing
        QCOMPARE(opened.size(), 2);
        const ReferenceEntry similar = opened.at(0).value<ReferenceEntry>();
        QCOMPARE(similar.id, id(12));
        QCOMPARE(similar.name, "Plan picker");
        QCOMPARE(similar.origin, "Discover"); // the page's own origin
        QCOMPARE(opened.at(1).value<ReferenceEntry>().id, id(14));
    }

    void detailRows_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariant>("category");
        QTest::addColumn<QVariant>("platform");
        QTest::addColumn<QStringList>("titles");
        const QVariant none;
        QTest::newRow("still with a category") << "u/shot.png" << QVariant("Cards") << QVariant("web")
                                               << QStringList{"Uploaded", "Views", "Category", "Platform"};
        QTest::newRow("clip hides the category") << "motion/abc/v3.mp4" << QVariant("Cards") << QVariant("web")
                                                 << QStringList{"Uploaded", "Views", "Platform"};
        QTest::newRow("Uncategorized") << "u/shot.png" << QVariant("Uncategorized") << none
                                       << QStringList{"Uploaded", "Views"};
        QTest::newRow("empty category, unknown platform") << "u/shot.png" << QVariant("") << QVariant("unknown")
                                                          << QStringList{"Uploaded", "Views"};
    }
    void detailRows()
    {
        QFETCH(QString, path);
        QFETCH(QVariant, category);
        QFETCH(QVariant, platform);
        QJsonObject design = designRow();
        design.remove("category_name");
        design.remove("platform");
        if (category.isValid())
            design["category_name"] = category.toString();
        if (platform.isValid())
            design["platform"] = platform.toString();
        LoadedPage page(design, path);
        QTEST(texts(page.model.detailRows(), "title"), "titles");
    }

    void beforeTheDesignLoads()
    {
        ReferenceStore store(entry(7));
        ReferenceContextModel model;
        model.setStore(&store);
        QVERIFY(!model.hasAuthor()); // the entry carries no author
        QVERIFY(!model.showsFollow());
        QCOMPARE(model.breakdownPlaceholder(), "Loading breakdown…");
        QCOMPARE(model.detailRows(), QVariantList());
        QCOMPARE(model.savesText(), "0");
        QVERIFY(!model.canShowSavers());
        QVERIFY(!model.showsKeepExploring());
        QCOMPARE(model.sheetSections(), QVariantList());
        QCOMPARE(model.moreByHeading(), "More by this person");
        QCOMPARE(model.collectionsTitle(), "In 0 collections");
    }

    // The owner keeps their profile private: the page names nobody and says why there is no
    // follow button instead of offering one the service refuses; the view is still counted.
    void aPrivateAuthorIsNeitherNamedNorFollowed()
    {
        Fixture f;
        f.fake.setHandler([](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            if (r.path == "/rest/v1/profiles")
                return ScriptedResponse::error(406, "PGRST116", "The result contains 0 rows");
            return ReferencePage::answer(r, QByteArray());
        });
        ReferenceEntry opened = entry(7);
        opened.authorUsername = QStringLiteral("bo"); // what another list still knew
        ReferenceStore store(opened, f.services());
        await(store.load());
        ReferenceContextModel model;
        model.setStore(&store);
        QVERIFY(store.authorIsPrivate());
        QVERIFY(model.authorIsPrivate());
        QVERIFY(!model.hasAuthor());
        QCOMPARE(model.author(), QVariant());
        QVERIFY(!model.showsFollow());
        QCOMPARE(model.followNote(), "Private profile");
        QCOMPARE(model.followNoteHelp(), "This member keeps their profile private, so they can’t be followed.");
        QVERIFY(!store.shareURL());
        QVERIFY(f.tableRequests("follows").isEmpty());
        QCOMPARE(f.tableRequests("sample_views").size(), 1);

        // A profile that could not be read for another reason says nothing of privacy.
        Fixture down;
        down.fake.setHandler([](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            if (r.path == "/rest/v1/profiles")
                return ScriptedResponse::error(500, "XX000", "down");
            return ReferencePage::answer(r, QByteArray());
        });
        ReferenceStore other(entry(7), down.services());
        await(other.load());
        model.setStore(&other);
        QVERIFY(!model.authorIsPrivate());
        QCOMPARE(model.followNote(), "");
    }

    void theSectionsFoldAsAnAccordion()
    {
        ReferenceContextModel model;
        using Section = ReferenceContextModel::Section;
        QCOMPARE(model.openSection(), Section::None);
        model.toggleSection(Section::Breakdown);
        model.toggleSection(Section::Palette);
        QCOMPARE(model.openSection(), Section::Palette);
        model.toggleSection(Section::Palette);
        QCOMPARE(model.openSection(), Section::None);
    }

    // The column stays when the window opens another design: that design starts folded.
    void anotherDesignOpensFolded()
    {
        Fixture f;
        ReferenceStore first(entry(1, QStringLiteral("u/one.png")), f.services());
        ReferenceStore second(entry(2, QStringLiteral("u/two.png")), f.services());
        ReferenceContextModel model;
        model.setStore(&first);
        model.toggleSection(ReferenceContextModel::Section::Palette);
        QSignalSpy folded(&model, &ReferenceContextModel::openSectionChanged);
        model.setStore(&second);
        QCOMPARE(model.openSection(), ReferenceContextModel::Section::None);
        QCOMPARE(folded.size(), 1);
    }
};

QTEST_MAIN(TestReferencePage)
#include "tst_reference_page.moc"
