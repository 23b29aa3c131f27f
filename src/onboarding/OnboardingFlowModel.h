#pragma once

#include "AuthManager.h"
#include "OnboardingServices.h"
#include "OnboardingStep.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <qqmlintegration.h>

// The state machine behind the onboarding window: which step is on screen, which steps are
// still to come, the routing after a sign-in that decides which steps the account still needs,
// the onboarding analytics and the end of the flow (`finished`, whose Boolean asks for the
// first-session guide). One model serves one run; the window builds a new one for each.
//
// In preview the same screens are walked without the account or analytics: every step after
// welcome is queued, a reported sign-in jumps to the profile, and the end is always false.
// Everything runs on the GUI thread.
class OnboardingFlowModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isPreview READ isPreview WRITE setIsPreview NOTIFY isPreviewChanged)
    Q_PROPERTY(OnboardingServices *services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(OnboardingStep::Step step READ step NOTIFY stepChanged)
    Q_PROPERTY(int stepIndex READ stepIndex NOTIFY stepChanged)
    Q_PROPERTY(bool isSplitLayout READ isSplitLayout NOTIFY stepChanged)
    Q_PROPERTY(QVariantList remaining READ remainingList NOTIFY remainingChanged)
    Q_PROPERTY(bool startsWithSignIn READ startsWithSignIn NOTIFY startsWithSignInChanged)
    Q_PROPERTY(bool signedInHere READ signedInHere NOTIFY signedInHereChanged)
    Q_PROPERTY(bool isNewAccount READ isNewAccount NOTIFY isNewAccountChanged)
    Q_PROPERTY(bool isWaiting READ isWaiting NOTIFY isWaitingChanged)
    Q_PROPERTY(bool isRouting READ isRouting NOTIFY isRoutingChanged)
    Q_PROPERTY(QString resolveError READ resolveError NOTIFY resolveErrorChanged)
    Q_PROPERTY(bool showsStepContent READ showsStepContent NOTIFY showsStepContentChanged)
    Q_PROPERTY(QVariant collection READ collection WRITE setCollection NOTIFY collectionChanged)
    Q_PROPERTY(QString collectionName READ collectionName NOTIFY collectionChanged)
    Q_PROPERTY(int savedCount READ savedCount WRITE setSavedCount NOTIFY savedCountChanged)
    Q_PROPERTY(QString connectPrimaryTitle READ connectPrimaryTitle CONSTANT)

public:
    using Step = OnboardingStep::Step;
    using Reminders = OnboardingServices::Reminders;

    static constexpr auto flowVersion = "macos_onboarding_v1";
    static constexpr auto collectSource = "macos_collect_onboarding";
    static constexpr auto temporaryUsernamePrefix = "vorlar-";

    explicit OnboardingFlowModel(QObject *parent = nullptr);

    static QString profileLoadFailedMessage();

    bool isPreview() const { return m_isPreview; }
    void setIsPreview(bool isPreview);
    OnboardingServices *services() const { return m_services; }
    void setServices(OnboardingServices *services);

    Step step() const { return m_step; }
    int stepIndex() const { return OnboardingStep::index(m_step); }
    bool isSplitLayout() const { return OnboardingStep::isSplitLayout(m_step); }
    const QList<Step> &remaining() const { return m_remaining; }
    QVariantList remainingList() const;
    bool startsWithSignIn() const { return m_startsWithSignIn; }
    bool signedInHere() const { return m_signedInHere; }
    bool isNewAccount() const { return m_isNewAccount; }
    bool isWaiting() const { return m_isWaiting; }
    bool isRouting() const { return m_isRouting; }
    QString resolveError() const { return m_resolveError; }
    bool showsStepContent() const { return !m_isWaiting && m_resolveError.isEmpty(); }
    // The starter collection the collect step reports: a map with "id" and "name", or null.
    QVariant collection() const { return m_collection; }
    void setCollection(const QVariant &collection);
    QString collectionName() const;
    int savedCount() const { return m_savedCount; }
    void setSavedCount(int count);
    // Connect is always the last step of a run.
    static QString connectPrimaryTitle() { return QStringLiteral("Open Vorla"); }

    // The profile step is needed while the username is missing or temporary, or the display
    // name is blank.
    static bool needsProfileStep(const OnboardingServices::Identity &identity);
    // The steps routing queues for an account.
    static QList<Step> routeQueue(bool isNewAccount, bool needsProfile, Reminders reminders, bool signedInHere);

    // Runs once when the flow is shown. Without services yet (the window shows before the
    // application's backend is ready) the welcome step shows, and the flow follows the session
    // once the services come.
    Q_INVOKABLE void start();
    void handlePhaseChange(AuthManager::AuthPhase phase);
    // A welcome or account step reports a sign-in or sign-up.
    Q_INVOKABLE void handleAuthenticated();
    // Routing after a sign-in: reloads the profile, checks activity and reminders, queues the
    // steps the account still needs and moves to the first. One pass at a time.
    QCoro::Task<> resolveRoute();
    // "Try again" after a failed profile load.
    Q_INVOKABLE void retryRoute();
    Q_INVOKABLE void advance();
    // Preview jumps: queues every step after `target` and shows it.
    Q_INVOKABLE void selectStep(OnboardingStep::Step target);
    Q_INVOKABLE void skipCollect();
    Q_INVOKABLE void completeConnect();
    // Welcome's e-mail choice: the account step, in sign-in or sign-up mode.
    Q_INVOKABLE void chooseEmail(bool startsWithSignIn);
    // The account step's Back.
    Q_INVOKABLE void backToWelcome();
    // The connect step's Back: connect comes again after collect.
    Q_INVOKABLE void backToCollect();
    // The preview banner's "Exit preview".
    Q_INVOKABLE void exitPreview();

Q_SIGNALS:
    void isPreviewChanged();
    void servicesChanged();
    void stepChanged();
    void remainingChanged();
    void startsWithSignInChanged();
    void signedInHereChanged();
    void isNewAccountChanged();
    void isWaitingChanged();
    void isRoutingChanged();
    void resolveErrorChanged();
    void showsStepContentChanged();
    void collectionChanged();
    void savedCountChanged();
    // The end of the run; true asks for the first-session guide. Emitted once.
    void finished(bool startFirstSession);

private:
    void moveTo(Step step);
    // The start's first look at the session, once per run, when the services are there.
    void followSession();
    void trackStepViewed(Step step);
    void finish();
    void end(bool startFirstSession);
    QCoro::Task<> finishAfterRatingCount();
    // After an await of the pass `pass`: false when it must stop (the model or its services
    // are gone, another pass took over, the user signed out or the phase left ready).
    bool passContinues(const QPointer<OnboardingFlowModel> &self, quint64 pass, quint64 generation);
    void endPass();

    void setRemaining(const QList<Step> &remaining);
    void setStartsWithSignIn(bool value);
    void setSignedInHere(bool value);
    void setIsNewAccount(bool value);
    void setIsWaiting(bool value);
    void setIsRouting(bool value);
    void setResolveError(const QString &error);

    bool m_isPreview = false;
    QPointer<OnboardingServices> m_services;
    Step m_step = Step::welcome;
    QList<Step> m_remaining;
    bool m_startsWithSignIn = false;
    bool m_signedInHere = false;
    bool m_isNewAccount = false;
    bool m_isWaiting = false;
    bool m_isRouting = false;
    QString m_resolveError;
    QVariant m_collection;
    int m_savedCount = 0;
    bool m_started = false;
    bool m_followsSession = false;
    bool m_finished = false;
    // Routing passes: the running one (0: none) and the sign-out generation it began in.
    quint64 m_lastPass = 0;
    quint64 m_activePass = 0;
    quint64 m_signOutGeneration = 0;
};
