#include "CategoryMenuItems.h"

#include "SampleCategory.h"

namespace {

QVariantMap item(const QString &name, const QString &icon)
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("icon"), icon}};
}

} // namespace

QVariantList CategoryMenuItems::builtIn()
{
    QVariantList out;
    for (const SampleCategory category : SampleCategory::allCases())
        out.append(item(category.rawValue(), category.icon()));
    return out;
}

QVariantList CategoryMenuItems::custom(const QList<CustomCategory> &categories)
{
    QVariantList out;
    for (const CustomCategory &category : categories)
        out.append(item(category.name, category.icon));
    return out;
}
