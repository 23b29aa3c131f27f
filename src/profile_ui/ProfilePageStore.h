#pragma once

#include "AuthManager.h"
#include "CloudSyncService.h"
#include "DeveloperFlags.h"
#include "LibraryService.h"
#include "LibraryStore.h"
#include "MCPStatusService.h"
#include "ProfileGeneration.h"
#include "ProfileGenerationHold.h"
#include "ProfileSignalSources.h"
#include "ProfileSynthesisResult.h"
#include "SavedSamplesService.h"
#include "SampleSummary.h"
#include "SkillExportRequest.h"
#include "VorlaHistory.h"
#include "VorlaInsights.h"
#include "VorlaProfile.h"
#include "VorlaProfileSignals.h"
#include "VorlaSource.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QUuid>
#include <QVariant>
#include <qqmlintegration.h>

#include <chrono>
#include <memory>
#include <optional>

class Clock;
class NotificationCenter;
class UserDefaults;

// The profile page's model: the state the page keeps (the last generation or save failure,
// the pause after an update, the loaded signals, insights and history, the copied notice, the
// measured width), the values it derives from the application's stores, and its operations:
// loading, the profile update (generation, then the save and the skill export), the retry of a
// failed save, the copy actions, the header's texts and the sources rows.
//
// The main window's model owns one and hands it the application's stores. Everything runs on
// the GUI thread. A generation or save is a ProfileGeneration with the page's choices; it holds
// the sync service's profile generation gate (a ProfileGenerationHold) from its start to its end,
// also when the store goes away meanwhile, and goes on after each wait only while the account
// that started it is signed in and the gate still holds its request.
class ProfilePageStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // The application's stores, handed in by the main window.
    Q_PROPERTY(LibraryStore *libraryStore READ libraryStore WRITE setLibraryStore NOTIFY environmentChanged)
    Q_PROPERTY(CloudSyncService *cloudSync READ cloudSync WRITE setCloudSync NOTIFY environmentChanged)
    Q_PROPERTY(AuthManager *authManager READ authManager WRITE setAuthManager NOTIFY environmentChanged)
    Q_PROPERTY(SavedSamplesService *savedSamplesService READ savedSamplesService WRITE setSavedSamplesService NOTIFY environmentChanged)
    Q_PROPERTY(LibraryService *libraryService READ libraryService WRITE setLibraryService NOTIFY environmentChanged)
    Q_PROPERTY(MCPStatusService *mcpStatus READ mcpStatus WRITE setMcpStatus NOTIFY environmentChanged)
    // "Simulate Low Samples" of the developer page: the page shows itself as for a library
    // below the samples a profile needs.
    Q_PROPERTY(DeveloperFlags *developerFlags READ developerFlags WRITE setDeveloperFlags NOTIFY environmentChanged)

    // View state.
    Q_PROPERTY(QString profileError READ profileErrorText NOTIFY profileErrorChanged)
    Q_PROPERTY(bool regenCooldownActive READ regenCooldownActive NOTIFY regenCooldownActiveChanged)
    Q_PROPERTY(QString copiedNotice READ copiedNoticeText NOTIFY copiedNoticeChanged)
    Q_PROPERTY(qreal contentWidth READ contentWidth WRITE setContentWidth NOTIFY contentWidthChanged)
    Q_PROPERTY(bool signalsLoaded READ signalsLoaded NOTIFY signalsChanged)
    Q_PROPERTY(bool hasHistory READ hasHistory NOTIFY historyChanged)

    // Derived values, recomputed on every read.
    Q_PROPERTY(int signalCount READ signalCount NOTIFY derivedChanged)
    Q_PROPERTY(int referenceCount READ referenceCount NOTIFY derivedChanged)
    Q_PROPERTY(int newReferenceCount READ newReferenceCount NOTIFY derivedChanged)
    Q_PROPERTY(int freshCount READ freshCount NOTIFY derivedChanged)
    Q_PROPERTY(bool hasProfileText READ hasProfileText NOTIFY derivedChanged)
    Q_PROPERTY(QString profileText READ profileTextValue NOTIFY derivedChanged)
    Q_PROPERTY(bool isProfileStale READ isProfileStale NOTIFY derivedChanged)
    Q_PROPERTY(bool isGenerating READ isGenerating NOTIFY derivedChanged)
    Q_PROPERTY(bool hasPendingProfile READ hasPendingProfile NOTIFY derivedChanged)
    Q_PROPERTY(bool canUpdate READ canUpdate NOTIFY derivedChanged)
    Q_PROPERTY(bool needsUpdate READ needsUpdate NOTIFY derivedChanged)
    Q_PROPERTY(int minutesUntilNextUpdate READ minutesUntilNextUpdate NOTIFY derivedChanged)
    Q_PROPERTY(QString nextUpdateText READ nextUpdateText NOTIFY derivedChanged)
    Q_PROPERTY(QString connectionName READ connectionNameText NOTIFY derivedChanged)
    Q_PROPERTY(QString countsError READ countsErrorText NOTIFY derivedChanged)

    // The header.
    Q_PROPERTY(QString headerSubtitle READ headerSubtitle NOTIFY derivedChanged)
    Q_PROPERTY(QUrl shareURL READ shareURL NOTIFY derivedChanged) // empty: no Share control
    Q_PROPERTY(QString shareSubject READ shareSubject CONSTANT)
    Q_PROPERTY(QString shareMessage READ shareMessage CONSTANT)
    Q_PROPERTY(bool showsUpdateButton READ showsUpdateButton NOTIFY derivedChanged)
    Q_PROPERTY(QString updateButtonTitle READ updateButtonTitle NOTIFY derivedChanged)

    // The retry-saving banner.
    Q_PROPERTY(bool showsRetryBanner READ showsRetryBanner NOTIFY derivedChanged)
    Q_PROPERTY(QString retryBannerText READ retryBannerText NOTIFY derivedChanged)
    Q_PROPERTY(bool showsRetryButton READ hasPendingProfile NOTIFY derivedChanged)

    // The sources card: VorlaSource rows and the "Up to date" mark.
    Q_PROPERTY(QVariant sources READ sourcesValue NOTIFY derivedChanged)
    Q_PROPERTY(bool upToDate READ upToDate NOTIFY derivedChanged)

public:
    // What the store reads besides the stores above; tests replace it.
    struct Environment
    {
        Clock *clock = nullptr;                 // the system clock when none
        UserDefaults *defaults = nullptr;       // the standard defaults when none
        NotificationCenter *notifications = nullptr; // the default center when none
        QUrl webHost;                           // the configured web host when empty
        // The rating reads of a generation and the skill export after a save (the same the
        // background regeneration uses).
        ProfileSignalSources signalSources;
        SkillExport skillExport;
    };

    static constexpr int requiredSamples = 5;
    static constexpr auto updatePause = std::chrono::seconds(900);
    static constexpr auto noticeDuration = std::chrono::seconds(2);
    static constexpr int insightsReferenceLimit = 240;
    static constexpr int errorTextLimit = 300;

    static inline const QString origin = QStringLiteral("My Vorla");
    static inline const QString includeSwipeInsightsKey = QStringLiteral("includeSwipeInsights");

    explicit ProfilePageStore(QObject *parent = nullptr);
    ProfilePageStore(Environment environment, QObject *parent = nullptr);
    ~ProfilePageStore() override;

    const Environment &environment() const { return m_env; }
    void setSignalSources(ProfileSignalSources sources) { m_env.signalSources = std::move(sources); }
    void setSkillExport(SkillExport exporter) { m_env.skillExport = std::move(exporter); }

    LibraryStore *libraryStore() const { return m_library; }
    void setLibraryStore(LibraryStore *store);
    CloudSyncService *cloudSync() const { return m_sync; }
    void setCloudSync(CloudSyncService *sync);
    AuthManager *authManager() const { return m_auth; }
    void setAuthManager(AuthManager *auth);
    SavedSamplesService *savedSamplesService() const { return m_saves; }
    void setSavedSamplesService(SavedSamplesService *saves);
    LibraryService *libraryService() const { return m_libraryService; }
    void setLibraryService(LibraryService *service);
    MCPStatusService *mcpStatus() const { return m_mcp; }
    DeveloperFlags *developerFlags() const { return m_developerFlags; }
    void setDeveloperFlags(DeveloperFlags *flags);
    void setMcpStatus(MCPStatusService *mcp);

    // MARK: View state

    const std::optional<QString> &profileError() const { return m_profileError; }
    QString profileErrorText() const { return m_profileError.value_or(QString()); }
    bool regenCooldownActive() const { return m_regenCooldownActive; }
    const VorlaProfileSignals &profileSignals() const { return m_signals; }
    const VorlaInsights &insights() const { return m_insights; }
    const std::optional<VorlaHistory> &history() const { return m_history; }
    const std::optional<QString> &copiedNotice() const { return m_copiedNotice; }
    QString copiedNoticeText() const { return m_copiedNotice.value_or(QString()); }
    qreal contentWidth() const { return m_contentWidth; }
    void setContentWidth(qreal width);
    bool signalsLoaded() const { return m_signals.loaded; }
    // Replace the loaded values (fixtures of the page's pictures and tests).
    void setProfileSignals(const VorlaProfileSignals &value);
    void setInsights(const VorlaInsights &insights);
    void setHistory(const VorlaHistory &history);
    bool hasHistory() const { return m_history.has_value(); }

    // MARK: Derived values

    QList<Sample> activeSamples() const;
    int signalCount() const;
    int referenceCount() const;
    std::optional<QString> profileText() const;
    bool hasProfileText() const { return profileText().has_value(); }
    QString profileTextValue() const { return profileText().value_or(QString()); }
    bool isProfileStale() const;
    int newReferenceCount() const;
    int freshCount() const;
    bool isGenerating() const;
    bool hasPendingProfile() const;
    bool canUpdate() const;
    bool needsUpdate() const;
    int minutesUntilNextUpdate() const;
    QString nextUpdateText() const;
    std::optional<QString> connectionName() const;
    QString connectionNameText() const { return connectionName().value_or(QString()); }
    QString countsErrorText() const;

    QString headerSubtitle() const;
    QUrl shareURL() const;
    static QString shareSubject();
    static QString shareMessage();
    bool showsUpdateButton() const;
    QString updateButtonTitle() const;

    bool showsRetryBanner() const;
    QString retryBannerText() const;

    QList<VorlaSource> sources() const;
    QVariant sourcesValue() const { return QVariant::fromValue(sources()); }
    bool upToDate() const;

    // The seconds left of the pause after a profile generated at `generatedAt`, within
    // [0, 900]: a date ahead of the clock leaves the whole pause, never more.
    static double remainingPause(const QDateTime &generatedAt, const QDateTime &now);
    // "Next update in 12m".
    static QString nextUpdateText(int minutes);
    // "<web host>/ref/<username>", the username as one path piece; empty without a username.
    static QUrl shareURL(const QString &username, const QUrl &webHost);
    // The ready-made instruction for an AI tool, ending "<web host's name>/mcp/connect."
    static QString promptText(const QUrl &webHost);
    // "<web host>/mcp/activity?tab=feedback".
    static QUrl feedbackURL(const QUrl &webHost);
    static QString saveFailureMessage();
    static QString readyToSaveMessage();

    // The designs the insights and the history are built from: the own active designs, then
    // the saves; a design listed twice keeps its first (own) entry; newest first.
    static QList<VorlaInsights::Reference> insightReferences(const QList<Sample> &activeSamples,
                                                             const QList<SavedSample> &saves,
                                                             const std::optional<QString> &username);

    // MARK: Operations

    // The page came on screen: the pause is worked out again, the saves and counts reload, and
    // the signals, insights and history load for the current keys.
    Q_INVOKABLE void appear();
    // The page went away: loads in flight are dropped.
    Q_INVOKABLE void disappear();
    Q_INVOKABLE void refreshCooldown();
    Q_INVOKABLE void reloadSavesAndCounts();
    QCoro::Task<> reloadSavesAndCountsTask();
    Q_INVOKABLE void copyToPasteboard(const QString &text, const QString &notice);
    Q_INVOKABLE void copyProfile();
    Q_INVOKABLE void copyPrompt();
    // Starts a profile generation when every check passes; returns at once. True when it
    // started.
    Q_INVOKABLE bool updateProfile();
    Q_INVOKABLE void retrySavingProfile();
    QCoro::Task<> retrySavingProfileTask();
    // A sources row or its button was clicked.
    Q_INVOKABLE void openSource(const QString &id);
    Q_INVOKABLE void triggerSourceAction(const QString &id);

Q_SIGNALS:
    void environmentChanged();
    void profileErrorChanged();
    void regenCooldownActiveChanged();
    void copiedNoticeChanged();
    void contentWidthChanged();
    void signalsChanged();
    void insightsChanged();
    void historyChanged();
    void derivedChanged();

private:
    struct SignalsKey;

    void connectStore(QObject *store);
    void storesChanged();
    bool simulatesLowSamples() const;
    void onSamplesChanged();
    void onSavesChanged();
    void onProfileChanged();
    void setProfileError(const std::optional<QString> &error);
    void setRegenCooldownActive(bool active);
    void setCopiedNotice(const std::optional<QString> &notice);
    void startCooldown(std::chrono::milliseconds remaining);
    QDateTime now() const;
    QUrl webHost() const;
    NotificationCenter *notifications() const;
    std::optional<QUuid> signedInUser() const;
    QList<SavedSample> savedSamples() const;
    std::optional<QDateTime> profileGeneratedAt() const;

    // Keyed loads.
    void restartKeyedLoads(bool force);
    void loadSignals();
    void loadInsights();
    void loadHistory();
    static QCoro::Task<> runSignalsLoad(QPointer<ProfilePageStore> self, quint64 generation, QString user,
                                        std::optional<QString> text, std::optional<QDateTime> since);
    static QCoro::Task<> runInsightsLoad(QPointer<ProfilePageStore> self, quint64 generation, QString user,
                                         QList<Sample> samples, QList<SavedSample> saves,
                                         std::optional<QString> username);
    static QCoro::Task<> runHistoryLoad(QPointer<ProfilePageStore> self, quint64 generation, QString user,
                                        QList<Sample> samples, QList<SavedSample> saves,
                                        std::optional<QString> username);
    bool isCurrentLoad(quint64 generation, quint64 current, const QString &user) const;
    static QCoro::Task<> clearNoticeLater(QPointer<ProfilePageStore> self, Clock *clock, QString notice);
    static QCoro::Task<> endCooldownLater(QPointer<ProfilePageStore> self, Clock *clock,
                                          std::chrono::milliseconds wait);

    // Generation and save (ProfilePageStoreGeneration.cpp).
    std::shared_ptr<ProfileGeneration> makeRun(const QUuid &requestID, const QUuid &userID);
    static QCoro::Task<> generateProfile(QPointer<ProfilePageStore> self, ProfileGenerationHold held,
                                         std::shared_ptr<ProfileGeneration> run);
    static QCoro::Task<> savePendingProfile(QPointer<ProfilePageStore> self, ProfileGenerationHold held,
                                            std::shared_ptr<ProfileGeneration> run);
    static QCoro::Task<> saveAndPause(QPointer<ProfilePageStore> self, std::shared_ptr<ProfileGeneration> run,
                                      PendingGeneratedProfile pending);

    Environment m_env;
    QPointer<LibraryStore> m_library;
    QPointer<CloudSyncService> m_sync;
    QPointer<AuthManager> m_auth;
    QPointer<SavedSamplesService> m_saves;
    QPointer<LibraryService> m_libraryService;
    QPointer<MCPStatusService> m_mcp;
    QPointer<DeveloperFlags> m_developerFlags;
    QList<QMetaObject::Connection> m_storeConnections;

    std::optional<QString> m_profileError;
    bool m_regenCooldownActive = false;
    qint64 m_cooldownEndsAtMs = 0; // on the clock's boot-time count
    VorlaProfileSignals m_signals;
    VorlaInsights m_insights;
    std::optional<VorlaHistory> m_history;
    std::optional<QString> m_copiedNotice;
    qreal m_contentWidth = 900;

    bool m_onScreen = false;
    int m_knownSampleCount = 0;
    int m_knownSaveCount = 0;
    std::optional<QDateTime> m_knownGeneratedAt;
    std::optional<std::optional<QDateTime>> m_signalsKey;
    std::optional<std::pair<int, int>> m_insightsKey;
    std::optional<std::tuple<qint64, int, int>> m_historyKey;
    quint64 m_signalsGeneration = 0;
    quint64 m_insightsGeneration = 0;
    quint64 m_historyGeneration = 0;
};
