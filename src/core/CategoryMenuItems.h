#pragma once

#include "CustomCategory.h"

#include <QList>
#include <QVariantList>

// The entries of a category menu as views read them: one {name, icon} map per category, the
// name being what the menu stores when it is chosen.
namespace CategoryMenuItems {

// The 20 built-in categories in their order, by display name and symbol.
QVariantList builtIn();
// The given custom categories in their order.
QVariantList custom(const QList<CustomCategory> &categories);

} // namespace CategoryMenuItems
