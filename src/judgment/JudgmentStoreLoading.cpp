// Loading the signed-in account's draft, settings, history and designs.
#include "JudgmentStore.h"

#include <QPointer>
#include <QScopeGuard>

namespace {

const QString recoveryKept = QStringLiteral("Your saved draft couldn\u2019t be opened. The recovery file has been kept.");
const QString settingsNotLoaded = QStringLiteral("Couldn\u2019t load your judgment settings. Please try again.");
const QString historyNotLoaded = QStringLiteral("Couldn\u2019t load your judgment history. Please try again.");
const QString designsNotLoaded = QStringLiteral("Couldn\u2019t load designs. Please try again.");

} // namespace

QCoro::Task<> JudgmentStore::load()
{
    const QPointer<JudgmentStore> self(this);
    QCoro::Task<> loading = loadAccount();
    co_await std::move(loading);
    if (!self || !m_startWaiting || m_isLoading)
        co_return;
    m_startWaiting = false;
    QCoro::Task<> starting = startJudgment(m_designID, m_source);
    co_await std::move(starting);
}

QCoro::Task<> JudgmentStore::loadAccount()
{
    if (m_isLoading)
        co_return;
    const std::optional<QUuid> user = signedInUser();
    if (!user) {
        reset();
        co_return;
    }
    const QPointer<JudgmentStore> self(this);
    setLoading(true);
    const auto loaded = qScopeGuard([self] {
        if (self)
            self->setLoading(false);
    });
    if (m_accountID != user) {
        reset();
        setAccountID(*user);
        const auto restored = m_drafts.load(*user);
        if (restored)
            setDraft(*restored);
        else
            setLocalSaveError(recoveryKept); // the file stays as it is
    }
    const quint64 account = m_epoch;
    QCoro::Task<JudgmentService::Result<JudgmentSettings>> reading = service().fetchSettings();
    const JudgmentService::Result<JudgmentSettings> settings = co_await std::move(reading);
    if (!self || self->m_epoch != account)
        co_return;
    if (!settings) {
        if (!JudgmentService::isCancelled(settings.error()))
            setError(settingsNotLoaded);
        co_return;
    }
    setSettings(*settings);
    if (m_accountID != user)
        co_return;
    QCoro::Task<> history = loadHistory();
    co_await std::move(history);
    if (!self || self->m_epoch != account)
        co_return;
    QCoro::Task<> designs = loadDesigns();
    co_await std::move(designs);
}

QCoro::Task<> JudgmentStore::loadHistory()
{
    const QPointer<JudgmentStore> self(this);
    const quint64 account = m_epoch;
    setHistoryError(std::nullopt);
    QCoro::Task<JudgmentService::Result<QList<JudgmentRecord>>> reading = service().fetchHistory();
    const JudgmentService::Result<QList<JudgmentRecord>> history = co_await std::move(reading);
    if (!self || self->m_epoch != account) // read for an account the store no longer holds
        co_return;
    if (history)
        setHistory(*history);
    else if (!JudgmentService::isCancelled(history.error()))
        setHistoryError(historyNotLoaded);
}

QCoro::Task<> JudgmentStore::loadDesigns()
{
    const QPointer<JudgmentStore> self(this);
    const quint64 account = m_epoch;
    setDesignsError(std::nullopt);
    QCoro::Task<JudgmentService::Result<QList<JudgmentDesign>>> reading = service().fetchDesigns();
    const JudgmentService::Result<QList<JudgmentDesign>> designs = co_await std::move(reading);
    if (!self || self->m_epoch != account)
        co_return;
    if (designs)
        setDesigns(*designs);
    else if (!JudgmentService::isCancelled(designs.error()))
        setDesignsError(designsNotLoaded);
}
