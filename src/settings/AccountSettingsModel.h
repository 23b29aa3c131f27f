#pragma once

#include "AuthManager.h"
#include "SettingsSignOut.h"
#include "TaskHandle.h"
#include "UsernameAvailability.h"
#include "WindowRouter.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <qqmlintegration.h>

#include <optional>

class Clock;
class UserDefaults;

// The Account page: the editors of the display name, username, e-mail address and password,
// the public-profile switch, the shared success and error lines and signing out. The account
// itself carries out every change; this keeps the drafts, the editors' flags and the lines.
//
// Every save clears both lines, awaits the account, and then either closes its editor and
// shows its success line for 3 s (on the injected clock), or keeps the editor open and shows
// the account's error. The username is looked up 0.4 s after the last change of its draft
// (lower-cased, spaces and tabs trimmed, at least 3 characters, not the current name); a
// lookup whose name is no longer the draft, or that ran past Cancel or a save, is dropped.
// A failed lookup shows no mark and leaves Save to the service's answer.
class AccountSettingsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The settings view model owns the Account page's state")

    Q_PROPERTY(AuthManager *authManager READ authManager NOTIFY accountChanged)

    Q_PROPERTY(bool editingDisplayName READ editingDisplayName NOTIFY editorsChanged)
    Q_PROPERTY(QString draftDisplayName READ draftDisplayName WRITE setDraftDisplayName NOTIFY editorsChanged)
    Q_PROPERTY(QString displayNameValue READ displayNameValue NOTIFY accountChanged)
    Q_PROPERTY(bool hasDisplayName READ hasDisplayName NOTIFY accountChanged)

    Q_PROPERTY(bool editingUsername READ editingUsername NOTIFY editorsChanged)
    Q_PROPERTY(QString draftUsername READ draftUsername WRITE setDraftUsername NOTIFY editorsChanged)
    Q_PROPERTY(QString usernameValue READ usernameValue NOTIFY accountChanged)
    Q_PROPERTY(UsernameMark usernameMark READ usernameMark NOTIFY editorsChanged)
    Q_PROPERTY(bool usernameSaveEnabled READ usernameSaveEnabled NOTIFY editorsChanged)

    Q_PROPERTY(bool hasUsername READ hasUsername NOTIFY accountChanged)
    Q_PROPERTY(bool isProfilePublic READ isProfilePublic NOTIFY accountChanged)
    Q_PROPERTY(QString profileAddress READ profileAddress NOTIFY accountChanged)

    Q_PROPERTY(bool editingEmail READ editingEmail NOTIFY editorsChanged)
    Q_PROPERTY(QString draftEmail READ draftEmail WRITE setDraftEmail NOTIFY editorsChanged)
    Q_PROPERTY(QString emailValue READ emailValue NOTIFY accountChanged)
    Q_PROPERTY(bool emailSaveEnabled READ emailSaveEnabled NOTIFY editorsChanged)

    Q_PROPERTY(bool editingPassword READ editingPassword NOTIFY editorsChanged)
    Q_PROPERTY(QString draftPassword READ draftPassword WRITE setDraftPassword NOTIFY editorsChanged)
    Q_PROPERTY(QString draftPasswordConfirm READ draftPasswordConfirm WRITE setDraftPasswordConfirm NOTIFY editorsChanged)
    Q_PROPERTY(bool passwordMismatch READ passwordMismatch NOTIFY editorsChanged)
    Q_PROPERTY(bool passwordTooShort READ passwordTooShort NOTIFY editorsChanged)
    Q_PROPERTY(bool passwordSaveEnabled READ passwordSaveEnabled NOTIFY editorsChanged)

    Q_PROPERTY(QString successLine READ successLine NOTIFY linesChanged)
    Q_PROPERTY(QString errorLine READ errorLine NOTIFY linesChanged)

public:
    // The mark beside the username's draft: none while unchecked, pending or after a failed
    // lookup.
    enum class UsernameMark { None, Available, Taken };
    Q_ENUM(UsernameMark)

    static constexpr int minimumUsernameLength = 3;
    static constexpr int minimumPasswordLength = 8;
    // Longer error texts from the service are cut, so a page of HTML never fills the page.
    static constexpr int errorLineLimit = 300;

    AccountSettingsModel(UserDefaults *defaults, Clock *clock, QObject *parent = nullptr);
    ~AccountSettingsModel() override;

    AuthManager *authManager() const { return m_auth; }
    void setAuthManager(AuthManager *auth);
    // Sign-out swaps the windows through it.
    void setWindowRouter(WindowRouter *windows) { m_windows = windows; }

    bool editingDisplayName() const { return m_editingDisplayName; }
    QString draftDisplayName() const { return m_draftDisplayName; }
    void setDraftDisplayName(const QString &text);
    QString displayNameValue() const;
    bool hasDisplayName() const;

    bool editingUsername() const { return m_editingUsername; }
    QString draftUsername() const { return m_draftUsername; }
    void setDraftUsername(const QString &text);
    QString usernameValue() const;
    UsernameMark usernameMark() const;
    bool usernameSaveEnabled() const;

    bool hasUsername() const;
    bool isProfilePublic() const;
    QString profileAddress() const;
    QUrl profileURL() const;

    bool editingEmail() const { return m_editingEmail; }
    QString draftEmail() const { return m_draftEmail; }
    void setDraftEmail(const QString &text);
    QString emailValue() const;
    bool emailSaveEnabled() const;

    bool editingPassword() const { return m_editingPassword; }
    QString draftPassword() const { return m_draftPassword; }
    void setDraftPassword(const QString &text);
    QString draftPasswordConfirm() const { return m_draftPasswordConfirm; }
    void setDraftPasswordConfirm(const QString &text);
    bool passwordMismatch() const;
    bool passwordTooShort() const;
    bool passwordSaveEnabled() const;

    QString successLine() const { return m_success; }
    QString errorLine() const;

    // The name looked up and saved for a typed username: lower-cased, spaces and tabs trimmed.
    static QString usernameCandidate(const QString &text);

    Q_INVOKABLE void editDisplayName();
    Q_INVOKABLE void cancelDisplayName();
    Q_INVOKABLE void saveDisplayName();
    Q_INVOKABLE void editUsername();
    Q_INVOKABLE void cancelUsername();
    Q_INVOKABLE void saveUsername();
    Q_INVOKABLE void setProfilePublic(bool isPublic);
    Q_INVOKABLE void editEmail();
    Q_INVOKABLE void cancelEmail();
    Q_INVOKABLE void saveEmail();
    Q_INVOKABLE void changePassword();
    Q_INVOKABLE void cancelPassword();
    Q_INVOKABLE void savePassword();
    Q_INVOKABLE void openProfile() const;
    Q_INVOKABLE void signOut();

Q_SIGNALS:
    void accountChanged();
    void editorsChanged();
    void linesChanged();

private:
    enum class Save { displayName, username, profilePublic, email, password };

    static QCoro::Task<> runSave(QPointer<AccountSettingsModel> model, QCoro::Task<bool> operation, Save save,
                                 bool isPublic);
    static QCoro::Task<> clearSuccessLater(QPointer<AccountSettingsModel> model, Clock *clock);
    static QCoro::Task<> checkUsername(QPointer<AccountSettingsModel> model, QPointer<AuthManager> auth,
                                       Clock *clock, QString candidate, CancelToken token);
    void openEditor(bool &flag);
    void beginSave();
    void finishSave(bool done, Save save, bool isPublic);
    void closeEditorAfter(Save save);
    static QString successText(Save save, bool isPublic);
    void restartUsernameCheck();
    void cancelUsernameCheck();
    void setAvailability(std::optional<UsernameAvailability> availability);

    UserDefaults *m_defaults;
    Clock *m_clock;
    QPointer<AuthManager> m_auth;
    QPointer<WindowRouter> m_windows;
    QMetaObject::Connection m_authConnections[6];

    bool m_editingDisplayName = false;
    QString m_draftDisplayName;
    bool m_editingUsername = false;
    QString m_draftUsername;
    std::optional<UsernameAvailability> m_availability;
    TaskHandle m_usernameCheck;
    bool m_editingEmail = false;
    QString m_draftEmail;
    bool m_editingPassword = false;
    QString m_draftPassword;
    QString m_draftPasswordConfirm;
    QString m_success;
    QString m_error;
};
