// The profile page's rules: what it hands the hero and the guide, the guide's slots and texts,
// the agents card's rows and marks, and the timeline's wording and rows.
#include "BackendRoundTrip.h"
#include "FakeBackendSession.h"
#include "ManualClock.h"
#include "ProfileFixtures.h"
#include "SavedSample.h"
#include "UserDefaults.h"
#include "VorlaAgentsCardModel.h"
#include "VorlaFirstProfileGuideModel.h"
#include "VorlaProfileViewModel.h"
#include "VorlaTimelineModel.h"
#include "VorlaTimelineMonthRow.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace ProfileFixtures;
using Slot = VorlaFirstProfileGuideModel::Slot;
using Connection = MCPStatusService::Connection;

namespace {

const QLocale english(QLocale::English, QLocale::UnitedStates);

VorlaHistory::Version version(int n, std::optional<QString> change = {}, QStringList learned = {})
{
    VorlaHistory::Version v;
    v.id = QUuid(QStringLiteral("{7a000000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0')));
    v.generatedAt = QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);
    v.headline = QStringLiteral("Headline %1").arg(n);
    v.change = std::move(change);
    v.learnedFrom = std::move(learned);
    return v;
}

VorlaHistory::Month month(const QString &key, QList<VorlaHistory::Version> versions = {}, bool quiet = false)
{
    VorlaHistory::Month m;
    m.key = key;
    m.label = key;
    m.quiet = quiet;
    VorlaHistory::Detail detail;
    detail.versions = std::move(versions);
    m.detail = detail;
    return m;
}

VorlaHistory historyOf(QList<VorlaHistory::Month> months)
{
    VorlaHistory history;
    history.months = std::move(months);
    return history;
}

QStringList field(const QVariantList &rows, const char *name)
{
    QStringList values;
    for (const QVariant &row : rows)
        values.append(row.toMap().value(QLatin1String(name)).toString());
    return values;
}

Sample ownDesign(int n, std::optional<QString> path)
{
    Sample sample;
    sample.id = design(n).id;
    sample.name = QStringLiteral("Design %1").arg(n);
    sample.screenshotPath = std::move(path);
    return sample;
}

} // namespace

class TestProfilePageInputs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(english); }

    // MARK: Page inputs

    void heroEvidence_data()
    {
        QTest::addColumn<QList<VorlaProfilePoint>>("points");
        QTest::addColumn<QList<VorlaEvidence>>("expected");
        const QList<VorlaEvidence> insights = designs(2, 90);
        QTest::newRow("two designs cited, one twice: the insights' own")
            << QList<VorlaProfilePoint>{point("a", false, designs(2)), point("b", false, designs(1))} << insights;
        QTest::newRow("three cited, but the third only by a point to avoid")
            << QList<VorlaProfilePoint>{point("a", false, designs(2)), point("b", true, designs(1, 3))} << insights;
        QTest::newRow("three distinct designs in order of first citation")
            << QList<VorlaProfilePoint>{point("a", false, designs(2, 2)), point("b", false, designs(2, 1))}
            << QList<VorlaEvidence>{design(2), design(3), design(1)};
        QTest::newRow("eight cited: the first six")
            << QList<VorlaProfilePoint>{point("a", false, designs(5)), point("b", false, designs(3, 6))} << designs(6);
    }

    void heroEvidence()
    {
        QFETCH(QList<VorlaProfilePoint>, points);
        QFETCH(QList<VorlaEvidence>, expected);
        const QList<VorlaEvidence> shown =
            VorlaProfileViewModel::heroEvidence(VorlaProfileViewModel::citedDesigns(points), designs(2, 90));
        QCOMPARE(shown, expected);
    }

    void pageWordingAndLayout()
    {
        QCOMPARE(VorlaProfileViewModel::evidenceLabel(true), "Based on designs you saved and liked");
        QCOMPARE(VorlaProfileViewModel::evidenceLabel(false), "Because you saved");
        QCOMPARE(VorlaProfileViewModel::nextIn(true, 5), "in 5m");
        QCOMPARE(VorlaProfileViewModel::nextIn(false, 5), QString());
        QVERIFY(!VorlaProfileViewModel::isWide(900)); // the width before the first measurement
        QVERIFY(!VorlaProfileViewModel::isWide(979));
        QVERIFY(VorlaProfileViewModel::isWide(980));
    }

    void swipesDone_data()
    {
        QTest::addColumn<int>("reactions");
        QTest::addColumn<int>("liked");
        QTest::addColumn<int>("passed");
        QTest::addColumn<bool>("done");
        QTest::newRow("25 swipes, 3 liked, 2 passed") << 25 << 3 << 2 << false;
        QTest::newRow("20 swipes, 3 and 3") << 20 << 3 << 3 << true;
        QTest::newRow("19 swipes") << 19 << 10 << 9 << false;
    }

    void swipesDone()
    {
        QFETCH(int, reactions);
        QFETCH(int, liked);
        QFETCH(int, passed);
        QFETCH(bool, done);
        VorlaProfileSignals profile;
        profile.reactions = reactions;
        profile.positive = liked;
        profile.negative = passed;
        QCOMPARE(VorlaProfileViewModel::swipesDone(profile), done);
    }

    // A video design shows its poster, not a screenshot address that cannot exist; designs
    // without a path are skipped; saves follow with their own URLs.
    void guideThumbnailsUseEachDesignsStillImage()
    {
        const QUrl webHost(QStringLiteral("https://vorla.test"));
        const QUrl project(QStringLiteral("https://backend.test"));
        SavedSample withURL;
        withURL.screenshotURL = QUrl(QStringLiteral("https://cdn.test/saved.png"));
        const QList<QUrl> urls = VorlaProfileViewModel::guideThumbnails(
            {ownDesign(1, QStringLiteral("u/one.png")), ownDesign(2, QString()), ownDesign(3, std::nullopt),
             ownDesign(4, QStringLiteral("motion/u/clip-v2.mp4"))},
            {SavedSample(), withURL}, webHost, project);
        QCOMPARE(urls, (QList<QUrl>{
                           QUrl("https://backend.test/storage/v1/object/public/screenshots/u/one.png"),
                           QUrl("https://vorla.test/api/motion/6f1c2a00-0000-4000-8000-000000000004/media?kind=poster"),
                           QUrl("https://cdn.test/saved.png"),
                       }));
    }

    // MARK: Guide

    void guideSlots_data()
    {
        QTest::addColumn<int>("references");
        QTest::addColumn<int>("thumbnails");
        QTest::addColumn<bool>("swipesDone");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<QList<Slot>>("expected");
        const Slot plain{false, false, false};
        const Slot next{false, true, false};
        const Slot checked{true, false, false};
        const Slot pictured{true, false, true};
        QTest::newRow("nothing yet: slot 0 is next") << 0 << 0 << false << false
                                                     << QList<Slot>{next, plain, plain, plain, plain};
        QTest::newRow("two in, one picture") << 2 << 1 << false << false
                                             << QList<Slot>{pictured, checked, next, plain, plain};
        QTest::newRow("seven: five filled, none next") << 7 << 7 << false << false
                                                       << QList<Slot>{pictured, pictured, pictured, pictured, pictured};
        QTest::newRow("swipes done with two: all checked, two pictures")
            << 2 << 2 << true << false << QList<Slot>{pictured, pictured, checked, checked, checked};
        QTest::newRow("ready with three: no next slot") << 3 << 0 << false << true
                                                        << QList<Slot>{checked, checked, checked, plain, plain};
    }

    void guideSlots()
    {
        QFETCH(int, references);
        QFETCH(int, thumbnails);
        QFETCH(bool, swipesDone);
        QFETCH(bool, ready);
        QFETCH(QList<Slot>, expected);
        VorlaFirstProfileGuideModel guide;
        guide.setReferences(references);
        guide.setThumbnailCount(thumbnails);
        guide.setSwipesDone(swipesDone);
        guide.setReady(ready);
        QCOMPARE(guide.slotList(), expected);
    }

    void guideTexts_data()
    {
        QTest::addColumn<int>("references");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<bool>("creating");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QStringList>("texts"); // title, caption or added line, designs step, profile step
        QTest::newRow("collecting")
            << 2 << false << false << "Next update in 5m"
            << QStringList{"Finish setup to create your base Vorla profile", "2 of 5 added ·", "2 of 5", "Not created yet"};
        QTest::newRow("ready with seven")
            << 7 << true << false << ""
            << QStringList{"Create your base Vorla profile", "5 of 5 designs added", "Done", "Not created yet"};
        QTest::newRow("ready with a note")
            << 5 << true << false << "Next update in 5m"
            << QStringList{"Create your base Vorla profile", "Next update in 5m", "Done", "Not created yet"};
        QTest::newRow("creating while ready")
            << 5 << true << true << ""
            << QStringList{"Creating your base Vorla profile", "5 of 5 designs added", "Done", "Creating…"};
    }

    void guideTexts()
    {
        QFETCH(int, references);
        QFETCH(bool, ready);
        QFETCH(bool, creating);
        QFETCH(QString, note);
        QFETCH(QStringList, texts);
        VorlaFirstProfileGuideModel guide;
        guide.setReferences(references);
        guide.setReady(ready);
        guide.setCreating(creating);
        guide.setNote(note);
        QCOMPARE(guide.title(), texts.at(0));
        QCOMPARE(ready ? guide.readyCaption() : guide.addedLine(), texts.at(1));
        QCOMPARE(guide.designsStatus(), texts.at(2));
        QCOMPARE(guide.profileStatus(), texts.at(3));
        QCOMPARE(guide.showsActions(), !creating);
    }

    void guideToolStep()
    {
        VorlaFirstProfileGuideModel guide;
        QCOMPARE(guide.toolTitle(), "Your AI tool");
        QCOMPARE(guide.toolStatus(), "ChatGPT, Claude, Cursor…");
        guide.setHasConnection(true); // a connected tool without a name keeps the connected form
        QCOMPARE(guide.toolTitle(), QString());
        QCOMPARE(guide.toolStatus(), "Connected, but no profile to read");
        guide.setConnectionName(QStringLiteral("Cursor"));
        QCOMPARE(guide.toolTitle(), "Cursor");
    }

    // MARK: Agents card

    void toolMarkName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mark");
        QTest::newRow("claude") << "Claude Code" << "integration-claude";
        QTest::newRow("codex before openai") << "OpenAI Codex" << "integration-codex";
        QTest::newRow("cursor") << "cursor-agent" << "integration-cursor";
        QTest::newRow("chatgpt") << "ChatGPT Desktop" << "integration-openai";
        QTest::newRow("openai") << "openai-mcp" << "integration-openai";
        QTest::newRow("none") << "an AI tool" << "sparkle";
    }

    void toolMarkName()
    {
        QFETCH(QString, name);
        QFETCH(QString, mark);
        QCOMPARE(VorlaAgentsCardModel::toolMark(VorlaAgentsCardModel::toolMarkName(name)), mark);
    }

    void agentRows_data()
    {
        QTest::addColumn<MCPStatusService::Status>("status");
        QTest::addColumn<QList<Connection>>("connections");
        QTest::addColumn<QVariantList>("rows");
        const QDateTime now = ManualClock().now();
        QTest::newRow("unknown: the tiles") << MCPStatusService::Status::unknown()
                                            << QList<Connection>{} << QVariantList{};
        QTest::newRow("connected, no connections, used 2 hours ago")
            << MCPStatusService::Status::connected({}, now.addSecs(-7200)) << QList<Connection>{}
            << QVariantList{QVariantMap{{"name", "Your AI tools"}, {"status", "Last used 2 hours ago"}, {"mark", "sparkle"}}};
        QTest::newRow("connections in the service's order")
            << MCPStatusService::Status::connected({"x"}, {})
            << QList<Connection>{{QStringLiteral("  "), std::nullopt}, {QStringLiteral("OpenAI Codex"), now.addDays(-1)}}
            << QVariantList{QVariantMap{{"name", "an AI tool"}, {"status", "Connected"}, {"mark", "sparkle"}},
                            QVariantMap{{"name", "OpenAI Codex"}, {"status", "Last used yesterday"},
                                        {"mark", "integration-codex"}}};
    }

    void agentRows()
    {
        QFETCH(MCPStatusService::Status, status);
        QFETCH(QList<Connection>, connections);
        QFETCH(QVariantList, rows);
        ManualClock clock;
        MCPStatusService mcp(MCPStatusService::Environment{{}, {}, {}, &clock});
        mcp.setStatus(status);
        mcp.setConnections(connections);
        VorlaAgentsCardModel card;
        card.setClock(&clock);
        card.setMcp(&mcp);
        QCOMPARE(card.isConnected(), !rows.isEmpty());
        QCOMPARE(card.connectionRows(), rows);
        QCOMPARE(field(card.toolTiles(), "name"), QStringList({"Claude Code", "Codex", "Cursor", "ChatGPT"}));
    }

    // Each showing asks for an unforced refresh: two within a minute make one backend read.
    void showingsWithinAMinuteReadOnce()
    {
        const QString user = QStringLiteral("5b1e2c3d-4a5b-6c7d-8e9f-a0b1c2d3e4f5");
        const QString statusPath = QStringLiteral("/rest/v1/rpc/mcp_my_connection_status");
        FakeBackendSession::Session session(user);
        session.fake.on("POST", statusPath,
                        ScriptedResponse::json(QJsonArray{QJsonObject{{"client_name", "Cursor"}, {"last_used_at", QJsonValue()}}}));
        QTemporaryDir folder;
        UserDefaults defaults(folder.filePath(QStringLiteral("defaults.ini")));
        MCPStatusService mcp({[&] { return session.client.get(); }, [&] { return user; }, [&] { return &defaults; },
                              &session.clock});
        VorlaAgentsCardModel card;
        card.setMcp(&mcp);
        card.setActive(true);
        QTRY_VERIFY(card.isConnected());
        card.setActive(false);
        session.clock.advance(30'000);
        card.setActive(true);
        QVERIFY(BackendRoundTrip::roundTrip(session.client->transport()));
        QCOMPARE(session.fake.requestsTo("POST", statusPath).size(), 1);
        card.setActive(false);
        session.clock.advance(31'000);
        card.setActive(true);
        QTRY_COMPARE(session.fake.requestsTo("POST", statusPath).size(), 2);
    }

    // MARK: Timeline

    void sinceLine_data()
    {
        QTest::addColumn<int>("versions");
        QTest::addColumn<int>("swipes");
        QTest::addColumn<QString>("line");
        QTest::newRow("one of each") << 1 << 1 << "Since March 2024 · 1 profile version · 1 swipe";
        QTest::newRow("none") << 0 << 0 << "Since March 2024 · 0 profile versions · 0 swipes";
        QTest::newRow("grouped") << 12 << 1500 << "Since March 2024 · 12 profile versions · 1,500 swipes";
    }

    void sinceLine()
    {
        QFETCH(int, versions);
        QFETCH(int, swipes);
        QFETCH(QString, line);
        VorlaHistory history = historyOf({month("2024-03")});
        history.since = QStringLiteral("March 2024");
        history.versionCount = versions;
        history.swipeCount = swipes;
        QCOMPARE(VorlaTimelineModel::sinceLine(history, english), line);
        history.since.reset();
        QCOMPARE(VorlaTimelineModel::sinceLine(history, english), QString());
    }

    void monthTexts()
    {
        QCOMPARE(VorlaTimelineModel::countsLine({2, 1, 9, 0, 1}, english), "2 designs · 1 swipe · 1 profile update");
        QCOMPARE(VorlaTimelineModel::countsLine({0, 0, 5, 0, 0}, english), QString()); // liked is never shown
        QCOMPARE(VorlaTimelineModel::emptyMonthText(0, english), "Not much saved this month.");
        QCOMPARE(VorlaTimelineModel::emptyMonthText(1, english), "You trained your vorla with 1 swipe.");
        QCOMPARE(VorlaTimelineModel::emptyMonthText(1500, english), "You trained your vorla with 1,500 swipes.");
    }

    void learnedFrom_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("more");
        QTest::newRow("1") << 1 << "Learned from something you told Vorla" << "";
        QTest::newRow("3") << 3 << "Learned from 3 things you told Vorla" << "";
        QTest::newRow("5") << 5 << "Learned from 5 things you told Vorla" << "and 2 more";
        QTest::newRow("1204, plain") << 1204 << "Learned from 1204 things you told Vorla" << "and 1201 more";
    }

    void learnedFrom()
    {
        QFETCH(int, count);
        QFETCH(QString, heading);
        QFETCH(QString, more);
        QCOMPARE(VorlaTimelineModel::learnedHeading(count), heading);
        QCOMPARE(VorlaTimelineModel::learnedMore(count), more);
    }

    void shownMonths_data()
    {
        QTest::addColumn<int>("listed");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("button");
        QTest::newRow("4") << 4 << 4 << "";
        QTest::newRow("5") << 5 << 4 << "Show 1 earlier month";
        QTest::newRow("6") << 6 << 4 << "Show 2 earlier months";
    }

    void shownMonths()
    {
        QFETCH(int, listed);
        QFETCH(int, shown);
        QFETCH(QString, button);
        QList<VorlaHistory::Month> months;
        for (int i = 0; i < listed; ++i)
            months.append(month(QStringLiteral("2025-%1").arg(12 - i, 2, 10, QLatin1Char('0'))));
        VorlaHistory::Month undetailed = month(QStringLiteral("2024-01"));
        undetailed.detail.reset(); // a month without detail is not listed
        months.append(undetailed);
        VorlaTimelineModel model;
        model.setHistory(historyOf(months));
        QCOMPARE(model.months().size(), shown);
        QCOMPARE(model.showsEarlierButton(), !button.isEmpty());
        if (!button.isEmpty())
            QCOMPARE(model.earlierText(), button);
        model.setExpanded(true);
        QCOMPARE(model.months().size(), listed);
        QVERIFY(!model.showsEarlierButton());
    }

    // The month list's item model tells a change as rows added or dropped at the end and the
    // rows that differ, never as a reset, so a month on screen (or still being made) is kept.
    void monthRowsChangeInPlace_data()
    {
        QTest::addColumn<bool>("expand");
        QTest::addColumn<bool>("collapse");
        QTest::addColumn<int>("changedRow"); // -1: none
        QTest::addColumn<QString>("events");
        QTest::newRow("earlier months revealed") << true << false << -1 << "inserted 4-5";
        QTest::newRow("earlier months hidden") << true << true << -1 << "removed 4-5";
        QTest::newRow("a month's counts change") << false << false << 1 << "changed 1-1";
        QTest::newRow("the same history again") << false << false << -1 << "";
    }

    void monthRowsChangeInPlace()
    {
        QFETCH(bool, expand);
        QFETCH(bool, collapse);
        QFETCH(int, changedRow);
        QFETCH(QString, events);
        const auto sixMonths = [](int changed) {
            QList<VorlaHistory::Month> list;
            for (int i = 0; i < 6; ++i) {
                list.append(month(QStringLiteral("2025-%1").arg(12 - i, 2, 10, QLatin1Char('0')), {version(i)}));
                list.last().counts.swipes = i == changed ? 7 : 0;
            }
            return list;
        };
        VorlaTimelineModel model;
        QAbstractItemModel *rows = model.monthRows();
        model.setHistory(historyOf(sixMonths(-1)));
        if (collapse)
            model.setExpanded(true);
        QStringList told;
        connect(rows, &QAbstractItemModel::rowsInserted, this, [&](const QModelIndex &, int first, int last) {
            told.append(QStringLiteral("inserted %1-%2").arg(first).arg(last));
        });
        connect(rows, &QAbstractItemModel::rowsRemoved, this, [&](const QModelIndex &, int first, int last) {
            told.append(QStringLiteral("removed %1-%2").arg(first).arg(last));
        });
        connect(rows, &QAbstractItemModel::dataChanged, this, [&](const QModelIndex &first, const QModelIndex &last) {
            told.append(QStringLiteral("changed %1-%2").arg(first.row()).arg(last.row()));
        });
        connect(rows, &QAbstractItemModel::modelReset, this, [&] { told.append(QStringLiteral("reset")); });
        if (expand)
            model.setExpanded(!collapse);
        else
            model.setHistory(historyOf(sixMonths(changedRow)));
        QCOMPARE(told.join(QLatin1Char(' ')), events);
        const QVariantList shown = model.months();
        QCOMPARE(rows->rowCount(), shown.size());
        const int role = rows->roleNames().key("modelData");
        for (int i = 0; i < shown.size(); ++i) {
            const auto *month = rows->index(i, 0).data(role).value<VorlaTimelineMonthRow *>();
            QVERIFY(month);
            QCOMPARE(month->row(), shown.at(i).toMap());
        }
    }

    void emptyHistoryDrawsNothing()
    {
        VorlaTimelineModel model;
        model.setHistory(historyOf({}));
        QVERIFY(!model.isShown());
        QVERIFY(model.months().isEmpty());
    }

    // The newest version of the newest month that has one is current, also in an older month;
    // the current one shows no headline and, without a change, points to the page's top.
    void currentVersion()
    {
        VorlaTimelineModel model;
        model.setHistory(historyOf({month("2026-04", {}, true), month("2026-03", {version(2), version(1, "Calmer")}),
                                    month("2026-02", {version(0, "Denser")})}));
        const QVariantList months = model.months();
        QVERIFY(months.at(0).toMap().value("topRow").toBool());
        QVERIFY(months.at(0).toMap().value("quiet").toBool());
        const QVariantList march = months.at(1).toMap().value("versions").toList();
        QCOMPARE(field(march, "title"), QStringList({"Your current profile, written Mar 5 · shown at the top of this page",
                                                     "Profile, written Mar 5"}));
        QCOMPARE(field(march, "headline"), QStringList({"", "Headline 1"}));
        const QVariantMap february = months.at(2).toMap().value("versions").toList().first().toMap();
        QCOMPARE(february.value("title").toString(), "Profile, written Mar 5");

        // With a change, the current version names no place on the page.
        QCOMPARE(VorlaTimelineModel::versionTitle(version(3, "Calmer"), true, "Mar 5"),
                 "Your current profile, written Mar 5");
        // No version anywhere: none is current, every row keeps its headline.
        QCOMPARE(VorlaTimelineModel::currentVersionID({month("2026-01"), month("2025-12")}), std::nullopt);
    }

    void monthDetail()
    {
        VorlaHistory::Month full = month("2026-03");
        full.detail->tags = {"Minimal", "Serif"};
        full.detail->added = {"minimal", "Serif"};
        full.detail->swatches = {"#112233", "oops"};
        full.detail->dropped = {"Glass", "Neon"};
        VorlaHistory::Note note;
        note.body = QStringLiteral("Less <b>chrome</b> & more air");
        note.at = QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);
        full.detail->notes = {note};
        VorlaHistory::Month onlyDropped = month("2026-02");
        onlyDropped.counts.swipes = 3;
        onlyDropped.detail->dropped = {"Glass"};
        VorlaTimelineModel model;
        model.setQuoteColor(QColor(0xd8, 0xd8, 0xd8));
        model.setDateColor(QColor(0x88, 0x88, 0x88));
        model.setHistory(historyOf({full, onlyDropped}));
        const QVariantMap first = model.months().at(0).toMap();
        // A note's line: the quote and its date in small print, escaped, in the colours given.
        QCOMPARE(first.value("notes").toList().at(0).toMap().value("line").toString(),
                 "<font color=\"#d8d8d8\">“Less &lt;b&gt;chrome&lt;/b&gt; &amp; more air”</font>&nbsp;&nbsp;"
                 "<small><font color=\"#888888\">Mar 5</font></small>");
        QCOMPARE(field(first.value("tags").toList(), "text"), QStringList({"Minimal", "Serif"}));
        QCOMPARE(field(first.value("tags").toList(), "isNew"), QStringList({"true", "false"}));
        QCOMPARE(first.value("dropped").toString(), "Glass, Neon");
        QCOMPARE(first.value("swatches").toList().at(1).toMap().value("color").value<QColor>(), QColor(Qt::black));
        QCOMPARE(first.value("emptyText").toString(), QString());
        const QVariantMap second = model.months().at(1).toMap();
        QVERIFY(!second.value("recurring").toBool());
        QCOMPARE(second.value("dropped").toString(), QString());
        QCOMPARE(second.value("emptyText").toString(), "You trained your vorla with 3 swipes.");
    }
};

QTEST_MAIN(TestProfilePageInputs)
#include "tst_profile_page_inputs.moc"
