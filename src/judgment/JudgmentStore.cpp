#include "JudgmentStore.h"

#include "BackendClient.h"
#include "BackendConnection.h"
#include "Clock.h"
#include "UuidText.h"

namespace {

// The clock of the services, the system's when none is given.
JudgmentStore::Services withDefaults(JudgmentStore::Services services)
{
    if (!services.clock)
        services.clock = Clock::system();
    if (services.draftsDirectory.isEmpty())
        services.draftsDirectory = JudgmentDraftFile::defaultDirectory();
    return services;
}

} // namespace

JudgmentStore::JudgmentStore(QObject *parent)
    : JudgmentStore(Services(), parent)
{
}

JudgmentStore::JudgmentStore(Services services, QObject *parent)
    : QObject(parent)
    , m_services(withDefaults(std::move(services)))
    , m_drafts(m_services.draftsDirectory)
    , m_answerList(new JudgmentAnswerListModel(this))
    , m_pinList(new JudgmentPinListModel(this))
    , m_followupList(new JudgmentFollowupListModel(this))
{
}

void JudgmentStore::setServices(Services services)
{
    m_services = withDefaults(std::move(services));
    m_service.reset();
    m_drafts = JudgmentDraftFile(m_services.draftsDirectory);
}

BackendClient &JudgmentStore::client()
{
    if (!m_services.client)
        m_services.client = &backendClient();
    return *m_services.client;
}

JudgmentService &JudgmentStore::service()
{
    if (!m_service)
        m_service.emplace(client(), JudgmentService::defaultRecordColumns, m_services.clock);
    return *m_service;
}

std::optional<QUuid> JudgmentStore::signedInUser() const
{
    const std::optional<AuthUser> user = const_cast<JudgmentStore *>(this)->client().auth()->currentUser();
    if (!user)
        return std::nullopt;
    return UuidText::parse(user->id);
}

QDateTime JudgmentStore::now() const
{
    return m_services.clock->now();
}

void JudgmentStore::setDraft(std::optional<JudgmentDraft> draft)
{
    if (m_draft == draft)
        return;
    m_draft = std::move(draft);
    const bool writing = m_draft && m_draft->step >= 0 && m_draft->step < m_draft->answers.size();
    m_answerList->setAnswers(m_draft ? m_draft->answers : QList<JudgmentAnswer>());
    m_pinList->setPins(writing ? m_draft->answers[m_draft->step].pins : QList<JudgmentPin>());
    m_followupList->setFollowups(m_draft ? m_draft->followups.value_or(QList<JudgmentFollowup>()) : QList<JudgmentFollowup>(),
                                 m_draft ? m_draft->pendingFollowupID : std::nullopt);
    Q_EMIT draftChanged();
}

void JudgmentStore::setCompletion(std::optional<JudgmentRecord> record)
{
    m_completion = std::move(record); // records are always announced
    Q_EMIT completionChanged();
}

void JudgmentStore::setIsWorkspaceOpen(bool open)
{
    if (m_isWorkspaceOpen == open)
        return;
    m_isWorkspaceOpen = open;
    Q_EMIT isWorkspaceOpenChanged();
}

void JudgmentStore::setWorking(bool working)
{
    if (m_isWorking == working)
        return;
    m_isWorking = working;
    Q_EMIT isWorkingChanged();
}

void JudgmentStore::setIsThinking(bool thinking)
{
    if (m_isThinking == thinking)
        return;
    m_isThinking = thinking;
    Q_EMIT isThinkingChanged();
}

void JudgmentStore::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

void JudgmentStore::setSettings(std::optional<JudgmentSettings> settings)
{
    if (m_settings == settings)
        return;
    m_settings = settings;
    Q_EMIT settingsChanged();
}

void JudgmentStore::setHistory(QList<JudgmentRecord> history)
{
    m_history = std::move(history); // records are always announced
    Q_EMIT historyChanged();
}

void JudgmentStore::setDesigns(QList<JudgmentDesign> designs)
{
    if (m_designs == designs)
        return;
    m_designs = std::move(designs);
    Q_EMIT designsChanged();
}

void JudgmentStore::setError(std::optional<QString> error)
{
    if (m_error == error)
        return;
    m_error = std::move(error);
    Q_EMIT errorChanged();
}

void JudgmentStore::setHistoryError(std::optional<QString> error)
{
    if (m_historyError == error)
        return;
    m_historyError = std::move(error);
    Q_EMIT historyErrorChanged();
}

void JudgmentStore::setDesignsError(std::optional<QString> error)
{
    if (m_designsError == error)
        return;
    m_designsError = std::move(error);
    Q_EMIT designsErrorChanged();
}

void JudgmentStore::setLocalSaveError(std::optional<QString> error)
{
    if (m_localSaveError == error)
        return;
    m_localSaveError = std::move(error);
    Q_EMIT localSaveErrorChanged();
}

void JudgmentStore::setSaveLabel(const QString &label)
{
    if (m_saveLabel == label)
        return;
    m_saveLabel = label;
    Q_EMIT saveLabelChanged();
}

void JudgmentStore::setSelectedTab(int tab)
{
    if (m_selectedTab == tab)
        return;
    m_selectedTab = tab;
    Q_EMIT selectedTabChanged();
}

void JudgmentStore::setAccountID(std::optional<QUuid> account)
{
    if (m_accountID == account)
        return;
    m_accountID = account;
    ++m_epoch;
}

void JudgmentStore::reset()
{
    ++m_epoch; // loads under way for the old account apply nothing
    setDraft(std::nullopt);
    setCompletion(std::nullopt);
    setIsWorkspaceOpen(false);
    setSettings(std::nullopt);
    setHistory({});
    setDesigns({});
    m_skipped.clear();
    m_accountID.reset();
    setError(std::nullopt);
    setLocalSaveError(std::nullopt);
    setHistoryError(std::nullopt);
    setDesignsError(std::nullopt);
    setSaveLabel(draftSavedLabel);
}

QString JudgmentStore::startFailure(const JudgmentService::Failure &failure)
{
    if (const std::optional<JudgmentServiceError> refused = JudgmentService::serviceError(failure))
        return message(*refused);
    return changeNotSaved;
}

void JudgmentStore::requestStart(const QString &designID, const QString &source)
{
    const std::optional<QUuid> id = UuidText::parse(designID);
    if (id)
        startJudgment(*id, source);
}

void JudgmentStore::chooseVerdictNamed(const QString &rawValue)
{
    if (const std::optional<JudgmentVerdict> verdict = JudgmentVerdicts::fromRawValue(rawValue))
        chooseVerdict(*verdict);
}

void JudgmentStore::removePinNamed(const QString &pinID)
{
    if (const std::optional<QUuid> id = UuidText::parse(pinID))
        removePin(*id);
}
