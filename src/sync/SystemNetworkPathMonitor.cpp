#include "SystemNetworkPathMonitor.h"

#include <QNetworkInformation>

namespace {

bool isSatisfied(QNetworkInformation::Reachability reachability)
{
    switch (reachability) {
    case QNetworkInformation::Reachability::Disconnected:
    case QNetworkInformation::Reachability::Local:
        return false;
    case QNetworkInformation::Reachability::Unknown:
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online:
        return true;
    }
    return true;
}

} // namespace

SystemNetworkPathMonitor::~SystemNetworkPathMonitor()
{
    cancel();
}

void SystemNetworkPathMonitor::start()
{
    cancel();
    QNetworkInformation *info = nullptr;
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        info = QNetworkInformation::instance();
    if (!info) {
        QMetaObject::invokeMethod(this, [this] { Q_EMIT pathUpdated(true); }, Qt::QueuedConnection);
        return;
    }
    // Reports reach the owner through the event loop, never from inside the backend's callback.
    m_connection = connect(info, &QNetworkInformation::reachabilityChanged, this,
                           [this](QNetworkInformation::Reachability r) { Q_EMIT pathUpdated(isSatisfied(r)); },
                           Qt::QueuedConnection);
    const bool satisfied = isSatisfied(info->reachability());
    QMetaObject::invokeMethod(this, [this, satisfied] { Q_EMIT pathUpdated(satisfied); }, Qt::QueuedConnection);
}

void SystemNetworkPathMonitor::cancel()
{
    disconnect(m_connection);
    m_connection = {};
}
