// Saving answers as turns, and the AI follow-up asked after an answer.
#include "JudgmentStore.h"

#include "Analytics.h"
#include "Clock.h"
#include "JudgmentStoreDraftScreen.h"

#include <QCoroSignal>
#include <QPointer>
#include <QScopeGuard>

namespace {

const QString savingAnswer = QStringLiteral("Saving answer\u2026");
const QString readingAnswer = QStringLiteral("Vorla is reading your answer\u2026");
const QString answerSaved = QStringLiteral("Answer saved to Vorla");
const QString draftKept = QStringLiteral("Draft kept on this computer");

// Runs of characters that are not white space (line breaks count as white space).
int wordCount(const QString &text)
{
    int words = 0;
    bool inWord = false;
    for (const QChar c : text) {
        const bool space = c.isSpace();
        if (!space && !inWord)
            ++words;
        inWord = !space;
    }
    return words;
}

// The follow-up question or the 8-second timer, whichever ends first; the other is cancelled.
struct FollowupRace
{
    bool decided = false;
    std::optional<JudgmentFollowupQuestion> question;
    CancelToken request = CancelToken::create();
    CancelToken timer = CancelToken::create();
    CancelToken done = CancelToken::create(); // cancelled once decided, to wake the waiter

    void decide(std::optional<JudgmentFollowupQuestion> answer)
    {
        if (decided)
            return;
        decided = true;
        question = std::move(answer);
        request.cancel();
        timer.cancel();
        done.cancel();
    }
};

QCoro::Task<> runRequest(std::shared_ptr<FollowupRace> race, QCoro::Task<JudgmentService::Result<std::optional<JudgmentFollowupQuestion>>> asking)
{
    const JudgmentService::Result<std::optional<JudgmentFollowupQuestion>> asked = co_await std::move(asking);
    race->decide(asked ? *asked : std::nullopt); // a failure counts as no question
}

QCoro::Task<> runTimer(std::shared_ptr<FollowupRace> race, Clock *clock)
{
    QCoro::Task<bool> sleeping = clock->sleep(JudgmentStore::followupWait, race->timer, ClockKind::Monotonic);
    const bool elapsed = co_await std::move(sleeping);
    if (elapsed)
        race->decide(std::nullopt);
}

QVariantMap promptProperties(JudgmentPrompt prompt)
{
    return {{QStringLiteral("prompt"), JudgmentPrompts::rawValue(prompt)}, {QStringLiteral("mode"), QStringLiteral("writing")}};
}

} // namespace

QCoro::Task<> JudgmentStore::saveAnswer()
{
    // A pending follow-up is answered or skipped first: the step must not move past it.
    if (!isEditable() || m_draft->step < 0 || m_draft->step > 3 || m_draft->pendingFollowupID
        || m_draft->answers.value(m_draft->step).text.trimmed().isEmpty())
        co_return;
    const DraftScreen screen(this);
    const Working working(this);
    setError(std::nullopt);
    setSaveLabel(savingAnswer);
    JudgmentDraft copy = *m_draft;
    const int step = copy.step;
    copy.answers[step].savedAt = now();
    const auto fail = [this](const std::optional<JudgmentService::Failure> &failure) {
        setError(failure ? startFailure(*failure) : changeNotSaved);
        setSaveLabel(draftKept);
        Analytics::track(AnalyticsEvent::vorlaJudgmentSaveFailed, {{QStringLiteral("stage"), QStringLiteral("answer")}});
    };
    if (!m_drafts.save(copy)) {
        fail(std::nullopt);
        co_return;
    }
    QCoro::Task<JudgmentService::Result<void>> saving = service().saveAnswerTurn(copy, step);
    const JudgmentService::Result<void> saved = co_await std::move(saving);
    if (!screen.live()) // another account or draft on show: the file keeps what was written before
        co_return;
    if (!saved) {
        fail(saved.error());
        co_return;
    }
    Analytics::track(AnalyticsEvent::vorlaJudgmentAnswerSaved, promptProperties(copy.answers[step].prompt));
    QCoro::Task<bool> asking = askFollowup(screen, &copy);
    const bool pending = co_await std::move(asking);
    if (!screen.live())
        co_return;
    if (!pending) {
        ++copy.step;
        persistDraft(copy);
    }
    setSaveLabel(answerSaved);
}

QCoro::Task<bool> JudgmentStore::askFollowup(DraftScreen screen, JudgmentDraft *copy)
{
    if (!copy->canAskFollowup())
        co_return false;
    setIsThinking(true);
    const auto thinking = qScopeGuard([store = QPointer<JudgmentStore>(this)] {
        if (store)
            store->setIsThinking(false);
    });
    setSaveLabel(readingAnswer);
    auto race = std::make_shared<FollowupRace>();
    QCoro::Task<JudgmentService::Result<std::optional<JudgmentFollowupQuestion>>> request =
        service().requestFollowup(*copy, copy->step, race->request);
    runRequest(race, std::move(request));
    runTimer(race, m_services.clock);
    if (!race->decided)
        co_await qCoro(race->done.state(), &CancelState::cancelRequested);
    if (!screen.live() || !race->question) // a question for a draft no longer shown is not asked
        co_return false;
    const std::optional<JudgmentFollowup> followup = copy->addFollowup(race->question->question, race->question->model, now());
    if (!followup)
        co_return false;
    persistDraft(*copy);
    QCoro::Task<JudgmentService::Result<void>> saving = service().saveFollowupTurn(*copy, *followup);
    co_await std::move(saving); // a failure leaves the question pending; it is written again later
    if (!screen.live())
        co_return false;
    Analytics::track(AnalyticsEvent::vorlaJudgmentFollowupShown, promptProperties(followup->after));
    co_return true;
}

QCoro::Task<> JudgmentStore::resolveFollowup()
{
    if (!m_draft || m_isWorking)
        co_return;
    const std::optional<JudgmentFollowup> pending = m_draft->pendingFollowup();
    if (!pending || pending->answer.trimmed().isEmpty())
        co_return;
    const DraftScreen screen(this);
    const Working working(this);
    setError(std::nullopt);
    setSaveLabel(savingAnswer);
    JudgmentDraft copy = *m_draft;
    JudgmentFollowup answered = *pending;
    answered.answeredAt = now();
    for (JudgmentFollowup &followup : *copy.followups) {
        if (followup.id == answered.id)
            followup = answered;
    }
    QCoro::Task<JudgmentService::Result<void>> saving = service().saveFollowupTurn(copy, answered);
    const JudgmentService::Result<void> saved = co_await std::move(saving);
    if (!screen.live())
        co_return;
    if (!saved) {
        setError(startFailure(saved.error()));
        setSaveLabel(draftKept);
        co_return;
    }
    Analytics::track(AnalyticsEvent::vorlaJudgmentFollowupAnswered, {{QStringLiteral("prompt"), JudgmentPrompts::rawValue(answered.after)},
                                                                     {QStringLiteral("word_count"), wordCount(answered.answer)}});
    copy.pendingFollowupID.reset();
    ++copy.step;
    persistDraft(copy);
    setSaveLabel(answerSaved);
}
