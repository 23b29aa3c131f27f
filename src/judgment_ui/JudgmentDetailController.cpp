#include "JudgmentDetailController.h"

#include "AlertPresenter.h"
#include "Analytics.h"
#include "AnalyticsEvent.h"
#include "JudgmentStore.h"
#include "JudgmentVerdict.h"
#include "Pasteboard.h"

#include <QVariantMap>

JudgmentDetailController::JudgmentDetailController(QObject *parent)
    : QObject(parent)
{
}

QString JudgmentDetailController::promptText(const QUuid &judgmentID)
{
    return QStringLiteral("Use Vorla\u2019s get_vorla_interview tool to read judgment %1. Apply the reasoning in this "
                          "judgment when reviewing the design I share next.")
        .arg(judgmentID.toString(QUuid::WithoutBraces).toLower());
}

void JudgmentDetailController::setStore(JudgmentStore *store)
{
    if (store == m_store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) {
        connect(m_store, &JudgmentStore::settingsChanged, this, &JudgmentDetailController::canCopyPromptChanged);
        findRecord();
    }
    Q_EMIT storeChanged();
    Q_EMIT canCopyPromptChanged();
}

QString JudgmentDetailController::recordID() const
{
    return m_recordID.isNull() ? QString() : m_recordID.toString(QUuid::WithoutBraces);
}

void JudgmentDetailController::setRecordID(const QString &id)
{
    const QUuid parsed(id);
    if (parsed == m_recordID)
        return;
    m_recordID = parsed;
    findRecord();
}

void JudgmentDetailController::findRecord()
{
    if (!m_store || m_recordID.isNull())
        return;
    if (m_store->completion() && m_store->completion()->id == m_recordID)
        return setRecord(m_store->completion());
    for (const JudgmentRecord &record : m_store->history()) {
        if (record.id == m_recordID)
            return setRecord(record);
    }
}

void JudgmentDetailController::setRecord(std::optional<JudgmentRecord> record)
{
    if (record == m_record)
        return;
    m_record = std::move(record);
    if (m_record)
        m_recordID = m_record->id;
    Q_EMIT recordChanged();
    Q_EMIT canCopyPromptChanged();
}

QString JudgmentDetailController::name() const
{
    if (m_record && m_record->sample && m_record->sample->name)
        return *m_record->sample->name;
    return QStringLiteral("Design no longer available");
}

QDateTime JudgmentDetailController::startedAt() const
{
    return m_record ? m_record->startedAt : QDateTime();
}

QString JudgmentDetailController::screenshotPath() const
{
    const std::optional<JudgmentDesign> design = m_record && m_record->sample ? m_record->sample->design() : std::nullopt;
    return design ? design->screenshotPath : QString();
}

QString JudgmentDetailController::verdictLabel() const
{
    return m_record && m_record->verdict ? JudgmentVerdicts::label(*m_record->verdict) : QString();
}

QString JudgmentDetailController::verdictSymbol() const
{
    return m_record && m_record->verdict ? JudgmentVerdicts::symbolName(*m_record->verdict) : QString();
}

QString JudgmentDetailController::insight() const
{
    return m_record ? m_record->judgmentInsight.value_or(QString()) : QString();
}

QString JudgmentDetailController::summary() const
{
    return m_record ? m_record->summaryText.value_or(QString()) : QString();
}

QVariantList JudgmentDetailController::turns() const
{
    QVariantList rows;
    for (const JudgmentSavedTurn &turn : m_turns) {
        QVariantList pins;
        for (const JudgmentPin &pin : turn.evidenceRegions.value_or(QList<JudgmentPin>()))
            pins.append(QVariantMap{{QStringLiteral("x"), pin.x}, {QStringLiteral("y"), pin.y}});
        rows.append(QVariantMap{{QStringLiteral("prompt"), turn.aiPromptText},
                                {QStringLiteral("text"), turn.userText.isEmpty() ? QStringLiteral("No response") : turn.userText},
                                {QStringLiteral("pins"), pins}});
    }
    return rows;
}

void JudgmentDetailController::setError(const QString &error)
{
    if (error == m_error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}

bool JudgmentDetailController::canCopyPrompt() const
{
    return isCompleted() && m_store && m_store->settings() && m_store->settings()->interviewsMcpSummaries;
}

void JudgmentDetailController::setWorking(bool working)
{
    if (working == m_working)
        return;
    m_working = working;
    Q_EMIT workingChanged();
}

void JudgmentDetailController::setTurns(QList<JudgmentSavedTurn> turns)
{
    m_turns = std::move(turns);
    m_loading = false;
    Q_EMIT turnsChanged();
}

void JudgmentDetailController::load()
{
    if (m_loadStarted || !m_record || !m_store)
        return;
    m_loadStarted = true;
    loadTurns(this, m_store, m_record->id);
}

QCoro::Task<> JudgmentDetailController::loadTurns(QPointer<JudgmentDetailController> self, QPointer<JudgmentStore> store,
                                                  QUuid id)
{
    QCoro::Task<JudgmentService::Result<QList<JudgmentSavedTurn>>> reading = store->service().fetchTurns(id);
    const JudgmentService::Result<QList<JudgmentSavedTurn>> turns = co_await std::move(reading);
    if (!self)
        co_return;
    if (turns) {
        self->setTurns(*turns);
        co_return;
    }
    self->setError(turnsNotLoaded);
    self->setTurns({});
}

void JudgmentDetailController::retrySummary()
{
    if (m_working || !m_record || !m_store)
        return;
    setWorking(true);
    retry(this, m_store, *m_record);
}

QCoro::Task<> JudgmentDetailController::retry(QPointer<JudgmentDetailController> self, QPointer<JudgmentStore> store,
                                              JudgmentRecord record)
{
    QCoro::Task<JudgmentService::Result<JudgmentRecord>> summarising =
        store->service().summarizeJudgment(record.id, record.userID);
    const JudgmentService::Result<JudgmentRecord> summarised = co_await std::move(summarising);
    if (summarised && store) {
        if (self)
            self->setRecord(*summarised);
        QCoro::Task<> history = store->loadHistory();
        co_await std::move(history);
    }
    if (!self)
        co_return;
    self->setError(summarised ? QString() : summaryNotFinished);
    self->setWorking(false);
}

void JudgmentDetailController::copyPrompt()
{
    if (!m_record)
        return;
    Pasteboard::shared()->copyText(promptText(m_record->id));
    if (!m_copied) {
        m_copied = true;
        Q_EMIT copiedChanged();
    }
    Analytics::track(AnalyticsEvent::vorlaJudgmentPromptCopied);
}

void JudgmentDetailController::requestDelete(AlertPresenter *alerts)
{
    if (m_working || !m_record || !m_store)
        return;
    remove(this, m_store, alerts, m_record->id);
}

QCoro::Task<> JudgmentDetailController::remove(QPointer<JudgmentDetailController> self, QPointer<JudgmentStore> store,
                                               QPointer<AlertPresenter> alerts, QUuid id)
{
    if (alerts) {
        QCoro::Task<bool> asking = alerts->confirm(
            QStringLiteral("Delete this judgment?"),
            QStringLiteral("This removes the judgment and its responses from Vorla. This can\u2019t be undone."),
            QStringLiteral("Delete judgment"), true);
        const bool confirmed = co_await std::move(asking);
        if (!confirmed || !self || !store || self->m_working)
            co_return;
    }
    self->setWorking(true);
    QCoro::Task<JudgmentService::Result<void>> deleting = store->service().deleteJudgment(id);
    const JudgmentService::Result<void> deleted = co_await std::move(deleting);
    if (deleted && store) {
        QCoro::Task<> history = store->loadHistory();
        co_await std::move(history);
    }
    if (!self)
        co_return;
    self->setWorking(false);
    if (!deleted) {
        self->setError(notDeleted);
        co_return;
    }
    Q_EMIT self->dismissed();
}
