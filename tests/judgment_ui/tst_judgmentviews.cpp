// The judgment screens drawn offscreen against a store on a fake backend: the hub's states, a
// judgment worked through by keyboard and mouse to the completion screen (with a follow-up and
// the verdict), the history tab, the detail and settings sheets and the annotated preview.

#include "PendingWork.h"
#include "BackendRoundTrip.h"
#include "Analytics.h"
#include "JudgmentFixtures.h"
#include "JudgmentImages.h"
#include "JudgmentStore.h"
#include "LibraryTestFixture.h"
#include "PageSnapshot.h"
#include "PngBytes.h"
#include "RecordingAnalyticsClient.h"
#include "StorageImageLoader.h"
#include "UuidText.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace LibraryTest;

namespace {

const QString profilesPath = QStringLiteral("/rest/v1/profiles");
const QString interviewsPath = QStringLiteral("/rest/v1/vorla_interviews");
const QString turnsPath = QStringLiteral("/rest/v1/vorla_interview_turns");
const QString samplesPath = QStringLiteral("/rest/v1/samples");
const QString followupPath = QStringLiteral("/functions/v1/vorla-interview-followup");
const QString summarizePath = QStringLiteral("/functions/v1/vorla-interview-summarize");
const QString imagePath = QStringLiteral("/storage/v1/object/authenticated/screenshots/a/b.png");
const QSize pageSize(1180, 780);

QJsonArray echoed(const QJsonValue &sent)
{
    QJsonArray rows;
    for (const QJsonValue &row : sent.isArray() ? sent.toArray() : QJsonArray{sent}) {
        QJsonObject back;
        for (const char *key : {"id", "interview_id", "user_id", "turn_index", "turn_role", "ai_prompt_text", "user_text", "evidence_regions"})
            back.insert(key, row.toObject().value(key));
        rows.append(back);
    }
    return rows;
}

QJsonObject design(int n, const QString &name)
{
    return {{"id", UuidText::upper(JudgmentFixtures::id(0xD0 + n))}, {"name", name}, {"screenshot_path", "a/b.png"},
            {"category_name", "Commerce"}};
}

QJsonObject historyRow(int n, const QString &name, const QJsonValue &insight, const QString &status = "completed")
{
    return {{"id", UuidText::upper(JudgmentFixtures::id(0xE0 + n))}, {"user_id", userA}, {"status", status},
            {"started_at", QStringLiteral("2025-03-0%1T10:00:00Z").arg(n)}, {"client_platform", "macos"},
            {"verdict", "ship_with_tweaks"}, {"judgment_insight", insight},
            {"summary_text", "- Reads the total first\n- Wants a calmer header"},
            {"sample", QJsonObject{{"id", UuidText::upper(JudgmentFixtures::id(0xD0 + n))}, {"name", name}, {"screenshot_path", "a/b.png"}}}};
}

// The judgment the summary function completes: the AI's reading of the design judged first.
QJsonObject completedRow(const QString &id)
{
    return {{"id", id}, {"user_id", userA}, {"status", "completed"}, {"started_at", "2025-12-31T11:00:00Z"},
            {"completed_at", "2025-12-31T11:20:00Z"}, {"client_platform", "macos"}, {"verdict", "ship_with_tweaks"},
            {"sample_id", UuidText::upper(JudgmentFixtures::id(0xD1))},
            {"judgment_insight", "You read the total before anything else."},
            {"critique_tags", QJsonArray{"visual_hierarchy", "CTA_contrast"}},
            {"structured_critique", QJsonObject{{"what_worked", "The total leads."}, {"what_to_change", "A calmer header."}}},
            {"summary_text", "- Reads the total first\n\n\t\u2022 Wants a calmer header"},
            {"coaching_line", "Next time, name the one thing you would protect."},
            {"consent_snapshot", QJsonObject{{"allow_training", false}, {"save_archive", true}, {"mcp_summaries", true},
                                             {"mcp_transcripts", false}}},
            {"sample", design(1, "Checkout")}};
}

QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

} // namespace

class TestJudgmentViews : public QObject
{
    Q_OBJECT

    // The account's backend: settings, two designs, the history, turn writes echoed, the
    // follow-up function answering `followup` and the summary function answering at once.
    struct Backend
    {
        Fixture f;
        QJsonObject settings{{"interviews_enabled", true}, {"interviews_save_archive", true}, {"interviews_allow_training", false},
                             {"interviews_mcp_summaries", true}, {"interviews_mcp_transcripts", false}};
        QJsonArray designs{design(1, "Checkout"), design(2, "Settings")};
        QJsonArray history{historyRow(1, "Caf\u00E9 Menu", "Totals lead the eye."), historyRow(2, "Onboarding", QJsonValue::Null, "processing")};
        QList<ScriptedResponse> followups;
        // The summary function: fails, or completes the judgment (answering at once or when
        // the test lets it).
        enum class Summary { fails, answers, held } summary = Summary::answers;
        bool holdFollowupTurn = false; // the next follow-up question's turn waits for the test
        bool settingsFail = false;
        QJsonArray completed;
        std::shared_ptr<RecordingAnalyticsClient> analytics = std::make_shared<RecordingAnalyticsClient>();

        // The rows of `tables` a read by id asks for, or all of them.
        static QJsonArray byID(const RecordedRequest &r, std::initializer_list<QJsonArray> tables)
        {
            const QString wanted = r.query.queryItemValue("id").section(QLatin1Char('.'), 1);
            QJsonArray rows;
            for (const QJsonArray &table : tables) {
                for (const QJsonValue &row : table) {
                    if (wanted.isEmpty() || row["id"].toString().compare(wanted, Qt::CaseInsensitive) == 0)
                        rows.append(row);
                }
            }
            return rows;
        }

        // The history, or the one judgment a read by id asks for.
        QJsonArray interviews(const RecordedRequest &r) const
        {
            return r.query.hasQueryItem("id") ? byID(r, {history, completed}) : history;
        }

        Backend()
        {
            Analytics::setClient(analytics);
            f.fake.setHandler([this](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
                if (r.method == "GET" && r.path == profilesPath && settingsFail)
                    return ScriptedResponse::error(500, QStringLiteral("XX000"), QStringLiteral("down"));
                if (r.method == "GET" && r.path == profilesPath)
                    return ScriptedResponse::json(settings);
                if (r.method == "PATCH" && r.path == profilesPath)
                    return ScriptedResponse::json(QJsonArray{settings});
                if (r.method == "GET" && r.path == samplesPath)
                    return ScriptedResponse::json(byID(r, {designs}));
                if (r.method == "GET" && r.path == interviewsPath)
                    return ScriptedResponse::json(interviews(r));
                if (r.method == "POST" && r.path == interviewsPath)
                    return ScriptedResponse::empty(201);
                if (r.method == "PATCH" && r.path == interviewsPath)
                    return ScriptedResponse::json(QJsonArray{});
                if (r.method == "GET" && r.path == turnsPath)
                    return ScriptedResponse::json(QJsonArray{});
                if (r.method == "POST" && r.path == turnsPath && holdFollowupTurn
                    && echoed(r.json()).first().toObject().value("turn_role") == QJsonValue("followup")) {
                    holdFollowupTurn = false;
                    return ScriptedResponse::held();
                }
                if (r.method == "POST" && r.path == turnsPath)
                    return ScriptedResponse::json(echoed(r.json()), 201);
                if (r.path == followupPath)
                    return followups.isEmpty() ? ScriptedResponse::json(QJsonObject{{"should_followup", false}}) : followups.takeFirst();
                if (r.path == summarizePath)
                    return summarize(r);
                if (r.path == "/slow.png")
                    return ScriptedResponse::held();
                if (r.path == "/fast.png" || r.path == "/big.png") {
                    ScriptedResponse image = ScriptedResponse::empty(200);
                    image.body = TestImages::png(QImage(r.path == "/fast.png" ? 100 : 300, 50, QImage::Format_RGB32));
                    return image.withHeader("Content-Type", "image/png");
                }
                if (r.method == "GET" && r.path == imagePath)
                {
                    ScriptedResponse image = ScriptedResponse::empty(200);
                    QImage design(288, 180, QImage::Format_RGB32);
                    design.fill(QColor(0x3a, 0x6e, 0xa5)); // a plain picture, the same in every snapshot
                    image.body = TestImages::png(design);
                    return image.withHeader("Content-Type", "image/png");
                }
                return ScriptedResponse::error(404, QStringLiteral("PGRST"), QStringLiteral("no route"));
            });
            StorageImageLoader::Environment environment;
            environment.backend = [this] { return f.client.get(); };
            environment.currentUserId = [] { return userA.toLower(); };
            StorageImageLoader::shared().setEnvironment(environment);
        }
        std::optional<ScriptedResponse> summarize(const RecordedRequest &r)
        {
            if (summary == Summary::fails)
                return ScriptedResponse::error(500, QStringLiteral("XX000"), QStringLiteral("down"));
            completed.append(completedRow(r.json()["interview_id"].toString()));
            return summary == Summary::held ? ScriptedResponse::held() : ScriptedResponse::json(QJsonObject{});
        }

        ~Backend()
        {
            StorageImageLoader::shared().setEnvironment(StorageImageLoader::defaultEnvironment());
            Analytics::setClient(nullptr);
        }
    };

    std::unique_ptr<Backend> m_backend;
    QTemporaryDir m_dir;
    std::unique_ptr<JudgmentStore> m_store;

    bool loadPage(PageSnapshot &snapshot, const QString &type)
    {
        return snapshot.load(QStringLiteral("Vorla.JudgmentUi"), type,
                             {{"store", QVariant::fromValue<QObject *>(m_store.get())}}, pageSize);
    }

    void pressPrimary(PageSnapshot &snapshot)
    {
        QTRY_VERIFY(snapshot.item("judgmentPrimary")->isEnabled());
        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, centreOf(snapshot.item("judgmentPrimary")));
    }

    void typeAnswer(PageSnapshot &snapshot, const QString &text)
    {
        QTRY_VERIFY(snapshot.item("judgmentAnswerField") && snapshot.item("judgmentAnswerField")->hasActiveFocus());
        for (const QChar c : text)
            QTest::keyClick(snapshot.window(), c.toLatin1());
    }

    // The content's distance from the left and from the right edge of the sheet it is in.
    static std::pair<qreal, qreal> marginsInSheet(QQuickItem *content)
    {
        QQuickItem *sheet = content;
        while (sheet && !sheet->inherits("QQuickPopupItem"))
            sheet = sheet->parentItem();
        if (!sheet)
            return {-1, -1};
        const QRectF outer = sheet->mapRectToScene(QRectF(0, 0, sheet->width(), sheet->height()));
        const QRectF inner = content->mapRectToScene(QRectF(0, 0, content->width(), content->height()));
        return {inner.left() - outer.left(), outer.right() - inner.right()};
    }

    QString text(PageSnapshot &snapshot, const char *name)
    {
        QQuickItem *item = snapshot.item(QString::fromLatin1(name));
        return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_backend = std::make_unique<Backend>();
        // The screens build storage addresses against the configured project: the fake one.
        qputenv("VORLA_BACKEND_URL", m_backend->f.fake.url().toString().toUtf8());
        QCOMPARE(JudgmentImages::screenshotURL(QStringLiteral("a/b.png")).toString(),
                 m_backend->f.fake.url().toString() + imagePath);
    }

    void init()
    {
        m_store = std::make_unique<JudgmentStore>(JudgmentStore::Services{m_backend->f.client.get(), &m_backend->f.clock, m_dir.path()});
    }

    void cleanup()
    {
        m_store.reset();
        m_backend->followups.clear();
        m_backend->completed = {};
        m_backend->summary = Backend::Summary::answers;
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    void judgmentWorkedThroughToCompletion()
    {
        PageSnapshot snapshot(QStringLiteral("judgment_ui"));
        m_backend->followups = {ScriptedResponse::json(QJsonObject{{"should_followup", false}}),
                                ScriptedResponse::json(QJsonObject{{"should_followup", true}, {"followup_text", "Which part first?"}})};
        QVERIFY2(loadPage(snapshot, "DesignJudgmentView"), qPrintable(snapshot.failure()));
        // Opening the page goes straight on to the next design.
        QTRY_VERIFY(m_store->isWorkspaceOpen() && m_store->hasDraft());
        QTRY_VERIFY(snapshot.item("judgmentCanvasImage")->property("ready").toBool());
        QCOMPARE(text(snapshot, "judgmentStepLine"), QStringLiteral("1 OF 5 \u00B7 INTENT"));
        QVERIFY(!snapshot.item("judgmentPrimary")->isEnabled());
        QVERIFY2(snapshot.write("JudgmentWorkspaceView", "prompt"), qPrintable(snapshot.failure()));

        typeAnswer(snapshot, "Pay quickly");
        QTRY_VERIFY(snapshot.item("judgmentPrimary")->isEnabled());
        // A click on the image in pointing mode places detail 1.
        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, centreOf(snapshot.item("judgmentPointButton")));
        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, centreOf(snapshot.item("judgmentCanvasImage")));
        QTRY_COMPARE(m_store->draft()->answers[0].pins.size(), 1);
        QVERIFY(qAbs(m_store->draft()->answers[0].pins[0].x - 0.5) < 0.02);
        QVERIFY(qAbs(m_store->draft()->answers[0].pins[0].y - 0.5) < 0.02);
        QTRY_VERIFY(snapshot.item("judgmentDetailChip1"));
        QVERIFY2(snapshot.write("JudgmentWorkspaceView", "pinned"), qPrintable(snapshot.failure()));
        pressPrimary(snapshot);
        QTRY_VERIFY2(m_store->draft()->step == 1, qPrintable(m_store->errorText() + "|" + m_store->localSaveErrorText() + "|"
                                                             + m_store->draft()->answers[0].text + "|" + QString::number(m_store->isWorking())));
        QTRY_COMPARE(text(snapshot, "judgmentStepLine"), QStringLiteral("2 OF 5 \u00B7 WHAT WORKS"));

        typeAnswer(snapshot, "The total");
        m_backend->holdFollowupTurn = true;
        pressPrimary(snapshot);
        QTRY_COMPARE(text(snapshot, "judgmentStepLine"), QStringLiteral("2 OF 5 \u00B7 FOLLOW-UP"));
        // The question shows while its turn is still being saved: the editor has the caret but
        // takes no typing yet, rather than dropping it.
        QTRY_COMPARE(m_backend->f.fake.heldCount(), 1);
        QVERIFY(m_store->isWorking());
        QTRY_VERIFY(snapshot.item("judgmentAnswerField")->hasActiveFocus());
        QVERIFY(snapshot.item("judgmentAnswerField")->property("readOnly").toBool());
        QTest::keyClick(snapshot.window(), 'x');
        QCOMPARE(text(snapshot, "judgmentAnswerField"), QString());
        const QJsonValue question = m_backend->f.fake.requestsTo("POST", turnsPath).last().json();
        m_backend->f.fake.answerHeld(ScriptedResponse::json(echoed(question), 201));
        QTRY_VERIFY(!m_store->isWorking());
        QVERIFY(!snapshot.item("judgmentAnswerField")->property("readOnly").toBool());
        QCOMPARE(text(snapshot, "judgmentFollowupQuestion"), QStringLiteral("Which part first?"));
        QCOMPARE(text(snapshot, "judgmentSkipQuestion"), QStringLiteral("Skip question"));
        QVERIFY2(snapshot.write("JudgmentWorkspaceView", "followup"), qPrintable(snapshot.failure()));

        // The reply enables the follow-up's Continue, which moves on to the third prompt.
        QVERIFY(!snapshot.item("judgmentPrimary")->isEnabled());
        typeAnswer(snapshot, "The price");
        QTRY_COMPARE(m_store->draft()->pendingFollowup()->answer, QStringLiteral("The price"));
        pressPrimary(snapshot);
        QTRY_COMPARE(text(snapshot, "judgmentStepLine"), QStringLiteral("3 OF 5 \u00B7 WHAT TO CHANGE"));
        QVERIFY(m_store->draft()->followups->first().answeredAt);
        QCOMPARE(text(snapshot, "judgmentBack"), QStringLiteral("Back"));

        typeAnswer(snapshot, "A calmer header");
        pressPrimary(snapshot);
        QTRY_COMPARE(text(snapshot, "judgmentStepLine"), QStringLiteral("4 OF 5 \u00B7 WHAT TO KEEP"));
        // Ctrl+Return presses the primary button.
        typeAnswer(snapshot, "The total");
        QTRY_VERIFY(snapshot.item("judgmentPrimary")->isEnabled());
        QTest::keyClick(snapshot.window(), Qt::Key_Return, Qt::ControlModifier);
        QTRY_COMPARE(text(snapshot, "judgmentStepLine"), QStringLiteral("5 OF 5 \u00B7 YOUR VERDICT"));
        QTRY_VERIFY(!m_store->isWorking());
        QCOMPARE(text(snapshot, "judgmentPrimary"), QStringLiteral("Finish judgment"));
        QVERIFY(!snapshot.item("judgmentPrimary")->isEnabled()); // no verdict yet
        QVERIFY(!snapshot.item("judgmentPointButton")->isVisible());
        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, centreOf(snapshot.item("judgmentVerdict_ship_with_tweaks")));
        QTRY_VERIFY(m_store->draft()->verdict == JudgmentVerdict::shipWithTweaks);
        QTRY_VERIFY(snapshot.item("judgmentPrimary")->isEnabled());
        QVERIFY2(snapshot.write("JudgmentWorkspaceView", "verdict"), qPrintable(snapshot.failure()));

        // A summary that fails leaves the judgment handed in, ready for a retry.
        m_backend->summary = Backend::Summary::fails;
        pressPrimary(snapshot);
        QTRY_COMPARE(text(snapshot, "judgmentPrimary"), QStringLiteral("Retry summary"));
        QTRY_VERIFY(!m_store->isWorking());
        QCOMPARE(text(snapshot, "judgmentFinishingTitle"), QStringLiteral("Your judgment is ready to finish"));
        QVERIFY(!snapshot.item("judgmentBack")->isEnabled());
        QVERIFY(snapshot.item("judgmentPrimary")->isEnabled());
        QVERIFY2(snapshot.write("JudgmentWorkspaceView", "finishing-retry"), qPrintable(snapshot.failure()));

        m_backend->summary = Backend::Summary::held;
        pressPrimary(snapshot);
        QTRY_COMPARE(m_backend->f.fake.heldCount(), 1);
        QCOMPARE(text(snapshot, "judgmentFinishingTitle"), QStringLiteral("Bringing your judgment together"));
        QCOMPARE(text(snapshot, "judgmentSaveStatus"), QStringLiteral("Saving\u2026"));
        QVERIFY(!snapshot.item("judgmentPrimary")->isEnabled());
        QVERIFY2(snapshot.write("JudgmentWorkspaceView", "finishing"), qPrintable(snapshot.failure()));

        // The completed judgment replaces the workspace; the design judged is not offered again.
        m_backend->f.fake.answerHeld(ScriptedResponse::json(QJsonObject{}));
        QTRY_VERIFY(m_store->hasCompletion());
        QTRY_VERIFY(snapshot.item("judgmentCompletionHeadline") && snapshot.item("judgmentCompletionHeadline")->isVisible());
        QCOMPARE(text(snapshot, "judgmentCompletionHeadline"), QStringLiteral("You read the total before anything else."));
        QCOMPARE(text(snapshot, "judgmentCompletionDesign"), QStringLiteral("Checkout"));
        QCOMPARE(text(snapshot, "judgmentCompletionArchive"),
                 QStringLiteral("Saved to your judgment history on your computer and iPhone."));
        QTRY_COMPARE(text(snapshot, "judgmentCompletionNext"), QStringLiteral("Settings"));
        QVERIFY(snapshot.item("judgmentStartNext")->isVisible());
        QVERIFY2(snapshot.write("JudgmentCompletionView", "completed"), qPrintable(snapshot.failure()));

        // Ctrl+Return starts the next design.
        QTest::keyClick(snapshot.window(), Qt::Key_Return, Qt::ControlModifier);
        QTRY_VERIFY(!m_store->hasCompletion() && m_store->hasDraft());
        QTRY_COMPARE(text(snapshot, "judgmentDesignName"), QStringLiteral("Settings"));
        QCOMPARE(text(snapshot, "judgmentStepLine"), QStringLiteral("1 OF 5 \u00B7 INTENT"));
        QVERIFY(m_store->isWorkspaceOpen());
    }

    // A judgment of a chosen design asked for as the page opens (the window selects the page,
    // then asks) judges that design, not the first one the hub would offer.
    void aChosenDesignIsJudgedWhenThePageOpens()
    {
        PageSnapshot snapshot(QStringLiteral("judgment_ui"));
        QVERIFY2(loadPage(snapshot, "DesignJudgmentView"), qPrintable(snapshot.failure()));
        QVERIFY(m_store->isLoading());
        m_store->startJudgment(JudgmentFixtures::id(0xD2), QStringLiteral("sample_detail"));
        QTRY_VERIFY(m_store->hasDraft() && !m_store->isWorking() && !m_store->isLoading());
        QCOMPARE(m_store->draft()->design.name, QStringLiteral("Settings"));
        QCOMPARE(m_store->draft()->source, QStringLiteral("sample_detail"));
        QVERIFY(m_store->isWorkspaceOpen());
        QTRY_COMPARE(text(snapshot, "judgmentDesignName"), QStringLiteral("Settings"));
    }

    void historyTabSearchesAndOpensTheDetail()
    {
        PageSnapshot snapshot(QStringLiteral("judgment_ui"));
        m_store->setSelectedTab(1); // opening on the history tab only loads
        QVERIFY2(loadPage(snapshot, "DesignJudgmentView"), qPrintable(snapshot.failure()));
        QTRY_VERIFY(!m_store->isLoading() && m_store->history().size() == 2);
        QVERIFY(!m_store->isWorkspaceOpen());
        QCOMPARE(text(snapshot, "judgmentHubSubtitle"), QStringLiteral("Your past judgments"));
        QVERIFY2(snapshot.write("DesignJudgmentView", "history"), qPrintable(snapshot.failure()));

        snapshot.root()->setProperty("search", QStringLiteral("zebra"));
        QTRY_VERIFY(snapshot.item("judgmentHistoryNoMatch")->isVisible());
        QCOMPARE(snapshot.item("judgmentHistoryNoMatch")->property("title").toString(),
                 QStringLiteral("No Results for \u201Czebra\u201D"));
        QCOMPARE(snapshot.item("judgmentHistoryNoMatch")->property("message").toString(),
                 QStringLiteral("Check the spelling or try a new search."));
        QVERIFY2(snapshot.write("DesignJudgmentView", "history-no-match"), qPrintable(snapshot.failure()));

        snapshot.root()->setProperty("search", QStringLiteral("cafe"));
        QTRY_VERIFY(snapshot.item("judgmentHistoryRow"));
        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, centreOf(snapshot.item("judgmentHistoryRow")));
        QTRY_VERIFY(snapshot.item("judgmentCopyPrompt") && snapshot.item("judgmentCopyPrompt")->isVisible());
        QCOMPARE(text(snapshot, "judgmentCopyPrompt"), QStringLiteral("Copy AI prompt"));
        // The body keeps the sheet's margin on both sides.
        QCOMPARE(marginsInSheet(snapshot.item("judgmentDetailBody")), std::make_pair(20.0, 20.0));
        QVERIFY2(snapshot.write("JudgmentDetailView", "completed"), qPrintable(snapshot.failure()));
    }

    void settingsSheetShowsTheStoredChoices()
    {
        PageSnapshot snapshot(QStringLiteral("judgment_ui"));
        m_store->setSelectedTab(1);
        QVERIFY2(loadPage(snapshot, "DesignJudgmentView"), qPrintable(snapshot.failure()));
        QTRY_VERIFY(m_store->hasSettings() && !m_store->isLoading());
        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, centreOf(snapshot.item("judgmentHubSettings")));
        QTRY_VERIFY(snapshot.item("judgmentSettingsSave"));
        QCOMPARE(marginsInSheet(snapshot.item("judgmentSettingsBody")), std::make_pair(20.0, 20.0));
        // The kit's switches: on is the accent-filled track.
        const auto track = [&](const char *name) {
            QQuickItem *toggle = snapshot.item(QString::fromLatin1(name));
            QQuickItem *drawn = toggle ? toggle->findChild<QQuickItem *>(QStringLiteral("switchTrack")) : nullptr;
            return drawn ? drawn->property("color").value<QColor>() : QColor();
        };
        QCOMPARE(track("judgmentKeepHistorySwitch"), QColor(0x45, 0x87, 0xec));
        QCOMPARE(track("judgmentImproveVorlaSwitch"), QColor(0x2f, 0x2f, 0x2f));
        QVERIFY2(snapshot.write("JudgmentSettingsView", "default"), qPrintable(snapshot.failure()));
    }

    void switchedOffAccountSeesNoTabs()
    {
        PageSnapshot snapshot(QStringLiteral("judgment_ui"));
        m_backend->settings["interviews_enabled"] = false;
        QVERIFY2(loadPage(snapshot, "DesignJudgmentView"), qPrintable(snapshot.failure()));
        QTRY_VERIFY(snapshot.item("judgmentHubUnavailable") && snapshot.item("judgmentHubUnavailable")->isVisible());
        m_backend->settings["interviews_enabled"] = true;
        QVERIFY(!snapshot.item("judgmentDraftCard")->isVisible());
        QVERIFY(snapshot.item("judgmentHubSettings")->property("isEnabled").toBool());
        QVERIFY2(snapshot.write("DesignJudgmentView", "unavailable"), qPrintable(snapshot.failure()));
    }

    // Settings that cannot be read leave the page on the load error, with neither tabs nor the
    // switched-off notice.
    void failedLoadShowsTheLoadError()
    {
        PageSnapshot snapshot(QStringLiteral("judgment_ui"));
        m_backend->settingsFail = true;
        QVERIFY2(loadPage(snapshot, "DesignJudgmentView"), qPrintable(snapshot.failure()));
        QTRY_VERIFY(snapshot.item("judgmentHubLoadError") && snapshot.item("judgmentHubLoadError")->isVisible());
        QVERIFY(!snapshot.item("judgmentHubUnavailable")->isVisible());
        QVERIFY(!snapshot.item("judgmentDraftCard")->isVisible());
        QVERIFY2(snapshot.write("DesignJudgmentView", "load-failed"), qPrintable(snapshot.failure()));
    }

    // Each load is known by design and attempt: a late answer for an earlier design is dropped,
    // and "Retry image" downloads again.
    void canvasShowsOnlyTheLatestLoad()
    {
        PageSnapshot snapshot(QStringLiteral("judgment_ui"));
        const QString base = m_backend->f.fake.url().toString();
        QVERIFY2(snapshot.load(QStringLiteral("Vorla.JudgmentUi"), QStringLiteral("JudgmentCanvasImage"),
                               {{"designID", "d1"}, {"url", QUrl(base + "/slow.png")}, {"width", 100}, {"height", 50}}, {120, 60}),
                 qPrintable(snapshot.failure()));
        QObject *picture = snapshot.root();
        QTRY_COMPARE(m_backend->f.fake.heldCount(), 1);
        QCOMPARE(picture->property("loadKey").toString(), QStringLiteral("d1-0"));
        picture->setProperty("designID", QStringLiteral("d2"));
        picture->setProperty("url", QUrl(base + "/fast.png"));
        QTRY_VERIFY(picture->property("ready").toBool());
        QCOMPARE(picture->property("imageSize").toSize(), QSize(100, 50));
        ScriptedResponse late = ScriptedResponse::empty(200);
        late.body = TestImages::png(QImage(300, 50, QImage::Format_RGB32));
        m_backend->f.fake.answerHeld(late.withHeader("Content-Type", "image/png"));
        QVERIFY(BackendRoundTrip::roundTrip(StorageImageLoader::shared().findChild<QNetworkAccessManager *>(),
                                            m_backend->f.fake.url()));
        PendingWork::finish(); // the late picture would be decoded off the GUI thread
        QCOMPARE(picture->property("imageSize").toSize(), QSize(100, 50));
        QCOMPARE(picture->property("loadKey").toString(), QStringLiteral("d2-0"));

        picture->setProperty("designID", QStringLiteral("d3"));
        picture->setProperty("url", QUrl(base + "/missing.png"));
        QTRY_VERIFY(picture->property("failed").toBool());
        QVERIFY(!picture->property("ready").toBool());
        QCOMPARE(picture->property("imageSize").toSize(), QSize(0, 0)); // never another design's picture
        const qsizetype asked = m_backend->f.fake.requestsTo("GET", "/missing.png").size();
        picture->setProperty("attempt", 1);
        QCOMPARE(picture->property("loadKey").toString(), QStringLiteral("d3-1"));
        QTRY_COMPARE(m_backend->f.fake.requestsTo("GET", "/missing.png").size(), asked + 1);
        QTRY_VERIFY(picture->property("failed").toBool());
    }

    void annotatedPreviewIsReadOnly()
    {
        PageSnapshot snapshot(QStringLiteral("judgment_ui"));
        const QVariantList pins{QVariantMap{{"id", "p1"}, {"x", 0.25}, {"y", 0.5}}, QVariantMap{{"id", "p2"}, {"x", 0.75}, {"y", 0.5}}};
        QVERIFY2(snapshot.load(QStringLiteral("Vorla.JudgmentUi"), QStringLiteral("JudgmentAnnotatedPreview"),
                               {{"designID", "d1"}, {"screenshotPath", "a/b.png"}, {"pins", pins}, {"width", 480}, {"height", 180}},
                               {480, 180}),
                 qPrintable(snapshot.failure()));
        QTRY_VERIFY(snapshot.item("judgmentMarker2"));
        QVERIFY2(snapshot.write("JudgmentAnnotatedPreview", "two-markers"), qPrintable(snapshot.failure()));
    }
};

QTEST_MAIN(TestJudgmentViews)
#include "tst_judgmentviews.moc"
