#include "Project.h"

QList<CustomCategory> Project::customCategories() const
{
    return CustomCategory::decodeList(customCategoriesData).value_or(QList<CustomCategory>());
}
