#pragma once

#include "SettingsPage.h"

#include <QList>
#include <QString>

// A titled group of the settings sidebar; the title is the group's identity and may be empty.
struct SettingsPageGroup
{
    QString title;
    QList<SettingsPage> pages;

    bool operator==(const SettingsPageGroup &) const = default;
};
