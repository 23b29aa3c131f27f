#include "SidebarItem.h"

#include "UuidText.h"

#include <QHashFunctions>

SidebarItem::SidebarItem(Case itemCase)
    : m_case(itemCase)
{
}

SidebarItem SidebarItem::forCategory(SampleCategory category)
{
    SidebarItem item(SidebarItem::category);
    item.m_category = category;
    return item;
}

SidebarItem SidebarItem::forCustomCategory(const QString &name)
{
    SidebarItem item(customCategory);
    item.m_customName = name;
    return item;
}

SidebarItem SidebarItem::forProject(const QUuid &projectID)
{
    SidebarItem item(project);
    item.m_project = projectID;
    return item;
}

QString SidebarItem::categoryName() const
{
    if (m_case == category && m_category)
        return m_category->rawValue();
    if (m_case == customCategory)
        return m_customName;
    return {};
}

std::optional<QUuid> SidebarItem::projectUuid() const
{
    if (m_case != project)
        return std::nullopt;
    return m_project;
}

QString SidebarItem::projectIDText() const
{
    return m_case == project ? UuidText::upper(m_project) : QString();
}

bool SidebarItem::isFullPage() const
{
    switch (m_case) {
    case myVorla:
    case discover:
    case aiTools:
    case judgment:
    case rate:
    case settings:
    case upload:
    case notifications:
    case people:
    case annotations:
        return true;
    case library:
    case favorites:
    case saved:
    case category:
    case customCategory:
    case project:
    case archived:
        return false;
    }
    return false;
}

bool operator==(const SidebarItem &a, const SidebarItem &b)
{
    if (a.m_case != b.m_case)
        return false;
    switch (a.m_case) {
    case SidebarItem::category:
        return a.m_category == b.m_category;
    case SidebarItem::customCategory:
        return a.m_customName == b.m_customName;
    case SidebarItem::project:
        return a.m_project == b.m_project;
    default:
        return true;
    }
}

size_t qHash(const SidebarItem &item, size_t seed)
{
    const int position = int(item.itemCase());
    switch (item.itemCase()) {
    case SidebarItem::category:
    case SidebarItem::customCategory:
        return qHashMulti(seed, position, item.categoryName());
    case SidebarItem::project:
        return qHashMulti(seed, position, *item.projectUuid());
    default:
        return qHashMulti(seed, position);
    }
}
