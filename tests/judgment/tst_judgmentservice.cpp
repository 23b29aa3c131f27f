#include "JudgmentFixtures.h"
#include "JudgmentService.h"
#include "LibraryTestFixture.h"
#include "JudgmentRows.h"
#include "UuidText.h"

using namespace LibraryTest;

namespace {

const QString profilesPath = QStringLiteral("/rest/v1/profiles");
const QString interviewsPath = QStringLiteral("/rest/v1/vorla_interviews");
const QString turnsPath = QStringLiteral("/rest/v1/vorla_interview_turns");
const QString samplesPath = QStringLiteral("/rest/v1/samples");
const QString followupPath = QStringLiteral("/functions/v1/vorla-interview-followup");
const QString summarizePath = QStringLiteral("/functions/v1/vorla-interview-summarize");
const QString recordColumns = QStringLiteral("id,user_id");
const QString turnColumns = QStringLiteral("id,interview_id,user_id,turn_index,turn_role,ai_prompt_text,user_text,evidence_regions");

using Settings = std::expected<JudgmentSettings, JudgmentService::Failure>;
template<typename T>
using Result = JudgmentService::Result<T>;

// An interview row of the fixture draft's judgment (of user A) with `status`.
QJsonObject interviewRow(const QString &status, const QUuid &judgment = JudgmentFixtures::id(0xA0))
{
    return {{"id", UuidText::lower(judgment)}, {"user_id", userA}, {"status", status},
            {"started_at", "2026-01-01T10:00:00+00:00"}, {"client_platform", "macos"}};
}

// The rows the backend gives back for turn rows as sent.
QJsonArray echoed(const QJsonArray &sent)
{
    QJsonArray rows;
    for (const QJsonValue &row : sent) {
        QJsonObject back;
        for (const char *key : {"id", "interview_id", "user_id", "turn_index", "turn_role", "ai_prompt_text", "user_text",
                                "evidence_regions"})
            back.insert(key, row.toObject().value(key));
        rows.append(back);
    }
    return rows;
}

// Answers turn upserts with what was sent, as the backend does.
void echoTurnWrites(FakeBackend &fake)
{
    fake.setHandler([](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
        if (r.method == "POST" && r.path == turnsPath) {
            const QJsonValue body = r.json();
            return ScriptedResponse::json(echoed(body.isArray() ? body.toArray() : QJsonArray{body}), 201);
        }
        return ScriptedResponse::error(404, QStringLiteral("PGRST"), QStringLiteral("no route"));
    });
}

QJsonObject settingsRow(bool enabled)
{
    return {{"interviews_enabled", enabled}, {"interviews_save_archive", true}, {"interviews_allow_training", false},
            {"interviews_mcp_summaries", false}, {"interviews_mcp_transcripts", false}};
}

QJsonObject sampleRow(int n, bool withImage = true)
{
    QJsonObject row{{"id", uuid(n)}, {"name", QStringLiteral("Design %1").arg(n)}};
    if (withImage)
        row.insert("screenshot_path", QStringLiteral("p/%1.png").arg(n));
    return row;
}

// The paths and methods of the requests, in order ("GET vorla_interviews").
QStringList trail(const QList<RecordedRequest> &requests)
{
    QStringList out;
    for (const RecordedRequest &r : requests)
        out.append(r.method + QLatin1Char(' ') + r.path.section(QLatin1Char('/'), -1));
    return out;
}

template<typename T>
bool failedWith(const Result<T> &result, JudgmentServiceError error)
{
    return !result && JudgmentService::serviceError(result.error()) == error;
}

} // namespace

Q_DECLARE_METATYPE(ScriptedResponse)

class TestJudgmentService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsTheAccountsSwitches()
    {
        Fixture f;
        f.fake.on("GET", profilesPath,
                  ScriptedResponse::json(QJsonObject{{"interviews_enabled", true}, {"interviews_save_archive", QJsonValue::Null},
                                                     {"interviews_mcp_summaries", true}}));
        JudgmentService service(*f.client, recordColumns);
        const Settings got = await(service.fetchSettings());
        QVERIFY(got.has_value());
        JudgmentSettings expected;
        expected.interviewsEnabled = true;
        expected.interviewsMcpSummaries = true;
        QCOMPARE(*got, expected);
        const QList<RecordedRequest> reads = f.fake.requestsTo("GET", profilesPath);
        QCOMPARE(reads.size(), 1);
        QCOMPARE(reads[0].queryItems(),
                 (Items{{"select", "interviews_enabled,interviews_save_archive,interviews_allow_training,"
                                   "interviews_mcp_summaries,interviews_mcp_transcripts"},
                        {"id", "eq." + userA}}));
        QCOMPARE(reads[0].header("Accept"), QByteArray("application/vnd.pgrst.object+json"));
    }

    void failures_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<int>("failure"); // index in JudgmentService::Failure
        QTest::newRow("backend error") << ScriptedResponse::error(500, "XX000", "down") << 1;
        QTest::newRow("switch of another type") << ScriptedResponse::json(QJsonObject{{"interviews_enabled", "yes"}}) << 2;
    }

    void failures()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(int, failure);
        Fixture f;
        f.fake.on("GET", profilesPath, answer);
        JudgmentService service(*f.client, recordColumns);
        const Settings got = await(service.fetchSettings());
        QVERIFY(!got.has_value());
        QCOMPARE(int(got.error().index()), failure);
    }

    void signedOutSendsNothing()
    {
        Fixture f(false);
        JudgmentService service(*f.client, recordColumns);
        const Settings got = await(service.fetchSettings());
        QVERIFY(!got.has_value());
        QVERIFY(std::holds_alternative<JudgmentService::SignedOut>(got.error()));
        QVERIFY(f.fake.requests().isEmpty());
    }

    void readsTheHistoryInPages()
    {
        Fixture f;
        f.fake.enqueue("GET", interviewsPath, ScriptedResponse::json(rows(500, [](int i) {
            return interviewRow(QStringLiteral("completed"), QUuid(uuid(i)));
        })));
        f.fake.on("GET", interviewsPath, ScriptedResponse::json(QJsonArray{interviewRow(QStringLiteral("processing"))}));
        JudgmentService service(*f.client, JudgmentService::defaultRecordColumns);
        const Result<QList<JudgmentRecord>> got = await(service.fetchHistory());
        QVERIFY(got.has_value());
        QCOMPARE(got->size(), 501);
        QCOMPARE(got->last().status, QStringLiteral("processing"));
        const QList<RecordedRequest> reads = f.fake.requestsTo("GET", interviewsPath);
        QCOMPARE(reads.size(), 2);
        const Items common{{"select", JudgmentService::defaultRecordColumns},
                           {"user_id", "eq." + userA},
                           {"status", "in.(completed,processing,failed)"},
                           {"or", "(consent_snapshot->>save_archive.neq.false,consent_snapshot->>save_archive.is.null)"},
                           {"order", "started_at.desc.nullslast,id.asc.nullslast"}};
        QCOMPARE(reads[0].queryItems(), (common + Items{{"offset", "0"}, {"limit", "500"}}));
        QCOMPARE(reads[1].queryItems(), (common + Items{{"offset", "500"}, {"limit", "500"}}));
    }

    void aBadRowFailsTheWholeHistory()
    {
        Fixture f;
        QJsonObject bad = interviewRow(QStringLiteral("completed"));
        bad.insert("verdict", "meh");
        f.fake.on("GET", interviewsPath, ScriptedResponse::json(QJsonArray{interviewRow(QStringLiteral("completed")), bad}));
        JudgmentService service(*f.client, JudgmentService::defaultRecordColumns);
        const Result<QList<JudgmentRecord>> got = await(service.fetchHistory());
        QVERIFY(!got && std::holds_alternative<DecodingError>(got.error()));
    }

    void offersTwelveUnjudgedDesigns()
    {
        Fixture f;
        f.fake.enqueue("GET", interviewsPath, ScriptedResponse::json(QJsonArray{
            QJsonObject{{"sample_id", uuid(1)}}, QJsonObject{{"sample_id", QJsonValue::Null}}, QJsonObject{{"sample_id", uuid(2)}}}));
        // First page: 3 designs (judged ones and rows without an image left out), second: 11.
        f.fake.enqueue("GET", samplesPath, ScriptedResponse::json(rows(50, [](int i) { return sampleRow(i, i < 5); })));
        f.fake.enqueue("GET", samplesPath, ScriptedResponse::json(rows(50, [](int i) { return sampleRow(100 + i, i < 11); })));
        JudgmentService service(*f.client, JudgmentService::defaultRecordColumns);
        const Result<QList<JudgmentDesign>> got = await(service.fetchDesigns());
        QVERIFY(got.has_value());
        QStringList names;
        for (const JudgmentDesign &design : *got)
            names.append(design.name);
        QCOMPARE(names, (QStringList{"Design 0", "Design 3", "Design 4", "Design 100", "Design 101", "Design 102", "Design 103",
                                     "Design 104", "Design 105", "Design 106", "Design 107", "Design 108"}));
        const QList<RecordedRequest> judged = f.fake.requestsTo("GET", interviewsPath);
        QCOMPARE(judged.size(), 1);
        QCOMPARE(judged[0].queryItems(), (Items{{"select", "sample_id"}, {"user_id", "eq." + userA}, {"status", "in.(completed,skipped)"},
                                               {"order", "id.asc.nullslast"}, {"offset", "0"}, {"limit", "500"}}));
        const QList<RecordedRequest> pages = f.fake.requestsTo("GET", samplesPath);
        QCOMPARE(pages.size(), 2);
        const Items common{{"select", "id,name,screenshot_path,category_name,platform"}, {"is_archived", "eq.false"},
                           {"or", "(is_public.eq.true,user_id.eq." + userA + ")"}, {"order", "created_at.desc.nullslast,id.asc.nullslast"}};
        QCOMPARE(pages[0].queryItems(), (common + Items{{"offset", "0"}, {"limit", "50"}}));
        QCOMPARE(pages[1].queryItems(), (common + Items{{"offset", "50"}, {"limit", "50"}}));
    }

    void oneDesignMustStillBeThere()
    {
        Fixture f;
        f.fake.enqueue("GET", samplesPath, ScriptedResponse::json(QJsonArray{}));
        f.fake.enqueue("GET", samplesPath, ScriptedResponse::json(QJsonArray{sampleRow(7, false)}));
        f.fake.enqueue("GET", samplesPath, ScriptedResponse::json(QJsonArray{sampleRow(7)}));
        JudgmentService service(*f.client, JudgmentService::defaultRecordColumns);
        QVERIFY(failedWith(await(service.fetchDesign(QUuid(uuid(7)))), JudgmentServiceError::unavailable));
        QVERIFY(failedWith(await(service.fetchDesign(QUuid(uuid(7)))), JudgmentServiceError::unavailable));
        const Result<JudgmentDesign> design = await(service.fetchDesign(QUuid(uuid(7))));
        QVERIFY(design.has_value());
        QCOMPARE(design->screenshotPath, QStringLiteral("p/7.png"));
        QCOMPARE(f.fake.requestsTo("GET", samplesPath)[0].queryItems(),
                 (Items{{"select", "id,name,screenshot_path,category_name,platform"}, {"id", "eq." + uuid(7)}, {"is_archived", "eq.false"},
                        {"or", "(is_public.eq.true,user_id.eq." + userA + ")"}, {"limit", "1"}}));
    }

    void savesSettingsAndReadsThemBack()
    {
        Fixture f;
        f.fake.on("PATCH", profilesPath, ScriptedResponse::json(QJsonArray{QJsonObject{{"id", userA}}}));
        f.fake.enqueue("GET", profilesPath, ScriptedResponse::json(settingsRow(true)));
        JudgmentService service(*f.client, JudgmentService::defaultRecordColumns);
        JudgmentSettings wanted;
        wanted.interviewsSaveArchive = true; // "enabled" off here, on at the backend: not compared
        const Settings saved = await(service.saveSettings(wanted));
        QVERIFY(saved.has_value());
        QVERIFY(saved->interviewsEnabled);
        const RecordedRequest patch = f.fake.requestsTo("PATCH", profilesPath).first();
        QCOMPARE(patch.queryItems(), (Items{{"id", "eq." + userA}, {"select", "id"}}));
        VORLA_COMPARE_JSON(patch.json(), JsonAssert::parse(R"({"interviews_save_archive":true,"interviews_allow_training":false,
            "interviews_mcp_summaries":false,"interviews_mcp_transcripts":false})"));

        // The backend kept an old value of one switch.
        f.fake.enqueue("GET", profilesPath, ScriptedResponse::json(settingsRow(true)));
        wanted.interviewsMcpTranscripts = true;
        QVERIFY(failedWith(await(service.saveSettings(wanted)), JudgmentServiceError::notConfirmed));
    }

    void createsTheInterviewOnceEvenWhenTheReplyIsLost()
    {
        Fixture f;
        echoTurnWrites(f.fake);
        f.fake.enqueue("GET", interviewsPath, ScriptedResponse::json(QJsonArray{}));
        f.fake.on("GET", profilesPath, ScriptedResponse::json(settingsRow(true)));
        f.fake.on("GET", samplesPath, ScriptedResponse::json(QJsonArray{sampleRow(0xD1)}));
        f.fake.on("POST", interviewsPath, ScriptedResponse::dropped());
        f.fake.enqueue("GET", interviewsPath, ScriptedResponse::json(QJsonArray{interviewRow(QStringLiteral("in_progress"))}));
        JudgmentService service(*f.client, JudgmentService::defaultRecordColumns);
        JudgmentDraft draft = JudgmentFixtures::finishedDraft();
        draft.userID = QUuid(userA);
        const Result<void> saved = await(service.saveAnswerTurn(draft, 0));
        QVERIFY2(saved.has_value(), "the re-read finds the row");
        QCOMPARE(trail(f.fake.requests()), (QStringList{"GET vorla_interviews", "GET profiles", "GET samples", "POST vorla_interviews",
                                                        "GET vorla_interviews", "POST vorla_interview_turns"}));
        const RecordedRequest insert = f.fake.requestsTo("POST", interviewsPath).first();
        QVERIFY(insert.queryItems().isEmpty());
        QVERIFY(!insert.hasHeader("Prefer"));
        QCOMPARE(insert.json().toObject().size(), 15);
        const RecordedRequest turn = f.fake.requestsTo("POST", turnsPath).first();
        QCOMPARE(turn.queryItems(), (Items{{"on_conflict", "id"}, {"select", turnColumns}}));
        QCOMPARE(turn.header("Prefer"), QByteArray("resolution=merge-duplicates,return=representation"));

        // The reply lost and no row behind it: the insert's own failure.
        f.fake.takeRequests();
        f.fake.enqueue("GET", interviewsPath, ScriptedResponse::json(QJsonArray{}));
        f.fake.enqueue("GET", interviewsPath, ScriptedResponse::json(QJsonArray{}));
        const Result<void> lost = await(service.saveAnswerTurn(draft, 0));
        QVERIFY(!lost && std::holds_alternative<BackendError>(lost.error()));
        QCOMPARE(f.fake.requestsTo("POST", turnsPath).size(), 0);
    }

    void refusesBeforeWriting_data()
    {
        QTest::addColumn<QString>("status");   // of the existing interview; empty: none
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("error");
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("index past the answers") << QString() << true << 4 << int(JudgmentServiceError::incomplete) << QStringList{};
        QTest::newRow("switched off") << QString() << false << 0 << int(JudgmentServiceError::disabled)
                                      << QStringList{"GET vorla_interviews", "GET profiles"};
        QTest::newRow("already completed") << "completed" << true << 0 << int(JudgmentServiceError::completed)
                                           << QStringList{"GET vorla_interviews"};
    }

    void refusesBeforeWriting()
    {
        QFETCH(QString, status);
        QFETCH(bool, enabled);
        QFETCH(int, index);
        QFETCH(int, error);
        QFETCH(QStringList, requests);
        Fixture f;
        f.fake.on("GET", interviewsPath,
                  ScriptedResponse::json(status.isEmpty() ? QJsonArray{} : QJsonArray{interviewRow(status)}));
        f.fake.on("GET", profilesPath, ScriptedResponse::json(settingsRow(enabled)));
        JudgmentService service(*f.client, JudgmentService::defaultRecordColumns);
        JudgmentDraft draft = JudgmentFixtures::finishedDraft();
        draft.userID = QUuid(userA);
        QVERIFY(failedWith(await(service.saveAnswerTurn(draft, index)), JudgmentServiceError(error)));
        QCOMPARE(trail(f.fake.requests()), requests);
    }

    void anAnswerMustComeBackAsSent()
    {
        Fixture f;
        f.fake.on("GET", interviewsPath, ScriptedResponse::json(QJsonArray{interviewRow(QStringLiteral("in_progress"))}));
        JudgmentDraft draft = JudgmentFixtures::finishedDraft();
        draft.userID = QUuid(userA);
        QJsonObject back = echoed({JudgmentRows::answerTurn(draft, 1, QDateTime::currentDateTimeUtc())})[0].toObject();
        back.insert("user_text", "Clear total "); // one space more
        f.fake.on("POST", turnsPath, ScriptedResponse::json(QJsonArray{back}, 201));
        JudgmentService service(*f.client, JudgmentService::defaultRecordColumns);
        QVERIFY(failedWith(await(service.saveAnswerTurn(draft, 1)), JudgmentServiceError::notConfirmed));
        // No profiles or samples read for an interview that exists.
        QCOMPARE(trail(f.fake.requests()), (QStringList{"GET vorla_interviews", "POST vorla_interview_turns"}));
    }

    void asksForAFollowupWithoutWriting()
    {
        Fixture f;
        f.fake.on("POST", followupPath,
                  ScriptedResponse::json(QJsonObject{{"should_followup", true}, {"followup_text", " Which one? "}, {"model", "m1"}}));
        JudgmentService service(*f.client, JudgmentService::defaultRecordColumns);
        JudgmentDraft draft = JudgmentFixtures::finishedDraft();
        draft.userID = QUuid(userA);
        const Result<std::optional<JudgmentFollowupQuestion>> asked = await(service.requestFollowup(draft, 2));
        QVERIFY(asked.has_value() && asked->has_value());
        QVERIFY(**asked == (JudgmentFollowupQuestion{QStringLiteral("Which one?"), QStringLiteral("m1")}));
        QCOMPARE(trail(f.fake.requests()), QStringList{"POST vorla-interview-followup"});
        QCOMPARE(f.fake.requests()[0].json().toObject().value("prior_turns").toArray().size(), 2);
    }

    void finishesWithOneBatchAndTheVerdict()
    {
        Fixture f;
        echoTurnWrites(f.fake);
        // Looked up by the finish, by the interview check, by the summary, then read back done.
        for (const char *status : {"in_progress", "in_progress", "processing", "completed"})
            f.fake.enqueue("GET", interviewsPath, ScriptedResponse::json(QJsonArray{interviewRow(QString::fromLatin1(status))}));
        f.fake.on("PATCH", interviewsPath, ScriptedResponse::json(QJsonArray{QJsonObject{{"id", "x"}}}));
        f.fake.on("POST", summarizePath, ScriptedResponse::json(QJsonObject{{"ok", true}}));
        JudgmentDraft draft = twoFollowupDraft();
        JudgmentService service(*f.client, JudgmentService::defaultRecordColumns);
        const Result<JudgmentRecord> finished = await(service.submitJudgment(draft));
        QVERIFY(finished.has_value());
        QCOMPARE(finished->status, QStringLiteral("completed"));
        QCOMPARE(trail(f.fake.requests()), (QStringList{"GET vorla_interviews", "GET vorla_interviews", "POST vorla_interview_turns",
                                                        "PATCH vorla_interviews", "GET vorla_interviews",
                                                        "POST vorla-interview-summarize", "GET vorla_interviews"}));
        const RecordedRequest batch = f.fake.requestsTo("POST", turnsPath).first();
        QCOMPARE(batch.queryItems(),
                 (Items{{"on_conflict", "id"},
                        {"columns", "\"ai_prompt_text\",\"evidence_regions\",\"id\",\"input_method\",\"interview_id\","
                                    "\"prompt_template_id\",\"prompt_template_version\",\"turn_index\",\"turn_role\","
                                    "\"user_ended_at\",\"user_id\",\"user_started_at\",\"user_text\",\"followup_model\""},
                        {"select", turnColumns}}));
        QCOMPARE(batch.header("Prefer"), QByteArray("resolution=merge-duplicates,return=representation"));
        const QJsonArray rows = batch.json().toArray();
        QList<int> sizes;
        QStringList roles;
        for (const QJsonValue &row : rows) {
            sizes.append(int(row.toObject().size()));
            roles.append(row.toObject().value("turn_role").toString() + QString::number(row.toObject().value("turn_index").toInt()));
        }
        QCOMPARE(sizes, (QList<int>{13, 13, 13, 13, 12, 11, 10}));
        QCOMPARE(roles, (QStringList{"intent0", "positive1", "counterfactual2", "restraint3", "followup4", "followup5", "verdict6"}));
        const RecordedRequest verdict = f.fake.requestsTo("PATCH", interviewsPath).first();
        QCOMPARE(verdict.queryItems(), (Items{{"id", "eq." + UuidText::upper(draft.id)}, {"user_id", "eq." + userA},
                                              {"status", "neq.completed"}, {"select", "id"}}));
        VORLA_COMPARE_JSON(verdict.json(), JsonAssert::parse(R"({"verdict":"ship_with_tweaks","verdict_note":"Fix nav",
            "duration_ms":90000,"status":"processing"})"));
        VORLA_COMPARE_JSON(f.fake.requestsTo("POST", summarizePath).first().json(),
                           JsonAssert::parse(R"({"interview_id":"3F2504E0-4F89-11D3-9A0C-0000000000A0"})"));
    }

    void aFinishIsConfirmedOrFails_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("error"); // -1: succeeds
        QTest::addColumn<int>("patches");
        QTest::newRow("a turn missing from the reply") << "missing turn" << int(JudgmentServiceError::notConfirmed) << 0;
        QTest::newRow("an extra turn in the reply") << "extra turn" << int(JudgmentServiceError::notConfirmed) << 0;
        QTest::newRow("still processing after the summary") << "processing" << int(JudgmentServiceError::notConfirmed) << 1;
        QTest::newRow("nothing to summarise") << "empty" << int(JudgmentServiceError::incomplete) << 1;
        QTest::newRow("nothing to summarise but completed") << "empty completed" << -1 << 1;
        QTest::newRow("summary lost but completed") << "summary dropped completed" << -1 << 1;
        QTest::newRow("already completed: nothing written") << "completed first" << -1 << 0;
        QTest::newRow("not finished") << "no verdict" << int(JudgmentServiceError::incomplete) << 0;
    }

    void aFinishIsConfirmedOrFails()
    {
        QFETCH(QString, fault);
        QFETCH(int, error);
        QFETCH(int, patches);
        Fixture f;
        JudgmentDraft draft = twoFollowupDraft();
        if (fault == QLatin1String("no verdict"))
            draft.verdict.reset();
        const bool completedFirst = fault == QLatin1String("completed first");
        const bool endsCompleted = fault.endsWith(QLatin1String(" completed"));
        for (const char *status : {"in_progress", "in_progress", "processing"})
            f.fake.enqueue("GET", interviewsPath,
                           ScriptedResponse::json(QJsonArray{interviewRow(completedFirst ? QStringLiteral("completed") : QString::fromLatin1(status))}));
        f.fake.enqueue("GET", interviewsPath,
                       ScriptedResponse::json(QJsonArray{interviewRow(endsCompleted ? QStringLiteral("completed") : QStringLiteral("processing"))}));
        f.fake.setHandler([fault](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            QJsonArray back = echoed(r.json().toArray());
            if (fault == QLatin1String("missing turn"))
                back.removeAt(5);
            if (fault == QLatin1String("extra turn")) {
                QJsonObject extra = back.first().toObject();
                extra.insert("id", uuid(99));
                back.append(extra);
            }
            return ScriptedResponse::json(back, 201);
        });
        f.fake.on("PATCH", interviewsPath, ScriptedResponse::json(QJsonArray{}));
        if (fault.startsWith(QLatin1String("summary dropped")))
            f.fake.on("POST", summarizePath, ScriptedResponse::dropped());
        else
            f.fake.on("POST", summarizePath, ScriptedResponse::json(QJsonObject{{"empty", fault.startsWith(QLatin1String("empty"))}}));
        JudgmentService service(*f.client, JudgmentService::defaultRecordColumns);
        const Result<JudgmentRecord> finished = await(service.submitJudgment(draft));
        if (error < 0)
            QVERIFY(finished.has_value() && finished->isCompleted());
        else
            QVERIFY(failedWith(finished, JudgmentServiceError(error)));
        QCOMPARE(f.fake.requestsTo("PATCH", interviewsPath).size(), patches);
        if (completedFirst)
            QCOMPARE(trail(f.fake.requests()), QStringList{"GET vorla_interviews"});
    }

    void deletesAndConfirms()
    {
        Fixture f;
        f.fake.on("DELETE", interviewsPath, ScriptedResponse::json(QJsonArray{}));
        f.fake.enqueue("GET", interviewsPath, ScriptedResponse::json(QJsonArray{}));
        f.fake.enqueue("GET", interviewsPath, ScriptedResponse::json(QJsonArray{interviewRow(QStringLiteral("completed"))}));
        JudgmentService service(*f.client, JudgmentService::defaultRecordColumns);
        const QUuid judgment = JudgmentFixtures::id(0xA0);
        QVERIFY(await(service.deleteJudgment(judgment)).has_value());
        QCOMPARE(f.fake.requestsTo("DELETE", interviewsPath).first().queryItems(),
                 (Items{{"id", "eq." + UuidText::upper(judgment)}, {"user_id", "eq." + userA}, {"select", "id"}}));
        QCOMPARE(f.fake.requestsTo("GET", interviewsPath).first().queryItems(),
                 (Items{{"select", JudgmentService::defaultRecordColumns}, {"id", "eq." + UuidText::upper(judgment)},
                        {"user_id", "eq." + userA}, {"limit", "1"}}));
        // The backend refused silently: the row is still there.
        QVERIFY(failedWith(await(service.deleteJudgment(judgment)), JudgmentServiceError::notConfirmed));
    }

    void readsTheTurnsInOrder()
    {
        Fixture f;
        JudgmentDraft draft = JudgmentFixtures::finishedDraft();
        draft.userID = QUuid(userA);
        f.fake.on("GET", turnsPath, ScriptedResponse::json(echoed({JudgmentRows::answerTurn(draft, 0, QDateTime::currentDateTimeUtc()),
                                                                   JudgmentRows::verdictTurn(draft)})));
        JudgmentService service(*f.client, JudgmentService::defaultRecordColumns);
        const Result<QList<JudgmentSavedTurn>> turns = await(service.fetchTurns(draft.id));
        QVERIFY(turns.has_value());
        QCOMPARE(turns->size(), 2);
        QCOMPARE(turns->last().userText, QStringLiteral("Ship with tweaks"));
        QVERIFY(!turns->first().evidenceRegions);
        QCOMPARE(f.fake.requestsTo("GET", turnsPath).first().queryItems(),
                 (Items{{"select", turnColumns}, {"interview_id", "eq." + UuidText::upper(draft.id)}, {"user_id", "eq." + userA},
                        {"order", "turn_index.asc.nullslast,id.asc.nullslast"}}));
    }

    void anotherAccountsJudgmentIsNotRead()
    {
        Fixture f;
        JudgmentService service(*f.client, JudgmentService::defaultRecordColumns);
        const Result<std::optional<JudgmentRecord>> read = await(service.fetchJudgment(JudgmentFixtures::id(0xA0), QUuid(userB)));
        QVERIFY(!read && std::holds_alternative<JudgmentService::SignedOut>(read.error()));
        QVERIFY(f.fake.requests().isEmpty());
    }

    void signingOutMidCallEndsSignedOut()
    {
        Fixture f;
        f.holdRequestsTo(interviewsPath);
        JudgmentService service(*f.client, JudgmentService::defaultRecordColumns);
        std::optional<Result<QList<JudgmentRecord>>> got;
        auto run = [&]() -> QCoro::Task<> { got = co_await service.fetchHistory(); };
        run();
        QVERIFY(f.fake.waitForRequests(1));
        f.signOut();
        f.fake.answerHeld(ScriptedResponse::json(QJsonArray{interviewRow(QStringLiteral("completed"))}));
        QTRY_VERIFY(got.has_value());
        QVERIFY(!*got && std::holds_alternative<JudgmentService::SignedOut>(got->error()));
    }

    void cancellingEndsInCancelled()
    {
        Fixture f;
        f.holdRequestsTo(interviewsPath);
        JudgmentService service(*f.client, JudgmentService::defaultRecordColumns);
        const CancelToken cancel = CancelToken::create();
        std::optional<Result<QList<JudgmentRecord>>> got;
        auto run = [&]() -> QCoro::Task<> { got = co_await service.fetchHistory(cancel); };
        run();
        QVERIFY(f.fake.waitForRequests(1));
        cancel.cancel();
        QTRY_VERIFY(got.has_value());
        QVERIFY(!*got && JudgmentService::isCancelled(got->error()));
        QVERIFY(!JudgmentService::serviceError(got->error()));
    }

private:
    // A finished draft of user A with two follow-ups (one with a model), submitted 90 s in.
    static JudgmentDraft twoFollowupDraft()
    {
        JudgmentDraft draft = JudgmentFixtures::finishedDraft();
        draft.userID = QUuid(userA);
        draft.verdictNote = QStringLiteral("Fix nav");
        draft.submittedAt = JudgmentFixtures::at(190);
        draft.step = 0;
        draft.addFollowup(QStringLiteral("Which?"), QStringLiteral("m1"), JudgmentFixtures::at(120));
        draft.setPendingFollowupAnswer(QStringLiteral("The total"));
        draft.pendingFollowupID.reset();
        draft.step = 2;
        draft.addFollowup(QStringLiteral("Why?"), std::nullopt, JudgmentFixtures::at(130));
        draft.pendingFollowupID.reset();
        draft.step = JudgmentDraft::verdictStep;
        return draft;
    }
};

QTEST_GUILESS_MAIN(TestJudgmentService)
#include "tst_judgmentservice.moc"
