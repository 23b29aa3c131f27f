#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

class LibraryViewModel;

// The navigation rail down the window's side: which page button is lit, the AI tools and
// notifications buttons' help and badges, the update button, and the avatar with its account
// menu. It reads the window's selection and stores from the view model that owns it.
class LibraryRail : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The library view model owns its rail")

    // The lit page button's name ("myVorla", "discover", "aiTools", "rate", "judgment",
    // "notifications"; empty for none).
    Q_PROPERTY(QString highlight READ highlight NOTIFY changed)
    Q_PROPERTY(QString aiToolsText READ aiToolsText NOTIFY changed)
    Q_PROPERTY(bool aiToolsBadge READ aiToolsBadge NOTIFY changed)
    Q_PROPERTY(QString notificationsText READ notificationsText NOTIFY changed)
    Q_PROPERTY(bool notificationsBadge READ notificationsBadge NOTIFY changed)
    // The update button's version, empty while the button is absent.
    Q_PROPERTY(QString updateButtonVersion READ updateButtonVersion NOTIFY changed)
    Q_PROPERTY(bool showAccountMenu READ showAccountMenu WRITE setShowAccountMenu NOTIFY showAccountMenuChanged)
    Q_PROPERTY(bool isAvatarHovered READ isAvatarHovered WRITE setIsAvatarHovered NOTIFY isAvatarHoveredChanged)

public:
    explicit LibraryRail(LibraryViewModel *model);

    QString highlight() const;
    QString aiToolsText() const;
    bool aiToolsBadge() const;
    QString notificationsText() const;
    bool notificationsBadge() const;
    QString updateButtonVersion() const;
    bool showAccountMenu() const { return m_showAccountMenu; }
    void setShowAccountMenu(bool show);
    bool isAvatarHovered() const { return m_isAvatarHovered; }
    void setIsAvatarHovered(bool hovered);

    // The avatar and the update button.
    Q_INVOKABLE void toggleAccountMenu() { setShowAccountMenu(!m_showAccountMenu); }
    Q_INVOKABLE void checkForUpdates();
    // The account menu's "Settings…" and "Log Out".
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void signOut();

Q_SIGNALS:
    void changed();
    void showAccountMenuChanged();
    void isAvatarHoveredChanged();

private:
    LibraryViewModel *m_model;
    bool m_showAccountMenu = false;
    bool m_isAvatarHovered = false;
};
