#pragma once

#include "NetworkPathMonitor.h"

#include <QMetaObject>

// Reachability as Qt's network information backend reports it. Without a backend that can tell
// reachability the path counts as satisfied, so sync is never held back by a blind spot.
class SystemNetworkPathMonitor final : public NetworkPathMonitor
{
    Q_OBJECT

public:
    using NetworkPathMonitor::NetworkPathMonitor;
    ~SystemNetworkPathMonitor() override;

    void start() override;
    void cancel() override;

private:
    QMetaObject::Connection m_connection;
};
