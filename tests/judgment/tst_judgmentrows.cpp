// The rows, bodies and replies of the judgment service, key by key, and the readings of the
// rows it gets back.

#include "JsonAssert.h"
#include "JudgmentFixtures.h"
#include "JudgmentRecord.h"
#include "JudgmentRows.h"
#include "JudgmentSavedTurn.h"
#include "JudgmentServiceError.h"

#include <QJsonArray>
#include <QTest>

using namespace JudgmentFixtures;

namespace {

QJsonValue json(const char *text)
{
    return JsonAssert::parse(QByteArray(text));
}

QStringList sortedKeys(const QJsonObject &object)
{
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

const QDateTime now = at(1000);

} // namespace

class TestJudgmentRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void interviewRows()
    {
        const JudgmentDraft d = finishedDraft();
        VORLA_COMPARE_JSON(QJsonValue(JudgmentRows::interviewStart(d, QStringLiteral("1.4.0"))), json(R"({
            "id":"3F2504E0-4F89-11D3-9A0C-0000000000A0","user_id":"1A2B3C4D-0000-4000-8000-00000000000A",
            "sample_id":"3F2504E0-4F89-11D3-9A0C-0000000000D1","stimulus_id":"3F2504E0-4F89-11D3-9A0C-0000000000D1",
            "source":"rate","mode":"writing","client_platform":"macos","schema_version":2,"taxonomy_version":1,
            "prompt_template_id":"core.v2","prompt_template_version":2,"app_version":"1.4.0",
            "consent_snapshot":{"allow_training":false,"save_archive":true,"mcp_summaries":true,"mcp_transcripts":false},
            "image_metadata":{"name":"Checkout","screenshot_path":"a/b.png"},"status":"in_progress"})"));
        QCOMPARE(JudgmentRows::interviewStart(d, QString()).value("app_version").toString(), QStringLiteral("unknown"));
        JudgmentDraft noted = d;
        noted.verdictNote = QStringLiteral("  Fix nav ");
        noted.submittedAt = at(190);
        VORLA_COMPARE_JSON(QJsonValue(JudgmentRows::verdictUpdate(noted, now)), json(R"({
            "verdict":"ship_with_tweaks","verdict_note":"  Fix nav ","duration_ms":90000,"status":"processing"})"));
    }

    void answerTurns()
    {
        JudgmentDraft d = finishedDraft();
        d.answers[2].savedAt = at(130);
        d.answers[2].pins = {JudgmentPin{id(0xB1), 0.25, 1}};
        VORLA_COMPARE_JSON(QJsonValue(JudgmentRows::answerTurn(d, 2, now)), json(R"({
            "id":"3F2504E0-4F89-11D3-9A0C-0000000000A3","interview_id":"3F2504E0-4F89-11D3-9A0C-0000000000A0",
            "user_id":"1A2B3C4D-0000-4000-8000-00000000000A","turn_index":2,"turn_role":"counterfactual",
            "ai_prompt_text":"What would you change?","user_text":"Fix nav","input_method":"typed",
            "user_started_at":"2001-01-01T00:01:40Z","user_ended_at":"2001-01-01T00:02:10Z",
            "prompt_template_id":"core.v2","prompt_template_version":2,
            "evidence_regions":[{"id":"3F2504E0-4F89-11D3-9A0C-0000000000B1","x":0.25,"y":1}]})"));
        // Not saved yet: ended now; no pins: null, not an empty list.
        const QJsonObject first = JudgmentRows::answerTurn(d, 0, now);
        QCOMPARE(first.size(), 13);
        QCOMPARE(first.value("user_ended_at").toString(), QStringLiteral("2001-01-01T00:16:40Z"));
        QVERIFY(first.value("evidence_regions").isNull());
        QCOMPARE(first.value("ai_prompt_text").toString(), QStringLiteral("What is this screen trying to do?"));
    }

    void followupAndVerdictTurns()
    {
        JudgmentDraft d = finishedDraft();
        d.step = 0;
        JudgmentFollowup unanswered = *d.addFollowup(QStringLiteral("Which total?"), std::nullopt, at(150));
        unanswered.id = id(0xE1);
        QCOMPARE(sortedKeys(JudgmentRows::followupTurn(d, unanswered)),
                 (QStringList{"ai_prompt_text", "id", "input_method", "interview_id", "prompt_template_id", "prompt_template_version",
                              "turn_index", "turn_role", "user_id", "user_started_at", "user_text"}));
        JudgmentFollowup answered = unanswered;
        answered.answer = QStringLiteral("The one at the bottom");
        answered.answeredAt = at(170);
        answered.model = QStringLiteral("gpt-x");
        VORLA_COMPARE_JSON(QJsonValue(JudgmentRows::followupTurn(d, answered)), json(R"({
            "id":"3F2504E0-4F89-11D3-9A0C-0000000000E1","interview_id":"3F2504E0-4F89-11D3-9A0C-0000000000A0",
            "user_id":"1A2B3C4D-0000-4000-8000-00000000000A","turn_index":4,"turn_role":"followup",
            "ai_prompt_text":"Which total?","user_text":"The one at the bottom","input_method":"typed",
            "user_started_at":"2001-01-01T00:02:30Z","user_ended_at":"2001-01-01T00:02:50Z","followup_model":"gpt-x",
            "prompt_template_id":"core.v2","prompt_template_version":2})"));

        d.pendingFollowupID.reset();
        d.step = 1;
        d.addFollowup(QStringLiteral("And?"), std::nullopt, at(160));
        d.verdictNote = QStringLiteral("Fix nav");
        VORLA_COMPARE_JSON(QJsonValue(JudgmentRows::verdictTurn(d)), json(R"({
            "id":"3F2504E0-4F89-11D3-9A0C-0000000000F0","interview_id":"3F2504E0-4F89-11D3-9A0C-0000000000A0",
            "user_id":"1A2B3C4D-0000-4000-8000-00000000000A","turn_index":6,"turn_role":"verdict",
            "ai_prompt_text":"Would you ship this?","user_text":"Ship with tweaks \u2014 Fix nav","input_method":"typed",
            "prompt_template_id":"core.v2","prompt_template_version":2})"));
        JudgmentDraft plain = finishedDraft();
        plain.verdict = JudgmentVerdict::shipIt;
        QCOMPARE(JudgmentRows::verdictTurn(plain).value("user_text").toString(), QStringLiteral("Ship it"));
        QCOMPARE(JudgmentRows::verdictTurn(plain).value("turn_index").toInt(), 4);
    }

    void followupRequests_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("first prompt") << 0 << QByteArray(R"({"interview_id":"3F2504E0-4F89-11D3-9A0C-0000000000A0",
            "turn_role":"intent","user_text":"Buy","want_audio":false,"prior_turns":[],
            "design_context":{"name":"Checkout","category":"Commerce"}})");
        QTest::newRow("fourth prompt") << 3 << QByteArray(R"({"interview_id":"3F2504E0-4F89-11D3-9A0C-0000000000A0",
            "turn_role":"restraint","user_text":"Colours","want_audio":false,
            "prior_turns":[{"role":"intent","prompt":"What is this screen trying to do?","response":"Buy"},
                           {"role":"positive","prompt":"What is working well?","response":"Clear total"},
                           {"role":"counterfactual","prompt":"What would you change?","response":"Fix nav"}],
            "design_context":{"name":"Checkout","category":"Commerce"}})");
    }

    void followupRequests()
    {
        QFETCH(int, index);
        QFETCH(QByteArray, expected);
        VORLA_COMPARE_JSON(QJsonValue(JudgmentRows::followupRequest(finishedDraft(), index)), JsonAssert::parse(expected));
    }

    void designContextNamesOnlyWhatIsKnown()
    {
        JudgmentDraft d = finishedDraft();
        d.design.category.reset();
        VORLA_COMPARE_JSON(QJsonValue(JudgmentRows::followupRequest(d, 1).value("design_context")), json(R"({"name":"Checkout"})"));
        d.design.platform = QStringLiteral("ios_app");
        VORLA_COMPARE_JSON(QJsonValue(JudgmentRows::followupRequest(d, 1).value("design_context")),
                           json(R"({"name":"Checkout","platform":"ios_app"})"));
    }

    void followupReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("question"); // empty: none
        QTest::addColumn<QString>("model");
        QTest::newRow("asks") << QByteArray(R"({"should_followup":true,"followup_text":"  Why?\n","model":"m1","extra":1})") << "Why?" << "m1";
        QTest::newRow("asks without a model") << QByteArray(R"({"should_followup":true,"followup_text":"Why?","model":null})") << "Why?" << "";
        QTest::newRow("blank question") << QByteArray(R"({"should_followup":true,"followup_text":" \n\t "})") << "" << "";
        QTest::newRow("flag missing") << QByteArray(R"({"followup_text":"Why?"})") << "" << "";
        QTest::newRow("flag false") << QByteArray(R"({"should_followup":false,"followup_text":"Why?"})") << "" << "";
        QTest::newRow("flag as text") << QByteArray(R"({"should_followup":"true","followup_text":"Why?"})") << "" << "";
        QTest::newRow("text missing") << QByteArray(R"({"should_followup":true})") << "" << "";
        QTest::newRow("not an object") << QByteArray(R"([1])") << "" << "";
    }

    void followupReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, question);
        QFETCH(QString, model);
        const std::optional<JudgmentFollowupQuestion> read = JudgmentRows::followupQuestion(JsonAssert::parse(reply));
        QCOMPARE(read.has_value(), !question.isEmpty());
        if (read) {
            QCOMPARE(read->question, question);
            QCOMPARE(read->model.value_or(QString()), model);
        }
        QVERIFY(JudgmentRows::summaryWasEmpty(json(R"({"empty":true})")));
        QVERIFY(!JudgmentRows::summaryWasEmpty(json(R"({"empty":null,"summary":"x"})")));
    }

    void settingsWriteLeavesTheSwitchAlone()
    {
        JudgmentSettings settings;
        settings.interviewsEnabled = true;
        settings.interviewsMcpSummaries = true;
        VORLA_COMPARE_JSON(QJsonValue(JudgmentRows::settingsUpdate(settings)), json(R"({"interviews_save_archive":false,
            "interviews_allow_training":false,"interviews_mcp_summaries":true,"interviews_mcp_transcripts":false})"));
    }

    void readsRecordsAndTurns_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<bool>("readable");
        const QByteArray base = R"("id":"3f2504e0-4f89-11d3-9a0c-0000000000a0","user_id":"1A2B3C4D-0000-4000-8000-00000000000A",
            "status":"completed","started_at":"2026-01-01T10:00:00.5+00:00","client_platform":"macos")";
        QTest::newRow("minimal") << "{" + base + "}" << true;
        QTest::newRow("sample null") << "{" + base + R"(,"sample":null})" << true;
        QTest::newRow("everything") << "{" + base + R"(,"sample_id":null,"completed_at":"2026-01-01T10:05:00Z","summary_text":"S",
            "judgment_insight":"I","verdict":"needs_work","verdict_note":"","coaching_line":"C","critique_tags":["a","b"],
            "structured_critique":{"what_worked":"W","what_to_change":null},
            "consent_snapshot":{"allow_training":true,"save_archive":true,"mcp_summaries":false,"mcp_transcripts":false},
            "sample":{"id":"3F2504E0-4F89-11D3-9A0C-0000000000D1","name":"","screenshot_path":"a/b.png"}})" << true;
        QTest::newRow("unknown verdict") << "{" + base + R"(,"verdict":"meh"})" << false;
        QTest::newRow("tags of numbers") << "{" + base + R"(,"critique_tags":[1]})" << false;
        QTest::newRow("no platform") << QByteArray(R"({"id":"3f2504e0-4f89-11d3-9a0c-0000000000a0",
            "user_id":"1A2B3C4D-0000-4000-8000-00000000000A","status":"completed","started_at":"2026-01-01T10:00:00Z"})") << false;
    }

    void readsRecordsAndTurns()
    {
        QFETCH(QByteArray, row);
        QFETCH(bool, readable);
        const std::expected<JudgmentRecord, DecodingError> record = JudgmentRecord::decode(JsonAssert::parse(row));
        QCOMPARE(record.has_value(), readable);
        if (record && record->sample) {
            QCOMPARE(record->sample->design()->name, QStringLiteral("Untitled design"));
            QVERIFY(record->verdict == JudgmentVerdict::needsWork);
            QVERIFY(!record->structuredCritique->isEmpty());
        }
    }

    void designsAndCritiques()
    {
        JudgmentSampleRow row{id(1), QStringLiteral("  "), QStringLiteral("p.png"), QStringLiteral("Cards"), std::nullopt};
        QVERIFY(row.design() == (JudgmentDesign{id(1), QStringLiteral("  "), QStringLiteral("p.png"), QStringLiteral("Cards"), std::nullopt}));
        row.screenshotPath = QString();
        QVERIFY(!row.design());
        row.screenshotPath.reset();
        QVERIFY(!row.design());
        QVERIFY((JudgmentCritique{QString(), QString(), QString()}).isEmpty());
        QVERIFY(!(JudgmentCritique{std::nullopt, std::nullopt, QStringLiteral("Keep")}).isEmpty());

        const std::expected<JudgmentSavedTurn, DecodingError> turn = JudgmentSavedTurn::decode(json(R"({
            "id":"3F2504E0-4F89-11D3-9A0C-0000000000A1","interview_id":"3F2504E0-4F89-11D3-9A0C-0000000000A0",
            "user_id":"1A2B3C4D-0000-4000-8000-00000000000A","turn_index":0,"turn_role":"intent","ai_prompt_text":"Q",
            "user_text":"A","evidence_regions":[{"x":-1,"y":0.5}]})"));
        QVERIFY(turn.has_value());
        QCOMPARE(turn->evidenceRegions->first().x, 0.0);
    }

    void sentences_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("signed out") << int(JudgmentServiceError::signedOut) << "Sign in to the same Vorla account to continue this judgment.";
        QTest::newRow("disabled") << int(JudgmentServiceError::disabled) << "Design Judgment isn\u2019t enabled for your account yet.";
        QTest::newRow("unavailable") << int(JudgmentServiceError::unavailable)
                                     << "This design is no longer available. Your written draft is still on this computer.";
        QTest::newRow("not confirmed") << int(JudgmentServiceError::notConfirmed)
                                       << "Couldn\u2019t confirm the save. Your draft is safe on this computer. Try again.";
        QTest::newRow("incomplete") << int(JudgmentServiceError::incomplete) << "Answer each question and choose a verdict before finishing.";
        QTest::newRow("completed") << int(JudgmentServiceError::completed) << "This judgment has already been completed. Reopen it from History.";
    }

    void sentences()
    {
        QFETCH(int, error);
        QFETCH(QString, sentence);
        QCOMPARE(message(JudgmentServiceError(error)), sentence);
    }
};

QTEST_GUILESS_MAIN(TestJudgmentRows)
#include "tst_judgmentrows.moc"
