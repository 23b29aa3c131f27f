#pragma once

#include "SampleCategory.h"

#include <QMetaType>
#include <QString>
#include <QUuid>
#include <qqmlintegration.h>
#include <qqmlregistration.h>

#include <optional>

// Where the main window is: one of 17 targets in a fixed order. Three carry a payload: a
// built-in category, a category name of the user's own, or a portfolio project.
class SidebarItem
{
    Q_GADGET
    QML_VALUE_TYPE(sidebarItem)
    Q_PROPERTY(Case itemCase READ itemCase FINAL)
    // The category's display name or the custom name; empty for the other cases.
    Q_PROPERTY(QString categoryName READ categoryName FINAL)
    // The project id as upper-case text; empty for the other cases.
    Q_PROPERTY(QString projectID READ projectIDText FINAL)

public:
    // Declaration order: the position is part of the hash.
    enum Case {
        myVorla,
        discover,
        aiTools,
        judgment,
        rate,
        library,
        favorites,
        saved,
        category,
        customCategory,
        project,
        archived,
        settings,
        upload,
        notifications,
        people,
        annotations,
    };
    Q_ENUM(Case)

    SidebarItem() = default;
    // One of the cases without a payload.
    SidebarItem(Case itemCase);

    static SidebarItem forCategory(SampleCategory category);
    static SidebarItem forCustomCategory(const QString &name);
    static SidebarItem forProject(const QUuid &projectID);

    Case itemCase() const { return m_case; }
    bool is(Case itemCase) const { return m_case == itemCase; }
    std::optional<SampleCategory> sampleCategory() const { return m_category; }
    QString categoryName() const;
    std::optional<QUuid> projectUuid() const;
    QString projectIDText() const;

    // The ten pages of their own; the others are library pages.
    bool isFullPage() const;

    friend bool operator==(const SidebarItem &a, const SidebarItem &b);

private:
    Case m_case = myVorla;
    std::optional<SampleCategory> m_category;
    QString m_customName;
    QUuid m_project;
};

// The case's position (0 to 16), then the payload: a category by its display name, a custom
// category by its text, a project by its id.
size_t qHash(const SidebarItem &item, size_t seed = 0);

// The cases' enumeration for QML (SidebarItem.discover …).
namespace SidebarItemForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(SidebarItem)
QML_NAMED_ELEMENT(SidebarItem)
} // namespace SidebarItemForeign

Q_DECLARE_METATYPE(SidebarItem)
