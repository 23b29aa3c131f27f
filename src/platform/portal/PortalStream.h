#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QPoint>
#include <QSize>
#include <QVariantMap>

#include <optional>

// One stream of a started screen cast, as the portal gives it ("(ua{sv})"): the PipeWire node
// to read and what it shows. Position and size are in the desktop's logical pixels and may be
// missing (a window, or a portal that does not tell).
struct PortalStream
{
    uint nodeId = 0;
    QVariantMap properties;

    std::optional<QPoint> position() const;
    std::optional<QSize> size() const;
    // 1 a monitor, 2 a window, 4 a virtual screen; 0 when the portal does not tell.
    uint sourceType() const;

    // Makes the type known to D-Bus; call before the first screen cast.
    static void registerType();
};

Q_DECLARE_METATYPE(PortalStream)

QDBusArgument &operator<<(QDBusArgument &argument, const PortalStream &stream);
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalStream &stream);
