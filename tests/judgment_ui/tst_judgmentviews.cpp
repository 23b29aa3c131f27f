// The judgment screens drawn offscreen against a store on a fake backend: the hub's states, a
// judgment worked through by keyboard and mouse to the completion screen (with a follow-up and
// the verdict), the history tab, the detail and settings sheets and the annotated preview.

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
        std::shared_ptr<RecordingAnalyticsClient> analytics = std::make_shared<RecordingAnalyticsClient>();

        // The history, or the one judgment a read by id asks for.
        QJsonArray interviews(const RecordedRequest &r) const
        {
            if (!r.query.hasQueryItem("id"))
                return history;
            const QString wanted = r.query.queryItemValue("id").section(QLatin1Char('.'), 1);
            QJsonArray rows;
            for (const QJsonValue &row : history) {
                if (row["id"].toString().compare(wanted, Qt::CaseInsensitive) == 0)
                    rows.append(row);
            }
            return rows;
        }

        Backend()
        {
            Analytics::setClient(analytics);
            f.fake.setHandler([this](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
                if (r.method == "GET" && r.path == profilesPath)
                    return ScriptedResponse::json(settings);
                if (r.method == "PATCH" && r.path == profilesPath)
                    return ScriptedResponse::json(QJsonArray{settings});
                if (r.method == "GET" && r.path == samplesPath)
                    return ScriptedResponse::json(designs);
                if (r.method == "GET" && r.path == interviewsPath)
                    return ScriptedResponse::json(interviews(r));
                if (r.method == "POST" && r.path == interviewsPath)
                    return ScriptedResponse::empty(201);
                if (r.method == "PATCH" && r.path == interviewsPath)
                    return ScriptedResponse::json(QJsonArray{});
                if (r.method == "GET" && r.path == turnsPath)
                    return ScriptedResponse::json(QJsonArray{});
                if (r.method == "POST" && r.path == turnsPath)
                    return ScriptedResponse::json(echoed(r.json()), 201);
                if (r.path == followupPath)
                    return followups.isEmpty() ? ScriptedResponse::json(QJsonObject{{"should_followup", false}}) : followups.takeFirst();
                if (r.path == summarizePath)
                    return ScriptedResponse::json(QJsonObject{});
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
                    image.body = TestImages::png(QImage(288, 180, QImage::Format_RGB32));
                    return image.withHeader("Content-Type", "image/png");
                }
                return ScriptedResponse::error(404, QStringLiteral("PGRST"), QStringLiteral("no route"));
            });
            StorageImageLoader::Environment environment;
            environment.backend = [this] { return f.client.get(); };
            environment.currentUserId = [] { return userA.toLower(); };
            StorageImageLoader::shared().setEnvironment(environment);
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
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    void judgmentWorkedThroughToItsFollowup()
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
        pressPrimary(snapshot);
        QTRY_COMPARE(text(snapshot, "judgmentStepLine"), QStringLiteral("2 OF 5 \u00B7 FOLLOW-UP"));
        QCOMPARE(text(snapshot, "judgmentFollowupQuestion"), QStringLiteral("Which part first?"));
        QCOMPARE(text(snapshot, "judgmentSkipQuestion"), QStringLiteral("Skip question"));
        QVERIFY2(snapshot.write("JudgmentWorkspaceView", "followup"), qPrintable(snapshot.failure()));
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
        QTest::qWait(50);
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
