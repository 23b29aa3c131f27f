#pragma once

#include <QString>
#include <QUuid>

// The user's first collection as the onboarding sees it: its row id and stored name.
struct StarterCollection
{
    QUuid id;
    QString name;

    friend bool operator==(const StarterCollection &, const StarterCollection &) = default;
};
