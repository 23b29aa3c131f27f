#pragma once

#include "LibraryTab.h"
#include "MCPStatusService.h"
#include "SidebarItem.h"

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

#include <optional>

// The rules of the main window's title band and navigation rail: which glyph, text and
// position each control takes for a state of the window. Pure functions, so the views stay
// thin and a table test can pin every case.
namespace ToolbarLayout {
Q_NAMESPACE
QML_ELEMENT

// Centres in the title band, in logical pixels from its top-leading corner.
inline constexpr qreal backArrowX = 100;
inline constexpr qreal forwardArrowX = 129.5;
inline constexpr qreal focusedToggleX = 100;
inline constexpr qreal toggleX = 161;
inline constexpr qreal referenceTitleCap = 420;

// What stands at the leading end of the toolbar row.
enum class LeadingGroup { ReferenceBack, Nothing, TitleRow };
Q_ENUM_NS(LeadingGroup)
// What leads the title row.
enum class TitleLead { JudgmentReturn, UploadBack, Glyph };
Q_ENUM_NS(TitleLead)
// The library tools' new-item button.
enum class NewItem { None, Collection, Project };
Q_ENUM_NS(NewItem)

// The glyph of the current page: "vorla-…" names the application's own artwork.
QString pageIcon(const std::optional<SidebarItem> &selection, LibraryTab::Value tab);
QString searchPlaceholder(const std::optional<SidebarItem> &selection, LibraryTab::Value tab, bool collectionOpen,
                          bool projectOpen);
LeadingGroup leadingGroup(bool referenceOpen, const std::optional<SidebarItem> &selection);
// The title row's leading inset: 120 for the reference back button; none on Settings.
std::optional<qreal> leadingInset(bool referenceOpen, const std::optional<SidebarItem> &selection,
                                  bool focusedTask, bool sidebarVisible);
TitleLead titleLead(const std::optional<SidebarItem> &selection, bool judgmentWorkspaceOpen);
qreal sidebarToggleX(bool focusedTask);
QString sidebarToggleHelp(bool sidebarVisible);
NewItem newItem(const std::optional<SidebarItem> &selection, LibraryTab::Value tab, bool collectionOpen,
                bool projectOpen);
// The view-mode button and sort menu: hidden on the library's Collections and Portfolio tabs.
bool showsViewTools(const std::optional<SidebarItem> &selection, LibraryTab::Value tab);
// The reference title's maximum width, or none when the band is too narrow for it.
std::optional<qreal> referenceTitleWidth(qreal bandWidth, qreal leadingExtent, qreal actionsWidth);

// The rail. Each page button names the rail entry it highlights: "myVorla", "discover",
// "aiTools", "rate", "judgment" or "notifications"; empty for none.
QString railHighlight(const std::optional<SidebarItem> &selection);
QString aiToolsRailText(MCPStatusService::StatusKind status);
bool aiToolsBadge(MCPStatusService::StatusKind status);
QString notificationsRailText(int unreadCount);
bool notificationsBadge(int unreadCount);
// The update button's version, or none when the button is absent.
std::optional<QString> updateButtonVersion(bool simulateUpdate, bool updateAvailable,
                                           const std::optional<QString> &latestVersion);

} // namespace ToolbarLayout
