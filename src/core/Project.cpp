#include "Project.h"

#include <QSet>

QList<CustomCategory> Project::customCategories() const
{
    return CustomCategory::decodeList(customCategoriesData).value_or(QList<CustomCategory>());
}

QList<CustomCategory> Project::distinctCustomCategories(const QList<Project> &projects)
{
    QList<CustomCategory> out;
    QSet<QString> seen;
    for (const Project &project : projects) {
        for (const CustomCategory &category : project.customCategories()) {
            if (seen.contains(category.name))
                continue;
            seen.insert(category.name);
            out.append(category);
        }
    }
    return out;
}
