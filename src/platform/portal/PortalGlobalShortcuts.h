#pragma once

#include "DesktopPortal.h"
#include "PortalShortcut.h"

#include <QDBusObjectPath>
#include <QKeyCombination>
#include <QObject>

// Global shortcuts through the portal's GlobalShortcuts interface, where the desktop offers
// it: CreateSession → BindShortcuts (the desktop may ask the user to confirm or change the
// keys) → the Activated signal for each press, for as long as the session stays open.
//
// A desktop may take the shortcut without a key (KDE Plasma answers BindShortcuts with none
// until the user assigns one in its settings): the session stays open, and ShortcutsChanged
// tells when the user gives it a key or takes it away.
class PortalGlobalShortcuts : public QObject
{
    Q_OBJECT

public:
    static const QString interface;
    static constexpr std::chrono::milliseconds sessionTimeout{30'000};
    // Binding may wait for the user in the desktop's dialog.
    static constexpr std::chrono::milliseconds bindTimeout{300'000};

    struct Binding
    {
        PortalStatus status = PortalStatus::failed;
        // Whether the desktop gave the shortcut keys; a success without keys keeps the session
        // open until the user assigns them in the desktop's settings.
        bool hasKeys = false;
        // The keys as the desktop describes them ("Press Super+Shift+T"); may be empty.
        QString triggerDescription;

        bool succeeded() const { return status == PortalStatus::success; }
    };

    explicit PortalGlobalShortcuts(DesktopPortal portal = {}, QObject *parent = nullptr);
    ~PortalGlobalShortcuts() override;

    // Binds the shortcut `id` with `preferredTrigger` (see triggerText) in a new session,
    // closing the one open before. Succeeds when the desktop took the binding, with keys or
    // (hasKeys false) still waiting for the user to assign them; anything else closes the
    // session.
    QCoro::Task<Binding> bind(QString id, QString description, QString preferredTrigger);
    // Closes the session: its shortcut no longer reaches the application.
    void close();
    bool isOpen() const { return !m_session.isEmpty(); }

    // `keys` in the shortcuts' trigger notation: "LOGO+SHIFT+t" (modifiers LOGO, CTRL, ALT,
    // SHIFT, then the key's symbol name); empty for a key it has no name for.
    static QString triggerText(QKeyCombination keys);

Q_SIGNALS:
    // The shortcut `id` of the open session was pressed.
    void activated(const QString &id);
    // The user changed the keys of the open session's shortcuts in the desktop's settings:
    // `id` has keys now (described as `triggerDescription`), or has none any more.
    void keysChanged(const QString &id, bool hasKeys, const QString &triggerDescription);

private Q_SLOTS:
    void onActivated(const QDBusObjectPath &session, const QString &id, qulonglong timestamp,
                     const QVariantMap &options);
    void onShortcutsChanged(const QDBusMessage &message);

private:
    DesktopPortal m_portal;
    QString m_session;
    QString m_id; // the shortcut bound in the open session
    quint64 m_attempt = 0;
};
