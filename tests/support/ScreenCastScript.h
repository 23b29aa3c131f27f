#pragma once

// Header only: for tests that link the desktop portal layer.

#include "FakeDesktopPortal.h"
#include "PortalStream.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusUnixFileDescriptor>
#include <QPoint>
#include <QSize>

#include <optional>

#include <unistd.h>

namespace PortalTest {

// "(ii)", as the portal writes a stream's position and size.
struct IntPair
{
    int first = 0;
    int second = 0;
};

} // namespace PortalTest

Q_DECLARE_METATYPE(PortalTest::IntPair)

inline QDBusArgument &operator<<(QDBusArgument &argument, const PortalTest::IntPair &pair)
{
    argument.beginStructure();
    argument << pair.first << pair.second;
    argument.endStructure();
    return argument;
}

inline const QDBusArgument &operator>>(const QDBusArgument &argument, PortalTest::IntPair &pair)
{
    argument.beginStructure();
    argument >> pair.first >> pair.second;
    argument.endStructure();
    return argument;
}

namespace PortalTest {

// Makes the screen cast's types known to D-Bus; call once before scripting a screen cast.
inline void registerScreenCastTypes()
{
    qDBusRegisterMetaType<IntPair>();
    PortalStream::registerType();
}

// The remote the fake portal hands out: one end of a pipe (its other end closed).
inline QDBusUnixFileDescriptor pipeEnd()
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    QDBusUnixFileDescriptor end(fds[0]); // duplicates
    ::close(fds[0]);
    ::close(fds[1]);
    return end;
}

// A stream as the portal describes it; position and size are left out when not given.
inline PortalStream castStream(uint nodeId, std::optional<QPoint> position, std::optional<QSize> size,
                               uint sourceType)
{
    PortalStream stream;
    stream.nodeId = nodeId;
    if (position)
        stream.properties.insert(QStringLiteral("position"), QVariant::fromValue(IntPair{position->x(), position->y()}));
    if (size)
        stream.properties.insert(QStringLiteral("size"), QVariant::fromValue(IntPair{size->width(), size->height()}));
    stream.properties.insert(QStringLiteral("source_type"), sourceType);
    return stream;
}

// Start's results with `stream` as the one chosen.
inline QVariantMap startResults(const PortalStream &stream)
{
    return {{QStringLiteral("streams"), QVariant::fromValue(QList<PortalStream>{stream})}};
}

// A monitor of 2560 × 1440 right of a 1920 wide one, node 47.
inline QVariantMap oneMonitor()
{
    return startResults(castStream(47, QPoint(1920, 0), QSize(2560, 1440), 1));
}

// A fake portal that starts a screen cast at every step, with `started` as Start's results and
// `remote` as the PipeWire remote.
inline void scriptScreenCast(FakeDesktopPortal &portal, const QVariantMap &started = oneMonitor(),
                             const QDBusUnixFileDescriptor &remote = pipeEnd())
{
    using Answer = FakeDesktopPortal::Answer;
    portal.script(QStringLiteral("CreateSession"), Answer::success());
    portal.script(QStringLiteral("SelectSources"), Answer::success());
    portal.script(QStringLiteral("Start"), Answer::success(started));
    portal.script(QStringLiteral("OpenPipeWireRemote"), Answer::with({QVariant::fromValue(remote)}));
}

} // namespace PortalTest
