#include "LibraryRail.h"

#include "AuthManager.h"
#include "InboxStore.h"
#include "LibraryViewModel.h"
#include "MCPStatusService.h"
#include "SoftwareUpdater.h"
#include "ToolbarLayout.h"

namespace {

MCPStatusService::StatusKind statusKind(const MCPStatusService *status)
{
    return status ? status->statusKind() : MCPStatusService::StatusKind::Unknown;
}

} // namespace

LibraryRail::LibraryRail(LibraryViewModel *model)
    : QObject(model)
    , m_model(model)
{
    connect(model, &LibraryViewModel::chromeChanged, this, &LibraryRail::changed);
}

QString LibraryRail::highlight() const
{
    return ToolbarLayout::railHighlight(m_model->selectedSidebar());
}

QString LibraryRail::aiToolsText() const
{
    return ToolbarLayout::aiToolsRailText(statusKind(m_model->mcpStatus()));
}

bool LibraryRail::aiToolsBadge() const
{
    return ToolbarLayout::aiToolsBadge(statusKind(m_model->mcpStatus()));
}

QString LibraryRail::notificationsText() const
{
    return ToolbarLayout::notificationsRailText(InboxStore::shared().unreadCount());
}

bool LibraryRail::notificationsBadge() const
{
    return ToolbarLayout::notificationsBadge(InboxStore::shared().unreadCount());
}

QString LibraryRail::updateButtonVersion() const
{
    const SoftwareUpdater *updater = m_model->softwareUpdater();
    if (!updater)
        return {};
    return ToolbarLayout::updateButtonVersion(updater->adminSimulateUpdate(), updater->updateAvailable(),
                                              updater->latestVersion())
        .value_or(QString());
}

void LibraryRail::setShowAccountMenu(bool show)
{
    if (show == m_showAccountMenu)
        return;
    m_showAccountMenu = show;
    Q_EMIT showAccountMenuChanged();
}

void LibraryRail::setIsAvatarHovered(bool hovered)
{
    if (hovered == m_isAvatarHovered)
        return;
    m_isAvatarHovered = hovered;
    Q_EMIT isAvatarHoveredChanged();
}

void LibraryRail::checkForUpdates()
{
    if (SoftwareUpdater *updater = m_model->softwareUpdater())
        updater->checkForUpdates();
}

void LibraryRail::openSettings()
{
    setShowAccountMenu(false);
    m_model->select(SidebarItem::settings);
}

void LibraryRail::signOut()
{
    if (AuthManager *auth = m_model->judgmentAuth())
        auth->signOut();
}
