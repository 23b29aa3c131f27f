#pragma once

#include "AccountServices.h"
#include "AuthSession.h"
#include "AuthStateChange.h"
#include "BrowserAuthorization.h"
#include "Clock.h"
#include "IdentitySaveOutcome.h"
#include "ProfileRow.h"
#include "SignInProviders.h"
#include "SocialProvider.h"
#include "SocialSignInFlow.h"
#include "TaskHandle.h"
#include "UserAttributes.h"
#include "UsernameAvailability.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <qqmlintegration.h>

#include <functional>
#include <memory>
#include <optional>

class AuthEventStream;
class BackendClient;
struct BackendError;
class SocialSignIn;

// The account of the person using the app: the signed-in user and session as the backend
// reports them, the lifecycle phase the shell routes by, the profile shown in the interface and
// the last failure texts. One instance lives for the whole process, owned by the application
// object; everything runs on the GUI thread. Properties notify only when their value changes.
//
// From creation on, a session listener follows the backend's session: a session turns into a
// ready account through the bootstrap (refresh, profile, the shell's hook), its end resets the
// store. LibraryNotifications::authPhaseChanged is posted on the default center when a bootstrap
// reaches `ready`, when the store is reset to signed out, and when the first session event
// carries no session.
class AuthManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application owns the account store")

    Q_PROPERTY(AuthPhase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY sessionChanged)
    Q_PROPERTY(QString userId READ userId NOTIFY currentUserChanged)
    Q_PROPERTY(QString email READ email NOTIFY currentUserChanged)
    Q_PROPERTY(bool isAdmin READ isAdmin NOTIFY currentUserChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(QString profileLoadError READ profileLoadError NOTIFY profileLoadErrorChanged)
    Q_PROPERTY(QString username READ username NOTIFY usernameChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY displayNameChanged)
    Q_PROPERTY(QString initials READ initials NOTIFY initialsChanged)
    Q_PROPERTY(bool isProfilePublic READ isProfilePublic NOTIFY isProfilePublicChanged)
    Q_PROPERTY(QUrl avatarURL READ avatarURL NOTIFY avatarURLChanged)
    Q_PROPERTY(QString socialFailureStage READ socialFailureStage WRITE setSocialFailureStage NOTIFY socialFailureStageChanged)
    Q_PROPERTY(bool isSocialSignInPending READ isSocialSignInPending NOTIFY socialSignInPendingChanged)
    // The sign-in page no browser could be opened on, for the person to open by hand while the
    // sign-in waits; empty otherwise.
    Q_PROPERTY(QUrl socialSignInUnopenedUrl READ socialSignInUnopenedUrl NOTIFY socialSignInPendingChanged)
    // Which browser sign-ins (Google, Apple) the backend offers.
    Q_PROPERTY(SignInProviders *providers READ providers CONSTANT)

public:
    enum class AuthPhase {
        awaitingInitialSession, // no session event handled yet; never returned to
        bootstrapping,
        ready,
        signedOut,
    };
    Q_ENUM(AuthPhase)

    using Hook = std::function<QCoro::Task<>()>;

    static constexpr auto administratorEmail = "admin@vorla.design";

    // Follows `client`'s session; `clock` paces the waits of the sign-in operations.
    explicit AuthManager(BackendClient *client, Clock *clock = Clock::system(), QObject *parent = nullptr);
    ~AuthManager() override;

    // Store
    std::optional<AuthUser> currentUser() const { return m_currentUser; }
    std::optional<AuthSession> session() const { return m_session; }
    AuthPhase phase() const { return m_phase; }
    bool isSignedIn() const { return m_session.has_value(); }
    QString userId() const;
    QString email() const;
    bool isAdmin() const;
    QString error() const { return m_error; }
    QString profileLoadError() const { return m_profileLoadError; }
    QString username() const { return m_username; }
    QString displayName() const { return m_displayName; }
    // The account's initials for avatars (see initialsFor).
    QString initials() const { return initialsFor(m_displayName, m_username); }
    bool isProfilePublic() const { return m_isProfilePublic; }
    QUrl avatarURL() const { return m_avatarURL; }
    QString socialFailureStage() const { return m_socialFailureStage; }
    void setSocialFailureStage(const QString &stage);
    bool isSocialSignInPending() const;
    QUrl socialSignInUnopenedUrl() const;
    SignInProviders *providers() const { return m_providers; }

    // Hooks of the application shell, set once at its setup. onBootstrap and onSignedOut are
    // plain fields; beforeSignOut notifies on every assignment.
    Hook onBootstrap;
    Hook onSignedOut;
    Hook beforeSignOut() const { return m_beforeSignOut; }
    void setBeforeSignOut(Hook hook);

    void setServices(AccountServices services) { m_services = std::move(services); }
    void setBrowserOpener(BrowserAuthorization::Opener opener);

    // Session listener and bootstrap
    QCoro::Task<> bootstrap();
    QCoro::Task<> refreshSession();
    QCoro::Task<> handleSignedOut(bool signOutOfBackend);
    // The application became active: refreshes a ready session. Connected to the application's
    // state at creation.
    void applicationDidBecomeActive();

    // Profile
    QCoro::Task<bool> loadProfile();
    void applyProfileRow(const ProfileRow &row);
    void resetToSignedOut();

    // Identity and account updates
    // Whether a profile holds `name` (lower-cased); the signed-in user's own row counts too.
    QCoro::Task<UsernameAvailability> isUsernameAvailable(QString name);
    QCoro::Task<IdentitySaveOutcome> saveIdentity(QString username, QString displayName);
    QCoro::Task<bool> hasNoActivity();
    QCoro::Task<bool> updateUsername(QString name);
    QCoro::Task<bool> updateDisplayName(QString name);
    QCoro::Task<bool> setProfilePublic(bool isPublic);
    QCoro::Task<bool> updateEmail(QString email);
    QCoro::Task<bool> updatePassword(QString password);
    Q_INVOKABLE void clearError() { setError({}); }

    // Sign-in and sign-out
    // True: the address must be confirmed first; false: signed in and ready; nullopt: failed
    // (see error) or signed in without becoming ready.
    QCoro::Task<std::optional<bool>> signUp(QString email, QString password);
    QCoro::Task<> signIn(QString email, QString password);
    QCoro::Task<bool> signInWithProvider(SocialProvider provider);
    QCoro::Task<> signOut();
    Q_INVOKABLE void cancelSocialSignIn();

    // A "vorla://" address handed to the app (by the browser, through a second launch). A
    // sign-in callback goes to the browser sign-in that waits for it; without one it is ignored.
    // True when the address was taken.
    bool handleOpenURL(const QString &urlText);
    // The arguments of a second launch: each address in turn.
    void handleLaunchArguments(const QStringList &arguments);

    // The user id as rows carry it: standard upper-case UUID text.
    static QString canonicalUserId(const QString &id);
    // The first letters (whole characters as a reader sees them, an emoji included) of the
    // first two space-separated words of `displayName`, else of `username`, upper-cased; "?"
    // when neither has a word.
    static QString initialsFor(const QString &displayName, const QString &username);

Q_SIGNALS:
    void phaseChanged();
    void sessionChanged();
    void currentUserChanged();
    void errorChanged();
    void profileLoadErrorChanged();
    void usernameChanged();
    void displayNameChanged();
    void initialsChanged();
    void isProfilePublicChanged();
    void avatarURLChanged();
    void socialFailureStageChanged();
    void socialSignInPendingChanged();
    void beforeSignOutChanged();

private:
    QCoro::Task<bool> updateUserAttributes(UserAttributes attributes);
    // Writes `changes` to the signed-in user's profile row. False, with the error set, when no one
    // is signed in, the write failed (`takenError` when a unique value is taken, if given) or this
    // manager is gone.
    QCoro::Task<bool> writeOwnProfile(QJsonObject changes, QString takenError);
    void setPhase(AuthPhase phase);
    void setSession(std::optional<AuthSession> session);
    void setCurrentUser(std::optional<AuthUser> user);
    void setError(const QString &error);
    void setProfileLoadError(const QString &error);
    void setUsername(const QString &username);
    void setDisplayName(const QString &displayName);
    void setIsProfilePublic(bool isPublic);
    void setAvatarURL(const QUrl &url);
    void clearProfileFields();

    void startListening();
    QCoro::Task<> listenForAuthChanges(std::shared_ptr<AuthEventStream> stream, CancelToken token);
    QCoro::Task<> handleAuthChange(AuthStateChange change);
    static QCoro::Task<> runBootstrap(QPointer<AuthManager> self, CancelToken token);
    void markReady();
    void startRecordPlatformSession();
    void postPhaseChanged();
    bool refreshEndsSession(const BackendError &error) const;
    QCoro::Task<> awaitBootstrapOutcome();
    QUrl avatarUrlFor(const std::optional<QString> &path) const;
    // The signed-in user's id for a filter, or empty without one.
    QString filterUserId() const;

    QPointer<BackendClient> m_client;
    Clock *m_clock;
    AccountServices m_services;
    SocialSignIn *m_socialSignIn;
    SignInProviders *m_providers;
    std::shared_ptr<SocialSignInFlow> m_flow;

    std::optional<AuthUser> m_currentUser;
    std::optional<AuthSession> m_session;
    AuthPhase m_phase = AuthPhase::awaitingInitialSession;
    QString m_error;
    QString m_profileLoadError;
    QString m_username;
    QString m_displayName;
    bool m_isProfilePublic = false;
    QUrl m_avatarURL;
    QString m_socialFailureStage;
    Hook m_beforeSignOut;

    std::shared_ptr<AuthEventStream> m_stream;
    TaskHandle m_authStateTask;
    TaskHandle m_bootstrapTask;
};
