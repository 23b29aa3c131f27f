// The judgment store on a fake backend and a manual clock: loading per account, starting,
// editing with every edit in the draft file, saving answers with the AI follow-up raced
// against its 8-second wait, finishing with retries, and pausing.

#include "PendingWork.h"
#include "BackendRoundTrip.h"
#include "Analytics.h"
#include "JudgmentFixtures.h"
#include "JudgmentRows.h"
#include "JudgmentStore.h"
#include "LibraryTestFixture.h"
#include "RecordingAnalyticsClient.h"
#include "UuidText.h"

#include <QTemporaryDir>

using namespace LibraryTest;

namespace {

const QString profilesPath = QStringLiteral("/rest/v1/profiles");
const QString interviewsPath = QStringLiteral("/rest/v1/vorla_interviews");
const QString turnsPath = QStringLiteral("/rest/v1/vorla_interview_turns");
const QString samplesPath = QStringLiteral("/rest/v1/samples");
const QString followupPath = QStringLiteral("/functions/v1/vorla-interview-followup");
const QString summarizePath = QStringLiteral("/functions/v1/vorla-interview-summarize");
const QUuid designID = JudgmentFixtures::id(0xD1);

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

QJsonObject interviewRow(const QUuid &id, const QString &status)
{
    return {{"id", UuidText::upper(id)}, {"user_id", userA}, {"status", status}, {"started_at", "2026-01-01T10:00:00Z"},
            {"client_platform", "macos"}, {"verdict", "ship_it"}};
}

QString repeated(const QString &grapheme, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += grapheme;
    return text;
}

} // namespace

class TestJudgmentStore : public QObject
{
    Q_OBJECT

private:
    // A store on the fixture's backend, with a backend that knows one design and user A's
    // settings, writes turns by echoing them and holds or answers the follow-up function as
    // `followup` says (nullopt: held).
    struct Setup
    {
        Fixture f;
        QTemporaryDir dir;
        std::shared_ptr<RecordingAnalyticsClient> analytics = std::make_shared<RecordingAnalyticsClient>();
        std::optional<ScriptedResponse> followup = ScriptedResponse::json(QJsonObject{{"should_followup", false}});
        int heldTurn = -1; // the turn write (counted from 0) that the backend holds
        int turnsWritten = 0;
        std::unique_ptr<JudgmentStore> store;

        Setup()
        {
            Analytics::setClient(analytics);
            f.fake.on("GET", profilesPath, ScriptedResponse::json(QJsonObject{{"interviews_enabled", true}, {"interviews_save_archive", true}}));
            f.fake.on("GET", samplesPath, ScriptedResponse::json(QJsonArray{QJsonObject{
                {"id", UuidText::upper(designID)}, {"name", "Checkout"}, {"screenshot_path", "a/b.png"}}}));
            f.fake.on("GET", interviewsPath, ScriptedResponse::json(QJsonArray{}));
            f.fake.on("POST", interviewsPath, ScriptedResponse::empty(201));
            f.fake.on("PATCH", interviewsPath, ScriptedResponse::json(QJsonArray{}));
            f.fake.setHandler([this](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
                if (r.method == "POST" && r.path == turnsPath) {
                    if (turnsWritten++ == heldTurn)
                        return std::nullopt;
                    return ScriptedResponse::json(echoed(r.json()), 201);
                }
                if (r.path == followupPath)
                    return followup;
                return ScriptedResponse::error(404, QStringLiteral("PGRST"), QStringLiteral("no route"));
            });
            store = std::make_unique<JudgmentStore>(JudgmentStore::Services{f.client.get(), &f.clock, dir.path()});
        }
        ~Setup() { Analytics::setClient(nullptr); }

        QStringList events() const
        {
            QStringList names;
            for (const auto &capture : analytics->captures())
                names.append(capture.event);
            return names;
        }
        QVariantMap lastProperties(const QString &event) const
        {
            for (auto it = analytics->captures().rbegin(); it != analytics->captures().rend(); ++it) {
                if (it->event == event) {
                    QVariantMap own = it->properties;
                    own.remove("platform");
                    own.remove("app_version");
                    return own;
                }
            }
            return {};
        }
        void start(const QString &source = QStringLiteral("rate"))
        {
            store->startJudgment(designID, source);
            QTRY_VERIFY(store->hasDraft() && !store->isWorking());
        }
        std::optional<JudgmentDraft> onDisk() const
        {
            const auto loaded = store->drafts().load(QUuid(userA));
            return loaded ? *loaded : std::nullopt;
        }
        // The account changes to `user`, as the main window does it.
        void switchTo(const QString &user)
        {
            store->reset();
            f.signInAs(user);
            store->load();
            QTRY_VERIFY(!store->isLoading());
        }
        // Starts user A's operation `wait` and leaves it waiting for one request the backend holds.
        void waitIn(const QString &wait)
        {
            const QMap<QString, int> turnHeld{{"answer", 0}, {"followup", 1}, {"reply", 2}};
            heldTurn = turnHeld.value(wait, -1);
            if (wait == "question")
                followup.reset();
            if (wait == "followup" || wait == "reply")
                followup = followupQuestion();
            if (wait == "start") {
                store->load();
                QTRY_VERIFY(!store->isLoading());
                f.fake.enqueue("GET", samplesPath, ScriptedResponse::held()); // the design's check
                store->startJudgment(designID, QStringLiteral("rate"));
            } else if (wait == "finish") {
                QVERIFY(store->drafts().save(JudgmentFixtures::finishedDraft()));
                store->load();
                QTRY_VERIFY(!store->isLoading());
                f.fake.enqueue("POST", summarizePath, ScriptedResponse::held());
                store->finishJudgment();
            } else if (wait == "discard" || wait == "skip") {
                start();
                f.fake.enqueue("DELETE", interviewsPath, ScriptedResponse::held());
                if (wait == "skip")
                    store->skipDesign();
                else
                    store->discardDraft();
            } else {
                start();
                store->updateText(QStringLiteral("Buy it"));
                store->saveAnswer();
            }
            if (wait == "reply") {
                QTRY_VERIFY(store->draft()->pendingFollowupID && !store->isWorking());
                store->updateText(QStringLiteral("Because"));
                store->resolveFollowup();
            }
            QTRY_COMPARE(f.fake.heldCount(), 1);
        }
        // What ends the wait of `waitIn(wait)`.
        ScriptedResponse answerTo(const QString &wait) const
        {
            if (heldTurn >= 0)
                return ScriptedResponse::json(echoed(f.fake.requestsTo("POST", turnsPath).last().json()), 201);
            if (wait == "question")
                return followupQuestion();
            if (wait == "start")
                return ScriptedResponse::json(QJsonArray{QJsonObject{{"id", UuidText::upper(designID)}, {"name", "Checkout"}}});
            return ScriptedResponse::json(wait == "finish" ? QJsonValue(QJsonObject{}) : QJsonValue(QJsonArray{}));
        }
        static ScriptedResponse followupQuestion()
        {
            return ScriptedResponse::json(QJsonObject{{"should_followup", true}, {"followup_text", "Why?"}});
        }
    };

private Q_SLOTS:
    void startsAJudgment()
    {
        Setup s;
        s.start();
        const JudgmentDraft &draft = *s.store->draft();
        QCOMPARE(draft.source, QStringLiteral("rate"));
        QCOMPARE(draft.design.name, QStringLiteral("Checkout"));
        QVERIFY(!draft.followups);
        QVERIFY(s.store->isWorkspaceOpen());
        QVERIFY(s.onDisk() == draft);
        QCOMPARE(s.store->saveLabel(), QStringLiteral("Draft saved on this computer"));
        QCOMPARE(s.events(), QStringList{"vorla_judgment_started"});
        QCOMPARE(s.lastProperties("vorla_judgment_started"), (QVariantMap{{"source", "rate"}, {"mode", "writing"}}));
        // Nothing reaches the backend's judgment tables before the first answer.
        QVERIFY(s.f.fake.requestsTo("POST", interviewsPath).isEmpty());

        // Another design asked for while a draft is open reopens the draft.
        s.store->closeWorkspace();
        s.store->startJudgment(JudgmentFixtures::id(0xD2), QStringLiteral("library"));
        QTRY_VERIFY(s.store->isWorkspaceOpen() && !s.store->isWorking());
        QCOMPARE(s.store->draft()->design.id, designID);
    }

    void refusedStartsChangeNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("error");
        QTest::newRow("switched off") << "disabled" << "Design Judgment isn\u2019t enabled for your account yet.";
        QTest::newRow("design gone") << "gone" << "This design is no longer available. Your written draft is still on this computer.";
        // No server text reaches the sentence.
        QTest::newRow("settings unreadable") << "settings"
                                             << "Couldn\u2019t save your change. Check your connection and try again; your draft has been kept.";
    }

    void refusedStartsChangeNothing()
    {
        QFETCH(QString, fault);
        QFETCH(QString, error);
        Setup s;
        if (fault == "disabled")
            s.f.fake.on("GET", profilesPath, ScriptedResponse::json(QJsonObject{{"interviews_enabled", false}}));
        if (fault == "gone")
            s.f.fake.on("GET", samplesPath, ScriptedResponse::json(QJsonArray{}));
        if (fault == "settings")
            s.f.fake.on("GET", profilesPath, ScriptedResponse::error(500, "XX000", "secret server text"));
        s.store->startJudgment(designID, QStringLiteral("rate"));
        QTRY_VERIFY(!s.store->isWorking() && !s.store->isLoading() && !s.store->errorText().isEmpty());
        QCOMPARE(s.store->errorText(), error);
        QVERIFY(!s.store->hasDraft());
        QVERIFY(!s.store->isWorkspaceOpen());
        QVERIFY(!QFileInfo::exists(s.store->drafts().filePath(QUuid(userA))));
        QVERIFY(s.events().isEmpty());
    }

    void loadsPerAccount()
    {
        Setup s;
        s.start();
        const JudgmentDraft started = *s.store->draft();
        // A new window: the draft comes back from its file, closed.
        JudgmentStore again(JudgmentStore::Services{s.f.client.get(), &s.f.clock, s.dir.path()});
        QSignalSpy history(&again, &JudgmentStore::historyChanged);
        again.load();
        QTRY_VERIFY(!again.isLoading());
        QVERIFY(again.draft() == started);
        QVERIFY(!again.isWorkspaceOpen());
        QVERIFY(again.settings()->interviewsEnabled);
        QCOMPARE(history.size(), 2); // emptied by the switch to the account, then read
        QCOMPARE(again.designs().size(), 1);

        // An unusable file is kept and blocks starting.
        QFile file(again.drafts().filePath(QUuid(userA)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{}");
        file.close();
        again.reset();
        again.load();
        QTRY_VERIFY(!again.isLoading());
        QCOMPARE(again.localSaveErrorText(), QStringLiteral("Your saved draft couldn\u2019t be opened. The recovery file has been kept."));
        QVERIFY(!again.hasDraft());
        again.startJudgment(designID, QStringLiteral("rate"));
        PendingWork::finish();
        QVERIFY(!again.hasDraft());
        QCOMPARE(QFileInfo(again.drafts().filePath(QUuid(userA))).size(), 2);
    }

    void aSettingsFailureStopsTheLoad()
    {
        Setup s;
        s.f.fake.on("GET", profilesPath, ScriptedResponse::error(500, "XX000", "down"));
        s.store->load();
        QTRY_VERIFY(!s.store->isLoading());
        QCOMPARE(s.store->errorText(), QStringLiteral("Couldn\u2019t load your judgment settings. Please try again."));
        QVERIFY(s.f.fake.requestsTo("GET", interviewsPath).isEmpty());
        QVERIFY(s.f.fake.requestsTo("GET", samplesPath).isEmpty());
    }

    void resultsForAReplacedAccountAreDropped()
    {
        Setup s;
        s.store->load();
        QTRY_VERIFY(!s.store->isLoading());
        s.f.fake.enqueue("GET", interviewsPath, ScriptedResponse::held()); // the designs' first read waits
        s.store->loadDesigns();
        QTRY_COMPARE(s.f.fake.heldCount(), 1);
        s.f.fake.on("GET", interviewsPath, ScriptedResponse::error(500, "XX000", "down"));
        s.store->loadHistory();
        QTRY_VERIFY(!s.store->historyErrorText().isEmpty());
        s.store->reset(); // the account changed meanwhile
        s.f.fake.answerHeld(ScriptedResponse::error(500, "XX000", "down"));
        QVERIFY(BackendRoundTrip::roundTrip(s.f.client->transport()));
        QCOMPARE(s.store->designsErrorText(), QString());
        QCOMPARE(s.store->historyErrorText(), QString());
    }

    void anAccountSwitchDuringAWaitLeavesTheNewAccountAlone_data()
    {
        QTest::addColumn<QString>("wait");
        QTest::addColumn<QString>("switchTo"); // "B", "B's draft" (B has one) or "A again" (by way of B)
        QTest::newRow("saving an answer") << "answer" << "B's draft";
        QTest::newRow("asking a follow-up") << "question" << "B";
        QTest::newRow("asking a follow-up, B's draft") << "question" << "B's draft";
        QTest::newRow("asking a follow-up, A again") << "question" << "A again";
        QTest::newRow("saving the follow-up") << "followup" << "B's draft";
        QTest::newRow("saving a reply") << "reply" << "B";
        QTest::newRow("starting") << "start" << "B's draft";
        QTest::newRow("finishing") << "finish" << "B's draft";
        QTest::newRow("discarding") << "discard" << "B's draft";
        QTest::newRow("skipping") << "skip" << "B";
    }

    // User A's operation waits for the backend while the account changes: when the wait ends,
    // the store shows the new account's draft as its file has it (or none), with no sentence,
    // label or event of the operation, A's draft file stays as it was and no turn is sent (no
    // follow-up question for A's answer), even when A is back.
    void anAccountSwitchDuringAWaitLeavesTheNewAccountAlone()
    {
        QFETCH(QString, wait);
        QFETCH(QString, switchTo);
        Setup s;
        s.waitIn(wait);
        if (QTest::currentTestFailed())
            return;
        const ScriptedResponse answer = s.answerTo(wait);
        const std::optional<JudgmentDraft> fileOfA = s.onDisk();
        const JudgmentDraft draftOfB = JudgmentDraft::make(QUuid(userB), JudgmentFixtures::design(), JudgmentConsent{},
                                                           QStringLiteral("library"), JudgmentFixtures::at(200));
        if (switchTo == "B's draft")
            QVERIFY(s.store->drafts().save(draftOfB));
        s.switchTo(userB);
        if (switchTo == "A again")
            s.switchTo(userA);
        if (QTest::currentTestFailed())
            return;
        const qsizetype turns = s.f.fake.requestsTo("POST", turnsPath).size();
        const qsizetype events = s.analytics->captures().size();

        s.f.fake.answerHeld(answer);
        QTRY_VERIFY(!s.store->isWorking());

        const std::optional<JudgmentDraft> shown =
            switchTo == "A again" ? fileOfA : switchTo == "B's draft" ? std::optional(draftOfB) : std::nullopt;
        QVERIFY(s.store->draft() == shown);
        QVERIFY(!s.store->isWorkspaceOpen());
        QVERIFY(!s.store->isThinking());
        QCOMPARE(s.store->errorText(), QString());
        QCOMPARE(s.store->saveLabel(), QStringLiteral("Draft saved on this computer"));
        QCOMPARE(s.store->designs().size(), 1); // as the new account's load read them
        QVERIFY(s.onDisk() == fileOfA);
        QCOMPARE(s.f.fake.requestsTo("POST", turnsPath).size(), turns);
        QCOMPARE(s.analytics->captures().size(), events);
    }

    void editsGoWhereTheStepSays()
    {
        Setup s;
        s.start();
        const QString thumbsUp = QStringLiteral("\U0001F44D\U0001F3FD");
        s.store->updateText(repeated(thumbsUp, 6001));
        QCOMPARE(s.store->draft()->answers[0].text, repeated(thumbsUp, 6000));
        QVERIFY(s.onDisk() == s.store->draft());
        for (int i = 0; i < 9; ++i)
            s.store->addPin(i == 0 ? 1.7 : 0.1 * i, i == 0 ? -0.2 : std::nan(""));
        const QList<JudgmentPin> pins = s.store->draft()->answers[0].pins;
        QCOMPARE(pins.size(), 8);
        QCOMPARE(pins[0].x, 1.0);
        QCOMPARE(pins[0].y, 0.0);
        QCOMPARE(pins[1].y, 0.0);
        QCOMPARE(s.events().count("vorla_judgment_evidence_added"), 8);
        s.store->removePin(pins[0].id);
        QCOMPARE(s.store->draft()->answers[0].pins.size(), 7);
        s.store->goBack(); // at step 0: nothing
        QCOMPARE(s.store->draft()->step, 0);

        JudgmentDraft atVerdict = *s.store->draft();
        atVerdict.step = JudgmentDraft::verdictStep;
        QVERIFY(s.store->drafts().save(atVerdict));
        JudgmentStore reopened(JudgmentStore::Services{s.f.client.get(), &s.f.clock, s.dir.path()});
        reopened.load();
        QTRY_VERIFY(!reopened.isLoading());
        reopened.updateText(QStringLiteral("Fix nav"));
        reopened.chooseVerdict(JudgmentVerdict::needsWork);
        QCOMPARE(reopened.draft()->verdictNote, QStringLiteral("Fix nav"));
        QVERIFY(reopened.draft()->verdict == JudgmentVerdict::needsWork);
        QCOMPARE(reopened.draft()->answers[0].text, repeated(thumbsUp, 6000));
    }

    void aSlowFollowupIsGivenUpAfterEightSeconds()
    {
        Setup s;
        s.followup.reset(); // held: answers only after 9 s, which never comes
        s.start();
        s.store->updateText(QStringLiteral("Buy it"));
        QSignalSpy thinking(s.store.get(), &JudgmentStore::isThinkingChanged);
        s.store->saveAnswer();
        QTRY_VERIFY(s.store->isThinking());
        QCOMPARE(s.store->saveLabel(), QStringLiteral("Vorla is reading your answer\u2026"));
        s.f.clock.advance(7999);
        ManualClock::flush();
        QVERIFY(s.store->isThinking());
        s.f.clock.advance(1);
        QTRY_VERIFY(!s.store->isWorking());
        QVERIFY(!s.store->isThinking());
        QCOMPARE(thinking.size(), 2);
        QCOMPARE(s.store->draft()->step, 1);
        QVERIFY(!s.store->draft()->pendingFollowupID);
        QVERIFY(s.store->draft()->answers[0].savedAt);
        QCOMPARE(s.store->saveLabel(), QStringLiteral("Answer saved to Vorla"));
        QCOMPARE(s.events(), (QStringList{"vorla_judgment_started", "vorla_judgment_answer_saved"}));
        QCOMPARE(s.lastProperties("vorla_judgment_answer_saved"), (QVariantMap{{"prompt", "intent"}, {"mode", "writing"}}));
        QVERIFY(s.onDisk() == s.store->draft());
    }

    void aFailedFollowupRequestEndsTheWaitAtOnce()
    {
        Setup s;
        s.followup = ScriptedResponse::error(500, "XX000", "down");
        s.start();
        s.store->updateText(QStringLiteral("Buy it"));
        s.store->saveAnswer();
        QTRY_VERIFY(!s.store->isWorking()); // no clock advance needed
        QCOMPARE(s.store->draft()->step, 1);
        QVERIFY(s.store->errorText().isEmpty());
    }

    void aFollowupIsAskedAnsweredAndCounted()
    {
        Setup s;
        s.followup = ScriptedResponse::json(QJsonObject{{"should_followup", true}, {"followup_text", "Why that action?"}, {"model", "m1"}});
        s.start();
        s.store->updateText(QStringLiteral("   ")); // blank: Continue does nothing
        s.store->saveAnswer();
        QVERIFY(!s.store->isWorking());
        s.store->updateText(QStringLiteral("Buy it"));
        s.store->saveAnswer();
        QTRY_VERIFY(!s.store->isWorking());
        QCOMPARE(s.store->draft()->step, 0);
        const std::optional<JudgmentFollowup> pending = s.store->draft()->pendingFollowup();
        QVERIFY(pending);
        QCOMPARE(pending->question, QStringLiteral("Why that action?"));
        QCOMPARE(s.lastProperties("vorla_judgment_followup_shown"), (QVariantMap{{"prompt", "intent"}, {"mode", "writing"}}));
        s.store->saveAnswer(); // not while the question waits
        QVERIFY(!s.store->isWorking());
        s.store->updateText(QStringLiteral("one  two\nthree four\n"));
        QCOMPARE(s.store->draft()->answers[0].text, QStringLiteral("Buy it"));
        s.store->resolveFollowup();
        QTRY_VERIFY(!s.store->isWorking());
        QCOMPARE(s.store->draft()->step, 1);
        QVERIFY(!s.store->draft()->pendingFollowupID);
        QVERIFY(s.store->draft()->followups->first().answeredAt);
        QCOMPARE(s.lastProperties("vorla_judgment_followup_answered"), (QVariantMap{{"prompt", "intent"}, {"word_count", 4}}));
    }

    // Going back to an answer that had its follow-up and on again asks nothing new: the
    // answered question stays answered, and the second allowed follow-up stays unused.
    void anAnsweredFollowupIsNotAskedAgainAfterGoingBack()
    {
        Setup s;
        s.followup = ScriptedResponse::json(QJsonObject{{"should_followup", true}, {"followup_text", "Why that action?"}, {"model", "m1"}});
        s.start();
        s.store->updateText(QStringLiteral("Buy it"));
        s.store->saveAnswer();
        QTRY_VERIFY(!s.store->isWorking() && s.store->draft()->pendingFollowupID);
        s.store->updateText(QStringLiteral("It is the only button"));
        s.store->resolveFollowup();
        QTRY_VERIFY(!s.store->isWorking());
        QCOMPARE(s.store->draft()->step, 1);

        s.store->goBack();
        QCOMPARE(s.store->draft()->step, 0);
        s.store->saveAnswer();
        QTRY_VERIFY(!s.store->isWorking());
        QCOMPARE(s.store->draft()->step, 1);
        QVERIFY(!s.store->draft()->pendingFollowupID);
        QCOMPARE(s.store->draft()->followupCount(), 1);
        QCOMPARE(s.store->draft()->followups->first().answer, QStringLiteral("It is the only button"));
        QCOMPARE(s.f.fake.requestsTo("POST", followupPath).size(), 1);
    }

    void aFailedAnswerKeepsTheDraft()
    {
        Setup s;
        s.start();
        s.f.fake.on("GET", interviewsPath, ScriptedResponse::error(500, "XX000", "secret server text"));
        s.store->updateText(QStringLiteral("Buy it"));
        const JudgmentDraft before = *s.store->draft();
        s.store->saveAnswer();
        QTRY_VERIFY(!s.store->isWorking());
        QVERIFY(s.store->draft() == before);
        QCOMPARE(s.store->errorText(), JudgmentStore::changeNotSaved);
        QCOMPARE(s.store->saveLabel(), QStringLiteral("Draft kept on this computer"));
        QCOMPARE(s.lastProperties("vorla_judgment_save_failed"), (QVariantMap{{"stage", "answer"}}));
    }

    void finishesRetriesAndAdopts()
    {
        Setup s;
        s.start();
        JudgmentDraft complete = *s.store->draft();
        const QStringList texts{"Buy", "Total", "Nav", "Colours"};
        for (int i = 0; i < 4; ++i)
            complete.answers[i].text = texts[i];
        complete.step = JudgmentDraft::verdictStep;
        complete.verdict = JudgmentVerdict::shipIt;
        QVERIFY(s.store->drafts().save(complete));
        JudgmentStore store(JudgmentStore::Services{s.f.client.get(), &s.f.clock, s.dir.path()});
        store.load();
        QTRY_VERIFY(!store.isLoading());
        QVERIFY(store.hasDraft());

        // The summary fails: the draft is handed in and kept for a retry.
        s.f.fake.on("POST", summarizePath, ScriptedResponse::error(500, "XX000", "down"));
        store.finishJudgment();
        QTRY_VERIFY(!store.isWorking());
        QCOMPARE(store.saveLabel(), QStringLiteral("Ready to retry"));
        QCOMPARE(store.errorText(), QStringLiteral("Your draft is kept on this computer. We couldn\u2019t finish the summary yet. "
                                                   "Retry to continue the same judgment."));
        const QDateTime submitted = *store.draft()->submittedAt;
        QCOMPARE(s.onDisk()->submittedAt, submitted);
        store.updateText(QStringLiteral("changed")); // handed in: no more edits
        QCOMPARE(store.draft()->verdictNote, QString());
        store.closeWorkspace();
        QVERIFY(!store.isWorkspaceOpen());

        // The retry keeps the first time and adopts the completed judgment.
        s.f.clock.advance(60'000);
        s.f.fake.on("POST", summarizePath, ScriptedResponse::json(QJsonObject{}));
        s.f.fake.on("GET", interviewsPath, ScriptedResponse::json(QJsonArray{interviewRow(complete.id, "completed")}));
        store.finishJudgment();
        QTRY_VERIFY(!store.isWorking());
        QVERIFY(!store.hasDraft());
        QVERIFY(store.hasCompletion());
        QVERIFY(store.isWorkspaceOpen());
        QVERIFY(!QFileInfo::exists(store.drafts().filePath(QUuid(userA))));
        QVERIFY(store.designs().isEmpty()); // the judged design is no longer offered
        QCOMPARE(s.lastProperties("vorla_judgment_completed"), (QVariantMap{{"mode", "writing"}, {"verdict", "ship_it"}}));
        store.closeWorkspace();
        QVERIFY(!store.hasCompletion());
        QVERIFY(!store.isWorkspaceOpen());
    }

    void closingIsRefusedWhileWorking()
    {
        Setup s;
        s.followup.reset();
        s.start();
        s.store->updateText(QStringLiteral("Buy it"));
        s.store->saveAnswer();
        QTRY_VERIFY(s.store->isThinking());
        s.store->closeWorkspace();
        QVERIFY(s.store->isWorkspaceOpen());
        s.f.clock.advance(8000);
        QTRY_VERIFY(!s.store->isWorking());
        s.store->closeWorkspace();
        QVERIFY(!s.store->isWorkspaceOpen());
        QCOMPARE(s.lastProperties("vorla_judgment_paused"), (QVariantMap{{"step", 1}}));
    }

    void showsTheDraftToTheScreens()
    {
        Setup s;
        s.followup = ScriptedResponse::json(QJsonObject{{"should_followup", true}, {"followup_text", "Which action?"}});
        QVERIFY(!s.store->property("draft").value<JudgmentDraftState>().exists());
        s.start();
        s.store->updateText(QStringLiteral("Buy it"));
        s.store->addPin(0.25, 0.5);
        s.store->addPin(0.75, 0.5);
        JudgmentDraftState state = s.store->property("draft").value<JudgmentDraftState>();
        QVERIFY(state.exists());
        QCOMPARE(state.question(), QStringLiteral("What is this screen trying to do?"));
        QCOMPARE(state.stepLabel(), QStringLiteral("Intent"));
        QCOMPARE(state.text(), QStringLiteral("Buy it"));
        QCOMPARE(state.screenshotPath(), QStringLiteral("a/b.png"));
        const QAbstractItemModel *answers = s.store->answerList();
        QCOMPARE(answers->rowCount(), 4);
        QCOMPARE(answers->data(answers->index(0, 0), JudgmentAnswerListModel::TextRole).toString(), QStringLiteral("Buy it"));
        QCOMPARE(answers->data(answers->index(3, 0), JudgmentAnswerListModel::StepLabelRole).toString(), QStringLiteral("What to keep"));
        QCOMPARE(answers->data(answers->index(0, 0), JudgmentAnswerListModel::PinCountRole).toInt(), 2);
        const QAbstractItemModel *pins = s.store->pinList();
        QCOMPARE(pins->rowCount(), 2);
        QCOMPARE(pins->data(pins->index(1, 0), JudgmentPinListModel::NumberRole).toInt(), 2);
        QCOMPARE(pins->data(pins->index(1, 0), JudgmentPinListModel::XRole).toDouble(), 0.75);

        s.store->saveAnswer();
        QTRY_VERIFY(!s.store->isWorking());
        state = s.store->property("draft").value<JudgmentDraftState>();
        QVERIFY(state.hasPendingFollowup());
        QCOMPARE(state.followupQuestion(), QStringLiteral("Which action?"));
        QCOMPARE(state.text(), QString()); // the editor now writes the follow-up's answer
        const QAbstractItemModel *followups = s.store->followupList();
        QCOMPARE(followups->rowCount(), 1);
        QVERIFY(followups->data(followups->index(0, 0), JudgmentFollowupListModel::IsPendingRole).toBool());
        s.store->skipFollowup();
        QVERIFY(!followups->data(followups->index(0, 0), JudgmentFollowupListModel::IsPendingRole).toBool());
        QCOMPARE(s.store->pinList()->rowCount(), 0); // the next answer has none yet
        QCOMPARE(s.lastProperties("vorla_judgment_followup_skipped"), (QVariantMap{{"prompt", "intent"}}));
    }

    void notifiesOnRealChangesOnly()
    {
        Setup s;
        QSignalSpy history(s.store.get(), &JudgmentStore::historyChanged);
        QSignalSpy designs(s.store.get(), &JudgmentStore::designsChanged);
        QSignalSpy tab(s.store.get(), &JudgmentStore::selectedTabChanged);
        s.store->loadHistory();
        s.store->loadDesigns();
        QTRY_COMPARE(designs.size(), 1);
        QTRY_COMPARE(history.size(), 1);
        s.store->loadHistory();
        s.store->loadDesigns();
        QTRY_COMPARE(history.size(), 2); // the same empty history again
        QVERIFY(BackendRoundTrip::roundTrip(s.f.client->transport()));
        QCOMPARE(designs.size(), 1); // the same designs: no notification
        s.store->setSelectedTab(0);
        QCOMPARE(tab.size(), 0);
        s.store->setSelectedTab(1);
        s.store->reset();
        QCOMPARE(s.store->selectedTab(), 1);
    }
};

QTEST_GUILESS_MAIN(TestJudgmentStore)
#include "tst_judgmentstore.moc"
