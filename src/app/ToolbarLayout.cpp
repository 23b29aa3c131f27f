#include "ToolbarLayout.h"

namespace ToolbarLayout {

namespace {

bool isLibrary(const std::optional<SidebarItem> &selection)
{
    return selection && selection->is(SidebarItem::library);
}

bool isSettings(const std::optional<SidebarItem> &selection)
{
    return selection && selection->is(SidebarItem::settings);
}

QString libraryIcon(LibraryTab::Value tab)
{
    switch (tab) {
    case LibraryTab::allSaves:
        return QStringLiteral("square.grid.2x2");
    case LibraryTab::collections:
        return QStringLiteral("vorla-collections");
    case LibraryTab::portfolio:
        return QStringLiteral("rectangle.stack");
    }
    return QStringLiteral("square.grid.2x2");
}

} // namespace

QString pageIcon(const std::optional<SidebarItem> &selection, LibraryTab::Value tab)
{
    if (!selection)
        return QStringLiteral("square.grid.2x2");
    switch (selection->itemCase()) {
    case SidebarItem::myVorla:
        return QStringLiteral("house");
    case SidebarItem::discover:
        return QStringLiteral("vorla-discover");
    case SidebarItem::aiTools:
        return QStringLiteral("vorla-connect-ai");
    case SidebarItem::judgment:
        return QStringLiteral("vorla-critique");
    case SidebarItem::rate:
        return QStringLiteral("vorla-swipe");
    case SidebarItem::library:
        return libraryIcon(tab);
    case SidebarItem::favorites:
        return QStringLiteral("star");
    case SidebarItem::archived:
        return QStringLiteral("archivebox");
    case SidebarItem::settings:
        return QStringLiteral("gearshape");
    case SidebarItem::upload:
        return QStringLiteral("vorla-upload");
    case SidebarItem::notifications:
        return QStringLiteral("bell");
    case SidebarItem::people:
        return QStringLiteral("person.2");
    case SidebarItem::annotations:
        return QStringLiteral("mappin.and.ellipse");
    case SidebarItem::saved:
    case SidebarItem::category:
    case SidebarItem::customCategory:
    case SidebarItem::project:
        break;
    }
    return QStringLiteral("square.grid.2x2");
}

QString searchPlaceholder(const std::optional<SidebarItem> &selection, LibraryTab::Value tab, bool collectionOpen,
                          bool projectOpen)
{
    if (!isLibrary(selection))
        return QStringLiteral("Search");
    switch (tab) {
    case LibraryTab::allSaves:
        return QStringLiteral("Search your saves");
    case LibraryTab::collections:
        return collectionOpen ? QStringLiteral("Search this collection") : QStringLiteral("Search collections");
    case LibraryTab::portfolio:
        return projectOpen ? QStringLiteral("Search this project") : QStringLiteral("Search your portfolio");
    }
    return QStringLiteral("Search");
}

LeadingGroup leadingGroup(bool referenceOpen, const std::optional<SidebarItem> &selection)
{
    if (referenceOpen)
        return LeadingGroup::ReferenceBack;
    return isSettings(selection) ? LeadingGroup::Nothing : LeadingGroup::TitleRow;
}

std::optional<qreal> leadingInset(bool referenceOpen, const std::optional<SidebarItem> &selection,
                                  bool focusedTask, bool sidebarVisible)
{
    switch (leadingGroup(referenceOpen, selection)) {
    case LeadingGroup::ReferenceBack:
        return 120;
    case LeadingGroup::Nothing:
        return std::nullopt;
    case LeadingGroup::TitleRow:
        break;
    }
    if (focusedTask)
        return 114;
    return sidebarVisible ? 298.5 : 189.5;
}

TitleLead titleLead(const std::optional<SidebarItem> &selection, bool judgmentWorkspaceOpen)
{
    if (judgmentWorkspaceOpen)
        return TitleLead::JudgmentReturn;
    if (selection && selection->is(SidebarItem::upload))
        return TitleLead::UploadBack;
    return TitleLead::Glyph;
}

qreal sidebarToggleX(bool focusedTask)
{
    return focusedTask ? focusedToggleX : toggleX;
}

QString sidebarToggleHelp(bool sidebarVisible)
{
    return sidebarVisible ? QStringLiteral("Hide sidebar  Super+Ctrl+S") : QStringLiteral("Show sidebar  Super+Ctrl+S");
}

NewItem newItem(const std::optional<SidebarItem> &selection, LibraryTab::Value tab, bool collectionOpen,
                bool projectOpen)
{
    if (!isLibrary(selection))
        return NewItem::None;
    if (tab == LibraryTab::collections && !collectionOpen)
        return NewItem::Collection;
    if (tab == LibraryTab::portfolio && !projectOpen)
        return NewItem::Project;
    return NewItem::None;
}

bool showsViewTools(const std::optional<SidebarItem> &selection, LibraryTab::Value tab)
{
    return !isLibrary(selection) || tab == LibraryTab::allSaves;
}

std::optional<qreal> referenceTitleWidth(qreal bandWidth, qreal leadingExtent, qreal actionsWidth)
{
    const qreal side = std::max(leadingExtent, actionsWidth + 10);
    const qreal available = bandWidth - 2 * (side + 20);
    if (available <= 60)
        return std::nullopt;
    return std::min(available, referenceTitleCap);
}

QString railHighlight(const std::optional<SidebarItem> &selection)
{
    if (!selection)
        return {};
    switch (selection->itemCase()) {
    case SidebarItem::myVorla:
    case SidebarItem::annotations:
        return QStringLiteral("myVorla");
    case SidebarItem::discover:
        return QStringLiteral("discover");
    case SidebarItem::aiTools:
        return QStringLiteral("aiTools");
    case SidebarItem::rate:
        return QStringLiteral("rate");
    case SidebarItem::judgment:
        return QStringLiteral("judgment");
    case SidebarItem::notifications:
    case SidebarItem::people:
        return QStringLiteral("notifications");
    default:
        return {};
    }
}

QString aiToolsRailText(MCPStatusService::StatusKind status)
{
    return aiToolsBadge(status) ? QStringLiteral("AI Tools · not connected") : QStringLiteral("AI Tools");
}

bool aiToolsBadge(MCPStatusService::StatusKind status)
{
    return status == MCPStatusService::StatusKind::NotConnected;
}

QString notificationsRailText(int unreadCount)
{
    if (unreadCount < 1)
        return QStringLiteral("Notifications");
    return QStringLiteral("Notifications · %1 new").arg(unreadCount);
}

bool notificationsBadge(int unreadCount)
{
    return unreadCount > 0;
}

std::optional<QString> updateButtonVersion(bool simulateUpdate, bool updateAvailable,
                                           const std::optional<QString> &latestVersion)
{
    if (simulateUpdate)
        return QStringLiteral("1.1.0");
    if (!updateAvailable)
        return std::nullopt;
    return latestVersion.value_or(QStringLiteral("unknown"));
}

} // namespace ToolbarLayout
