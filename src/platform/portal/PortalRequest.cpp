#include "PortalRequest.h"

#include "DesktopPortal.h"

namespace {

const QString responseSignal = QStringLiteral("Response");

} // namespace

PortalRequest::PortalRequest(QDBusConnection connection, QObject *parent)
    : QObject(parent)
    , m_connection(std::move(connection))
{
}

PortalRequest::~PortalRequest()
{
    stopListening();
}

void PortalRequest::listen(const QString &path)
{
    if (path == m_path)
        return;
    stopListening();
    m_path = path;
    // Naming the portal's service matches only signals its owner sends.
    m_connection.connect(DesktopPortal::service, m_path, DesktopPortal::requestInterface, responseSignal, this,
                         SLOT(onResponse(uint, QVariantMap)));
}

void PortalRequest::stopListening()
{
    if (m_path.isEmpty())
        return;
    m_connection.disconnect(DesktopPortal::service, m_path, DesktopPortal::requestInterface, responseSignal, this,
                            SLOT(onResponse(uint, QVariantMap)));
    m_path.clear();
}

void PortalRequest::expire()
{
    if (isFinished())
        return;
    m_expired = true;
    stopListening();
    Q_EMIT finished();
}

void PortalRequest::onResponse(uint code, const QVariantMap &results)
{
    if (isFinished())
        return;
    m_code = code;
    m_results = results;
    stopListening();
    Q_EMIT finished();
}
