#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

// One shortcut of the portal's GlobalShortcuts interface ("(sa{sv})"): its id and its
// properties ("description", "preferred_trigger" when binding; "trigger_description" in the
// portal's answer).
struct PortalShortcut
{
    QString id;
    QVariantMap properties;

    // Makes the type known to D-Bus; call before the first binding.
    static void registerType();
};

Q_DECLARE_METATYPE(PortalShortcut)

QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut);
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut);
