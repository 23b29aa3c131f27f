#pragma once

#include "DesktopPortal.h"
#include "PortalStream.h"

#include <QDBusUnixFileDescriptor>
#include <QObject>

#include <optional>

// A screen cast through the portal's ScreenCast interface: CreateSession → SelectSources →
// Start (the portal's own chooser: a monitor or a window) → OpenPipeWireRemote. The remote's
// file descriptor and the chosen stream's node feed a PipeWire source.
//
// The session stays open until close() (or the destructor); a start that fails or is
// cancelled at any step closes the session it opened. `closed` tells when the desktop ends the
// session by itself (the user stops sharing from the desktop's indicator); while a start waits
// for a step, that step's answer still tells how the start ended (a desktop that cannot start
// the cast may close the session before it answers).
class PortalScreenCast : public QObject
{
    Q_OBJECT

public:
    static const QString interface;
    // CreateSession, SelectSources and OpenPipeWireRemote answer without asking the user.
    static constexpr std::chrono::milliseconds stepTimeout{30'000};
    // Start waits for the user's choice in the portal's dialog.
    static constexpr std::chrono::milliseconds chooserTimeout{300'000};

    enum SourceType : uint { monitor = 1, window = 2 };
    enum class CursorMode : uint { hidden = 1, embedded = 2 };

    struct Options
    {
        uint sourceTypes = monitor | window;
        CursorMode cursor = CursorMode::embedded;
    };

    struct Started
    {
        PortalStatus status = PortalStatus::failed;
        // The portal method that ended a failed start ("SelectSources", …).
        QString failedStep;
        // The D-Bus error of a refused call that ended it.
        QString errorName;
        QList<PortalStream> streams;
        QDBusUnixFileDescriptor remote;

        bool succeeded() const { return status == PortalStatus::success; }
        // The user dismissed the chooser, or the desktop does not allow this application to
        // record; else a start that failed did so for a reason of the desktop's own.
        bool wasRefused() const;
    };

    explicit PortalScreenCast(DesktopPortal portal = {}, QObject *parent = nullptr);
    ~PortalScreenCast() override;

    const DesktopPortal &portal() const { return m_portal; }
    // The kinds of source the desktop can cast (monitor, window: its AvailableSourceTypes);
    // empty when the portal does not tell.
    static QCoro::Task<std::optional<uint>> availableSourceTypes(DesktopPortal portal);

    // Opens a session and starts it. A start while a session is open closes that one first.
    QCoro::Task<Started> start(Options options);
    // Closes the open session; nothing when none is open. A start under way ends cancelled.
    void close();
    bool isOpen() const { return !m_session.isEmpty(); }
    const QString &sessionHandle() const { return m_session; }

    // The GStreamer source of `nodeId` on the remote `fd`: "pipewiresrc fd=12 path=47".
    static QString pipelineSource(int fd, uint nodeId);

Q_SIGNALS:
    // The desktop closed the open session.
    void closed();

private Q_SLOTS:
    void onSessionClosed(const QVariantMap &details);

private:
    void adopt(const QString &session);
    void forget();

    DesktopPortal m_portal;
    QString m_session;
    quint64 m_attempt = 0;
    quint64 m_startingAttempt = 0; // the start waiting for the portal's steps; 0 for none
};
