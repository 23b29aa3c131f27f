// A design judgment on one computer, with the app's judgment service against the real local
// service (in-process, demo community included): the settings, the designs offered, the turns
// of a judgment with a follow-up of the service's function, the verdict and the summary, the
// history with and without keeping, deletion, and another account that sees none of it; and
// the prompt the detail sheet copies, read by a coding tool through the MCP endpoint as far as
// the account shares its judgments.

#include "BackendClient.h"
#include "JudgmentDetailController.h"
#include "JudgmentService.h"
#include "JudgmentStore.h"
#include "McpTestClient.h"
#include "MemorySessionStorage.h"
#include "RecordingPasteboard.h"
#include "ServiceFixture.h"
#include "UuidText.h"
#include "AwaitTask.h"

#include <QCoroTask>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

template<typename T>
QString why(const JudgmentService::Result<T> &result)
{
    if (result)
        return {};
    if (const auto *backend = std::get_if<BackendError>(&result.error()))
        return QStringLiteral("backend %1 %2: %3").arg(backend->status).arg(backend->code, backend->message);
    if (const std::optional<JudgmentServiceError> refused = JudgmentService::serviceError(result.error()))
        return message(*refused);
    return QStringLiteral("failure %1").arg(result.error().index());
}

bool containsJudgment(const QList<JudgmentRecord> &records, const QUuid &id)
{
    return std::any_of(records.begin(), records.end(), [&id](const JudgmentRecord &record) { return record.id == id; });
}

} // namespace

class TestE2eJudgment : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void judgesADemoDesign();
    void judgesThroughTheStore();

private:
    std::unique_ptr<BackendClient> signedUpClient(const QString &email);
    // Answers every step of `draft` (a follow-up after the short first answer), saving each turn.
    void answerAll(JudgmentService &service, JudgmentDraft &draft, bool withFollowup);
    // Copies the completed judgment's prompt from the detail sheet and reads the judgment it
    // names through the MCP tool, with each choice of sharing, and as another account.
    void readThroughTheCopiedPrompt(BackendClient &owner, JudgmentStore &store);

    std::unique_ptr<ServiceFixture> m_fixture;
};

void TestE2eJudgment::init()
{
    m_fixture = std::make_unique<ServiceFixture>();
    QVERIFY2(m_fixture->start(), qPrintable(m_fixture->error));
    QVERIFY(await(m_fixture->service->seedDemoCommunity()));
}

void TestE2eJudgment::cleanup()
{
    m_fixture.reset();
}

std::unique_ptr<BackendClient> TestE2eJudgment::signedUpClient(const QString &email)
{
    ServiceEndpoints endpoints;
    endpoints.backendProjectURL = m_fixture->url();
    endpoints.backendAnonKey = m_fixture->anonKey();
    BackendOptions options;
    options.clock = &m_fixture->clock;
    auto client = std::make_unique<BackendClient>(endpoints, std::make_shared<MemorySessionStorage>(), options);
    const auto signedUp = await(client->auth()->signUp(email, QStringLiteral("secret-pass")));
    if (!signedUp)
        qWarning("sign-up failed: %s", qPrintable(signedUp.error().message));
    return client;
}

void TestE2eJudgment::answerAll(JudgmentService &service, JudgmentDraft &draft, bool withFollowup)
{
    const QStringList answers{QStringLiteral("Buy it"), QStringLiteral("The total sits right above the pay button, easy to check."),
                              QStringLiteral("I would make the back link larger so people can fix the cart."),
                              QStringLiteral("Keep the calm colours and the single column, they keep focus.")};
    for (int i = 0; i < answers.size(); ++i) {
        draft.step = i;
        draft.answers[i].text = answers[i];
        draft.answers[i].savedAt = m_fixture->clock.now();
        const JudgmentService::Result<void> saved = await(service.saveAnswerTurn(draft, i));
        QVERIFY2(saved.has_value(), qPrintable(why(saved)));
        if (i != 0 || !withFollowup)
            continue;
        const auto asked = await(service.requestFollowup(draft, i));
        QVERIFY2(asked.has_value(), qPrintable(why(asked)));
        QVERIFY2(asked->has_value(), "a short first answer gets a question");
        QVERIFY(!(*asked)->question.isEmpty());
        QVERIFY(draft.addFollowup((*asked)->question, (*asked)->model, m_fixture->clock.now()));
        draft.setPendingFollowupAnswer(QStringLiteral("Because paying is the whole point of this screen."));
        (*draft.followups)[0].answeredAt = m_fixture->clock.now();
        const auto followupSaved = await(service.saveFollowupTurn(draft, draft.followups->first()));
        QVERIFY2(followupSaved.has_value(), qPrintable(why(followupSaved)));
        draft.pendingFollowupID.reset();
    }
    draft.step = JudgmentDraft::verdictStep;
    draft.verdict = JudgmentVerdict::shipWithTweaks;
    draft.verdictNote = QStringLiteral("Fix the back link");
    m_fixture->clock.advance(90'000);
    draft.submittedAt = m_fixture->clock.now();
}

void TestE2eJudgment::judgesADemoDesign()
{
    std::unique_ptr<BackendClient> ada = signedUpClient(QStringLiteral("ada@example.com"));
    const QUuid adaID = UuidText::parse(ada->auth()->currentUser()->id).value_or(QUuid());
    JudgmentService service(*ada, JudgmentService::defaultRecordColumns, &m_fixture->clock);

    // Settings as the account starts, and a change read back.
    const auto settings = await(service.fetchSettings());
    QVERIFY2(settings.has_value(), qPrintable(why(settings)));
    QVERIFY(settings->interviewsEnabled && settings->interviewsSaveArchive);
    JudgmentSettings changed = *settings;
    changed.interviewsMcpTranscripts = true;
    const auto saved = await(service.saveSettings(changed));
    QVERIFY2(saved.has_value(), qPrintable(why(saved)));
    QCOMPARE(*saved, changed);

    // Designs of the demo community, and a judgment of the first.
    const auto designs = await(service.fetchDesigns());
    QVERIFY2(designs.has_value(), qPrintable(why(designs)));
    QVERIFY(!designs->isEmpty() && designs->size() <= 12);
    const JudgmentConsent consent{changed.interviewsAllowTraining, changed.interviewsSaveArchive, changed.interviewsMcpSummaries,
                                  changed.interviewsMcpTranscripts};
    JudgmentDraft draft = JudgmentDraft::make(adaID, designs->first(), consent, QStringLiteral("rate"), m_fixture->clock.now());
    answerAll(service, draft, true);
    if (QTest::currentTestFailed())
        return;
    const auto finished = await(service.submitJudgment(draft));
    QVERIFY2(finished.has_value(), qPrintable(why(finished)));
    QVERIFY(finished->isCompleted());
    QVERIFY(finished->summaryText && !finished->summaryText->isEmpty());
    QVERIFY(finished->verdict == JudgmentVerdict::shipWithTweaks);
    QCOMPARE(finished->sample->id, designs->first().id);
    // Finishing again writes nothing and gives the same judgment.
    const auto again = await(service.submitJudgment(draft));
    QVERIFY2(again.has_value() && again->id == draft.id, qPrintable(why(again)));

    const auto turns = await(service.fetchTurns(draft.id));
    QVERIFY2(turns.has_value(), qPrintable(why(turns)));
    QStringList roles;
    for (const JudgmentSavedTurn &turn : *turns)
        roles.append(turn.turnRole + QString::number(turn.turnIndex));
    QCOMPARE(roles, (QStringList{"intent0", "positive1", "counterfactual2", "restraint3", "followup4", "verdict5"}));
    QCOMPARE(turns->last().userText, QStringLiteral("Ship with tweaks \u2014 Fix the back link"));

    const auto history = await(service.fetchHistory());
    QVERIFY2(history.has_value(), qPrintable(why(history)));
    QVERIFY(containsJudgment(*history, draft.id));
    const auto offered = await(service.fetchDesigns());
    QVERIFY(offered.has_value());
    QVERIFY(std::none_of(offered->begin(), offered->end(), [&](const JudgmentDesign &d) { return d.id == draft.design.id; }));

    // A judgment started while keeping is off never shows in the history.
    changed.interviewsSaveArchive = false;
    QVERIFY(await(service.saveSettings(changed)).has_value());
    JudgmentConsent unkept = consent;
    unkept.saveArchive = false;
    JudgmentDraft second = JudgmentDraft::make(adaID, offered->first(), unkept, QStringLiteral("library"), m_fixture->clock.now());
    answerAll(service, second, false);
    if (QTest::currentTestFailed())
        return;
    const auto secondFinished = await(service.submitJudgment(second));
    QVERIFY2(secondFinished.has_value(), qPrintable(why(secondFinished)));
    const auto withoutSecond = await(service.fetchHistory());
    QVERIFY(withoutSecond.has_value());
    QVERIFY(containsJudgment(*withoutSecond, draft.id));
    QVERIFY(!containsJudgment(*withoutSecond, second.id));

    // Another account can neither read nor delete it.
    std::unique_ptr<BackendClient> bob = signedUpClient(QStringLiteral("bob@example.com"));
    const QUuid bobID = UuidText::parse(bob->auth()->currentUser()->id).value_or(QUuid());
    JudgmentService bobService(*bob, JudgmentService::defaultRecordColumns, &m_fixture->clock);
    const auto bobRead = await(bobService.fetchJudgment(draft.id, bobID));
    QVERIFY2(bobRead.has_value() && !bobRead->has_value(), qPrintable(why(bobRead)));
    const auto bobTurns = await(bobService.fetchTurns(draft.id));
    QVERIFY(bobTurns.has_value() && bobTurns->isEmpty());
    QVERIFY(await(bobService.deleteJudgment(draft.id)).has_value()); // nothing of bob's to delete
    QVERIFY(bobService.requireUser(bobID).has_value());
    QVERIFY(await(service.fetchJudgment(draft.id, adaID))->has_value());
    JudgmentDraft stolen = draft; // the same judgment id, written as bob
    stolen.userID = bobID;
    stolen.answers[0].text = QStringLiteral("Overwritten");
    QVERIFY(!await(bobService.saveAnswerTurn(stolen, 0)).has_value());
    const auto adaTurns = await(service.fetchTurns(draft.id));
    QVERIFY(adaTurns.has_value() && adaTurns->size() == 6);
    QCOMPARE(adaTurns->first().userText, QStringLiteral("Buy it"));

    // The owner deletes it.
    const auto deleted = await(service.deleteJudgment(draft.id));
    QVERIFY2(deleted.has_value(), qPrintable(why(deleted)));
    const auto afterDelete = await(service.fetchHistory());
    QVERIFY(afterDelete.has_value() && !containsJudgment(*afterDelete, draft.id));
}

void TestE2eJudgment::judgesThroughTheStore()
{
    std::unique_ptr<BackendClient> ada = signedUpClient(QStringLiteral("ada@example.com"));
    QTemporaryDir drafts;
    JudgmentStore store(JudgmentStore::Services{ada.get(), &m_fixture->clock, drafts.path()});
    store.load();
    QTRY_VERIFY(!store.isLoading());
    QVERIFY2(store.errorText().isEmpty(), qPrintable(store.errorText()));
    QVERIFY(!store.designs().isEmpty());
    const JudgmentDesign design = store.designs().first();
    store.startJudgment(design.id, QStringLiteral("rate"));
    QTRY_VERIFY(store.hasDraft() && !store.isWorking());
    QVERIFY(store.isWorkspaceOpen());

    // A short first answer: the service's function asks a follow-up, answered here.
    store.updateText(QStringLiteral("Buy it"));
    store.saveAnswer();
    QTRY_VERIFY(!store.isWorking());
    QVERIFY2(store.draft()->pendingFollowup().has_value(), qPrintable(store.errorText()));
    store.updateText(QStringLiteral("Because paying is the whole point of this screen."));
    store.resolveFollowup();
    QTRY_VERIFY(!store.isWorking());
    QCOMPARE(store.draft()->step, 1);
    const QStringList full{
        QStringLiteral("The total sits right above the pay button so people can check it before they pay."),
        QStringLiteral("I would make the back link much larger so people can fix their cart without hunting for it."),
        QStringLiteral("Keep the calm colours and the single column because they keep the attention on the payment.")};
    for (const QString &answer : full) {
        store.updateText(answer);
        store.saveAnswer();
        QTRY_VERIFY(!store.isWorking());
        QVERIFY2(store.errorText().isEmpty(), qPrintable(store.errorText()));
    }
    QCOMPARE(store.draft()->step, JudgmentDraft::verdictStep);
    store.chooseVerdict(JudgmentVerdict::shipWithTweaks);
    store.updateText(QStringLiteral("Fix the back link"));
    store.finishJudgment();
    QTRY_VERIFY(!store.isWorking());
    QVERIFY2(store.hasCompletion(), qPrintable(store.errorText()));
    const QUuid judgment = store.completion()->id;
    QVERIFY(store.completion()->isCompleted());
    QVERIFY(std::any_of(store.history().begin(), store.history().end(),
                        [&](const JudgmentRecord &record) { return record.id == judgment && record.isCompleted(); }));
    QVERIFY(std::none_of(store.designs().begin(), store.designs().end(), [&](const JudgmentDesign &d) { return d.id == design.id; }));
    QVERIFY(!store.hasDraft());
    readThroughTheCopiedPrompt(*ada, store);
}

void TestE2eJudgment::readThroughTheCopiedPrompt(BackendClient &owner, JudgmentStore &store)
{
    store.loadHistory();
    const auto settings = await(store.service().fetchSettings());
    QVERIFY2(settings.has_value(), qPrintable(why(settings)));
    store.setSettings(*settings);
    RecordingPasteboard pasteboard;
    JudgmentDetailController detail;
    detail.setStore(&store);
    detail.setRecord(store.completion());
    QVERIFY(detail.canCopyPrompt()); // summaries are shared by default
    detail.copyPrompt();
    QCOMPARE(pasteboard.texts().size(), 1);
    static const QRegularExpression named(QStringLiteral("^Use Vorla\u2019s get_vorla_interview tool to read judgment "
                                                         "([0-9a-f-]{36})\\. Apply the reasoning"));
    const QRegularExpressionMatch match = named.match(pasteboard.texts().first());
    QVERIFY2(match.hasMatch(), qPrintable(pasteboard.texts().first()));
    const QString id = match.captured(1);
    QCOMPARE(QUuid(id), store.completion()->id);

    const std::optional<QString> token = await(owner.auth()->accessToken());
    QVERIFY(token.has_value());
    McpTestClient tool(*m_fixture, *token);
    QVERIFY(tool.connect());
    const auto read = [&]() { return tool.callTool(QStringLiteral("get_vorla_interview"), {{"id", id}})["structuredContent"].toObject(); };

    // As the account starts: the summary, not the responses.
    QJsonObject answer = read();
    QCOMPARE(answer["id"].toString(), id);
    QCOMPARE(answer["status"].toString(), QStringLiteral("completed"));
    QCOMPARE(answer["verdict"].toString(), QStringLiteral("ship_with_tweaks"));
    QCOMPARE(answer["summary"].toString(), store.completion()->summaryText.value_or(QString()));
    QVERIFY(!answer.contains("turns"));

    // Sharing the full responses through the app's settings adds every turn.
    JudgmentSettings both = *settings;
    both.interviewsMcpTranscripts = true;
    QVERIFY(await(store.service().saveSettings(both)).has_value());
    answer = read();
    const QJsonArray turns = answer["turns"].toArray();
    QVERIFY2(turns.size() >= 6, qPrintable(QString::number(turns.size()))); // four answers, the follow-up, the verdict
    QCOMPARE(turns[0]["response"].toString(), QStringLiteral("Buy it"));
    QCOMPARE(answer["verdict_note"].toString(), QStringLiteral("Fix the back link"));

    // Sharing nothing leaves the record and the verdict.
    JudgmentSettings none = *settings;
    none.interviewsMcpSummaries = false;
    none.interviewsMcpTranscripts = false;
    QVERIFY(await(store.service().saveSettings(none)).has_value());
    answer = read();
    QVERIFY(!answer.contains("summary") && !answer.contains("turns"));
    QCOMPARE(answer["verdict"].toString(), QStringLiteral("ship_with_tweaks"));

    // Another account is told there is no such judgment.
    std::unique_ptr<BackendClient> bob = signedUpClient(QStringLiteral("bob@example.com"));
    const std::optional<QString> bobToken = await(bob->auth()->accessToken());
    QVERIFY(bobToken.has_value());
    McpTestClient stranger(*m_fixture, *bobToken);
    QVERIFY(stranger.connect());
    const QJsonObject refused = stranger.callTool(QStringLiteral("get_vorla_interview"), {{"id", id}});
    QCOMPARE(refused["isError"].toBool(), true);
    QCOMPARE(refused["content"][0]["text"].toString(), QStringLiteral("No judgment with this id among the person's judgments."));
}

QTEST_GUILESS_MAIN(TestE2eJudgment)
#include "tst_e2e_judgment.moc"
