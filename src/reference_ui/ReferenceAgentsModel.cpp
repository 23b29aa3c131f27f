#include "ReferenceAgentsModel.h"

#include "Analytics.h"
#include "LibraryNotifications.h"
#include "NotificationCenter.h"
#include "Pasteboard.h"
#include "ReferencePrompt.h"
#include "UuidText.h"

ReferenceAgentsModel::ReferenceAgentsModel(QObject *parent)
    : QObject(parent)
{
}

void ReferenceAgentsModel::setStore(ReferenceStore *store)
{
    if (store == m_store)
        return;
    disconnect(m_detailConnection);
    m_store = store;
    if (store) {
        m_detailConnection = connect(store, &ReferenceStore::detailChanged, this, &ReferenceAgentsModel::storeChanged);
    }
    Q_EMIT storeChanged();
}

void ReferenceAgentsModel::setMcp(MCPStatusService *mcp)
{
    if (mcp == m_mcp)
        return;
    disconnect(m_statusConnection);
    m_mcp = mcp;
    if (mcp)
        m_statusConnection = connect(mcp, &MCPStatusService::statusChanged, this, &ReferenceAgentsModel::mcpChanged);
    Q_EMIT mcpChanged();
}

QString ReferenceAgentsModel::prompt() const
{
    if (!m_store)
        return {};
    const std::optional<QUrl> share = m_store->shareURL();
    const QString link = share ? share->toString() : ReferencePrompt::webOrigin(m_store->webHost());
    return ReferencePrompt::prompt(m_store->title(), m_store->entry().id, link, m_store->isMotion());
}

QString ReferenceAgentsModel::statusText() const
{
    const bool connected = m_mcp && m_mcp->statusKind() == MCPStatusService::StatusKind::Connected;
    return ReferencePrompt::statusText(connected, connected ? m_mcp->connectedNames() : QStringList());
}

bool ReferenceAgentsModel::showsConnect() const
{
    return !m_mcp || m_mcp->statusKind() != MCPStatusService::StatusKind::Connected;
}

void ReferenceAgentsModel::copyPrompt()
{
    if (!m_store)
        return;
    Pasteboard::shared()->copyText(prompt());
    if (!m_copied) {
        m_copied = true;
        Q_EMIT copiedChanged();
    }
    Analytics::track(AnalyticsEvent::referenceMcpRequestCopied,
                     {{QStringLiteral("sample_id"), UuidText::lower(m_store->entry().id)}});
}

void ReferenceAgentsModel::connectTools()
{
    NotificationCenter *center = m_notifications ? m_notifications.get() : NotificationCenter::defaultCenter();
    center->post(LibraryNotifications::openAITools);
}

void ReferenceAgentsModel::refreshStatus()
{
    if (m_mcp)
        m_mcp->requestRefresh(false);
}
