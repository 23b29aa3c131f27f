#pragma once

#include "CancelToken.h"
#include "FlagHold.h"
#include "JudgmentAnswerListModel.h"
#include "JudgmentDraftState.h"
#include "JudgmentFollowupListModel.h"
#include "JudgmentPinListModel.h"
#include "JudgmentDraft.h"
#include "JudgmentDraftFile.h"
#include "JudgmentRecord.h"
#include "JudgmentService.h"
#include "JudgmentSettings.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QUuid>
#include <qqmlintegration.h>

#include <optional>

class BackendClient;
class Clock;

// The state of the judgment screens of one main window: the judgment in progress (also kept in
// the account's draft file), the completed judgment on show, the account's settings, history
// and designs offered, the failure sentences and the working flags. The main window creates
// one, resets it when the account changes and closes its workspace on leaving the page.
//
// Operations never throw and report only through the properties; one that cannot apply does
// nothing. `isWorking` is the single lock: while a start, save, finish or discard runs, the
// other operations that change the draft refuse to start. Every task checks, after each wait,
// that the store still exists and, for account data, that the account it was started for is
// still the store's; a task on the draft checks that the store still holds that account and
// draft (`DraftScreen`). A finished wait for a replaced account or draft changes nothing: it
// shows no draft, sentence or label, writes no draft file and sends no turn. What outlives a
// reset: a running operation still clears its own `isWorking` and `isThinking`, and the draft
// file it wrote before its wait stays as written.
class JudgmentStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main window creates the judgment store")
    Q_PROPERTY(bool isWorkspaceOpen READ isWorkspaceOpen WRITE setIsWorkspaceOpen NOTIFY isWorkspaceOpenChanged)
    Q_PROPERTY(bool isWorking READ isWorking NOTIFY isWorkingChanged)
    Q_PROPERTY(bool isThinking READ isThinking WRITE setIsThinking NOTIFY isThinkingChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool hasDraft READ hasDraft NOTIFY draftChanged)
    Q_PROPERTY(bool hasCompletion READ hasCompletion NOTIFY completionChanged)
    Q_PROPERTY(bool hasSettings READ hasSettings NOTIFY settingsChanged)
    Q_PROPERTY(QString error READ errorText WRITE setErrorText NOTIFY errorChanged)
    Q_PROPERTY(QString historyError READ historyErrorText NOTIFY historyErrorChanged)
    Q_PROPERTY(QString designsError READ designsErrorText NOTIFY designsErrorChanged)
    Q_PROPERTY(QString localSaveError READ localSaveErrorText NOTIFY localSaveErrorChanged)
    Q_PROPERTY(QString saveLabel READ saveLabel NOTIFY saveLabelChanged)
    Q_PROPERTY(int selectedTab READ selectedTab WRITE setSelectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(QString source READ source NOTIFY designChanged)
    Q_PROPERTY(JudgmentDraftState draft READ draftState NOTIFY draftChanged)
    Q_PROPERTY(JudgmentAnswerListModel *answers READ answerList CONSTANT)
    Q_PROPERTY(JudgmentPinListModel *pins READ pinList CONSTANT)
    Q_PROPERTY(JudgmentFollowupListModel *followups READ followupList CONSTANT)

public:
    struct Services
    {
        BackendClient *client = nullptr;
        Clock *clock = nullptr;
        QString draftsDirectory; // empty: JudgmentDraftFile::defaultDirectory()
    };

    static inline const QString draftSavedLabel = QStringLiteral("Draft saved on this computer");
    static inline const QString changeNotSaved =
        QStringLiteral("Couldn\u2019t save your change. Check your connection and try again; your draft has been kept.");
    static constexpr int maxPins = 8;
    static constexpr std::chrono::milliseconds followupWait{8000};

    // On the application's backend client (taken on first use) and clock.
    explicit JudgmentStore(QObject *parent = nullptr);
    JudgmentStore(Services services, QObject *parent = nullptr);
    // Replaces the services before the store is first used (the window's tests).
    void setServices(Services services);

    // The judgment in progress and the completed one on show.
    const std::optional<JudgmentDraft> &draft() const { return m_draft; }
    bool hasDraft() const { return m_draft.has_value(); }
    JudgmentDraftState draftState() const { return JudgmentDraftState(m_draft); }
    // The answers, the pins of the answer being written and the follow-ups of the draft.
    JudgmentAnswerListModel *answerList() const { return m_answerList; }
    JudgmentPinListModel *pinList() const { return m_pinList; }
    JudgmentFollowupListModel *followupList() const { return m_followupList; }
    const std::optional<JudgmentRecord> &completion() const { return m_completion; }
    bool hasCompletion() const { return m_completion.has_value(); }
    bool isWorkspaceOpen() const { return m_isWorkspaceOpen; }
    bool isWorking() const { return m_isWorking; }
    bool isThinking() const { return m_isThinking; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<JudgmentSettings> &settings() const { return m_settings; }
    bool hasSettings() const { return m_settings.has_value(); }
    const QList<JudgmentRecord> &history() const { return m_history; }
    const QList<JudgmentDesign> &designs() const { return m_designs; }
    const std::optional<QString> &error() const { return m_error; }
    const std::optional<QString> &historyError() const { return m_historyError; }
    const std::optional<QString> &designsError() const { return m_designsError; }
    const std::optional<QString> &localSaveError() const { return m_localSaveError; }
    QString errorText() const { return m_error.value_or(QString()); }
    QString historyErrorText() const { return m_historyError.value_or(QString()); }
    QString designsErrorText() const { return m_designsError.value_or(QString()); }
    QString localSaveErrorText() const { return m_localSaveError.value_or(QString()); }
    const QString &saveLabel() const { return m_saveLabel; }
    int selectedTab() const { return m_selectedTab; }
    const QSet<QUuid> &skippedDesignIDs() const { return m_skipped; }
    const std::optional<QUuid> &accountID() const { return m_accountID; }
    // The backend access; the settings and detail screens call it directly.
    JudgmentService &service();
    const JudgmentDraftFile &drafts() const { return m_drafts; }
    // The design asked for last and where the request came from ("sample_detail", …).
    QUuid designID() const { return m_designID; }
    QString source() const { return m_source; }
    // How many judgments were asked for by design so far (startJudgment calls): the hub moves
    // on to the next design only when none was asked for while it opened.
    quint64 startRequests() const { return m_startRequests; }

    void setIsWorkspaceOpen(bool open);
    void setIsThinking(bool thinking);
    void setSettings(std::optional<JudgmentSettings> settings);
    void setSelectedTab(int tab);
    void setError(std::optional<QString> error);
    void setErrorText(const QString &error) { setError(error.isEmpty() ? std::nullopt : std::optional<QString>(error)); }

    // Loading (for the signed-in account). A judgment asked for while the account loads starts
    // once it has loaded.
    QCoro::Task<> load();
    Q_INVOKABLE void reset();
    QCoro::Task<> loadHistory();
    QCoro::Task<> loadDesigns();

    // Starting, resuming, skipping and discarding. The next judgment is not started while the
    // account loads (a judgment asked for meanwhile comes first).
    QCoro::Task<> startJudgment(QUuid designID, QString source);
    QCoro::Task<> resumeDraft();
    QCoro::Task<> startNextJudgment();
    QCoro::Task<> skipDesign();
    QCoro::Task<> discardDraft();

    // Editing the open draft (each written to the draft file at once).
    Q_INVOKABLE void updateText(const QString &text);
    void chooseVerdict(JudgmentVerdict verdict);
    Q_INVOKABLE void addPin(double x, double y);
    void removePin(const QUuid &pinID);
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void skipFollowup();

    // Saving answers, asking the AI, finishing and pausing.
    QCoro::Task<> saveAnswer();
    QCoro::Task<> resolveFollowup();
    QCoro::Task<> finishJudgment();
    // Writes the draft and closes the workspace; nothing while the store is working.
    Q_INVOKABLE void closeWorkspace();

    // QML entry points of the asynchronous operations (each runs on by itself).
    Q_INVOKABLE void requestLoad() { load(); }
    Q_INVOKABLE void requestHistory() { loadHistory(); }
    Q_INVOKABLE void requestDesigns() { loadDesigns(); }
    Q_INVOKABLE void requestStart(const QString &designID, const QString &source);
    Q_INVOKABLE void requestResume() { resumeDraft(); }
    Q_INVOKABLE void requestNext() { startNextJudgment(); }
    Q_INVOKABLE void requestSkip() { skipDesign(); }
    Q_INVOKABLE void requestDiscard() { discardDraft(); }
    Q_INVOKABLE void requestSaveAnswer() { saveAnswer(); }
    Q_INVOKABLE void requestResolveFollowup() { resolveFollowup(); }
    Q_INVOKABLE void requestFinish() { finishJudgment(); }
    Q_INVOKABLE void chooseVerdictNamed(const QString &rawValue);
    Q_INVOKABLE void removePinNamed(const QString &pinID);

Q_SIGNALS:
    void draftChanged();
    void completionChanged();
    void isWorkspaceOpenChanged();
    void isWorkingChanged();
    void isThinkingChanged();
    void isLoadingChanged();
    void settingsChanged();
    void historyChanged();
    void designsChanged();
    void errorChanged();
    void historyErrorChanged();
    void designsErrorChanged();
    void localSaveErrorChanged();
    void saveLabelChanged();
    void selectedTabChanged();
    void designChanged();

private:
    // The account and draft a task started on; live() while the store still holds both.
    class DraftScreen;

    std::optional<QUuid> signedInUser() const;
    QDateTime now() const;
    quint64 epoch() const { return m_epoch; }

    void setDraft(std::optional<JudgmentDraft> draft);
    void setCompletion(std::optional<JudgmentRecord> record);
    void setWorking(bool working);
    // Sets `isWorking` now and clears it when the operation ends (if the store still exists).
    using Working = FlagHold<JudgmentStore, &JudgmentStore::setWorking>;
    void setLoading(bool loading);
    void setHistory(QList<JudgmentRecord> history);
    void setDesigns(QList<JudgmentDesign> designs);
    void setHistoryError(std::optional<QString> error);
    void setDesignsError(std::optional<QString> error);
    void setLocalSaveError(std::optional<QString> error);
    void setSaveLabel(const QString &label);
    void setAccountID(std::optional<QUuid> account);

    // Stamps, assigns and writes the draft.
    void persistDraft(JudgmentDraft draft);
    bool isEditable() const;
    // Takes a completed record in place of the draft; false (nothing changed) when the record
    // is not the signed-in account's or the draft file cannot be removed.
    bool adoptCompletion(const JudgmentRecord &record);
    // The sentence of a failed start, save or resume.
    static QString startFailure(const JudgmentService::Failure &failure);
    QCoro::Task<bool> askFollowup(DraftScreen screen, JudgmentDraft *copy);

    BackendClient &client();
    QCoro::Task<> loadAccount();

    Services m_services;
    std::optional<JudgmentService> m_service;
    JudgmentDraftFile m_drafts;

    std::optional<JudgmentDraft> m_draft;
    JudgmentAnswerListModel *m_answerList = nullptr;
    JudgmentPinListModel *m_pinList = nullptr;
    JudgmentFollowupListModel *m_followupList = nullptr;
    std::optional<JudgmentRecord> m_completion;
    bool m_isWorkspaceOpen = false;
    bool m_isWorking = false;
    bool m_isThinking = false;
    bool m_isLoading = false;
    std::optional<JudgmentSettings> m_settings;
    QList<JudgmentRecord> m_history;
    QList<JudgmentDesign> m_designs;
    std::optional<QString> m_error;
    std::optional<QString> m_historyError;
    std::optional<QString> m_designsError;
    std::optional<QString> m_localSaveError;
    QString m_saveLabel = draftSavedLabel;
    int m_selectedTab = 0;
    QSet<QUuid> m_skipped;
    std::optional<QUuid> m_accountID;
    quint64 m_epoch = 0; // moves on with every reset and account switch
    QUuid m_designID;
    QString m_source;
    quint64 m_startRequests = 0;
    bool m_startWaiting = false; // asked for while the account loaded
};
